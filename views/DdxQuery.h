#pragma once
// The multi-block query of table 0x7B: up to four regions of the database in one
// frame. Its request, the field check of the regions' limits, the decoding of
// the reply (never past its data), the sample logs and the ".DDX" settings
// files. Pure functions.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/Clock.h"

inline constexpr int kDdxBlocks = 4;
inline constexpr int kDdxMaxQuantity = 15;
inline constexpr int kDdxRegions = 16;

struct DdxBlock {
    int region = 0;
    int start = 1; // first number, one-based
    int quantity = 1;
};

// Everything a ".DDX" file keeps.
struct DdxSettings {
    int logToFile = 1;
    int use24bitFloat = 0;
    int showEncoding = 1;
    int blockIndex = 3; // number of blocks - 1
    std::array<DdxBlock, kDdxBlocks> blocks{{{2, 1, 8}, {4, 1, 8}, {1, 1, 2}, {3, 1, 2}}};
};

const char* DdxRegionName(int region); // "NULL", "AI" .. "???z"
// The highest number a block of the region may reach.
int DdxRegionLimit(int region, bool dualCore, bool gatewayDatabase);
// Every block (also those past the count) must stay within its region's limit.
bool DdxFieldsValid(const std::array<DdxBlock, kDdxBlocks>& blocks, bool dualCore, bool gatewayDatabase);

// ">aa1E7B" count, float mode, then region, quantity and first number - 1 per block
// (four digits at the gateway database), "cc\r".
std::string DdxRequestFrame(const std::array<DdxBlock, kDdxBlocks>& blocks, int count, bool use24bitFloat,
                            bool gatewayDatabase);

// One block's elements from the reply at `position` (which moves on past them):
// its text "[ ... ]" and its values. Nothing when the reply's data end first.
struct DdxBlockData {
    std::string text;
    std::array<float, kDdxMaxQuantity> values{};
};
std::optional<DdxBlockData> DecodeDdxBlock(const DdxBlock& block, bool use24bitFloat, const std::string& reply,
                                           std::size_t& position);

// The decoding text of the used blocks and their values; nothing for a reply too short.
struct DdxDecoding {
    std::string text;
    std::vector<std::array<float, kDdxMaxQuantity>> values; // one per used block
};
std::optional<DdxDecoding> DecodeDdxReply(const std::array<DdxBlock, kDdxBlocks>& blocks, int count,
                                          bool use24bitFloat, bool onLine, const std::string& reply);

// The message of a failed query, by the reply's code.
const char* DdxErrorText(const std::string& reply);

// The logs of one sample.
std::string DdxCsvLine(const LocalTime& time, int sample, const DdxDecoding& decoding);
std::string DdxTextEntry(const LocalTime& time, bool use24bitFloat, const DdxDecoding& decoding,
                         const std::string* encoding);

// ".DDX" files: the text written, and the settings read back (out-of-range values clamped).
std::string DdxSettingsText(const std::string& path, const DdxSettings& settings);
DdxSettings ParseDdxSettings(const std::string& text, DdxSettings settings);
