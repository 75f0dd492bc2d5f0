#pragma once
// CDiagnosticsTunnelBridgeIP: the GTW7 gateway's diagnostics, polled every 2 s:
// the on-line map and per-node counters of its COM1 MS/TP segment, the
// segment's token and frame statistics, and the query counters of the IP
// tunnelling and bridging on COM1, COM2 and the SPI link to the controller; all
// of it written as GTW7_MSTP_DIAGNOSTIC.TXT. With its command-line flag set it
// writes the report unattended and ends; what keeps it from that ends the
// process with exit code 25.

#include <array>
#include <memory>
#include <string>

#include "device/DeviceDialog.h"
#include "device/ReportWriter.h"
#include "remote/GatewayDiagnostics.h"

inline constexpr const char* kMstpReportName = "GTW7_MSTP_DIAGNOSTIC.TXT";
inline constexpr int kMstpDiagnosticExitCode = 25;

class CDiagnosticsTunnelBridgeIP : public CDeviceDialog {
public:
    CDiagnosticsTunnelBridgeIP();
    ~CDiagnosticsTunnelBridgeIP() override;

    BOOL OnInitDialog() override;

    // Set by the command line before the run: write the report, then end.
    BYTE m_commandLine = 0;
    // A report was written and put in place during this run.
    bool ReportWritten() const { return m_reportsWritten > 0; }

    void StartDiagnosticsReport();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

private:
    void PollGatewayDiagnostics();
    // One read through its decoder; nothing for a failed or short reply, which
    // also fails the report being written.
    template <class Decode>
    auto ReadAs(const std::string& frame, Decode decode) -> decltype(decode(std::string_view()));
    void RefreshNodeList();
    void ReadOnlineMap();
    void ReadNodes();
    void MonitorNode();
    void ReadTunnelCounters();
    void ReadFrameCounters();
    void ReadSegment();
    void ReadPollStatistics();
    void FinishReport();
    void AbandonReport();
    void RequestNodeList(bool refill);
    [[noreturn]] void FailUnattended(const std::string& text);

    void ShowNode(const MstpNode& node);
    void ShowTunnel(const TunnelCounters& counters, bool com2);
    void ShowFrames();
    void ShowSegment();
    void ShowPollStatistics();
    void Show(int id, int value);

    void OnSet();
    void OnAll();
    void OnPlus();
    void OnMinus();
    void OnClearCom1();
    void OnClearMstp();
    void OnClearCom2();
    void OnClearSpi();
    void OnReport();
    void OnNodeChosen();
    void OnEditingStarts();
    void OnEditingEnds();
    void OnRangeEditLeft();

    // fields bound to the controls
    int m_firstMac = 0;
    int m_lastMac = kMstpHighestMac;
    int m_current = 0;      // the current 10 s window rather than the accumulated counters
    std::string m_nodeText; // the node to monitor, as its list entry reads
    // flags
    bool m_pollRunning = false;
    bool m_refreshNodeList = true;
    bool m_editing = false;
    bool m_reportRunning = false;
    // live state
    int m_reportState = 0; // 0 none, 1 map, 2 node table, 3 information
    int m_tickCount = 0;   // 0..9: the node list's entries are refilled at 0
    int m_nodeIndex = 0;   // of the monitored node
    OnlineMap m_map{};
    int m_maxInfoFrames = 1;
    std::array<int, kMstpMaxNodes> m_nodeMacs{};
    std::array<MstpNode, kMstpMaxNodes> m_nodes{};
    TunnelCounters m_com1{};
    TunnelCounters m_com2{};
    TunnelCounters m_spi{};
    MstpFrames m_frames;
    int m_totalPackets = 0;
    MstpSegment m_segment;
    PollStatistics m_poll;
    // the report being written
    std::unique_ptr<ReportWriter> m_report;
    bool m_reportReadFailed = false; // a read of the report's poll failed: the report is not kept
    int m_reportsWritten = 0;
};
