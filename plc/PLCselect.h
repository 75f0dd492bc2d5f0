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

#include "device/MemorySharingHook.h"
#include "platform/ui/Framework.h"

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
