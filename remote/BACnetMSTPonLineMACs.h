#pragma once
// CBACnetMSTPonLineMACs: the BACnet MS/TP segment on the gateway's COM1 through
// the gateway's own services: which MACs are on line, each device's instance and
// names, the objects of one device with their names and present values, the
// discovered objects added as points of the gateway's database, and the present
// value of one object read, written and relinquished at a priority. Results go to
// text files in the project folder, shown in the text viewer. Opened from the
// gateway database dialog (bus address 254) while COM1 runs BACnet/MSTP.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "device/DeviceDialog.h"
#include "remote/MstpQuery.h"

class ReportWriter;

// What lives as long as the program: the first refresh (with its Who-Is) is
// still to come; a point discovery runs.
struct MstpDiscoveryState {
    bool firstRefreshPending = true;
    bool pointDiscoveryRunning = false;

    bool operator==(const MstpDiscoveryState&) const = default;
};
inline MstpDiscoveryState g_mstpDiscoveryState;
inline bool& g_mstpFirstRefreshPending = g_mstpDiscoveryState.firstRefreshPending;
inline bool& g_mstpPointDiscoveryRunning = g_mstpDiscoveryState.pointDiscoveryRunning;
inline void ResetMstpDiscoveryState() {
    g_mstpDiscoveryState = {};
}

// The files of the dialog, in the project folder.
inline constexpr const char* kMstpOnlineFile = "BACNET_DISC.TXT";
inline constexpr const char* kMstpIdsFile = "BACNET_DISCOVER_IDS.TXT";
inline constexpr const char* kMstpCleanFile = "cleanFile.TXT";

// How one gateway query ends.
enum class MstpQueryEnd {
    Success,   // the reply stands
    Failed,    // an exchange failed: the operation in hand ends
    Error,     // the gateway reported a query error
    Exhausted, // three tries without a result
    Cancelled, // the point discovery was stopped
};

class CBACnetMSTPonLineMACs : public CDeviceDialog {
public:
    CBACnetMSTPonLineMACs();

    BOOL OnInitDialog() override;

    // One query of the gateway's services: at most three tries, each a request
    // (address 1) and up to 60 polls (address 0); what the reply's state and code
    // ask for (MstpQueryStep). The reply of the last poll is left in `reply`.
    struct Query {
        std::function<std::string(int address)> frame;
        int pauseMs = 100;          // after each poll: 200 for the name query
        int notReadyWaitMs = 1000;  // a finished code that means "not ready": 10 in the write
        const char* commError = ""; // said when an exchange fails
        // The error line of codes 6, 7 and 254 (a file line, or the result text).
        std::function<void(const MstpQueryReply&)> errorLine;
        // A device object's present value: any finished reply, or one still in
        // progress after 57 polls, means it is on line.
        bool deviceOnLine = false;
    };
    MstpQueryEnd RunGatewayQuery(const Query& query, MstpQueryReply& reply);

    // The operations, as the buttons run them.
    void DiscoverOnlineMacs();
    void ExportOnlineMacs();
    void ReadDiscoverySettings();
    void DiscoverDeviceIds();
    void QueryDeviceNames(int property);
    void DiscoverPoints();
    void ParseDiscoveryFile();
    void AddDiscoveredPoints();
    void ReadBacnetPresentValue();
    void WriteBacnetPresentValue(int command);
    void CleanDiscoveryFile(const std::string& path);

    // fields bound to the controls
    std::string m_resultText;   // 2773, at most 3000 characters shown
    int m_clearPrevious = 1;    // 2774
    int m_com1First = 1;        // 2782
    int m_com1Last = 100;       // 2788
    int m_entry = 0;            // 2781: MAC or device instance
    int m_useDeviceId = 0;      // radio 2778: 0 MAC, 1 device instance
    int m_grow = 1;             // 2803
    int m_addName = 1;          // 2785
    int m_addValue = 0;         // 2786
    int m_points = 0;           // 2790
    int m_from = 0;             // 2791
    int m_to = 0;               // 2792
    int m_namesOnDiscovery = 1; // 2793
    int m_removeErrors = 1;     // 2794
    int m_commandMac = 0;       // 2795, 0..127
    int m_objectType = 0;       // list 2662, 0..8
    int m_instance = 0;         // 2797, 0..4194303
    int m_priority = 1;         // list 1386, 0..16
    float m_value = 0;          // 2796
    int m_repeat = 0;           // 2799
    int m_allPriorities = 0;    // 2802
    int m_maxInfoFrames = 1;    // 2953, 1..255
    // what the gateway told
    std::array<std::uint8_t, kMstpMacs> m_online{};
    std::array<float, kMstpMacs> m_instances{};
    int m_onlineCount = 0;
    int m_gatewayMac = -1;
    int m_property = 77;   // 77 object name, 121 vendor name, 70 model name
    int m_objectCount = 0; // objects of the running point discovery
    bool m_cancel = false; // the running point discovery is to stop
    // the discovery file last chosen and its list
    std::string m_discoveryPath;
    DiscoveryList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

private:
    void ShowResult(const std::string& text);
    void EnableControls(std::span<const int> ids, bool enable);
    bool SendWhoIs(int& listeningTenths);
    bool ReadOnlineMap();
    void WaitForInitialDiscovery();
    void OpenDeviceDiscoveryFiles();
    void OnDeviceNames() { QueryDeviceNames(77); }
    void OnVendorNames() { QueryDeviceNames(121); }
    void OnModelNames() { QueryDeviceNames(70); }
    void OnPreviousInstance();
    void OnNextInstance();
    void OnWriteValue() { WriteBacnetPresentValue(kWriteCommand); }
    void OnWriteFixed(const char* value);
    void OnWriteZero() { OnWriteFixed("0"); }
    void OnWriteOne() { OnWriteFixed("1"); }
    void OnRelinquish();
    void OnSet();
    CProgressCtrl* Progress();
    // --- point discovery: the steps, the gateway queries; the file's lines are MstpQuery.h's ---
    struct PointDiscoveryTarget {
        int mac;
        float instance;
    };
    using ErrorLine = std::function<void(const MstpQueryReply&)>;
    void StopPointDiscovery();
    std::optional<PointDiscoveryTarget> ChoosePointDiscoveryTarget();
    void ShowPointDiscoveryRunning(bool running);
    void WalkDeviceObjects(const PointDiscoveryTarget& target, ReportWriter& file);
    bool TakeObjectCount(const MstpQueryReply& info, ReportWriter& file);
    bool DiscoverObject(const PointDiscoveryTarget& target, int n, const MstpQueryReply& info,
                        const ErrorLine& errorLine, ReportWriter& file);
    MstpQueryEnd QueryObjectInfo(const PointDiscoveryTarget& target, int n, const ErrorLine& errorLine,
                                 MstpQueryReply& reply);
    MstpQueryEnd QueryObjectTable(int table, const PointDiscoveryTarget& target, const MstpQueryReply& info,
                                  const char* commError, const ErrorLine& errorLine, MstpQueryReply& reply);

    static constexpr int kWriteCommand = 3;
    static constexpr int kRelinquishCommand = 2;
};
