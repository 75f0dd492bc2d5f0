#pragma once
// The controller's 16 trend logs on the wire and on disk: the header of table
// 0x67 and its lists, the reservations of the memory map and of the e-mail
// storage, the trend list's lines, "GRAFICAS.INI", the sample records of the
// four sources the export reads (standard words, fast frames of table 0x7C,
// the expanded memory, the 3K power memory) and the bar geometry of the plot.
// Pure functions; CGraficas (Graficas.h) holds the dialog's steps.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/SectionCodec.h"

inline constexpr int kTrendCount = 16;
inline constexpr int kTrendHeaderWord = 0x00FF;
inline constexpr int kTrendLastWord = 247;
inline constexpr int kTrendTypeLast = 12;           // "__xxx__": not in the type list
inline constexpr int kTrendIntervalCount = 8;
inline constexpr int kTrendStorageCount = 4;
inline constexpr std::uint8_t kTrendSampleEnd = 0xFF; // kind of the word after the last sample
inline constexpr int kExpandedSamplesMost = 1000;
inline constexpr int k3kSamplesMost = 3000;

// --- the header ---
std::string TrendHeaderReadFrame(int trend);
std::string TrendHeaderWriteFrame(int trend, int type, int numberByte, int minutes, int bytesPerSample);
std::string TrendClearFrame(int trend);
std::string TrendSampleReadFrame(int trend, int word);

struct TrendHeader {
    int status = 0; // 0: a header is present
    int type = 0;
    int numberByte = 0; // number - 1
    int minutes = 0;
    int bytesPerSample = 0;
    int head = 0;
    int tail = 0;
};
// The header of an accepted reply; nothing when the reply is too short.
std::optional<TrendHeader> DecodeTrendHeader(const std::string& reply);

// The lists of the dialog: index <-> minutes, index <-> bytes per sample.
int IntervalMinutes(int index); // 0 for an index outside the list
int IntervalIndex(int minutes); // 0 for minutes the list does not hold
int StorageBytes(int index);    // 1 for an index outside the list
int StorageIndex(int bytesPerSample);
// What a write stores: BI, BO and RES_BIT one byte a sample, the rest at least four.
int StoredBytesPerSample(int type, int storageIndex);
// The group of a trend: 1 (1..8), 2 (9..12), 3 (13..16).
int TrendGroup(int trend);

// Short names of the trend list and the CSV preamble.
const char* TrendTypeShortName(int type); // type above 12: as 0
const char* StorageShortName(int bytesPerSample);

// --- reservations ---
// 0 free, 1 script storage, 2 PLC2, 3 PLC3, by group 1..3 at index 0..2.
using TrendGroupReserve = std::array<int, 3>;
inline constexpr int kTrendMapMarker = 205;
std::string TrendMemoryMapFrame();
// The reserves of a memory-map reply; nothing when the map is not in force.
std::optional<TrendGroupReserve> GroupReservesFromMap(const std::string& reply);
// The list text of a reserved group ("" for code 0).
const char* GroupReserveText(int group, int code);

struct EmailReservation {
    int kind = 0;
    int size = 0;
    int enabled = 0;
    bool InForce() const { return kind == 4 && enabled == 1 && (size == 50 || size == 100); }
    bool Reserves(int trend) const; // trends 15, 16 (size 50) or 13..16 (size 100)
    int LastTrend() const;          // the last trend ">>" and "==>" reach
};
inline constexpr int kEmailTable = 0x78;
inline constexpr int kEmailIndex = 100;
inline constexpr int kEmailWord = 1100;
std::string EmailRecordFrame();
// Whether the controller keeps the e-mail record: a TQ8 with model letter '5'
// as the identity's third character and firmware 2.55 up to, not including, 2.76.
bool EmailRecordApplies(const std::string& identityText, float firmware);
// The record of a reply whose word is 1100; nothing otherwise.
std::optional<EmailReservation> DecodeEmailRecord(const std::string& reply);
inline constexpr const char* kEmailReservedLine = "\t** Reserved for e-mail GTWQP";

// --- the list ---
struct TrendListValues {
    int trend = 1; // 1..16
    int type = 0;
    int number = 1;
    int minutes = 0;
    int bytesPerSample = 0;
    int head = 0;
    int tail = 0;
    int expandedCount = 0;
    std::string label;
};
std::string TrendListLine(const TrendListValues& v, bool expanded);
std::string TrendPreamble(const TrendListValues& v, bool expanded);
// The preamble before the first refresh.
std::string DefaultTrendPreamble(int trend);
// A label as one CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);

// --- "GRAFICAS.INI" ---
inline constexpr const char* kTrendSectionFile = "GRAFICAS.INI";
inline constexpr const char* kTrendSectionHeader = "[INICIO GRAFICAS]";
struct TrendFileRecord {
    unsigned type = 0;
    unsigned number = 1;
    unsigned interval = 0; // list index
    unsigned storage = 0;  // list index
    bool operator==(const TrendFileRecord&) const = default;
};
std::vector<std::string> TrendSectionLines(int trend, const TrendFileRecord& r);
// What a save writes for a header as read (a trend without a header as an empty
// one), and the header write a restore sends for a record: the minutes of its
// interval, the bytes per sample its storage mode and type store.
TrendFileRecord TrendFileRecordOf(const TrendHeader& header);
std::string TrendRestoreFrame(int trend, const TrendFileRecord& record);
// "GRAFICAS.INI": per trend the header's status, type, number - 1, minutes and
// bytes per sample. A trend without a header (a status other than 0) or without
// an interval is an unused slot: saved as an empty trend (type 0, number 1), or
// as its fields, with the storage mode its restore stores. Trends in use the
// lines cannot carry: a type above 12, minutes the interval list lacks, bytes per
// sample its type does not store.
extern const SectionCodec kTrendCodec;
// A header as the codec's record.
SectionBytes TrendHeaderBytes(const TrendHeader& header);

// --- the export ---
struct StandardSample {
    int kind = 0;
    std::string line; // "" for a kind that writes nothing
    float value = 0;
    std::array<int, 4> time{}; // hour, minute, day, month where the kind has them
};
// The sample of a word's accepted reply; nothing when the reply is too short.
std::optional<StandardSample> DecodeStandardSample(const std::string& reply);

std::string FastFrameReadFrame(int trend, int index);
struct FastFrame {
    int count = 0;
    std::array<int, 4> time{}; // of the first sample
    std::vector<float> values;
};
// The frame of an accepted reply; nothing when it is malformed or too short.
std::optional<FastFrame> DecodeFastFrame(const std::string& reply);
std::string FastFrameLines(const FastFrame& frame);

// The expanded memory: presence, counters and areas of table 0x71.
std::string ExpandedPresenceFrame();
bool ExpandedPresent(const std::string& reply);
std::string ExpandedCounterFrame(int trend);
std::string ExpandedCounterClearFrame(int trend);
std::optional<int> DecodeExpandedCounter(const std::string& reply);
int ExpandedBank(int trend);
int ExpandedAreaStart(int trend);
std::string ExpandedSamplesFrame(int trend, int sample); // the pair from an even sample
// Sample `half` (0, 1) of a pair's reply as its CSV line; nothing when too short.
std::optional<std::string> ExpandedSampleLine(const std::string& reply, int half);

// The 3K power memory of trend 3.
std::string ThreeKHeaderFrame();
std::string ThreeKSampleFrame(int sample);
std::array<std::string, 2> ThreeKCounterClearFrames();
struct ThreeKHeader {
    bool fitted = false;
    int count = 0;
};
ThreeKHeader DecodeThreeKHeader(const std::string& reply); // not fitted when too short
std::optional<std::string> ThreeKSampleLine(int sample, const std::string& reply);

// --- the plot ---
// Bar height of the reading pass: the value limited to -9..340.
int ReadingBarHeight(float value);
// Bar height of the scaled chart: 320 for the largest value, at least -9.
int ScaledBarHeight(float value, float max);
// The mode of the plot from the bytes per sample (1 -> 0, 4 -> 1, 6 -> 2, 8 -> 3, else 4).
int PlotMode(int bytesPerSample);
int PlotBarWidth(int mode);
