#pragma once
// The label records of table 0x68 and their forms, as pure functions: the reply of
// a read, the name field and frame of a write, the point-number limits, what the
// label editor shows, the records of "LABELS.INI", the reindexing that sorts a
// label table, and the operator LCD's finder of the first label of each type.
//
// Record layout (one per label, index = label number - 1): type, number - 1, 18
// name bytes, and in a read the index of the last used label (255: none).

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/SectionCodec.h"
#include "state/Language.h"

inline constexpr int kLabelCount = 200;
inline constexpr std::size_t kLabelNameBytes = 18; // name bytes of a label record
inline constexpr int kControllerNameIndex = 199;   // label 200 holds the controller's name
inline constexpr int kNoLabelUsed = 255;           // last-used byte of an empty table
inline constexpr int kLabelPointTypes = 13;        // 0 NULL, 1..11 AI..RMT, 12 K_BYTE

// Label time stamps (minutes, low byte first) in the EEPROM system bytes.
inline constexpr int kControllerLabelStamp = 33;
inline constexpr int kGatewayLabelStamp = 27;

// --- reading ---

struct LabelRecord {
    int type = 0;
    int number = 0;        // as stored: point number - 1
    std::string name;      // up to 18 bytes, ending at the first zero byte
    int lastUsed = 0;      // index of the last used label; 255: none used
    std::string nameBytes; // all 18 name bytes as stored
};
// Empty when the reply is too short to hold a whole record.
std::optional<LabelRecord> DecodeLabelRecord(const std::string& reply);

// The last used label as the editor shows it (0 for none, at most 200).
int ShownLastUsedLabel(int lastUsedByte);
// A name as the editor's field shows it: up to its first zero byte, other bytes
// outside 0x20..0x7F as "_".
std::string ShownLabelName(std::string_view name);
// All 18 name bytes as the LCD preview shows them, each outside 0x20..0x7F as "_".
std::string PreviewLabelName(std::string_view nameBytes);
// One of the fifty LCD names of the remote points (8 bytes): a zero byte as a
// blank, other bytes outside 0x20..0x7F as "_".
std::string ShownLcdName(std::string_view bytes);
// "Modif.: %02d:%02d / %02d": hours, minutes and days of a stamp in minutes.
std::string LabelStampText(unsigned minutes);

// The gateway's label-cache status (table 0x6F sub 106):
// "idx=%d ctr=%d last=%d ts=%d Nc=%d cD=%d"; empty for a short reply.
std::optional<std::string> GatewayLabelCacheText(const std::string& reply);

// --- writing ---

// The 18 name bytes of a write: the name up to its first zero byte and at most 18
// characters, each other byte outside 0x20..0x7F replaced; a shorter name is
// followed by a zero byte and the characters of "012345678901234567" that stand at
// the remaining positions ("Pump", 0, "5678901234567").
std::string LabelNameField(std::string_view name, char replacement);
// The write of one record: type, number byte and the 18 bytes of a name field.
std::string LabelWriteFrame(int index, int type, int numberByte, std::string_view nameField);

// The largest point number of a type and the message that refuses a larger
// one; none for NULL, RES_BIT and K_BYTE.
struct LabelNumberLimit {
    int largest = 0;
    const Texts6* message = nullptr;
};
std::optional<LabelNumberLimit> LabelNumberLimitOf(int type);

// --- "LABELS.INI" ---

inline constexpr const char* kLabelSectionFile = "LABELS.INI";

std::string LabelSectionHeader(unsigned stamp); // "[INICIO ETIQUETAS, timeStamp=%u] "
// The four lines of label n: record line, type, number + 1 and the name, cut at
// its first byte below 0x20 (where a reader ends it), so it never splits a record.
std::array<std::string, 4> LabelSectionLines(int n, const LabelRecord& record);

// "LABELS.INI" per label: type, number byte and the name bytes up to their zero
// (behind it the writer's fill, no part of the label), each as read, those above
// 0x7F too (Windows-1252, as the controller holds them). A restore's record holds
// the name as the line gives it; its write replaces the bytes above 0x7F ("_" one
// by one, "?" with reindexing). A label of no point type (erased: 255), and a
// NULL label below label 200, is an unused slot, saved as its restore writes it
// back ("_" for a byte above 0x7F). Labels in use that do not come back as read:
// a name byte below 0x20 (the line ends there) or above 0x7F (the write's "_" or
// "?"), which the save names.
extern const SectionCodec kLabelCodec;
SectionBytes LabelCodecRecord(const LabelRecord& record);
// The write of a codec record to label index (0..199).
std::string LabelCodecWriteFrame(int index, std::span<const std::uint8_t> record, char replacement);

// --- reindexing ---

struct LabelEntry {
    int type = 0;
    int number = 0;   // the record's number byte (point number - 1)
    std::string name; // the bytes written back
};

inline constexpr int kNoFirstLabel = 255;

// The labels grouped by type 1..11 and, within a type, by number 0..255, in the
// order they came; NULL, K_BYTE, other types and numbers above 255 drop out.
// Entries `kept` to N - 1 are empty (type 0, number 0, 18 blanks).
struct ReindexedLabels {
    std::vector<LabelEntry> entries;
    int kept = 0;
    std::array<int, 12> first{}; // by type 1..11: index of its first label, 255 for none
    int First(int type) const { return first[static_cast<std::size_t>(type)]; }
};
ReindexedLabels ReindexLabelTable(const std::vector<LabelEntry>& records);

// The operator LCD's finder: EEPROM system bytes with the first ADB, ADI and ADF
// label, and the enhanced finder at table 0x71 bank 0, word 32202, with the first
// label of each type 1..11.
inline constexpr int kFinderFirstAdb = 9590;
inline constexpr int kFinderFirstAdi = 9591;
inline constexpr int kFinderFirstAdf = 9592;
inline constexpr int kEnhancedFinderAddress = 32202;
// Count byte 11, the eleven indexes and one zero byte more.
std::string EnhancedFinderFrame(const ReindexedLabels& labels);

// --- the user LCD screen ---

inline constexpr int kLcdHeaderLabel = 9593;  // label - 1; then 9594..9597 RES_FLT - 1
inline constexpr int kLcdRemoteNames = 9592;  // name n (1..50) of 8 bytes at 9592 + 8n
inline constexpr int kLcdPowerOnScreen = 200; // EEPROM byte 32 holding it shows the screen at power-up
