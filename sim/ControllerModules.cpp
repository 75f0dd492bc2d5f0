// What the object API viewer, the multi-block query and the expanded device
// information read besides the objects' values: the objects' configuration
// records (object query with selector 0x0F, and the gateway database's channel
// query), the multi-block query of table 0x7B and the web server's address of
// table 0x74. The tables are registered here.

#include "sim/Controller.h"

#include <algorithm>

namespace {

namespace reply = sim_reply;

constexpr int kWebServerTable = 0x74;
constexpr int kMultiBlockTable = 0x7B;
constexpr int kNoLabel = 0xFF;
constexpr int kLongFormFirmware = 3020; // the configuration records carry status and value from 3.02
constexpr int kConfigurationQuery = 0x0F;
constexpr int kValueQuery = 0x02;
constexpr int kWebServerBytes = 15;
constexpr char kSegment = '0'; // the configuration reply's segment character

// The layouts of the configuration records; the gateway database answers AI, ADF
// and RES_FLT in the ADF layout and AO and REMOTE in the REMOTE one.
enum class Layout { AI, BI, AO, BO, ADF, Register, ResBit, Remote, Timer, None };

Layout LayoutOf(int type, bool gateway) {
    switch (type) {
    case kSimAI:
        return gateway ? Layout::ADF : Layout::AI;
    case kSimBI:
        return Layout::BI;
    case kSimAO:
        return gateway ? Layout::Remote : Layout::AO;
    case kSimBO:
        return Layout::BO;
    case kSimADF:
        return Layout::ADF;
    case kSimADI:
    case kSimADB:
        return Layout::Register;
    case kSimResBit:
        return Layout::ResBit;
    case kSimResFlt:
        return gateway ? Layout::ADF : Layout::Remote;
    case kSimRemote:
        return Layout::Remote;
    case kSimTimer:
        return Layout::Timer;
    default:
        return Layout::None;
    }
}

// Configuration bytes between the label tag and the status.
std::size_t SettingsBytes(Layout layout) {
    switch (layout) {
    case Layout::AI:
        return 9; // units, integration, type, calibration (4), shared integration, TQSF zero offset
    case Layout::BI:
    case Layout::BO:
        return 3;
    case Layout::AO:
        return 4;
    case Layout::ADF:
    case Layout::Register:
        return 1; // limit
    case Layout::Remote:
    case Layout::Timer:
        return 8;
    default:
        return 0;
    }
}

// Multi-block regions: the object type each reads and how its elements are sent.
enum class Element { None, Digit, Byte, Word, Float };

struct Region {
    int type;
    Element element;
    int limit;     // highest number of a controller
    int dualLimit; // with a second core
};

constexpr Region kRegions[13] = {
    {0, Element::None, 255, 255},
    {kSimAI, Element::Float, 40, 255},
    {kSimBI, Element::Digit, 40, 255},
    {kSimAO, Element::Float, 10, 255},
    {kSimBO, Element::Digit, 60, 255},
    {kSimADF, Element::Float, 230, 255},
    {kSimADI, Element::Word, 116, 116},
    {kSimADB, Element::Byte, 142, 142},
    {kSimResBit, Element::Digit, 255, 255},
    {kSimResFlt, Element::Float, 40, 255},
    {kSimTimer, Element::Word, 16, 16},
    {kSimRemote, Element::Float, 50, 255},
    {0, Element::None, 255, 255}, // K_BYTE: constants, nothing to send
};
constexpr int kGatewayLimit = 2048;
constexpr std::size_t kMaxBlockData = 128; // the reply's data must fit the controller's 64-byte buffer

// The gateway's object a channel number (one-based) names: scoped numbers 1..256
// and the unscoped ranges 1001.., 1501.. and 2001.. all name its objects from the
// first; -1 for any other channel.
int GatewayObjectIndex(int channel) {
    for (const int base : {2000, 1500, 1000, 0})
        if (channel > base && channel <= base + 256) return channel - base - 1;
    return -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void Controller::RegisterModuleTables() {
    tables_.Add({.table = kWebServerTable,
                 .read = [](Controller& c, const TableAccess&) { return c.WebServerRecord(); }});
    // The multi-block query has a form of its own; a write stores a record.
    tables_.Add({.table = kMultiBlockTable,
                 .ownForm = [](Controller& c, std::string_view query) { return c.MultiBlockQuery(query); }});
}

std::vector<std::uint8_t>& Controller::ObjectSettings(int type, int number) {
    return objectSettings_[{type, number}];
}

void Controller::SetRecord(int table, int sub, int address, std::vector<std::uint8_t> bytes) {
    records_[{table, sub, address}] = std::move(bytes);
}

int Controller::LabelTag(int type, int number) const {
    for (const auto& [key, bytes] : records_)
        if (std::get<0>(key) == kSimLabelTable && std::get<1>(key) < kSimLabelRecords && bytes.size() >= 2 &&
            bytes[0] == type && bytes[1] == number)
            return std::get<1>(key);
    return kNoLabel;
}

std::string Controller::ConfigurationRecord(int type, int number, bool gatewayLayout) const {
    const Layout layout = LayoutOf(type, gatewayLayout);
    if (layout == Layout::None || number < 0 || number > 255) return std::string(reply::kBadData);
    HexText text;
    text.Byte(LabelTag(type, number));
    std::vector<std::uint8_t> settings;
    if (auto it = objectSettings_.find({type, number}); it != objectSettings_.end()) settings = it->second;
    const std::size_t fields = SettingsBytes(layout);
    std::vector<std::uint8_t> head = settings;
    head.resize(fields, 0);
    text.Bytes(head);
    if (config_.firmware >= kLongFormFirmware) {
        const PointState& point = const_cast<Controller*>(this)->Point(type, number);
        const float value = point.overridden ? point.forced : point.value;
        text.Byte(point.overridden ? 0x02 : 0x00);
        switch (layout) {
        case Layout::BI:
        case Layout::BO:
            text.Byte(value != 0 ? 1 : 0);
            // The BACnet priority value and level follow the settings a test gave.
            if (layout == Layout::BO && !gatewayLayout && settings.size() >= fields + 2)
                text.Byte(settings[fields]).Byte(settings[fields + 1]);
            break;
        case Layout::ResBit:
            text.Byte(resBits_[static_cast<std::size_t>(number)]);
            break;
        case Layout::Timer:
            text.Word(static_cast<int>(value));
            break;
        default:
            text.Float(value);
            break;
        }
    }
    return MakeReply(std::string(1, kSegment) + text.Text());
}

// ">aa1" type "FF" selector, then the channel number - 1 in four digits.
std::string Controller::GatewayChannelQuery(int type, std::string_view data) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.size() != 4 || bytes[0] != 0xFF)
        return std::string(reply::kBadData);
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    const int number = GatewayObjectIndex(bytes[2] * 256 + bytes[3] + 1);
    if (number < 0 || type < kSimAI || type > kSimRemote) return std::string(reply::kOutOfRange);
    if (bytes[1] == kConfigurationQuery) return ConfigurationRecord(type, number, true);
    if (bytes[1] != kValueQuery) return std::string(reply::kBadData);
    return ObjectQuery(type, HexText().Byte(number).Byte(kValueQuery).Text());
}

// After "7B": the block count, the float mode (1: floats cut to their three most
// significant bytes), then per block the region, the quantity and the first
// number - 1, in two digits (four at the gateway database).
std::string Controller::MultiBlockQuery(std::string_view data) const {
    if (data.size() < 2) return std::string(reply::kBadData);
    const int blocks = HexDigit(data[0]);
    const int floatMode = HexDigit(data[1]);
    if (blocks < 1 || blocks > 4 || (floatMode != 0 && floatMode != 1)) return std::string(reply::kBadData);
    const std::string_view fields = data.substr(2);
    const std::size_t width = fields.size() / static_cast<std::size_t>(blocks);
    if ((width != 4 && width != 6) || fields.size() % static_cast<std::size_t>(blocks) != 0)
        return std::string(reply::kBadData);
    std::string out;
    for (int b = 0; b < blocks; ++b) {
        const std::string_view block = fields.substr(static_cast<std::size_t>(b) * width, width);
        const int region = HexDigit(block[0]);
        const int quantity = HexDigit(block[1]);
        int first = 0;
        if (region < 0 || quantity < 0 || !ParseHexNumber(block.substr(2), first))
            return std::string(reply::kBadData);
        if (region >= static_cast<int>(std::size(kRegions))) return std::string(reply::kBadData); // region not valid
        const Region& r = kRegions[region];
        const int limit = config_.gatewayDatabase ? kGatewayLimit : (config_.dualCore ? r.dualLimit : r.limit);
        if (quantity < 1 || first + quantity > limit) return std::string(reply::kOutOfRange); // index ranges not valid
        if (r.element == Element::None) continue;
        for (int i = 0; i < quantity; ++i) {
            const int number = config_.gatewayDatabase ? GatewayObjectIndex(first + i + 1) : (first + i) % 256;
            if (number < 0) return std::string(reply::kOutOfRange); // between the gateway's channel ranges
            float value = 0;
            if (r.type == kSimResBit) {
                value = resBits_[static_cast<std::size_t>(number)];
            } else {
                const PointState& point = const_cast<Controller*>(this)->Point(r.type, number);
                value = point.overridden ? point.forced : point.value;
            }
            HexText element;
            switch (r.element) {
            case Element::Digit:
                element.Raw(value != 0 ? "1" : "0");
                break;
            case Element::Byte:
                element.Byte(static_cast<int>(value));
                break;
            case Element::Word:
                element.Word(static_cast<int>(value));
                break;
            default:
                element.Float(value);
                break;
            }
            std::string digits = element.Text();
            if (r.element == Element::Float && floatMode == 1) digits.resize(6);
            out += digits;
        }
        if (out.size() > kMaxBlockData) return std::string(reply::kOverlong); // the reply would not fit
    }
    return MakeReply(out);
}

std::string Controller::WebServerRecord() const {
    std::string text = config_.webServerIp.substr(0, kWebServerBytes);
    text.resize(kWebServerBytes, '\0');
    return MakeReply(HexText().Chars(text).Text());
}
