/*
 * Builds query frames for points of the controller or the gateway and turns the replies into
 * readable text. DecodeApiReply is the entry for replies: it picks the record layout for the type,
 * wraps the reply in a Record and checks its length before a decoder reads a byte. That order
 * matters because neither Record nor the configuration decoders check bounds themselves.
 * MapGatewayScope, ApiQueryFrame and ApiPointLabel deal with the gateway's numbering, where most
 * unscoped points lie 1000 above their own number.
 */
#include "views/ApiDecode.h"

#include <cstdint>

#include "link/Frame.h"
#include "link/Points.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "schedules/PointLabels.h"

namespace {

constexpr int kNoLabel = 0xFF;
constexpr const char* kNoLabelName = "--NO LABEL TAG ASSIGNED--";
constexpr int kBoFlagOutputs = 8; // BO 1..8 have the integration flag
constexpr int kTimerResBitOffset = 20;
constexpr int kUnscoped = 1000;

// A reply's data bytes from where the record starts: the configuration reply
// carries a segment character before them.
class Record {
public:
    // Example: a value reply of "A", ten digits, two checksum digits and CR has its CR at 13, so
    // it holds (13 - 1 - 2) / 2 = 5 bytes. A configuration reply starts one character later. The
    // length test keeps the unsigned subtraction from wrapping on a very short reply, which then
    // counts as 0 bytes; without a CR the end of the text is used.
    Record(const std::string& reply, bool configuration) : reply_(reply), first_(configuration ? 2 : 1) {
        // "A", [segment], data, two checksum digits, CR.
        const std::size_t cr = reply.find('\r');
        const std::size_t end = cr == std::string::npos ? reply.size() : cr;
        bytes_ = end >= first_ + 2 ? static_cast<int>((end - first_ - 2) / 2) : 0;
    }
    int Count() const { return bytes_; }
    // Indexes count data bytes, not characters, and are not checked: callers compare with Count()
    // first.
    int Byte(int k) const { return HexToByte(Offset(k), reply_); }
    int Word(int k) const { return HexToWord(Offset(k), reply_); }
    double Float(int k) const { return static_cast<double>(HexToFloat(Offset(k), reply_)); }
    char Segment() const { return first_ == 2 && reply_.size() > 1 ? reply_[1] : ' '; }

private:
    // Two hex digits per byte: byte 3 of a configuration reply starts at character 2 + 6 = 8.
    std::size_t Offset(int k) const { return first_ + 2 * static_cast<std::size_t>(k); }
    // Only a reference, so the reply must outlive the Record.
    const std::string& reply_;
    std::size_t first_;
    int bytes_ = 0;
};

// Byte 0 of a configuration record is the label tag, stored from 0 and shown from 1. The context's
// label function is called only when a tag is assigned; 0xFF gives the fixed text instead.
std::string LabelLine(const Record& r, const ApiDecodeContext& c) {
    const int tag = r.Byte(0);
    const std::string name = tag == kNoLabel ? kNoLabelName : c.label();
    return Format("\n\tLabel(tag):     \t%d, Segment:[%c]\t%c%s%c", tag + 1, r.Segment(), '"', name.c_str(), '"');
}

// The gateway answers AI, ADF and RES_FLT in the ADF layout and AO and REMOTE in the REMOTE one.
int LayoutType(int type, bool gateway) {
    if (!gateway) return type;
    if (type == kObjAI || type == kObjResFlt) return kObjADF;
    if (type == kObjAO) return kObjRemote;
    return type;
}

const char* TypeName(int type) {
    static const char* const kNames[12] = {"NULL",    "AI",      "BI",  "AO",  "BO",   "ADF",
                                           "ADI",     "ADB",     "RES_BIT", "RES_FLT", "TIMER", "REMOTE"};
    return type >= 0 && type < 12 ? kNames[type] : "?";
}

// Bytes of the short configuration record, and what the long form adds.
struct Layout {
    int shortBytes;
    int longBytes;
};
// Smallest byte counts that DecodeApiReply accepts. The long form adds a status byte and the
// current value: a float makes five more bytes (AI 10 to 15), a single byte two (BI 4 to 6) and a
// word three (TIMER 9 to 12). ADI and ADB also carry a float here. These counts must follow any
// change in the offsets the decoders read.
Layout ConfigurationLayout(int type) {
    switch (type) {
    case kObjAI:
        return {10, 15};
    case kObjBI:
    case kObjBO:
        return {4, 6};
    case kObjAO:
        return {5, 10};
    case kObjADF:
    case kObjADI:
    case kObjADB:
        return {2, 7};
    case kObjResBit:
        return {1, 3};
    case kObjResFlt:
    case kObjRemote:
        return {9, 14};
    case kObjTimer:
        return {9, 12};
    default:
        return {0, 0};
    }
}

// The value's four bytes follow the status byte directly, so the one offset places both.
std::string LongStatusFloat(const Record& r, int status) {
    return Format("\n\tStatus: \t\t%d\n\tCurrent value:    \t%f", r.Byte(status), r.Float(status + 1));
}
std::string LongStatusInt(int status, int value) {
    return Format("\n\tStatus: \t\t%d\n\tCurrent value:    \t%d", status, value);
}

std::string RemoteConfiguration(int shown, const Record& r, const ApiDecodeContext& c) {
    const bool resFlt = shown == kObjResFlt;
    // A RES_FLT numbered above the context's limit serves as a remote point. Below or at it the
    // remote fields are still printed, but the protocol name is left blank.
    const bool usedAsRemote = c.number > c.resFltLimit;
    const std::string protocol = !resFlt || usedAsRemote ? ProtocolName(r.Byte(2)) : "";
    std::string text = resFlt ? Format("+Decode RES_FLT configuration %s:",
                                       usedAsRemote ? "(Used as RMT)" : "(Plain result float register)")
                              : std::string("+Decode REMOTE configuration:");
    text += LabelLine(r, c);
    text += Format("\n\tLimit:          \t%d\n\tProtocol        \t%d, %s\n\tComm port:      \t%d\n\tRead error flag "
                   "\t%d\n\tBus address:    \t%d\n\tObject type:    \t%d\n\tObject number:   \t%d",
                   r.Byte(1), r.Byte(2), protocol.c_str(), r.Byte(3), r.Byte(4), r.Byte(5), r.Byte(6),
                   r.Word(7) + 1);
    if (c.longForm) text += LongStatusFloat(r, 9);
    return text;
}

// The flag's meaning is spelled out only for outputs 1..8; for others the number stands alone. The
// long form adds status and value and, outside the gateway's database, the priority block if the
// reply has one.
std::string BoConfiguration(const Record& r, const std::string& reply, const ApiDecodeContext& c) {
    const char* flag = c.number >= 1 && c.number <= kBoFlagOutputs ? (r.Byte(3) != 0 ? "(Min ON/OFF)" : "(Integrate)")
                                                                   : "";
    std::string text = "+Decode BO configuration:" + LabelLine(r, c) +
                       Format("\n\tBO integration: \t%d\n\tBO flag:        \t%d, %s", r.Byte(2), r.Byte(3), flag);
    if (!c.longForm) return text;
    text += LongStatusInt(r.Byte(4), r.Byte(5));
    if (c.gatewayDatabase) return text; // the gateway's record ends with the current value
    std::string priorities;
    // The BACnet priority bytes are there when the CR stands after eight data bytes.
    if (reply.size() > 20 && reply[16] != '\r' && reply[20] == '\r' && r.Count() >= 8) {
        const int value = r.Byte(6);
        const char* name = value == 0 ? "Null" : value == 1 ? "Off" : value == 2 ? "On" : "Uknown";
        priorities = Format("**BACnet priorities**\n\tCurrent priority level:\t%d\n\tCurrent priority value:\t%d [%s]",
                            r.Byte(7), value, name);
    }
    return text + "\n" + priorities;
}

// Relies on the caller's length check for this type and form; each case reads only offsets inside
// the counts of ConfigurationLayout.
std::string DecodeConfiguration(int shown, const Record& r, const std::string& reply, const ApiDecodeContext& c) {
    const std::string label = LabelLine(r, c);
    switch (shown) {
    case kObjAI: {
        std::string text = "+Decode AI configuration:" + label +
                           Format("\n\tUnits:          \t%d\n\tAI integration: \t%d\n\tAI type:        \t%d\n\tAI "
                                  "calibration: \t%1.3f\n\tAI shared integ.\t%d\n\tTQSF zero offset:\t%d",
                                  r.Byte(1), r.Byte(2), r.Byte(3), r.Float(4), r.Byte(8), r.Byte(9));
        return c.longForm ? text + LongStatusFloat(r, 10) : text;
    }
    case kObjBI: {
        std::string text = "+Decode BI configuration:" + label +
                           Format("\n\tBI integration: \t%d\n\tBI invert:      \t%d", r.Byte(2), r.Byte(3));
        return c.longForm ? text + LongStatusInt(r.Byte(4), r.Byte(5)) : text;
    }
    case kObjAO: {
        std::string text = "+Decode AO configuration:" + label +
                           Format("\n\tUnits:          \t%d\n\tRES_FLT remap : \t%d\n\tOffline value:  \t%d\n\tOffline "
                                  "timeout:\t%d",
                                  r.Byte(1), r.Byte(2), r.Byte(3), r.Byte(4));
        return c.longForm ? text + LongStatusFloat(r, 5) : text;
    }
    case kObjBO:
        return BoConfiguration(r, reply, c);
    case kObjADF:
    case kObjADI:
    case kObjADB: {
        std::string text = Format("+Decode %s configuration:", TypeName(shown)) + label +
                           Format("\n\tLimit:          \t%d", r.Byte(1));
        if (!c.longForm) return text;
        if (shown == kObjADF) return text + LongStatusFloat(r, 2);
        // These two types hold whole numbers but send them as a float in this record, so the
        // fraction is cut off for display.
        return text + LongStatusInt(r.Byte(2), TruncateToInt(static_cast<float>(r.Float(3))));
    }
    case kObjResBit: {
        std::string text = "+Decode RES_BIT configuration:" + label;
        return c.longForm ? text + LongStatusInt(r.Byte(1), r.Byte(2)) : text;
    }
    case kObjResFlt:
    case kObjRemote:
        return RemoteConfiguration(shown, r, c);
    // Only TIMER is left here, since DecodeApiReply refuses types outside AI..REMOTE.
    default: { // TIMER
        std::string text = "+Decode TIMER configuration:" + label +
                           Format("\n\tTimer curr. val \t%d\n\tCtrl. bit stat: \t%d,  RES_BIT-%d\n\tADI for reload  "
                                  "\t%d\n\tADI reload val: \t%d\n\tConfiguration:  \t%d",
                                  r.Word(1), r.Byte(3), c.number + kTimerResBitOffset, r.Byte(4) + 1, r.Word(5),
                                  r.Byte(8));
        return c.longForm ? text + LongStatusInt(r.Byte(9), r.Word(10)) : text;
    }
    }
}

// Value replies differ in length by type, so each case checks its own need and returns nothing
// when bytes are missing, in place of a text with invented values.
std::optional<std::string> DecodeValue(int shown, const Record& r) {
    const auto need = [&r](int bytes) { return r.Count() >= bytes; };
    switch (shown) {
    case kObjBI:
    case kObjBO:
        if (!need(1)) return std::nullopt;
        // The state is bit 6 of the single byte: 0x40 shows 1. The full byte is printed beside it
        // in hex.
        return Format("+Decode %s value:\n\tCurrent value:    \t%d, Status:[0x%02X]", TypeName(shown),
                      (r.Byte(0) >> 6) & 1, r.Byte(0));
    case kObjAO:
        if (!need(5)) return std::nullopt;
        return Format("+Decode AO value:\n\tStatus:           \t%d\n\tCurrent value:    \t%1.3f", r.Byte(0),
                      r.Float(1));
    case kObjADF:
        if (!need(5)) return std::nullopt;
        return Format("+Decode ADF value:\n\tStatus:         \t%d\n\tCurrent value:  \t%1.3f", r.Byte(0), r.Float(1));
    case kObjADI:
        if (!need(3)) return std::nullopt;
        return Format("+Decode ADI value:\n\tStatus:         \t%d\n\tCurrent value:  \t%d", r.Byte(0), r.Word(1));
    case kObjADB:
    case kObjResBit:
        if (!need(2)) return std::nullopt;
        return Format("+Decode %s value:\n\tStatus:         \t%d\n\tCurrent value:  \t%d", TypeName(shown), r.Byte(0),
                      r.Byte(1));
    case kObjTimer:
        if (!need(3)) return std::nullopt;
        return Format("+Decode TIMER value:\n\tStatus:         \t%d\n\tCurrent value:    \t%d", r.Byte(0), r.Word(1));
    default: // AI, RES_FLT, REMOTE
        if (!need(5)) return std::nullopt;
        return Format("+Decode %s value:\n\tStatus:         \t%d\n\tCurrent value:    \t%1.3f", TypeName(shown),
                      r.Byte(0), r.Float(1));
    }
}

} // namespace

// Translates a point's own number into the gateway's unscoped one; a number outside the listed
// ranges comes back unchanged. Most types just add 1000, but two change type: AI-5 becomes RES_FLT
// 1505, and ADF 101..140 become AO 2001..2040.
ApiObject MapGatewayScope(const ApiObject& object) {
    const int n = object.number;
    const auto in = [n](int low, int high) { return n >= low && n <= high; };
    switch (object.type) {
    case kObjAI:
        if (in(1, 255)) return {kObjResFlt, n + 1500};
        break;
    case kObjAO:
        if (in(1, 255)) return {kObjAO, n + kUnscoped};
        break;
    case kObjADF:
        if (in(1, 100)) return {kObjADF, n + kUnscoped};
        if (in(101, 140)) return {kObjAO, n + 1900};
        break;
    case kObjADI:
        if (in(1, 100) || in(201, 214)) return {kObjADI, n + kUnscoped};
        break;
    case kObjADB:
        if (in(1, 100)) return {kObjADB, n + kUnscoped};
        break;
    case kObjResBit:
    case kObjResFlt:
    case kObjRemote:
        if (in(1, 255)) return {object.type, n + kUnscoped};
        break;
    case kObjTimer:
        if (in(1, 16)) return {kObjTimer, n + kUnscoped};
        break;
    default:
        break;
    }
    return object;
}

// Numbers go out from 0. A controller query has two hex digits for them, so only the low byte
// survives and 257 would ask for point 1. A gateway query puts FF in that place and appends four
// digits after the selector: RES_FLT 1505 ends in 05E0.
std::string ApiQueryFrame(int busAddress, const ApiObject& object, bool configuration, bool gatewayDatabase) {
    const int selector = configuration ? kApiConfigurationQuery : kApiValueQuery;
    if (gatewayDatabase)
        return Format(">%02X1%X%02X%02X%04Xcc\r", busAddress & 0xFF, object.type & 0xF, 0xFF, selector,
                      (object.number - 1) & 0xFFFF);
    return Format(">%02X1%X%02X%02Xcc\r", busAddress & 0xFF, object.type & 0xF, (object.number - 1) & 0xFF, selector);
}

std::optional<std::string> DecodeApiReply(int type, bool configuration, const std::string& reply,
                                          const ApiDecodeContext& context) {
    // An unknown type gives an error text, while a reply that is refused or too short gives no
    // value, so a caller can tell the two apart.
    if (type < kObjAI || type > kObjRemote) return std::string("Decode error");
    if (reply.empty() || reply[0] != 'A') return std::nullopt;
    const int shown = LayoutType(type, context.gatewayDatabase);
    const Record record(reply, configuration);
    if (!configuration) return DecodeValue(shown, record);
    const Layout layout = ConfigurationLayout(shown);
    // The requested form sets the need: an AI reply of 12 bytes passes as short (10) but not as
    // long (15).
    if (record.Count() < (context.longForm ? layout.longBytes : layout.shortBytes)) return std::nullopt;
    return DecodeConfiguration(shown, record, reply, context);
}

std::string ProtocolName(int index) {
    static const char* const kNames[12] = {"ASCII",    "OPTOMUX",   "N2_BUS",      "MODBUS",
                                           "BACNET",   "MSTR_O22",  "MSTR_MBUS",   "ARDUINO_Q",
                                           "WEIGHT_NHSF", "WEIGHT_IQPLUS", "JSON", "XML"};
    return index >= 0 && index < 12 ? kNames[index] : "???";
}

// In the gateway's database 1001..1255 and 1..255 name the same labels, so 1005 looks up 5. The
// numbers between and beyond have no label and give an empty text. Elsewhere the number is simply
// cut to its low byte.
std::string ApiPointLabel(int type, int number, bool gatewayDatabase) {
    if (gatewayDatabase) {
        if (number > kUnscoped && number <= kUnscoped + 255)
            number -= kUnscoped;
        else if (number < 1 || number > 255)
            return {};
    }
    return GetPointLabel(static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(number & 0xFF), 0);
}
