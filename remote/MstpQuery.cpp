/*
 * Builds the frames of BACnet MS/TP queries, decodes and classifies their replies, and formats and
 * parses the text lines of a point discovery. A caller passes a reply to DecodeMstpQueryReply and
 * the result to ClassifyMstpReply, which says whether to poll on, repeat, accept or give an error.
 * The line writers and ParseDiscoveryLines share fixed columns and wording, so they must change
 * together. The remaining functions check counts, values and point ranges before use. No state is
 * kept between calls.
 */
#include "remote/MstpQuery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "link/Frame.h"
#include "platform/io/TextFile.h"
#include "remote/IPclientRecords.h"

namespace {

// Reply offsets.
constexpr std::size_t kMapMaxMaster = 1;
constexpr std::size_t kMapFirstFlag = 3;
// Offsets count characters, and each byte takes two hex digits, hence the factor 2.
constexpr std::size_t kMapLength = kMapFirstFlag + 2 * kMstpMapBlock;
constexpr std::size_t kQueryState = 1;
constexpr std::size_t kQueryCode = 3;
constexpr std::size_t kQueryText = 5;
constexpr std::size_t kQueryValue = 41;
constexpr std::size_t kQueryLength = kQueryValue + 8;
constexpr std::size_t kQueryObjectType = 45;
// Object fields overlap the value: the value covers characters 41 to 48, the object type 45 and
// 46, the instance 47 to 54. Only the first four value digits are free of them, and those are what
// the word decodes.
constexpr std::size_t kQueryObjectInstance = 47;
constexpr std::size_t kObjectLength = kQueryObjectInstance + 8;

static_assert(kMstpObjectTypes == kBacnetTypeEntries);

// The type list's entry of a BACnet object type, -1 for none.
int EntryOfType(int type) {
    const int entry = BacnetEntryOfType(type);
    return entry < kMstpObjectTypes ? entry : -1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The number at the front of text (after blanks), as atoi read it; nothing when none.
std::optional<long long> LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t digits = i;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) ++digits;
    const std::size_t first = digits;
    long long value = 0;
    // The limit stops reading after at most 12 significant digits, so the multiplication cannot
    // overflow. A longer number is cut, but is still far too large for the callers' range checks.
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) &&
           value < 100000000000LL)
        value = value * 10 + (text[digits++] - '0');
    if (digits == first) return std::nullopt;
    return text[i] == '-' ? -value : value;
}

// Where a discovery line's prefix and marker stand.
constexpr std::size_t kPrefixColumn = 13;
// Follows from PointInfoLine: "Point " and a 7-wide number take 13 characters, ": [" takes 3, an
// 18-character text and "] " bring it to 36. A text of another length moves the marker, and the
// line is not recognised.
constexpr std::size_t kMarkerColumn = 36;
constexpr std::size_t kShortestLine = 45;

struct Prefix {
    const char* text;
    int entry; // list entry, -1 a device object, -2 an unknown type
};
// No prefix is the beginning of another, so at most one matches a line and the search needs no
// early exit.
constexpr Prefix kLinePrefixes[] = {
    {": [AI-", 0}, {": [AO-", 1},  {": [AV-", 2},  {": [BI-", 3},  {": [BO-", 4},
    {": [BV-", 5}, {": [MSI-", 6}, {": [MSO-", 7}, {": [MSV-", 8}, {": [Dev-", -1},
};

} // namespace

std::optional<MstpMapBlock> DecodeMstpMapBlock(std::string_view reply) {
    if (reply.size() < kMapLength) return std::nullopt;
    MstpMapBlock block;
    block.maxMaster = HexToByte(kMapMaxMaster, reply);
    for (int j = 0; j < kMstpMapBlock; ++j)
        block.online[static_cast<std::size_t>(j)] =
            HexToByte(kMapFirstFlag + 2 * static_cast<std::size_t>(j), reply) != 0;
    return block;
}

std::optional<MstpQueryReply> DecodeMstpQueryReply(std::string_view reply) {
    if (reply.size() < kQueryLength) return std::nullopt;
    MstpQueryReply q;
    q.length = reply.size();
    q.state = HexToByte(kQueryState, reply);
    q.code = HexToByte(kQueryCode, reply);
    // The same byte is also the first text character; which meaning applies depends on the query
    // and its state.
    q.progress = HexToByte(kQueryText, reply);
    for (int i = 0; i < kMstpTextChars; ++i) {
        const int c = HexToByte(kQueryText + 2 * static_cast<std::size_t>(i), reply);
        if (c == 0) break;
        q.text += static_cast<char>(c);
    }
    q.value = HexToFloat(kQueryValue, reply);
    q.word = HexToWord(kQueryValue, reply);
    // Length alone decides whether the reply carries an object: at least 55 characters are needed.
    if (reply.size() >= kObjectLength) {
        q.hasObject = true;
        q.objectType = HexToByte(kQueryObjectType, reply);
        q.objectInstance = HexToFloat(kQueryObjectInstance, reply);
    }
    return q;
}

// The code counts only once the state is finished. Codes 0 and 5 succeed unless the text starts
// with "*#", which asks for a repeat. A finished reply with an unlisted code, such as 115, still
// yields Poll, so the caller needs its own end to polling.
MstpQueryStep ClassifyMstpReply(const MstpQueryReply& reply) {
    if (reply.state != kMstpFinished) return MstpQueryStep::Poll;
    switch (reply.code) {
    case 0:
    case 5:
        return reply.text.starts_with("*#") ? MstpQueryStep::Repeat : MstpQueryStep::Success;
    case 6:
    case 7:
    case 254:
        return MstpQueryStep::RetryError;
    case 101:
    case 102:
    case 103:
    case 104:
    case 110:
    case 111:
    case 112:
    case 113:
    case 114:
    case 116:
        return MstpQueryStep::Error;
    case 255:
        return MstpQueryStep::ErrorRetry;
    default:
        return MstpQueryStep::Poll;
    }
}

const char* MstpQueryErrorName(int code) {
    switch (code) {
    case 6:
        return "BACNET_QUERY_ACK_TIMED_OUT";
    case 7:
        return "BACNET_QUERY_TIMED_OUT";
    case 254:
        return "BACNET_QUERY_BUSY";
    default:
        break;
    }
    // Asking the classifier keeps the list of error codes in one place: 101 gives
    // BACNET_QUERY_ERROR, while 0 gives no name.
    const MstpQueryReply probe{.state = kMstpFinished, .code = code};
    const MstpQueryStep step = ClassifyMstpReply(probe);
    return step == MstpQueryStep::Error || step == MstpQueryStep::ErrorRetry ? "BACNET_QUERY_ERROR" : "";
}

std::string BacnetObjectText(int entry, long long instance) {
    if (entry < 0 || entry >= kMstpObjectTypes) return Format("Unk-%lld", instance);
    return Format("%s-%lld", BacnetTypeWord(entry), instance);
}

int GatewayCodeOfBacnetType(int type) {
    // The code is the list entry plus one, so 0 is left to mean a type outside the list.
    return EntryOfType(type) + 1;
}

std::string GatewayPointName(int type, long long instance) {
    const int entry = EntryOfType(type);
    // For an unknown type the number after "Unk-" is the type, whereas BacnetObjectText puts the
    // instance there.
    return entry < 0 ? Format("Unk-%d", type) : BacnetObjectText(entry, instance);
}

bool IsBinaryBacnetType(int type) {
    return type == 3 || type == 4 || type == 5;
}

bool IsMultistateBacnetType(int type) {
    // BACnet numbers multistate input 13 and output 14, but multistate value 19, so a range test
    // would not do.
    return type == 13 || type == 14 || type == 19;
}

std::optional<DiscoveryList> ParseDiscoveryLines(const std::vector<std::string>& lines) {
    static constexpr std::string_view kHead = "Point discovery of MAC";
    if (lines.empty() || !StartsWithNoCase(lines[0], kHead)) return std::nullopt;
    const std::optional<long long> mac = LeadingNumber(std::string_view(lines[0]).substr(kHead.size()));
    if (!mac || *mac < 0 || *mac > kMstpMacs) return std::nullopt;
    DiscoveryList list;
    list.mac = static_cast<int>(*mac);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        if (line.size() > kDiscoveryLineChars) line = line.substr(0, kDiscoveryLineChars);
        // The length test must come first, because substr throws when its start lies past the end
        // of the line.
        if (line.size() < kShortestLine || line.starts_with('*') || !StartsWithNoCase(line, "Point "))
            continue;
        if (line.substr(kMarkerColumn, 10) != "POINT-INFO") continue;
        const std::string_view at = line.substr(kPrefixColumn);
        const Prefix* found = nullptr;
        for (const Prefix& p : kLinePrefixes)
            if (at.starts_with(p.text)) found = &p;
        if (found == nullptr) {
            ++list.unknown;
            ++list.wrongLines;
            continue;
        }
        if (found->entry < 0) {
            ++list.devices;
            continue;
        }
        // Counted before the instance is checked, so a line with a bad instance, or one beyond the
        // capacity, adds to both perType and wrongLines but gives no entry.
        ++list.perType[static_cast<std::size_t>(found->entry)];
        const std::optional<long long> instance =
            LeadingNumber(at.substr(std::string_view(found->text).size()));
        if (!instance || *instance < 0 || *instance > static_cast<long long>(kMstpNoInstance) ||
            list.entries.size() >= static_cast<std::size_t>(kDiscoveryEntries)) {
            ++list.wrongLines;
            continue;
        }
        // A BACnet instance has 22 bits, which a float holds exactly.
        list.entries.push_back({BacnetTypeOfEntry(found->entry), static_cast<float>(*instance)});
    }
    return list;
}

std::string PointDiscoveryFileName(bool byDeviceId, int entry) {
    return Format(byDeviceId ? "BACNET_DISCOVERY_DEV_ID_%d.TXT" : "BACNET_DISCOVERY_MAC_%d.TXT", entry);
}

std::string PointDiscoveryTitle(int mac, float instance) {
    // ParseDiscoveryLines recognises a file by this opening and reads the MAC up to the comma.
    return Format("Point discovery of MAC %d, DeviceID %d: found: ", mac, WholeInstance(instance));
}

std::string ObjectCountText(int count) {
    return Format("%d\n\n", count);
}

std::string PointInfoLine(int n, const std::string& text) {
    return Format("Point %7d: [%s] POINT-INFO\n", n, text.c_str());
}

std::string PointNameLine(int n, const std::string& text) {
    return Format("Point %7d: [%s] POINT-NAME\n", n, text.c_str());
}

std::string PresentValueLine(int n, int type, float value) {
    // Devices and binary types are handled before the general number format. An analog 21.5 prints
    // as [21.500], a binary 1 as [1] followed by active.
    if (type == kBacnetDeviceType) return Format("Point %7d: [On line] PRESENT-VALUE\n", n);
    if (IsBinaryBacnetType(type))
        return Format("Point %7d: [%d] PRESENT-VALUE = %s\n", n, WholeInstance(value),
                      value != 0.0f ? "active" : "inactive");
    if (GatewayCodeOfBacnetType(type) != 0)
        return Format("Point %7d: [%1.3f] PRESENT-VALUE\n", n, static_cast<double>(value));
    return Format("Point %7d: [Unknown] PRESENT-VALUE\n", n);
}

std::string PointQueryErrorLine(int n, const MstpQueryReply& reply) {
    // The leading asterisk makes ParseDiscoveryLines skip the line.
    return Format("*Point %7d: [%s] =\t**ERROR: %s\n", n, reply.text.c_str(), MstpQueryErrorName(reply.code));
}

ObjectCountCheck CheckObjectCount(int word) {
    constexpr int kMostObjects = 999;
    if (word == 0) return {1, "Point discovery error, try again.", false};
    // Zero was handled above, so the lower test catches negative counts. A count of 1200 comes
    // back as 999 with the message and false.
    if (word < 1 || word > kMostObjects) return {kMostObjects, "Point discovery > 1000 points.", false};
    return {word, nullptr, true};
}

int WholeInstance(float value) {
    // Converting a float outside the int range is undefined, so such values become
    // kMstpNoInstance. The negated test catches NaN too, as its comparisons are false.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return static_cast<int>(kMstpNoInstance);
    return static_cast<int>(value);
}

AddPointsPlan PlanAddedPoints(const AddPointsFields& f) {
    constexpr int kMostPoint = 1000;
    constexpr int kMostRepeat = 10;
    auto inDatabase = [](int point) { return point >= 1 && point <= kMostPoint; };
    if (!inDatabase(f.com1First) || !inDatabase(f.com1Last) || f.com1Last < f.com1First)
        return {"Wrong start or end DB number."};
    if (!inDatabase(f.points)) return {"Wrong number of points."};
    if (f.repeat < 0 || f.repeat > kMostRepeat)
        return {"Only from 0 and up to 10 MAC addresses can be repeated."};
    if (!inDatabase(f.from) || !inDatabase(f.to) || f.to < f.from) return {"Wrong from or to DB number."};
    // Each repeated MAC address gets its own full set: 50 points with repeat 2 make 150. Placed
    // from 201 they end at 350, and the last result is the larger of that and com1Last.
    const int total = f.points * (f.repeat + 1);
    if (f.from + total >= kMostPoint + 1) return {"Total number of points exceed remote DB size."};
    return {nullptr, total, std::min(kMostPoint, std::max(f.com1Last, f.from + total - 1))};
}

PresentValueCheck CheckPresentValue(int bacnetType, float value) {
    if (bacnetType == 4 || bacnetType == 5) {
        if (value != 0.0f && value != 1.0f)
            return {false, 0.0f, "For binary outputs and values the present value must be only 0 or 1"};
        return {true, value, ""};
    }
    if (bacnetType == 14 || bacnetType == 19) {
        // Written as a negation so that NaN is refused as well. Accepted values lose their
        // fraction, so 2.7 becomes 2.
        if (!(value >= 0.0f && value <= 65535.0f))
            return {
                false, 1.0f,
                "For multistate outputs and values the present value must be an integer between 0 and 65535"};
        return {true, std::trunc(value), ""};
    }
    return {true, value, ""};
}

std::string MstpObjectInfoFrame(int mac, int address, float deviceInstance, int index) {
    std::string frame = Format(">aa1E%02X%02X%04Xiiiiiiiixxxxcc\r", 0xDC, mac & 0xFF, address & 0xFFFF);
    // Positions 13 and 21 are where the "i" and "x" runs begin. The masks above keep the earlier
    // fields at fixed width; one digit more would shift everything behind them.
    FloatToHex(deviceInstance, 13, frame);
    WordToHex(index, 21, frame);
    return frame;
}

std::string MstpObjectFrame(int table, int mac, int address, float instance, int type) {
    std::string frame = Format(">aa1E%02X%02X%04Xiiiiiiiittcc\r", table & 0xFF, mac & 0xFF, address & 0xFFFF);
    FloatToHex(instance, 13, frame);
    ByteToHex(type, 21, frame);
    return frame;
}

std::string MstpWriteFrame(int mac, int address, float instance, int type, int priority, int command,
                           float value) {
    std::string frame =
        Format(">aa1E%02X%02X%04XIIIIIIIIttPPccVVVVVVVVcc\r", 0xDF, mac & 0xFF, address & 0xFFFF);
    FloatToHex(instance, 13, frame);
    ByteToHex(type, 21, frame);
    ByteToHex(priority, 23, frame);
    // Overwrites the first "cc" pair, at 25, with the command; the pair after the value stays as
    // letters in the returned frame.
    ByteToHex(command, 25, frame);
    FloatToHex(value, 27, frame);
    return frame;
}
