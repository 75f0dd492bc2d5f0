#pragma once
// CPLCselect: the PLC selection hub. The user picks which of the controller's
// PLCs to program (PLC-1, PLC-2 on core 1, PLC-3 on core 2) or a tool; the hub
// shows the memories the controller reports and which PLCs its cores and its
// memory-sharing map offer. The opener reads the choice afterwards:
//
//   CPLCselect hub;
//   hub.DoModal();
//   if (hub.m_nextTool == 1) { CLogic editor; editor.DoModal(); } // on g_activePlc
//
// Initialising sets g_activePlc to 0, g_plcCore2Present and g_plcMemoryAllotment.

#include <array>

#include "platform/ui/Framework.h"

// The hub's seven memory boxes, as the memory-sharing dialog takes them.
struct PlcMemoryFlags {
    int osFlash = 1;
    int db32k = 1;
    int db64k = 0;
    int exp128k1 = 0;
    int exp128k2 = 0;
    int nvram32k = 0;
    int nvram8k = 0;
};

// What the memory-sharing dialog leaves for the hub.
struct MemorySharingResult {
    std::array<int, 6> allotment{}; // areas 1..3: holds PLC-2, holds PLC-3
    int db64k = 0;                  // EEPROM 0x2C bit 0x02
    int mapConfigured = 0;          // EEPROM 0x7DFA holds 0xCD
};

// Runs the memory-sharing dialog modally; `query`: read the controller's map
// and close at once (during a command-line file transfer it also moves the
// file). In emulator mode the runner shows the emulator notice in place of
// the dialog. The configuration tools register it at start-up; while it is
// empty the hub treats every controller as one without memory sharing.
using MemorySharingRunner = MemorySharingResult (*)(const PlcMemoryFlags& memories, bool query);
inline MemorySharingRunner g_runMemorySharing = nullptr;

class CPLCselect : public CDialog {
public:
    explicit CPLCselect(CWnd* parent = nullptr);
    ~CPLCselect() override;

    BOOL OnInitDialog() override;

    // Result for the opener: 1 the PLC editor, 2 the script compiler, 3 the
    // application wizard, 0 nothing.
    int m_nextTool = 0;
    int m_savedBusAddress = 0; // g_busAddress as the hub found it
    // fields bound to the memory boxes
    int m_osFlash = 1;
    int m_db32k = 1;
    int m_db64k = 0;
    int m_exp128k1 = 0;
    int m_exp128k2 = 0;
    int m_nvram32k = 0;
    int m_nvram8k = 0;

    void RestoreBusAddress();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // handlers
    void ChoosePlc1();
    void ChoosePlc2();
    void ChoosePlc3();
    void ChoosePlc(int plc);
    void ChooseEasyHvacWizard();
    void ChooseScriptProgramming();
    void RefreshHub();
    void ManageMemorySharing();
    // steps of the initialisation
    void Initialise();
    void SetCaptions();
    void OfferEmulatorPlcs();
    bool ReadCores();
    void ReadInstalledMemories();
    void ApplyMemorySharing();
    void MarkDatabase64k();
    bool FirmwareAllowsTools();
    PlcMemoryFlags Memories() const;
    void Enable(int id, bool enable);
};
