#pragma once
// CqJsetup: "qJ setup", the hub of the easy-setup dialogs: the connected
// controller made a bus master or slave, its slaves' remote points, names for its
// points, the HVAC application wizard, the script compiler, the network-project
// window and the project question. Its opening runs the project question as its
// flag stands (normally unseen), which settles the project folder.

#include <optional>
#include <string>

#include "platform/ui/Framework.h"

// EEPROM byte 6, the COM1 protocol: 6 is Modbus master.
inline constexpr int kCom1ProtocolByte = 6;
inline constexpr int kCom1ModbusMaster = 6;

// The COM1 protocol code in a reply to the read of the EEPROM from byte 0;
// nothing when the reply does not hold that byte.
std::optional<int> Com1ProtocolFromReply(const std::string& reply);

class CqJsetup : public CDialogEx {
public:
    explicit CqJsetup(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

private:
    void OnMaster();
    void OnSlave();
    void OnAddSlaveDevices();
    void OnNameInputsOutputs();
    void OnWizard();
    void OnScriptProgramming();
    void OnNetworkProject();
    void OnChangeProject();
    // The COM1 protocol code, read with the port opened and closed around it;
    // nothing (and the failure said) when the port or the read failed.
    std::optional<int> ReadCom1Protocol();
};
