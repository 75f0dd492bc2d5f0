#pragma once
// CGraficas: the controller's trend logs GRAPH-1..16. Reads, writes and clears
// one trend header at a time, lists all sixteen on timer 1 (one a tick), saves
// them to "GRAFICAS.INI" and restores them, exports a trend's samples to CSV
// (TrendExport.cpp), draws them as a bar chart (TrendPlot.cpp) and opens the
// controller's memory-sharing dialog. A project save or restore runs it as the
// section dialog of "GRAFICAS.INI". The record formats are in TrendRecord.h.

#include <array>
#include <optional>
#include <string>

#include "device/DeviceDialog.h"
#include "device/ReportWriter.h"
#include "schedules/TrendRecord.h"

// The trend dialogs' process-wide flags, as a fresh program has them:
// ResetTrendFlags puts them back.
struct TrendFlagsState {
    int trendExportBusy = 0;   // an export reads samples: the list only re-arms its timer
    int trendBatchExport = 0;  // "==>" runs: no open question after each file
    int trendTimerBusy = 0;    // a list tick or the plot's reading runs: a tick does nothing
    std::string trendPlotLabel = " "; // "[%s]" with the plotted point's label
    bool firstRefreshWaited = false;  // the program run's first list tick has made its short wait

    bool operator==(const TrendFlagsState&) const = default;
};
inline TrendFlagsState g_trendFlagsState;
inline int& g_trendExportBusy = g_trendFlagsState.trendExportBusy;
inline int& g_trendBatchExport = g_trendFlagsState.trendBatchExport;
inline int& g_trendTimerBusy = g_trendFlagsState.trendTimerBusy;
inline std::string& g_trendPlotLabel = g_trendFlagsState.trendPlotLabel;

inline void ResetTrendFlags() {
    g_trendFlagsState = {};
}

// The chart's state: what the last reading left.
struct TrendPlotState {
    std::array<int, 4> lastRecordTime{};  // hour, minute, day, month of word 1
    std::array<int, 4> firstRecordTime{}; // of the last sample read
    int type = 0;
    int number = 0;
    int minutes = 0;
    int mode = 0;
    float max = 0;
    std::array<float, 248> values{};
    int count = 0;
    bool loaded = false;
};

class CGraficas : public CDeviceDialog {
public:
    CGraficas();
    ~CGraficas() override;
    CGraficas(const CGraficas&) = delete;
    CGraficas& operator=(const CGraficas&) = delete;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // --- fields bound to controls ---
    int m_trend = 1;
    int m_pointType = 1;
    int m_pointNumber = 1;
    int m_intervalIndex = 0;
    int m_storageModeIndex = 0;
    std::string m_excelPath;
    int m_expandedGraph = 0;
    int m_openExcel = 0;
    int m_exportFrom = 1;
    int m_exportTo = 16;
    int m_trendRadio = 0;
    int m_use8xBatch = 0;
    int m_use3kSamples = 0;

    // --- what the controller reserves ---
    TrendGroupReserve m_trendGroupReserve{};
    EmailReservation m_email;

    // --- list state ---
    std::array<std::string, kTrendCount> m_trendPreamble;

    // --- plot ---
    TrendPlotState m_plot;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // "Generate Excel file": the CSV of m_trend, then the spreadsheet program.
    void ExportTrendCsv();
    void OnTimer(UINT_PTR idEvent) override;
    void OnPaint() override;
    void TransferSave() override { SaveToDisk(); }
    void SaveToDisk() override;
    void RestoreFromDisk() override;

private:
    // configuration of one trend; the read is true when the controller answered
    bool ReadTrendConfig();
    void WriteTrendConfig();
    void ClearTrend();
    void SelectTrend(int trend);
    void EnableTrendButtons();
    bool GroupReserved(int trend) const;
    // known: EEPROM byte 44 was read.
    bool ExpandedMemoryFitted(bool& known);
    void EnableControl(int id, bool enable);
    void ReadReservations();
    // the list
    void PollTrendList();
    void RearmList(bool exporting);
    bool ListTrend(int row); // false when the header read failed
    // export and plot (TrendExport.cpp, TrendPlot.cpp)
    void ExportTrendRange();
    // Each false when the user cancelled the graphic (the file keeps what was written).
    bool ExportStandard(ReportWriter& file);
    bool ExportExpanded(ReportWriter& file);
    bool Export3k(ReportWriter& file);
    bool AskCancelGraphic();
    void OpenSpreadsheet(const std::string& path);
    void ViewTrend();
    void DrawPlot(CDC& dc);

    void OnRead() { ReadTrendConfig(); }
    void OnWrite() { WriteTrendConfig(); }
    void OnClear() { ClearTrend(); }
    void OnPrevious();
    void OnNext();
    void OnCopy();
    void OnRadio(UINT id);
    void OnSaveToDisk() { SaveToDisk(); }
    void OnRestoreFromDisk() { RestoreFromDisk(); }
    void OnExport() { ExportTrendCsv(); }
    void OnExportRange() { ExportTrendRange(); }
    void OnExpanded();
    void OnBrowse();
    void OnView() { ViewTrend(); }
    void OnMemorySharing();
    void OnExit();

    // --- live state ---
    bool m_refreshRequest = false;
    bool m_timerRunning = false;
    int m_pollRow = 0;
    int m_fastTicks = 0;
    bool m_mapInForce = false;
    bool m_listsFilled = false;
    std::optional<TrendHeader> m_lastHeader; // what ReadTrendConfig read last
};
