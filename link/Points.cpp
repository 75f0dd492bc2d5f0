/*
 * Turns reads and writes of a controller's objects into frames for SendAndWait, and replies back
 * into values. A read maps the object to where it is kept, builds the query and decodes the reply
 * by the mapped type; a write picks its frame by type and mode and keeps just the outcome of the
 * transaction. Both store the given address in g_busAddress (a K_BYTE read excepted), and the word
 * routines address their two byte objects with it.
 */
#include "link/Points.h"

#include <climits>
#include <cmath>
#include <limits>

#include "link/SendAndWait.h"
#include "state/Settings.h"

namespace {

// RES_FLT 1..40 of a controller are kept in ADF 101..140.
constexpr int kResFltMirrorCount = 40;
constexpr int kResFltMirrorBase = 100;

// A type that fits the one-digit type field and a number that fits its byte.
bool FitsObjectFrame(int type, int number) {
    return type >= 0 && type <= 0xF && number >= 0 && number <= 0xFF;
}

std::string WithFloat(std::string frame, std::size_t offset, float value) {
    FloatToHex(value, offset, frame);
    return frame;
}

std::string WithByte(std::string frame, std::size_t offset, float value) {
    ByteToHex(TruncateToInt(value), offset, frame);
    return frame;
}

std::string WithWord(std::string frame, std::size_t offset, float value) {
    // The mask keeps the low 16 bits, so 65537 goes out as 1 and -1 as FFFF; PointHolds tells
    // beforehand whether a value fits.
    WordToHex(TruncateToInt(value) & 0xFFFF, offset, frame);
    return frame;
}

// The data bytes of a value query's reply, which the object's type fixes: the
// status byte and the value.
std::optional<int> ValueBytes(int type) {
    // Binary types carry their value inside the status byte, hence 1; a byte, a word or a
    // four-byte float after it makes 2, 3 or 5. RES_BIT gives nullopt because DecodePointReply
    // checks its table read separately.
    switch (type) {
    case kObjBI:
    case kObjBO:
        return 1;
    case kObjAI:
    case kObjAO:
    case kObjADF:
    case kObjResFlt:
        return 5;
    case kObjADI:
    case kObjTimer:
        return 3;
    case kObjADB:
        return 2;
    default:
        return std::nullopt;
    }
}

} // namespace

ObjectRef MapReadTarget(int type, int number, bool gatewayDatabase) {
    // Numbers are zero-based: RES_FLT 39 becomes ADF 139, while 40 stays RES_FLT 40.
    if (!gatewayDatabase && type == kObjResFlt && number < kResFltMirrorCount)
        return {kObjADF, number + kResFltMirrorBase};
    return {type, number};
}

std::string ReadPointFrame(int busAddress, int type, int number) {
    // A number that does not fit, such as 256, also gives an empty frame; ReadPoint has handled
    // type 0 before, so it takes empty as failure.
    if (type == kObjNone || !FitsObjectFrame(type, number)) return {};
    if (type == kObjResBit) return ResBitReadFrame(busAddress, number);
    if (type == kObjRawTable) return ObjectQueryFrame(busAddress, type, number, kQueryRaw);
    return ObjectQueryFrame(busAddress, type, number, kQueryValue);
}

PointReading DecodePointReply(int type, const std::string& reply) {
    PointReading r;
    // An object query's reply is the status byte and the value, no more and no
    // less: another length is no answer to it. The RES_BIT table read gives the
    // value in its second byte.
    if (const std::optional<int> bytes = ValueBytes(type)) {
        if (!ReplyHasExactly(reply, *bytes)) return r;
    } else if (type == kObjResBit) {
        if (!ReplyHasBytes(reply, 2)) return r;
    } else {
        r.result = kPointNotDecoded;
        return r;
    }
    switch (type) {
    case kObjBI:
    case kObjBO: {
        const int s = HexToByte(ReplyByteOffset(0), reply);
        // Bit 6 is the state and bit 1 the reported status: 0x42 gives value 1 and status 1, 0x40
        // gives value 1 and status 0.
        r.value = (s & 0x40) ? 1.0f : 0.0f;
        r.status = (s >> 1) & 1;
        break;
    }
    case kObjAI:
    case kObjAO:
    case kObjADF:
    case kObjResFlt: {
        const int s = HexToByte(ReplyByteOffset(0), reply);
        // The other analog types store 0 rather than leave the optional empty, so that ReadPoint
        // clears the flag of an earlier AO read; types outside this case leave the global
        // untouched.
        r.aoAutoFlag = type == kObjAO ? static_cast<std::uint8_t>((s >> 1) & 1) : 0;
        r.status = s;
        r.value = HexToFloat(ReplyByteOffset(1), reply);
        break;
    }
    case kObjADI:
    case kObjTimer:
        r.value = static_cast<float>(HexToWord(ReplyByteOffset(1), reply));
        break;
    default: // ADB and RES_BIT
        r.value = static_cast<float>(HexToByte(ReplyByteOffset(1), reply));
        break;
    }
    r.result = kPointOk;
    return r;
}

std::optional<int> ValueQueryReplyBytes(std::string_view frame) {
    // ">", address, "1", the type digit, the number, the sub-code, checksum, CR
    constexpr std::size_t kQueryLength = 12;
    // The length test comes first and keeps substr and the indexes inside the frame. Position 4
    // holds the type digit, 5 and 6 the number, 7 and 8 the sub-code.
    if (frame.size() != kQueryLength || !frame.substr(3).starts_with(kCmdObjectQuery) ||
        !IsHexDigit(frame[4]) || !IsHexDigit(frame[7]) || !IsHexDigit(frame[8]) ||
        HexToByte(7, frame) != kQueryValue)
        return std::nullopt;
    return ValueBytes(HexDigitValue(frame[4]));
}

int ReadPoint(int noTraffic, int busAddress, int type, int number, float& value, int& status) {
    const ObjectRef target = MapReadTarget(type, number, g_gtw7DatabaseMode != 0);
    // K_BYTE needs no transaction: value is filled even with noTraffic set, and g_busAddress keeps
    // its previous address.
    if (target.type == kObjKByte) {
        value = static_cast<float>(target.number);
        return kPointOk;
    }
    g_busAddress = busAddress;
    // Success here says nothing about value and status, which keep what the caller put in them.
    if (noTraffic) return kPointOk;
    if (target.type == kObjNone) return kPointOk;
    const std::string frame = ReadPointFrame(busAddress, target.type, target.number);
    if (frame.empty()) return kPointFailed; // cannot be put into a frame

    std::string reply;
    if (SendAndWait(frame, reply) != 0) return kPointFailed;
    // The mapped type matches the frame that was sent. Value and status are assigned after the
    // last check, so a failed read leaves them alone.
    const PointReading reading = DecodePointReply(target.type, reply);
    if (reading.result != kPointOk) return reading.result;
    if (reading.aoAutoFlag) g_aoAutoFlag = *reading.aoAutoFlag;
    value = reading.value;
    status = reading.status;
    return kPointOk;
}

int ReadPointValue(int noTraffic, int busAddress, int type, int number, float& value) {
    int status = 0;
    return ReadPoint(noTraffic, busAddress, type, number, value, status);
}

int ReadPointWord(int number, bool& ok) {
    float low = 0;
    float high = 0;
    ok = ReadPointValue(0, g_busAddress, kObjADB, number, low) == kPointOk &&
         ReadPointValue(0, g_busAddress, kObjADB, number + 1, high) == kPointOk;
    if (!ok) return 0;
    // Low 0x34 and high 0x12 give 18 * 256 + 52 = 4660.
    return (TruncateToInt(high) & 0xFF) * 256 + (TruncateToInt(low) & 0xFF);
}

int ReadPointWord(int number) {
    bool ok = false;
    return ReadPointWord(number, ok);
}

std::optional<std::string> WritePointFrame(int busAddress, int type, int number, float value, int mode) {
    if (mode < kWrite || mode > kRelease || !FitsObjectFrame(type, number)) return std::nullopt;
    const bool release = mode == kRelease;
    switch (type) {
    case kObjAI:
    case kObjAO: // no plain write: modes 0 and 1 both override
        if (release) return ObjectReleaseFrame(busAddress, type, number);
        // The last argument is the number of hex characters the value fills: 8 for a float, 4 for
        // a word, 2 for a byte.
        return WithFloat(ObjectOverrideFrame(busAddress, type, number, 8), kOverrideDataOffset, value);
    case kObjBI:
        if (release) return ObjectReleaseFrame(busAddress, type, number);
        return WithByte(ObjectOverrideFrame(busAddress, type, number, 2), kOverrideDataOffset, value);
    case kObjBO: {
        if (release) return ObjectReleaseFrame(busAddress, type, number);
        const int state = TruncateToInt(value) & 0xFF;
        if (mode == kOverride)
            return WithByte(ObjectOverrideFrame(busAddress, type, number, 2), kOverrideDataOffset,
                            static_cast<float>(state));
        // A plain write carries the write mode 2 before the state.
        std::string frame = ObjectWriteFrame(busAddress, type, number, 4);
        ByteToHex(2, kObjectDataOffset, frame);
        // A byte takes two characters, so state 1 makes the data 0201.
        ByteToHex(state, kObjectDataOffset + 2, frame);
        return frame;
    }
    case kObjADF:
    case kObjResFlt:
        if (release) return ObjectReleaseFrame(busAddress, type, number);
        if (mode == kOverride)
            return WithFloat(ObjectOverrideFrame(busAddress, type, number, 8), kOverrideDataOffset, value);
        return WithFloat(ObjectWriteFrame(busAddress, type, number, 8), kObjectDataOffset, value);
    case kObjADI:
    case kObjTimer: // written in every mode
        return WithWord(ObjectWriteFrame(busAddress, type, number, 4), kObjectDataOffset, value);
    case kObjADB:
        return WithByte(ObjectWriteFrame(busAddress, type, number, 2), kObjectDataOffset, value);
    default:
        return std::nullopt;
    }
}

bool PointHolds(int type, double value) {
    const auto whole = [value](double largest) {
        // For the byte types 255 passes, 256 fails the bound and 1.5 the truncation test; NaN
        // fails the comparisons and is refused too.
        return value >= 0 && value <= largest && value == std::trunc(value);
    };
    switch (type) {
    case kObjBI:
    case kObjBO:
    case kObjADB:
        return whole(0xFF);
    case kObjADI:
    case kObjTimer:
        return whole(0xFFFF);
    case kObjAI:
    case kObjAO:
    case kObjADF:
    case kObjResFlt:
        return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
    default:
        return false;
    }
}

int WritePoint(int noTraffic, int busAddress, int type, int number, float value, int mode) {
    // The address is stored first, so it changes even when noTraffic is set or no frame exists for
    // the type.
    g_busAddress = busAddress;
    if (noTraffic) return kPointOk;
    const std::optional<std::string> frame = WritePointFrame(busAddress, type, number, value, mode);
    if (!frame) return kPointNotDecoded;
    std::string reply;
    return SendAndWait(*frame, reply) == 0 ? kPointOk : kPointFailed;
}

int WritePointWord(int number, int value) {
    // 4660 (0x1234) puts 52 into number and 18 into number + 1. The writes are separate
    // transactions, so a result of 1 can mean that one byte is new and the other old.
    const int low = WritePoint(0, g_busAddress, kObjADB, number, static_cast<float>(value & 0xFF), kWrite);
    const int high =
        WritePoint(0, g_busAddress, kObjADB, number + 1, static_cast<float>((value >> 8) & 0xFF), kWrite);
    return low == kPointOk && high == kPointOk ? 0 : 1;
}
