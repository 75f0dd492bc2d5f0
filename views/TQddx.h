#pragma once
// CTQddx: the multi-block query of table 0x7B. Reads up to four regions of the
// database in one frame, once ("Test") or on line every 3 s (or every second),
// shows the request and reply and their decoding, logs every sample to a text
// log and a CSV log in the current folder, and keeps its block settings in
// ".DDX" files. The wire format is in DdxQuery.

#include <array>
#include <string>

#include "device/DeviceDialog.h"
#include "views/DdxQuery.h"

class CTQddx : public CDeviceDialog {
public:
    CTQddx();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    // Enter and Cancel end the dialog; the port is opened per query.
    void OnOK() override { EndDialog(IDOK); }

private:
    bool CheckDdxFields();
    void RunDdxQuery();
    void ToggleOnLine();
    void ApplyBlockCount();
    void SaveDdxSettings();
    void RestoreDdxSettings();
    void LogSample(const DdxDecoding& decoding, const std::string* encoding);
    void OpenLog();
    void OpenCsv();
    void ClearLog();
    void ClearCsv();
    void ClearFile(const char* name);
    void SetDefaultBlocks(const std::array<int, kDdxBlocks>& controllerRegions);
    void EnableBlockControls(bool enable, int blocks);

    DdxSettings Settings() const;
    void Apply(const DdxSettings& settings);
    std::array<DdxBlock, kDdxBlocks> Blocks() const;

    // live state
    bool m_onLine = false;     // polling every period
    bool m_enabled = false;    // "On line" may be pressed: the last query succeeded
    bool m_tickBusy = false;   // a tick's query is running (its exchange pumps messages)
    int m_offLineCountdown = 0; // off-line ticks before the off-line note replaces the decoding
    int m_samples = 0;
    UINT m_periodMs = 3000;
    std::array<std::array<float, kDdxMaxQuantity>, kDdxBlocks> m_blockValues{};
    // fields bound to the controls
    int m_logToFile = 1;
    int m_showEncoding = 1;
    int m_use24bitFloat = 0;
    std::array<int, kDdxBlocks> m_regions{2, 4, 1, 3}; // BI, BO, AI, AO
    std::array<int, kDdxBlocks> m_starts{1, 1, 1, 1};
    std::array<int, kDdxBlocks> m_quantities{8, 8, 2, 2};
    int m_blockIndex = 3; // number of blocks - 1
    int m_oneSecond = 0;
    int m_gateway = 0; // "Access Gtw7 database": the gateway's own database answers
};
