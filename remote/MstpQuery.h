#pragma once
// The wire side of the gateway's BACnet MS/TP services (tables 0xCE..0xDF): the
// on-line map, the query reply and what its state and result code ask for, the
// object types of the discovery lists with their texts and gateway type codes,
// the point-discovery file (its lines and their parser) and the present-value
// checks. Pure functions; CBACnetMSTPonLineMACs holds the dialog's steps.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMstpMacs = 128;
inline constexpr int kMstpMapBlock = 16;
inline constexpr float kMstpNoInstance = 4194303.0f;
inline constexpr int kMstpTextChars = 18;
inline constexpr int kMstpQueryTries = 3;
inline constexpr int kMstpQueryPolls = 60;
inline constexpr int kMstpFinished = 5;

// --- on-line map (0xCE) ---

// One block of the map: MaxMaster and the flags of MACs start..start + 15.
struct MstpMapBlock {
    int maxMaster = 0;
    std::array<bool, kMstpMapBlock> online{};
};
// Nothing when the reply is too short to hold the block.
std::optional<MstpMapBlock> DecodeMstpMapBlock(std::string_view reply);

// --- query reply (0xCF, 0xD2, 0xD3, 0xDC..0xDF) ---

struct MstpQueryReply {
    int state = 0;
    int code = 0;
    int progress = 0; // while not finished: the gateway's progress figure
    std::string text; // the 18 characters, cut at a NUL
    float value = 0;  // offset 41: the value, or the detail figure of an error
    int word = 0;     // offset 41 as a word: the object count of object index 0
    // The object of an object-info reply (type at offset 45, instance at 47), when
    // the reply is long enough to hold it.
    bool hasObject = false;
    int objectType = 255;
    float objectInstance = kMstpNoInstance;
    std::size_t length = 0; // the reply's characters, checksum and CR included
};
// Nothing when the reply is shorter than the fields read (a failed exchange).
std::optional<MstpQueryReply> DecodeMstpQueryReply(std::string_view reply);

// What a reply asks the query routine to do.
enum class MstpQueryStep {
    Poll,       // not finished, or a finished code that means "not ready yet": keep polling
    Success,    // codes 0 and 5: the result stands
    Repeat,     // a success whose text begins "*#": wait 1 s, try again
    RetryError, // 6, 7, 254: the error line, wait 1 s, try again
    Error,      // 101..104, 110..114, 116: the error shown, the query ends
    ErrorRetry, // 255: the error shown, try again
};
MstpQueryStep ClassifyMstpReply(const MstpQueryReply& reply);
// "BACNET_QUERY_ACK_TIMED_OUT", "BACNET_QUERY_TIMED_OUT", "BACNET_QUERY_BUSY" or
// "BACNET_QUERY_ERROR" for the error codes; "" for any other.
const char* MstpQueryErrorName(int code);

// --- object types ---

inline constexpr int kMstpObjectTypes = 9; // list 2662
inline constexpr int kBacnetDeviceType = 8;
// (The BACnet type of list entry 0..8 is IPclientRecords.h's BacnetTypeOfEntry.)
// "AI-%d" .. "MSV-%d" of list entry 0..8 with the instance.
std::string BacnetObjectText(int entry, long long instance);
// The gateway remote-point type code of a BACnet object type (1 AI .. 9 MSV), 0 for any other.
int GatewayCodeOfBacnetType(int type);
// The name a point of that BACnet type gets: "AI-%d" .. "MSV-%d", "Unk-%d" for any other type.
std::string GatewayPointName(int type, long long instance);
bool IsBinaryBacnetType(int type);     // 3, 4, 5
bool IsMultistateBacnetType(int type); // 13, 14, 19

// --- point-discovery file ---

inline constexpr int kDiscoveryEntries = 1000;
inline constexpr std::size_t kDiscoveryLineChars = 250;

struct DiscoveryEntry {
    int type = 255;
    float instance = kMstpNoInstance;
};
struct DiscoveryList {
    int mac = 255;
    std::vector<DiscoveryEntry> entries;         // at most kDiscoveryEntries
    std::array<int, kMstpObjectTypes> perType{}; // by list entry: AI, AO, AV, BI, BO, BV, MSI, MSO, MSV
    int devices = 0;
    int unknown = 0;
    int wrongLines = 0;
};
// The list of a discovery file's lines (without their line ends). Nothing when the
// first line names no MAC ("Point discovery of MAC", ignoring case) or a MAC above 128.
std::optional<DiscoveryList> ParseDiscoveryLines(const std::vector<std::string>& lines);

// What a point discovery writes, in its order: the title and the object count,
// then per object its info line, its name and present-value lines when asked
// for and an empty line after them, an error line per query try that failed with
// code 6, 7 or 254, and the cancel line when the user stopped it.
// "BACNET_DISCOVERY_MAC_%d.TXT", or "BACNET_DISCOVERY_DEV_ID_%d.TXT" by device instance.
std::string PointDiscoveryFileName(bool byDeviceId, int entry);
std::string PointDiscoveryTitle(int mac, float instance); // "Point discovery of MAC %d, DeviceID %d: found: "
std::string ObjectCountText(int count);                   // as the gateway said it, "%d\n\n"
std::string PointInfoLine(int n, const std::string& text);
std::string PointNameLine(int n, const std::string& text);
// By the object's type: on line (a device), active/inactive, the value, or unknown.
std::string PresentValueLine(int n, int type, float value);
std::string PointQueryErrorLine(int n, const MstpQueryReply& reply);
inline constexpr const char* kPointDiscoveryCancelledLine = "\n <-- discovery cancelled by user --->\n";

// The count of objects to walk from the object-index-0 reply's word: 0 gives 1
// (one object asked for) and a message, a count outside 1..999 gives 999 and a
// message; `inRange` when the count stands as given.
struct ObjectCountCheck {
    int count = 1;
    const char* message = nullptr; // said to the user, nullptr for none
    bool inRange = false;
};
ObjectCountCheck CheckObjectCount(int word);

// A float the gateway sent as a whole number; NaN and values out of range give
// the unknown instance 4194303.
int WholeInstance(float value);

// --- adding the list to the gateway's database ---

struct AddPointsFields {
    int com1First = 0;
    int com1Last = 0;
    int points = 0;
    int repeat = 0;
    int from = 0;
    int to = 0;
};
struct AddPointsPlan {
    const char* refusal = nullptr; // the message when the fields are refused
    int total = 0;                 // points x (repeat + 1)
    int newLast = 0;               // the COM1 last point that holds them, at most 1000
};
// The checks in their order; the database grows to the larger of the current last
// point and the last point written, never past 1000.
AddPointsPlan PlanAddedPoints(const AddPointsFields& fields);

// --- present value ---

struct PresentValueCheck {
    bool ok = true;
    float value = 0;          // the value to send, or the one the field gets back when refused
    const char* message = ""; // the refusal
};
// Binary outputs and values take 0 or 1 only; multi-state outputs and values an
// integer 0..65535 (cut to a whole number); the rest anything.
PresentValueCheck CheckPresentValue(int bacnetType, float value);

// --- frames ---

// ">aa1E" reads of the gateway's object tables with the request data filled by position.
std::string MstpObjectInfoFrame(int mac, int address, float deviceInstance, int index);
std::string MstpObjectFrame(int table, int mac, int address, float instance, int type);
// The write: instance, type, priority, command (the "cc" field at offset 25,
// filled by position before the checksum is set) and value.
std::string MstpWriteFrame(int mac, int address, float instance, int type, int priority, int command,
                           float value);
