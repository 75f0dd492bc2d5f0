#pragma once
// CXeepromClear: "Initialize EEPROM base memory to factory values". Erases single
// sections of the controller at once through its clear command, marks sections
// in EEPROM byte 99 for the controller to erase at its next restart (with the
// 0x55/0xAA pair in bytes 0 and 1), zeroes the remote-point areas and offers the
// restart. Its "GTW7 clear API" opens the gateway's own (CXeepromClearGTW7).
//
// The command line's "-clear:" runs it with g_clearFlags set: the opening erases
// the sections of the code's low byte and leaves its result (0 done, 1 refused,
// 100 no serial port) in g_clearFlags.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "device/DeviceDialog.h"

// Clear section codes: the bits of the section boxes, and two more.
inline constexpr int kClearPlc2Code = 0x81;
inline constexpr int kClearPlc3Code = 0x82;
inline constexpr int kClearResultNoPort = 100;

// The clear command: table 0x6F sub 15 with the section code as address.
std::string ClearSectionFrame(int code);
// EEPROM byte 99 from the eight section flags, in bit order.
int SectionMarks(std::span<const int, 8> sections);
// Where the expanded remote areas lie: the NVRAM expansion, or the dual core's memory.
struct RemoteArea {
    int bank = 0;
    int first = 0;
    int blocks = 0;
};
RemoteArea ExtendedRemoteArea(bool nvram);
RemoteArea ExtendedResFltArea(bool nvram);

// The questions and the clear command, shared with the gateway's dialog.
bool AskToEraseSection();
bool AskForRestart();
// Sends the clear command of one section; 1 when the device refused it, 0 when
// it took it or restarted meanwhile.
int SendClearCommand(int code);
// Writes one EEPROM byte; "Error writing XEEPROM" when that fails.
bool WriteMarkByte(int address, int value);

class CXeepromClear : public CDeviceDialog {
public:
    CXeepromClear();
    ~CXeepromClear() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override; // "Exit": closes the serial port

private:
    // handlers
    void OnBnClickedAll();
    void OnBnClickedNone();
    void OnBnClickedSectionBox();
    void OnBnClickedClearSectionButton(UINT id);
    void OnBnClickedClearRemotes();
    void OnBnClickedOk();
    void OnBnClickedGtw7ClearApi();
    void OnBnClickedForceClear();
    // steps
    int ClearSection(int code);
    bool ClearSectionAfterGate(int code);
    void ReadMarks();
    void ReadControllerFacts();
    void ShowForcedClearState();
    bool AllSectionsTicked() const;
    void ClearRemoteRecords(int sub, int dataBytes, CProgressCtrl& bar, int& position);
    void ClearRemoteBlocks(const RemoteArea& area, CProgressCtrl& bar, int& position);
    void RunRestartDialog();

    std::uint8_t m_noConfirm = 0; // the clears that follow ask nothing
    // fields bound to the controls: the sections in bit order (System .. Log)
    std::array<int, 8> m_sections{};
    int& m_clearSystem = m_sections[0];
    int& m_clearSetpoints = m_sections[1];
    int& m_clearAiCalibration = m_sections[2];
    int& m_clearLabels = m_sections[3];
    int& m_clearSchedules = m_sections[4];
    int& m_clearTrends = m_sections[5];
    int& m_clearPlc = m_sections[6];
    int& m_clearEventLog = m_sections[7];
    int m_clearRemoteOptomux = 0;
    int m_clearRemoteModbus = 0;
    int m_clearRemoteExtended = 0;
    int m_clearResFltExtended = 0;
    CProgressCtrl m_progress;
    // live state
    int m_expandedRemotes = 0; // EEPROM 44 bit 6: RMT-51.. in the NVRAM expansion
};
