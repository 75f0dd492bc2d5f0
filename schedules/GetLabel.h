#pragma once
// CGetLabel: "Updating label buffer". Refills the label cache from the cache file
// when the file is still current, else by reading the labels from the
// controller, and ends by itself. GetPointLabel is the only code that runs it.

#include <optional>
#include <string>

#include "platform/ui/Framework.h"

class CGetLabel : public CDialog {
public:
    CGetLabel();

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Set by the caller before DoModal: read the controller even when the cache is complete.
    int m_reloadFromDevice = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void RefreshLabelCache();
    void OnAbort();

    void AdvanceAnimation();
    bool LoadCacheFile(const std::string& path, std::optional<unsigned> stamp);
    // Reads labels until a stop rule; true when the copy counts as complete in
    // memory, `genuine` only when the controller's whole table was read.
    bool ReadFromController(bool& genuine);
    void ReportCommandLineStart(bool skipped);

    // live state
    UINT_PTR m_timerId = 0;
    int m_tickCount = 0;
    int m_abortRequested = 0;
    // controls
    CProgressCtrl m_progress;
};
