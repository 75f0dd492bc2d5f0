#pragma once
// CCom1Com2: the controller's system parameters (serial ports COM1 and COM2, the
// operator LCD, clock trim, relay timing, fail-safe outputs, BACnet/MSTP and
// Modbus options, the dual-core options), read block by block from the EEPROM,
// written back by "Save changes", and saved to and restored from TQ8_SYS.INI,
// also as a section of a project save and restore.

#include <string>

#include "config/SystemParameters.h"
#include "device/DeviceDialog.h"

class CCom1Com2 : public CDeviceDialog {
public:
    CCom1Com2();

    BOOL OnInitDialog() override;

    // The fields as the dialog holds them (tests read them after a run).
    const SystemParameters& Fields() const { return m_fields; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

    void ReadFromDevice() override { OnRead(); }
    void WriteToDevice() override { WriteSystemParameters(); }
    void SaveToDisk() override { SaveSystemIni(); }
    void RestoreFromDisk() override { RestoreSystemIni(); }
    void TransferSave() override { SaveSystemIni(); }

private:
    // Reads every block; false when any block failed (its fields were left as they were).
    bool OnRead();
    // Writes every byte; false when the fields refused or the controller refused a
    // write. takeFields off: the fields as they stand, past their checks.
    bool WriteSystemParameters(bool takeFields = true);
    void SaveSystemIni();
    void RestoreSystemIni();

    bool ReadBlock(int address, std::string& reply);
    void ReadControllerKind();
    void CheckCom1Protocol();
    void CheckCom2Protocol();
    void OnCom1Dip();
    void OnCom2Dip();
    void UpdateAddressControls();
    void ShowStatusLabel();
    void WarnRelayTime();
    void EnableOperationButtons(bool enable, bool com3 = false);
    void Enable(int id, bool enable);
    bool SendChecked(const std::string& frame);

    // single-byte setters, radios and boxes that act at once (Com1Com2Setters.cpp)
    void MapSetters();
    void OnDualCoreLanguage();
    void OnAutoReset();
    void OnCommLeds();
    void OnHighPriority();
    void OnPlc2();
    void OnRelayMin();
    void OnInvertRelays();
    void OnRs485();
    void OnBroadcastIAm();
    void OnMstpMaster();
    void OnNpdu();
    void OnDiscovery();
    void OnScope8();
    void OnScope40();
    void OnModbusRadio(UINT id);
    void OnUsbDebug(UINT id);
    void OnPb1Override();
    void OnBi12Override();
    // buttons that open other dialogs
    void OnViewLcd();
    void OnHwView();
    void OnMpBus();
    void OnRzSettings();
    void OnBacnetDiscovery();
    void OnCom3DualCore();
    void OnCom3Rz();
    void OnHelp(UINT id);

    // fields bound to the controls
    SystemParameters m_fields;
    // live state
    SystemBytes m_readBytes; // what the last read found, by EEPROM address
    int m_controllerKind = 0;
    bool m_dualCore = false;
    bool m_portOpen = false;
    bool m_readDone = false; // the fields hold the controller's values
    int m_refusedWrites = 0; // writes the controller refused in the last WriteSystemParameters
};
