// What the unit panels, the operator panels, the restart dialog, the port
// statistics and the analog calibration read and change besides the database
// objects: the binary outputs' status bytes with their override lock, the slave
// units' status, the bootloader command, the statistics table 0x79 and the
// change-of-state test, and the calibration bytes of the EEPROM. The tables are
// registered here.

#include <bit>
#include <cstring>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kPortStatsTable = 0x79;
constexpr int kCosInitTable = 0x7A;
constexpr int kOutputStatusSub = 6; // table 0x6F
constexpr int kBootloaderSub = 13;  // table 0x6F: a read puts the controller into bootloader mode

// EEPROM bytes of the unit panels and the analog calibration.
constexpr int kIntegrationTime = 20; // units of 200 ms
constexpr int kOverrideLock = 32123; // 0x00: outputs 1..8 cannot be overridden through the ports
constexpr int kResistorCalibration = 32337; // 16 bits, low byte first
constexpr int kAnalogOutputRanges = 32430;  // AO-1..AO-4, codes 0..3
constexpr int kAnalogOutputPolarity = 32455;
constexpr int kNtcReference = 32459;
constexpr int kNtcCurveA = 32460; // A, B, C as IEEE singles, least significant byte first
constexpr int kNtcCurveB = 32472;
constexpr int kLockedOutputs = 8;

// The board leaves the factory with curve A for a 10K type III NTC and curve B for a type II.
constexpr float kCurveA[3] = {0.00102962751f, 0.000239009576f, 1.5746411e-7f};
constexpr float kCurveB[3] = {0.00112712185f, 0.00023443815f, 8.6571056e-8f};

constexpr int kSlaveStatusObject = 141; // ADB-142

constexpr int kStatisticsPages = 4;
constexpr int kStatisticsRead = 0;
constexpr int kStatisticsClear = 100;
constexpr int kRzModelCode = 5; // the RZ model reports its COM3 on page 1
// The RZ's analog output count and PWM polarity, bank 0 of table 0x71: above 32 KB,
// so only an RZ with a 64 KB base memory keeps them (a 32 KB part would put them
// on EEPROM bytes 16 and 17).
constexpr int kRzAnalogOutputs = 0x8010;

void Words(HexText& text, const int* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        text.Word(values[i] & 0xFFFF);
}
template <std::size_t N> void Words(HexText& text, const std::array<int, N>& values) {
    Words(text, values.data(), N);
}

} // namespace

void Controller::RegisterPanelTables() {
    tables_.Add({.table = kPortStatsTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.PortStatisticsPage(a.sub, a.address); }});
    tables_.Add({.table = kCosInitTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.CosInit(a.sub, a.address); }});
    tables_.Add({.table = kSimRamTable,
                 .sub = kOutputStatusSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.OutputStatusRecord(a.address); },
                 .write = RefuseWrite});
    tables_.Add({.table = kSimRamTable,
                 .sub = kBootloaderSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.EnterBootloader(a.address, a.frame); }});
}

void Controller::PresetPanels() {
    outputPriority_.fill(-1);
    SetEeprom(kIntegrationTime, 10);
    SetEeprom(kOverrideLock, 0xFF);
    SetEeprom(kResistorCalibration, 975 & 0xFF);
    SetEeprom(kResistorCalibration + 1, 975 >> 8);
    for (int i = 0; i < 4; ++i)
        SetEeprom(kAnalogOutputRanges + i, 0);
    SetEeprom(kAnalogOutputPolarity, 0x0F); // every output normal
    SetEeprom(kNtcReference, 0);
    auto curve = [this](int address, const float (&constants)[3]) {
        for (int c = 0; c < 3; ++c) {
            const auto bits = std::bit_cast<std::uint32_t>(constants[c]);
            for (int b = 0; b < 4; ++b)
                SetEeprom(address + 4 * c + b, static_cast<std::uint8_t>(bits >> (8 * b)));
        }
    };
    curve(kNtcCurveA, kCurveA);
    curve(kNtcCurveB, kCurveB);
    Point(kSimADB, kSlaveStatusObject).value = static_cast<float>(config_.slaveUnits & 0x0F);
    if (config_.modelCode == kRzModelCode && Bank(0).Size() > kRzAnalogOutputs + 1) {
        // The RZ's analog outputs: AO 1..4 without soft-PWM outputs, normal polarity.
        SetEeprom(kRzAnalogOutputs, 4);
        SetEeprom(kRzAnalogOutputs + 1, 0);
    }
}

void Controller::SetOutputSource(int output, int priority, bool localOverride) {
    outputPriority_.at(static_cast<std::size_t>(output)) = priority;
    outputLocal_.at(static_cast<std::size_t>(output)) = localOverride;
}

// Index, status (bit 7 overridden at the unit, bit 6 through the ports, bits 0..2 the
// priority level), present state.
std::string Controller::OutputStatusRecord(int address) const {
    if (address > 255) return std::string(reply::kOutOfRange);
    const auto index = static_cast<std::size_t>(address);
    const PointState& bo = points_[kSimBO][index];
    const int state = (bo.overridden ? bo.forced : bo.value) != 0 ? 1 : 0;
    int priority = outputPriority_[index];
    if (priority < 0) priority = bo.overridden ? 4 + state : state; // COMM_OFF/ON or LOGIC_OFF/ON
    const int status = (outputLocal_[index] ? 0x80 : 0) | (bo.overridden ? 0x40 : 0) | (priority & 0x07);
    return MakeReply(HexText().Byte(status).Byte(state).Text());
}

bool Controller::OutputOverrideLocked(int type, int number) const {
    return type == kSimBO && number < kLockedOutputs && Eeprom(kOverrideLock) == 0x00;
}

std::string Controller::PortStatisticsPage(int page, int address) {
    if (page >= kStatisticsPages || (address != kStatisticsRead && address != kStatisticsClear))
        return std::string(reply::kOutOfRange);
    SimPortStatistics& s = portStats_;
    if (address == kStatisticsClear) {
        s.usb = s.com1 = s.com2 = s.com3 = {};
        s.usbBridge = s.com1Bridge = s.spiBridge = {};
        s.spi = {};
        s.modbusWrites = 0;
        s.metasysCos = 0;
    }
    HexText text;
    switch (page) {
    case 0:
        Words(text, s.usb);
        Words(text, s.com1);
        Words(text, s.com2);
        Words(text, s.scanTime);
        break;
    case 1:
        for (int value : s.optoMaster)
            text.Byte(value);
        text.Word(s.modbusIndex & 0xFFFF);
        for (int value : s.modbusMaster)
            text.Byte(value);
        text.Word(s.modbusWrites & 0xFFFF);
        Words(text, s.usbBridge);
        Words(text, s.com1Bridge);
        if (config_.modelCode == kRzModelCode) Words(text, s.com3);
        break;
    case 2:
        Words(text, s.spiBridge);
        Words(text, s.spi);
        text.Byte(s.optoTm[0]).Byte(s.optoTm[1]).Byte(s.optoDr[0]).Byte(s.optoDr[1]).Byte(s.optoXp);
        text.Word(s.loopCounter & 0xFFFF).Byte(s.metasysCos).Byte(s.metasysId);
        break;
    default:
        text.Word(s.exceptions[0] & 0xFFFF).Word(s.exceptions[1] & 0xFFFF).Byte(s.exceptions[2]);
        for (int value : s.outputTimes)
            text.Byte(value);
        text.Word(s.resetIndex & 0xFFFF).Byte(s.com1LatencyMax).Byte(s.com1Latency);
        text.Word(eepromWrites_ & 0xFFFF);
        break;
    }
    return MakeReply(text.Text());
}

std::string Controller::CosTest() {
    ++portStats_.metasysCos;
    return std::string(reply::kAck);
}

// Sub-byte 1 sets up change-of-state reports for every point, 0 for the configured ones.
std::string Controller::CosInit(int sub, int address) {
    if (sub > 1 || address != 0) return std::string(reply::kOutOfRange);
    ++cosInits_;
    return std::string(reply::kAck);
}

std::string Controller::EnterBootloader(int address, std::string_view frame) {
    if (address != 0) return std::string(reply::kOutOfRange);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    bootloader_ = true;
    WriteRecord record;
    record.kind = WriteKind::Bootloader;
    Log(record, frame);
    return std::string(reply::kAck);
}

void Controller::CountFrame(FrameVerdict verdict) {
    if (verdict == FrameVerdict::NotForUs) return;
    ++portStats_.usb[0];
    ++portStats_.usb[verdict == FrameVerdict::Ok ? 1 : 2];
}
