#include "sim/Controller.h"

#include <bit>

#include <cctype>
#include <chrono>
#include <utility>

#include "link/Frame.h"

namespace {

// The gateway takes the two parameter bytes of its diagnostic reads in either
// case ("007f" for the COM1 counters); the table, sub-block and address are upper case.
bool ParseParameterBytes(std::string_view data, std::vector<std::uint8_t>& bytes) {
    if (data.size() != 12) return false;
    std::string text(data);
    for (std::size_t i = 8; i < text.size(); ++i)
        text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return ParseHexBytes(text, bytes);
}

namespace reply = sim_reply;

constexpr int kDefaultReadCount = 16;
constexpr int kMaxReadCount = 120; // keeps a reply inside 250 characters
constexpr int kActiveAlarmsObject = 140; // ADB-141: the active system alarms

bool IsAnalog(int type) {
    return type == kSimAI || type == kSimAO || type == kSimADF || type == kSimResFlt;
}

int PointTypeFromDigit(char digit) {
    if (digit >= '1' && digit <= '9') return digit - '0';
    if (digit == 'A') return kSimTimer;
    if (digit == 'B') return kSimRemote;
    return -1;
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
    const std::uint8_t blank = config_.blankMemory.value_or(0xFF);
    banks_[0] = MemoryBank(base64k ? 65536 : 32768, true, blank);
    banks_[1] = MemoryBank(65536, (fitted & 0x04) != 0, blank);
    banks_[2] = MemoryBank(65536, (fitted & 0x08) != 0, blank);
    // The second core shares its settings (COM3 among them) through bank 3.
    banks_[3] = MemoryBank(65536, (fitted & 0x10) != 0 || config_.dualCore, blank);
    const bool nvram32k = (fitted & 0x40) != 0;
    banks_[4] = MemoryBank(nvram32k ? 32768 : 65536, nvram32k || (fitted & 0x20) != 0, blank);
    banks_[5] = MemoryBank(8192, (fitted & 0x80) != 0, blank);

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
    if (config_.expandedRemotes) SetEeprom(kEepromExpandedRemotes, 'd');
    if (config_.memoryMap)
        for (std::size_t i = 0; i < config_.memoryMap->size(); ++i)
            SetEeprom(kEepromMemoryMap + static_cast<int>(i), (*config_.memoryMap)[i]);
    SetEeprom(kEepromPowerOnLevel, 0xFF); // access control disabled
    SetEeprom(kEepromAccessMinutes, 5);
    SetEeprom(33, 0); // label time stamp
    SetEeprom(34, 0);
    if (config_.gatewayDatabase) { // the gateway keeps its own labels' stamp
        SetEeprom(27, 0);
        SetEeprom(28, 0);
    }
    // The gateway's database-check marker: 0 until the check has been offered.
    if (config_.gatewayDatabase) SetEeprom(0x62, 0);
    accessLevel_ = kLevelFull;
    RegisterTables();
    PresetIdentityRecords();
    PresetPanels();
    PresetExpandedPoints();
    if (config_.blankMemory) {
        BlankStoredSections(*config_.blankMemory);
    } else {
        PresetAlarms();
        PresetLimits();
        PresetSchedules();
        PresetLcdScreen();
        PresetTrends();
    }
    PresetSystemParameters();
    PresetGatewayIp();
    PresetGatewayDiagnostics();
    PresetGatewayDatabase();
    PresetBacnetDiscovery();
    for (int code : config_.clearCodes)
        EraseSections(code);
}

// What an unwritten memory holds in the data registers, the trend headers and
// the remote points' mappings; the tables' records read it through StoredRecord.
void Controller::BlankStoredSections(std::uint8_t blank) {
    for (int n = 1; n <= kSimRemotePoints; ++n)
        fieldBus_.SetMapping(n, blank);
    const float word = blank == 0 ? 0.0f : 65535.0f;
    for (int n = 0; n < static_cast<int>(points_[kSimADF].size()); ++n) {
        points_[kSimADB][static_cast<std::size_t>(n)].value = static_cast<float>(blank);
        points_[kSimADI][static_cast<std::size_t>(n)].value = word;
        const std::uint32_t bits = blank * 0x01010101u;
        points_[kSimADF][static_cast<std::size_t>(n)].value = std::bit_cast<float>(bits);
    }
    for (SimTrendLog& log : trends_)
        log.header.fill(blank);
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
    if (bootloader_ || Restarting()) return {};
    const FrameCheck check = CheckFrame(frame, config_.busAddress);
    CountFrame(check.verdict);
    if (auto refused = RefusedFrameReply(check.verdict)) return *refused;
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
    if (std::optional<std::string> expanded = ExpandedPointQuery(type, number)) return *expanded;

    if (type == kSimResBit)
        return MakeReply(HexText().Byte(0).Byte(resBits_[static_cast<std::size_t>(number)]).Text());
    if (type == kSimADB && number == kActiveAlarmsObject && !config_.gatewayDatabase) {
        // The controller sets alarm a's bit while the alarm's RES_BIT is on.
        const int stored = static_cast<int>(Point(type, number).value) & 0xFF;
        return MakeReply(HexText().Byte(0).Byte(stored | ActiveAlarms()).Text());
    }
    if (const int remote = type == kSimADF ? RemoteOfCommandObject(number) : 0) {
        // A remote point as the field bus fills it, read through its command object.
        const SimPolledPoint polled = fieldBus_.Poll(remote, ModbusMaster());
        return MakeReply(HexText().Byte(fieldBus_.Point(remote).overridden ? 0x02 : 0x00).Float(polled.value).Text());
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
    if (const int remote = type == kSimADF ? RemoteOfCommandObject(bytes[0]) : 0)
        fieldBus_.Write(remote, ModbusMaster(), value); // on to the device the point maps
    else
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
    if (const int remote = type == kSimADF ? RemoteOfCommandObject(bytes[0]) : 0) {
        fieldBus_.Override(remote, value);
    } else {
        PointState& point = Point(type, bytes[0]);
        point.forced = value;
        point.overridden = true;
    }
    LogPoint(WriteKind::Override, type, bytes[0], value, frame);
    return std::string(reply::kAck);
}

std::string Controller::Release(int type, std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.size() != 1) return std::string(reply::kBadData);
    if (!IsAnalog(type) && type != kSimBI && type != kSimBO) return std::string(reply::kNotAccepted);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    if (const int remote = type == kSimADF ? RemoteOfCommandObject(bytes[0]) : 0)
        fieldBus_.Release(remote);
    else
        Point(type, bytes[0]).overridden = false;
    LogPoint(WriteKind::Release, type, bytes[0], 0, frame);
    return std::string(reply::kAck);
}

std::string Controller::TableRead(std::string_view data, std::string_view frame) {
    // A table whose reads have a form of their own is known by the id in front.
    std::vector<std::uint8_t> id;
    if (data.size() >= 2 && ParseHexBytes(data.substr(0, 2), id))
        if (const SimTableHandler* own = tables_.Find(id[0], kEverySub); own != nullptr && own->ownForm)
            return own->ownForm(*this, data.substr(2));
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) && !ParseParameterBytes(data, bytes)) return std::string(reply::kBadData);
    TableAccess access{.count = kDefaultReadCount, .frame = frame};
    switch (bytes.size()) {
    case 2: // short raw form: table and sub-block
        access.table = bytes[0];
        access.sub = bytes[1];
        break;
    case 5: // table, sub, address, length
        access.count = bytes[4] == 0 ? kDefaultReadCount : bytes[4];
        [[fallthrough]];
    case 4:
        access.table = bytes[0];
        access.sub = bytes[1];
        access.address = bytes[2] * 256 + bytes[3];
        break;
    case 6: // table, sub, address and two parameter bytes, for the rows that take them
        access.table = bytes[0];
        access.sub = bytes[1];
        access.address = bytes[2] * 256 + bytes[3];
        access.data.assign(bytes.begin() + 4, bytes.end());
        break;
    default:
        return std::string(reply::kBadData);
    }
    const SimTableHandler* handler = tables_.Find(access.table, access.sub);
    if (handler == nullptr || access.count > kMaxReadCount) return std::string(reply::kBadData);
    if (!access.data.empty() && !handler->parameters) return std::string(reply::kBadData);
    return handler->read ? handler->read(*this, access) : StoredRead(access);
}

std::string Controller::TableWrite(std::string_view data, std::string_view frame) {
    std::vector<std::uint8_t> bytes;
    if (!ParseHexBytes(data, bytes) || bytes.size() < 4) return std::string(reply::kBadData);
    TableAccess access{.table = bytes[0],
                       .sub = bytes[1],
                       .address = bytes[2] * 256 + bytes[3],
                       .data = std::vector<std::uint8_t>(bytes.begin() + 4, bytes.end()),
                       .frame = frame};
    const SimTableHandler* handler = tables_.Find(access.table, access.sub);
    if (handler == nullptr) return std::string(reply::kBadData);
    if (access.data.empty() && !handler->commands) return std::string(reply::kBadData);
    const std::string answer = handler->write ? handler->write(*this, access) : StoredWrite(access);
    if (answer.starts_with('A')) RecordTableWrite(access.table, access.sub, access.address, access.data, frame);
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
    // The database and memories keep their contents, but for the sections marked
    // for erasing; the access level returns to the power-on level.
    ++restarts_;
    ApplyPowerOnAccess();
    ApplyRestartMarks();
    WriteRecord record;
    record.kind = WriteKind::Restart;
    Log(record, frame);
    return std::string(reply::kAck);
}
