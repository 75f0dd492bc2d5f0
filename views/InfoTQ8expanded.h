#pragma once
// CInfoTQ8expanded: the engineering and production panel of the connected
// controller. A status panel polled every second; PLC start and stop; the PLC2
// of a dual core; option bytes of the EEPROM (USB storage, output and input
// integration, inverted binary inputs, PLC lock on I2C collision); the PLC stall
// debug through a RES_BIT; the serial number; a file delete on the gateway's USB
// memory; the version check; and the factory test sequence, whose state
// (g_factoryTestMode, g_factoryTestStep) lives in device/FactoryTest.h.
//
// Run with m_closeAfterRead set, it reads the controller's information on its
// first tick, unseen, and ends with IDOK (IDCANCEL when a read failed); the
// model, kind and web server's address are then the caller's to read.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"
#include "views/InfoStatus.h"

// Kept between openings, as a fresh program has it: ResetExpandedInfo puts it back.
struct ExpandedInfoState {
    std::uint8_t autoStartOnDebugClear = 1; // "Auto start on debug clear"
    unsigned infoTickCount = 0;             // status ticks of the dialog, over the process

    bool operator==(const ExpandedInfoState&) const = default;
};
inline ExpandedInfoState g_expandedInfo;
inline std::uint8_t& g_autoStartOnDebugClear = g_expandedInfo.autoStartOnDebugClear;
inline unsigned& g_infoTickCount = g_expandedInfo.infoTickCount;

inline void ResetExpandedInfo() {
    g_expandedInfo = {};
}

// EEPROM bytes of the options (table 0x6B; block writes through table 0x71 bank 0).
inline constexpr int kEepromStallResBit = 18;  // RES_BIT - 1 that stalls the PLC; 255 off
inline constexpr int kEepromGatewayStall = 19; // the gateway: 90 armed, 255 off
inline constexpr int kEepromPlc2Block = 9586;  // read from here, byte 13 is 9599
inline constexpr int kEepromPlc2 = 9599;       // 255 the PLC2 of the dual core runs, 0 not
inline constexpr int kEepromI2cLock = 32125;   // 255 no lock on an I2C collision
inline constexpr int kEepromGlitchLock = 32126;
inline constexpr int kEepromUsbFirst = 32127; // 32127..32130: the four USB storage options
inline constexpr int kEepromOutputIntegration = 32133;
inline constexpr int kEepromInputIntegration = 32141;
inline constexpr int kEepromIntegrationMode = 32149;
inline constexpr int kEepromUsbStatus = 32151;
inline constexpr int kEepromCsvHeaders = 32152;
inline constexpr int kEepromSerialNumber = 32172;
inline constexpr int kEepromInvertedInputs = 32266;
inline constexpr int kEepromTqsfInputIntegration = 32488;
inline constexpr std::size_t kSerialNumberChars = 16;
inline constexpr std::size_t kUsbFileNameChars = 12;

// The serial number as the controller stores it: the text, its terminating zero
// when there is room, blanks after it, 16 bytes.
std::array<std::uint8_t, kSerialNumberChars> SerialNumberBytes(const std::string& text);
// The stored bytes as text: 255 ends it, a byte above 127 reads as a blank.
std::string SerialNumberText(const std::uint8_t* bytes, std::size_t count);
// The gateway's USB file delete: table 0xEC, the name in 12 zero-filled bytes and a 0.
std::string UsbDeleteFrame(const std::string& name);

class CInfoTQ8expanded : public CDeviceDialog {
public:
    CInfoTQ8expanded();

    BOOL OnInitDialog() override;

    std::uint8_t m_closeAfterRead = 0;
    // What the last opening read: the kind of GetControllerKind (0 until read),
    // its model name and the web server's address ("0.0.0.0" until read).
    int ControllerKind() const { return m_controllerKind; }
    std::string ModelName() const;
    const std::string& WebServerAddress() const { return m_webServer; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override; // Exit

private:
    // opening
    void ReadOptions();
    void SetTexts();
    // status tick
    bool StatusTick();
    bool ReadInformation();
    void CloseAfterFailedRead();
    // PLC
    void OnResetMaxima();
    void OnStartPlc();
    void OnStopPlc();
    void OnOperate();
    void OnPlc2();
    // options
    void OnOptionBox(UINT id);
    void OnGlitchChange();
    void OnSaveOutputIntegration();
    void OnSaveInputIntegration();
    void OnIntegrationMode();
    void OnTqsfBlock();
    void OnInvertedInputs();
    void SaveInputIntegration(int block);
    // stall debug
    void OnStallWrite();
    void OnStallSet();
    void OnStallClear();
    void OnStallHelp();
    void OnAutoStart();
    // serial number, factory test, update check, gateway USB
    void OnSerialWrite();
    void OnFactoryTest();
    void OnClearFactoryTest();
    void OnUpdateCheck();
    void OnUsbDelete();
    void OnDownloadLink(NMHDR* header, LRESULT* result);
    void RunFactoryWalk();

    // fields bound to the controls
    int m_plc2 = 0;
    int m_lockI2c = 0;
    int m_glitchLock = 0;
    std::array<int, 4> m_usbStorage{};
    int m_usbStatus = 0;
    int m_csvHeaders = 0;
    std::array<int, 8> m_outputIntegration{};
    std::array<int, 8> m_inputIntegration{};
    int m_integrationMode = 0;
    int m_invertedInputs = 0;
    int m_stallResBit = 256;
    int m_autoStart = 1;
    int m_tqsfBlock = 0;
    int m_factoryStepIndex = 0;
    std::string m_serialNumber;
    std::string m_usbFileName = "fileName.txt";
    int m_automatedTest = 0;
    int m_serialAutoIncrement = 0; // no function
    int m_testReport = 0;          // no function
    CProgressCtrl m_coreBar;
    CProgressCtrl m_bandGapBar;
    CComboBox m_tqsfCombo;
    CComboBox m_stepCombo;
    CComboBox m_modeCombo;
    // live state
    int m_controllerKind = 0;
    std::string m_webServer = "0.0.0.0";
    bool m_readWebServer = true; // the first tick of an opening reads table 0x74
    bool m_busy = false;         // a tick, a RES_BIT button or the USB delete runs
    bool m_releaseOnStart = true;
    int m_activeStallResBit = 256;
    int m_shownTqsfBlock = 0; // the block the integration edits hold
    StatisticsPage3 m_page3;
};
