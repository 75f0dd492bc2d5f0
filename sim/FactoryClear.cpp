// The controller's factory clear: the clear command (table 0x6F sub 15, the
// section code as address) erases its sections at once, and the sections marked
// in EEPROM byte 99 (with 0x55 and 0xAA in bytes 0 and 1) go at the next restart.
// A controller may restart while it clears: then it answers nothing.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kClearSystem = 0x01;    // alarms AL-1..8, remote points RMT-1..50
constexpr int kClearRegisters = 0x02; // ADF-1..100, ADI-1..100, ADB-1..100
constexpr int kClearAiConfig = 0x04;  // the analog inputs' configuration
constexpr int kClearLabels = 0x08;
constexpr int kClearSchedules = 0x10;
constexpr int kClearTrends = 0x20;
constexpr int kClearPlc1 = 0x40;
constexpr int kClearEventLog = 0x80;
constexpr int kClearPlc2 = 0x81;
constexpr int kClearPlc3 = 0x82;

constexpr int kDataRegisters = 100;
constexpr int kScheduleTable = 0x66;
constexpr int kRemoteSub = 4;
constexpr int kModbusRemoteSub = 10;
// The alarms' RES_BITs and LCD messages in EEPROM.
constexpr int kAlarmSettingsFirst = 9450;
constexpr int kAlarmSettingsEnd = 9458 + 8 * 16;

constexpr int kEepromMarks = 99;
constexpr int kMarkPair0 = 0x55;
constexpr int kMarkPair1 = 0xAA;

} // namespace

void Controller::DropRecords(int table, int sub) {
    std::erase_if(records_, [&](const auto& entry) {
        return std::get<0>(entry.first) == table && (sub < 0 || std::get<1>(entry.first) == sub);
    });
}

void Controller::ErasePlc(int plc) {
    for (SimLogicBlock& block : plc_.programs.at(static_cast<std::size_t>(plc)))
        block = SimLogicBlock{{0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
}

void Controller::EraseSections(int code) {
    if (code == kClearPlc2 || code == kClearPlc3) {
        ErasePlc(code == kClearPlc2 ? 1 : 2);
        return;
    }
    if (code & kClearSystem) {
        for (int address = kAlarmSettingsFirst; address < kAlarmSettingsEnd; ++address)
            SetEeprom(address, 0xFF);
        DropRecords(kSimRamTable, kRemoteSub);
        DropRecords(kSimRamTable, kModbusRemoteSub);
        for (int n = 1; n <= kSimRemotePoints; ++n)
            fieldBus_.SetMapping(n, 0);
    }
    if (code & kClearRegisters)
        for (int type : {kSimADF, kSimADI, kSimADB})
            for (int n = 0; n < kDataRegisters; ++n)
                points_[static_cast<std::size_t>(type)][static_cast<std::size_t>(n)] = PointState{};
    if (code & kClearAiConfig)
        std::erase_if(objectSettings_, [](const auto& entry) { return entry.first.first == kSimAI; });
    if (code & kClearLabels) ClearLabels();
    if (code & kClearSchedules) DropRecords(kScheduleTable);
    if (code & kClearTrends) ClearTrends();
    if (code & kClearPlc1) ErasePlc(0);
    if (code & kClearEventLog) {
        logUsed_.fill(false);
        logHead_ = 0;
        logTail_ = 0;
    }
}

std::string Controller::ClearSections(int code) {
    if (code == 0 || (code > 0xFF)) return std::string(reply::kOutOfRange);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    EraseSections(code);
    if (!config_.clearRestarts) return std::string(reply::kAck);
    ++restarts_;
    ApplyPowerOnAccess();
    return {};
}

// At a restart the marked sections go, and the marks with them.
void Controller::ApplyRestartMarks() {
    if (Eeprom(0) != kMarkPair0 || Eeprom(1) != kMarkPair1) return;
    EraseSections(Eeprom(kEepromMarks));
    SetEeprom(kEepromMarks, 0);
    SetEeprom(0, 0);
    SetEeprom(1, 0);
}
