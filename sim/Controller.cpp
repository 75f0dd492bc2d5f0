#include "sim/Controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "link/Frame.h"

namespace {

namespace reply = sim_reply;

// Tables of the device vocabulary; any other id is refused as an invalid region.
bool IsKnownTable(int table) {
    static constexpr int kIds[] = {0x64, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6E, 0x6F,
                                   0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79,
                                   0x7A, 0x7B, 0x7C, 0xC8, 0xE6, 0xE8, 0xE9, 0xEA, 0xEC};
    if (table >= 0xCE && table <= 0xDF) return true; // BACnet discovery and objects
    return std::find(std::begin(kIds), std::end(kIds), table) != std::end(kIds);
}

// Record size that a read of a record table answers with (the stored bytes padded
// with zeros). Tables not listed answer 16 bytes until their feature defines more.
int RecordLength(int table) {
    switch (table) {
    case 0x68:
        return 21; // label: type, number, 18 name bytes, last used label index
    case 0x69:
        return 10; // logic block: type and p1..p9
    default:
        return 16;
    }
}

constexpr int kLabelTable = 0x68;
constexpr int kEventLogTable = 0x6A;
constexpr int kLimitsSub = 14;             // table 0x6F: the limit records
constexpr int kClearSub = 15;              // table 0x6F: the clear command, the section code as address
constexpr int kActiveAlarmsObject = 140;   // ADB-141: the active system alarms
constexpr int kLabelRecords = 200; // sub-bytes 0..199; higher ones are commands (0xC7 re-index)
constexpr int kLogicTable = 0x69;
constexpr int kEepromTable = 0x6B;
constexpr int kResBitTable = 0x6C;
constexpr int kRamTable = 0x6F;
constexpr int kMemoryTable = 0x71;
constexpr int kAccessTable = 0x72;
constexpr int kStatusTable = 0x73;
constexpr int kFirmwareTable = 0x77;
constexpr int kGatewayIpTable = 0xC8; // the gateway's IP settings (a controller's power trend)
constexpr int kPortStatsTable = 0x79;
constexpr int kCosInitTable = 0x7A;
constexpr int kWebServerTable = 0x74;
constexpr int kBootloaderSub = 13; // table 0x6F: a read puts the controller into bootloader mode

constexpr int kDefaultReadCount = 16;
constexpr int kMaxReadCount = 120; // keeps a reply inside 250 characters

// EEPROM system bytes the model itself interprets.
constexpr int kEepromFittedMemories = 44;
constexpr int kEepromPasswords = 60; // three 8-byte passwords, levels 0..2
constexpr int kEepromPowerOnLevel = 84;
constexpr int kEepromAccessMinutes = 85;

// Access levels: 0 full, 1 operate and force outputs, 2 modify parameters, 3 read
// only. Each level includes the rights of the levels above it in number.
constexpr int kLevelFull = 0;
constexpr int kLevelOperate = 1;
constexpr int kLevelModify = 2;

bool IsAnalog(int type) {
    return type == kSimAI || type == kSimAO || type == kSimADF || type == kSimResFlt;
}

int PointTypeFromDigit(char digit) {
    if (digit >= '1' && digit <= '9') return digit - '0';
    if (digit == 'A') return kSimTimer;
    if (digit == 'B') return kSimRemote;
    return -1;
}

std::int64_t ToEpochMs(const LocalTime& t) {
    using namespace std::chrono;
    const sys_days days =
        year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)};
    const std::int64_t seconds =
        days.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
    return seconds * 1000 + t.millisecond;
}

LocalTime FromEpochMs(std::int64_t ms) {
    using namespace std::chrono;
    const sys_days days = floor<std::chrono::days>(sys_time<milliseconds>(milliseconds(ms)));
    const year_month_day date(days);
    std::int64_t rest = ms - days.time_since_epoch().count() * 86400000LL;
    LocalTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.dayOfWeek = static_cast<int>(weekday(days).c_encoding());
    t.dayOfYear = static_cast<int>((days - sys_days(date.year() / January / 1)).count());
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.hour = static_cast<int>(rest / 3600);
    return t;
}

// A submitted password matches a stored one when the stored text is not empty and
// equal up to its end (a zero or an erased byte ends it).
bool PasswordMatches(const std::vector<std::uint8_t>& typed, const std::uint8_t* stored) {
    int length = 0;
    while (length < 8 && stored[length] != 0 && stored[length] != 0xFF)
        ++length;
    if (length == 0) return false;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t want = i < length ? stored[i] : 0;
        const std::uint8_t got =
            typed[static_cast<std::size_t>(i)] == 0xFF ? 0 : typed[static_cast<std::size_t>(i)];
        if (want != got) return false;
    }
    return true;
}

} // namespace

std::uint8_t MemoryBank::Read(int address) const {
    if (!fitted_ || bytes_.empty()) return 0xFF; // nothing on the bus answers
    const auto stuck = stuck_.find(Index(address));
    return bytes_[Index(address)] | (stuck == stuck_.end() ? 0 : stuck->second);
}

void MemoryBank::Write(int address, std::uint8_t value) {
    if (!fitted_ || bytes_.empty()) return;
    bytes_[static_cast<std::size_t>(address) % bytes_.size()] = value;
}

Controller::Controller(ControllerConfig config)
    : config_(std::move(config)), plcRunning_(config_.plcRunning) {
    const std::uint8_t fitted = config_.fittedMemories;
    const bool base64k = (fitted & 0x02) != 0;
    banks_[0] = MemoryBank(base64k ? 65536 : 32768, true);
    banks_[1] = MemoryBank(65536, (fitted & 0x04) != 0);
    banks_[2] = MemoryBank(65536, (fitted & 0x08) != 0);
    banks_[3] = MemoryBank(65536, (fitted & 0x10) != 0);
    const bool nvram32k = (fitted & 0x40) != 0;
    banks_[4] = MemoryBank(nvram32k ? 32768 : 65536, nvram32k || (fitted & 0x20) != 0);
    banks_[5] = MemoryBank(8192, (fitted & 0x80) != 0);

    // Signatures as the memory programmer's "Installed" buttons leave them, in the
    // same order, so that a smaller part ends up with the second pair.
    auto mark = [this](int bank, int address, std::uint8_t a, std::uint8_t b) {
        banks_[static_cast<std::size_t>(bank)].Write(address, a);
        banks_[static_cast<std::size_t>(bank)].Write(address + 1, b);
    };
    if (base64k) {
        mark(0, 0xFFFE, 0xA5, 0x64);
        mark(0, 0x7FFE, 0x5A, 0x32);
    }
    mark(1, 0x8000, 0x01, 0x55);
    mark(1, 0, 0x11, 0xAA);
    mark(2, 0, 0x22, 0xAA);
    mark(3, 0x8000, 0x03, 0x55);
    mark(3, 0, 0x33, 0xAA);
    mark(4, 0x8000, 0x44, 0xAA);
    mark(4, 0, 0x44, 0xA5);
    mark(5, 0, 0xA4, 0x08);

    SetEeprom(kEepromFittedMemories, fitted);
    SetEeprom(kEepromPowerOnLevel, 0xFF); // access control disabled
    SetEeprom(kEepromAccessMinutes, 5);
    SetEeprom(33, 0); // label time stamp
    SetEeprom(34, 0);
    accessLevel_ = kLevelFull;
    PresetIdentityRecords();
    PresetPanels();
    PresetAlarms();
}

PointState& Controller::Point(int type, int number) {
    // RES_FLT 0..39 of a controller live in ADF 100..139; the PC reads them there.
    if (type == kSimResFlt && number < 40 && !config_.gatewayDatabase)
        return points_[kSimADF].at(static_cast<std::size_t>(number + 100));
    // The sixteen system timers are also the 16-bit registers ADI 100..115.
    if (type == kSimTimer && number < 16 && !config_.gatewayDatabase)
        return points_[kSimADI].at(static_cast<std::size_t>(number + 100));
    return points_.at(static_cast<std::size_t>(type)).at(static_cast<std::size_t>(number));
}

LocalTime Controller::Clock() const {
    return FromEpochMs(ToEpochMs(ProcessClock().Now()) + clockOffsetMs_);
}

void Controller::LogPoint(WriteKind kind, int type, int number, float value, std::string_view frame) {
    WriteRecord record;
    record.kind = kind;
    record.type = type;
    record.number = number;
    record.value = value;
    Log(record, frame);
}

void Controller::Log(WriteRecord record, std::string_view frame) {
    record.busAddress = config_.busAddress;
    record.frame = std::string(frame);
    writes_.push_back(std::move(record));
}

std::string Controller::HandleFrame(std::string_view frame) {
    if (bootloader_) return {};
    const FrameCheck check = CheckFrame(frame, config_.busAddress);
    CountFrame(check.verdict);
    switch (check.verdict) {
    case FrameVerdict::NotForUs:
        return {};
    case FrameVerdict::BadForm:
        return std::string(reply::kBadForm);
    case FrameVerdict::Overlong:
        return std::string(reply::kOverlong);
    case FrameVerdict::BadChecksum:
        return std::string(reply::kChecksum);
    case FrameVerdict::Ok:
        break;
    }
    return Dispatch(check.body, frame);
}

std::string Controller::Dispatch(const std::string& body, std::string_view frame) {
    const std::string_view b(body);
    if (b == "09") return Identify();
    if (b == "F") return std::string(reply::kAck);
    if (b == "04" || b == "05") return CosTest(); // change-of-state test frames
    if (b.starts_with("00")) return SetClock(b.substr(2), frame);
    if (b.starts_with("08")) return Restart(b.substr(2), frame);
    if (b.starts_with("1E")) return TableRead(b.substr(2), frame);
    if (b.starts_with("2E")) return TableWrite(b.substr(2), frame);
    if (b.size() >= 4 && (b.starts_with("72") || b.starts_with("73"))) {
        if (b[2] != '0') return std::string(reply::kBadData);
        const int type = PointTypeFromDigit(b[3]);
        if (type < 0) return std::string(reply::kBadData);
        return b[1] == '2' ? Override(type, b.substr(4), frame) : Release(type, b.substr(4), frame);
    }
    if (b.size() >= 2 && (b[0] == '1' || b[0] == '2')) {
        const int type = PointTypeFromDigit(b[1]);
        if (type < 0) return std::string(reply::kBadData);
        return b[0] == '1' ? ObjectQuery(type, b.substr(2)) : ObjectWrite(type, b.substr(2), frame);
    }
    return std::string(reply::kUnknownCommand);
}

std::string Controller::Identify() const {
    IdentityFields fields;
    fields.model = config_.model;
    fields.hardware = HardwareCharacter();
    fields.firmware = config_.firmware;
    fields.daysInService = config_.daysInService;
    fields.supplyTenths = config_.supplyTenths;
    fields.modelCode = config_.modelCode;
    fields.identityFlags = config_.identityFlags;
    return MakeReply(IdentifyData(fields));
}

std::string Controller::ObjectQuery(int type, std::string_view data) {
    if (data.size() == 8) return GatewayChannelQuery(type, data); // "FF", selector, channel
    std::vector<std::uint8_t> bytes;
    if (data.size() != 4 || !ParseHexBytes(data, bytes)) return std::string(reply::kBadData);
    const int number = bytes[0];
    const int subCode = bytes[1];

    if (subCode == 15 && (number != 50 || (type != kSimResFlt && type != kSimRemote)))
        return ConfigurationRecord(type, number, false);
    if (subCode == 15) {
        // Range of the expanded points (user numbering), offered by a controller with
        // a second core or the 32 KB NVRAM. Offset 5 carries '1' while it is active.
        const bool active = config_.dualCore || (Eeprom(kEepromFittedMemories) & 0x40) != 0;
        const int first = active ? (type == kSimResFlt ? 41 : 51) : 0;
        const int last = active ? 255 : 0;
        return MakeReply(
            HexText().Byte(0).Byte(number).Raw(active ? "1" : "0").Byte(first).Byte(last).Text());
    }
    if (subCode != 0x02) return std::string(reply::kBadData);

    if (type == kSimResBit)
        return MakeReply(HexText().Byte(0).Byte(resBits_[static_cast<std::size_t>(number)]).Text());
    if (type == kSimADB && number == kActiveAlarmsObject && !config_.gatewayDatabase) {
        // The controller sets alarm a's bit while the alarm's RES_BIT is on.
        const int stored = static_cast<int>(Point(type, number).value) & 0xFF;
        return MakeReply(HexText().Byte(0).Byte(stored | ActiveAlarms()).Text());
    }
    const PointState& point = Point(type, number);
    const float shown = point.overridden ? point.forced : point.value;
    const int status = point.overridden ? 0x02 : 0x00; // bit 1: overridden
    HexText reply;
    switch (type) {
    case kSimBI:
    case kSimBO:
        return MakeReply(reply.Byte(status | (shown != 0 ? 0x40 : 0)).Text());
    case kSimADI:
    case kSimTimer:
        return MakeReply(reply.Byte(status).Word(static_cast<int>(shown)).Text());
    case kSimADB:
        return MakeReply(reply.Byte(status).Byte(static_cast<int>(shown)).Text());
    default:
        return MakeReply(reply.Byte(status).Float(shown).Text()); // analog points and remote points
    }
}

std::string Controller::ObjectWrite(int type, std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.empty()) return std::string(reply::kBadData);
    float value = 0;
    switch (type) {
    case kSimBO: // number, write mode, state
        if (bytes.size() != 3) return std::string(reply::kBadData);
        value = bytes[2] != 0 ? 1.0f : 0.0f;
        if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
        break;
    case kSimADF:
    case kSimResFlt:
        if (bytes.size() != 5) return std::string(reply::kBadData);
        value = HexToFloat(0, data.substr(2));
        break;
    case kSimADI:
    case kSimTimer:
        if (bytes.size() != 3) return std::string(reply::kBadData);
        value = static_cast<float>(bytes[1] * 256 + bytes[2]);
        break;
    case kSimADB:
        if (bytes.size() != 2) return std::string(reply::kBadData);
        value = bytes[1];
        break;
    default:
        return std::string(reply::kNotAccepted); // inputs, AO, RES_BIT and remote points have no plain write
    }
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    Point(type, bytes[0]).value = value;
    LogPoint(WriteKind::Write, type, bytes[0], value, frame);
    return std::string(reply::kAck);
}

std::string Controller::Override(int type, std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.empty()) return std::string(reply::kBadData);
    float value = 0;
    if (IsAnalog(type)) {
        if (bytes.size() != 5) return std::string(reply::kBadData);
        value = HexToFloat(0, data.substr(2));
    } else if (type == kSimBI || type == kSimBO) {
        if (bytes.size() != 2) return std::string(reply::kBadData);
        value = bytes[1] != 0 ? 1.0f : 0.0f;
    } else {
        return std::string(reply::kNotAccepted);
    }
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    if (OutputOverrideLocked(type, bytes[0])) return std::string(reply::kNotAccepted);
    PointState& point = Point(type, bytes[0]);
    point.forced = value;
    point.overridden = true;
    LogPoint(WriteKind::Override, type, bytes[0], value, frame);
    return std::string(reply::kAck);
}

std::string Controller::Release(int type, std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.size() != 1) return std::string(reply::kBadData);
    if (!IsAnalog(type) && type != kSimBI && type != kSimBO) return std::string(reply::kNotAccepted);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    Point(type, bytes[0]).overridden = false;
    LogPoint(WriteKind::Release, type, bytes[0], 0, frame);
    return std::string(reply::kAck);
}

std::string Controller::TableRead(std::string_view data, std::string_view frame) {
    if (data.starts_with("7B")) return MultiBlockQuery(data.substr(2)); // blocks of its own form
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes)) return std::string(reply::kBadData);
    int table = 0, sub = 0, address = 0, count = kDefaultReadCount;
    switch (bytes.size()) {
    case 2: // short raw form: table and sub-block
        table = bytes[0];
        sub = bytes[1];
        break;
    case 5: // table, sub, address, length
        count = bytes[4] == 0 ? kDefaultReadCount : bytes[4];
        [[fallthrough]];
    case 4:
        table = bytes[0];
        sub = bytes[1];
        address = bytes[2] * 256 + bytes[3];
        break;
    default:
        return std::string(reply::kBadData);
    }
    if (!IsKnownTable(table) || count > kMaxReadCount) return std::string(reply::kBadData);

    switch (table) {
    case kEepromTable:
        return ReadBankBytes(0, address, count);
    case kMemoryTable:
        if (sub > 5) return std::string(reply::kOutOfRange);
        return ReadBankBytes(sub, address, count);
    case kEventLogTable:
        return EventLogRead(sub, address);
    case kResBitTable:
        if (address >= static_cast<int>(resBits_.size())) return std::string(reply::kOutOfRange);
        return MakeReply(HexText().Byte(address).Byte(resBits_[static_cast<std::size_t>(address)]).Text());
    case kAccessTable:
        return sub == 0 && address == 0 ? AccessRecord() : std::string(reply::kOutOfRange);
    case kStatusTable:
        return sub == 0 && address == 0 ? StatusRecord() : std::string(reply::kOutOfRange);
    case kFirmwareTable:
        return sub == 0 && address == 0 ? MakeReply(FirmwareRecordData(config_.firmware))
                                        : std::string(reply::kOutOfRange);
    case kGatewayIpTable:
        return config_.gatewayDatabase ? GatewayIpRecord() : RecordRead(table, sub, address);
    case kPortStatsTable:
        return PortStatisticsPage(sub, address);
    case kCosInitTable:
        return CosInit(sub, address);
    case kWebServerTable:
        return WebServerRecord();
    case kRamTable:
        if (sub == 3) { // RES_BIT groups: eight bytes of eight bits from the zero-based index, bit 0 first
            HexText text;
            for (int g = 0; g < 8; ++g) {
                int packed = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int index = address + 8 * g + bit;
                    if (index < static_cast<int>(resBits_.size()) &&
                        resBits_[static_cast<std::size_t>(index)] != 0)
                        packed |= 1 << bit;
                }
                text.Byte(packed);
            }
            return MakeReply(text.Text());
        }
        if (sub == 6) return OutputStatusRecord(address);
        if (sub == kBootloaderSub) return EnterBootloader(address, frame);
        if (sub == 7) return MakeReply(ClockData(Clock()));
        if (sub == kLimitsSub) return LimitRecordRead(address);
        if (sub == 1 || sub == 2) return StatusBank(sub);
        return RecordRead(table, sub, address);
    default:
        return RecordRead(table, sub, address);
    }
}

std::string Controller::TableWrite(std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.size() < 4) return std::string(reply::kBadData);
    const int table = bytes[0];
    const int sub = bytes[1];
    const int address = bytes[2] * 256 + bytes[3];
    std::vector<std::uint8_t> payload(bytes.begin() + 4, bytes.end());
    if (!IsKnownTable(table)) return std::string(reply::kBadData);
    if (table == kEventLogTable) { // the erase command carries no data
        const std::string answer = EventLogWrite(sub, address, payload);
        if (answer == reply::kAck) RecordTableWrite(table, sub, address, payload, frame);
        return answer;
    }
    if (table == kRamTable && sub == kClearSub && payload.empty()) {
        const std::string answer = ClearSections(address);
        if (answer == reply::kAck) RecordTableWrite(table, sub, address, payload, frame);
        return answer;
    }
    if (payload.empty()) return std::string(reply::kBadData);
    if (table == kRamTable && sub == kLimitsSub) {
        const std::string refusal = LimitRecordCheck(address, payload);
        if (!refusal.empty()) return refusal;
    }

    int bank = -1;
    if (table == kEepromTable) bank = 0;
    if (table == kMemoryTable) {
        // A counted write: the first byte says how many data bytes follow.
        if (sub > 5) return std::string(reply::kOutOfRange);
        if (payload[0] == 0 || payload[0] != payload.size() - 1) return std::string(reply::kBadData);
        payload.erase(payload.begin());
        bank = sub;
    }

    std::string answer = std::string(reply::kAck);
    if (bank >= 0) {
        answer = WriteBankBytes(bank, address, payload);
    } else if (table == kAccessTable) {
        answer = Unlock(payload);
    } else if (table == kStatusTable) {
        answer = StatusTableWrite(payload);
    } else if (table == kFirmwareTable || (table == kRamTable && (sub == 1 || sub == 2 || sub == 6 || sub == 7))) {
        answer = std::string(reply::kNotAccepted); // read-only views
    } else if (table == kResBitTable || (table == kRamTable && sub == 3)) {
        if (address + static_cast<int>(payload.size()) > static_cast<int>(resBits_.size()))
            return std::string(reply::kOutOfRange);
        if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
        for (std::size_t i = 0; i < payload.size(); ++i)
            resBits_[static_cast<std::size_t>(address) + i] = payload[i] != 0;
    } else {
        if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
        RecordWrite(table, sub, address, payload);
        if (table == kLabelTable) StampLabelChange(sub);
    }
    if (answer != reply::kAck) return answer;
    RecordTableWrite(table, sub, address, payload, frame);
    return answer;
}

void Controller::RecordTableWrite(int table, int sub, int address, const std::vector<std::uint8_t>& data,
                                  std::string_view frame) {
    WriteRecord record;
    record.kind = WriteKind::TableWrite;
    record.table = table;
    record.sub = sub;
    record.address = address;
    record.data = data;
    Log(record, frame);
}

std::string Controller::ReadBankBytes(int bank, int address, int count) const {
    HexText text;
    for (int i = 0; i < count; ++i)
        text.Byte(banks_[static_cast<std::size_t>(bank)].Read(address + i));
    return MakeReply(text.Text());
}

std::string Controller::WriteBankBytes(int bank, int address, const std::vector<std::uint8_t>& bytes) {
    // The base memory holds the access passwords and settings: only full access changes them.
    const int end = address + static_cast<int>(bytes.size());
    const bool accessBytes = bank == 0 && address <= kEepromAccessMinutes && end > kEepromPasswords;
    if (!Allowed(accessBytes ? kLevelFull : kLevelModify)) return std::string(reply::kAccessLevel);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        banks_[static_cast<std::size_t>(bank)].Write(address + static_cast<int>(i), bytes[i]);
    if (bank == 0) ++eepromWrites_;
    return std::string(reply::kAck);
}

std::string Controller::StatusRecord() const {
    StatusFields fields;
    fields.plcRunning = plcRunning_;
    fields.dualCore = config_.dualCore;
    fields.identityChar = config_.model.size() >= 3 ? static_cast<unsigned char>(config_.model[2]) : 0;
    // The PC derives the controller kind from data byte 12 and character 27 of this
    // record as well as of the identify reply, while the same places hold the maximum
    // cycle time. The kind wins: a controller with a model code or identity flags
    // carries them there; one without keeps its true maximum (below 256 ms).
    const int kindLow = config_.identityFlags != 0 ? config_.identityFlags : std::min(cycleMaxMs_, 255);
    fields.cycleMaxMs = config_.modelCode * 256 + kindLow;
    return MakeReply(StatusRecordData(fields));
}

std::string Controller::StatusTableWrite(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 3) return std::string(reply::kNotAccepted);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    if (bytes[0] == 0x00 && bytes[1] == 0x00 && bytes[2] == 0xA5) {
        plcRunning_ = true;
    } else if (bytes[0] == 0x00 && bytes[1] == 0x5A && bytes[2] == 0x00) {
        plcRunning_ = false;
    } else if (bytes[0] == 0x01 && bytes[1] == 0x00 && bytes[2] == 0x00) {
        cycleMaxMs_ = StatusFields{}.cycleMs; // the maximum starts again from the current cycle
    } else {
        return std::string(reply::kNotAccepted);
    }
    return std::string(reply::kAck);
}

int Controller::AccessLevel() const {
    return OpenMinutesLeft() > 0 ? std::min(accessLevel_, openLevel_) : accessLevel_;
}

int Controller::OpenMinutesLeft() const {
    if (openLevel_ < 0) return 0;
    const std::int64_t left = openUntilMs_ - ProcessClock().MonotonicMs();
    return left > 0 ? static_cast<int>((left + 59999) / 60000) : 0;
}

void Controller::ApplyPowerOnAccess() {
    const int powerOn = Eeprom(kEepromPowerOnLevel);
    accessLevel_ = powerOn > 3 ? kLevelFull : powerOn;
    openLevel_ = -1;
}

std::string Controller::AccessRecord() const {
    return MakeReply(HexText()
                         .Byte(Eeprom(kEepromPowerOnLevel))
                         .Byte(AccessLevel())
                         .Byte(OpenMinutesLeft())
                         .Byte(Eeprom(kEepromAccessMinutes))
                         .Text());
}

std::string Controller::Unlock(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 8) return std::string(reply::kBadData);
    // A wrong password leaves the level as it is; the PC does not examine the reply.
    for (int level = kLevelFull; level <= kLevelModify; ++level) {
        std::uint8_t stored[8];
        for (int i = 0; i < 8; ++i)
            stored[i] = Eeprom(kEepromPasswords + 8 * level + i);
        if (PasswordMatches(bytes, stored)) {
            // Access stays open for the configured minutes, then falls back.
            openLevel_ = OpenMinutesLeft() > 0 ? std::min(openLevel_, level) : level;
            openUntilMs_ = ProcessClock().MonotonicMs() + 60000LL * Eeprom(kEepromAccessMinutes);
            break;
        }
    }
    return std::string(reply::kAck);
}

std::string Controller::RecordRead(int table, int sub, int address) const {
    const int length = RecordLength(table);
    // A logic block answers every view (sub 0, 1, 2) from the one record written with sub 0.
    const int key = table == kLogicTable ? 0 : sub;
    std::vector<std::uint8_t> record(static_cast<std::size_t>(length), 0);
    if (auto it = records_.find({table, key, address}); it != records_.end())
        std::copy_n(it->second.begin(), std::min(it->second.size(), record.size()), record.begin());
    if (table == kLogicTable && sub == 2)
        std::fill(record.begin() + 1, record.end(), 0); // results: none simulated
    if (table == kLabelTable) {
        // Byte 20: the controller keeps the index of the last used label itself.
        int last = -1;
        for (const auto& [key, bytes] : records_)
            if (std::get<0>(key) == kLabelTable && std::get<1>(key) < kLabelRecords && !bytes.empty() &&
                bytes[0] != 0)
                last = std::max(last, std::get<1>(key));
        record[20] = static_cast<std::uint8_t>(last < 0 ? 255 : last);
    }
    return MakeReply(HexText().Bytes(record).Text());
}

void Controller::RecordWrite(int table, int sub, int address, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> record = bytes;
    if (table == kLabelTable && record.size() > 20) record.resize(20);
    records_[{table, table == kLogicTable ? 0 : sub, address}] = std::move(record);
}

std::string Controller::SetClock(std::string_view data, std::string_view frame) {
    LocalTime time;
    if (!ParseClockData(data, time)) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    LocalTime now = ProcessClock().Now();
    now.millisecond = 0;
    clockOffsetMs_ = ToEpochMs(time) - ToEpochMs(now);
    WriteRecord record;
    record.kind = WriteKind::SetClock;
    record.clock = time;
    Log(record, frame);
    return std::string(reply::kAck);
}

std::string Controller::Restart(std::string_view data, std::string_view frame) {
    if (data != "00") return std::string(reply::kBadData);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    // The restart itself is only recorded: the database and memories keep their
    // contents; the access level returns to the power-on level.
    ++restarts_;
    ApplyPowerOnAccess();
    WriteRecord record;
    record.kind = WriteKind::Restart;
    Log(record, frame);
    return std::string(reply::kAck);
}
