/*
 * Builds the wide diagnostics dialog, with its blocks of counters side by side, and the smaller
 * dialog of the SPI bridge cache, and registers both. Columns of one label and one value come from
 * a shared helper; the COM1 and COM2 pairs and the cache settings come from loops over tables.
 * Code reaches a value through the id of its edit, while fixed labels have the id 0. The order of
 * the pushes sets the tab order, so a control's place in the code need not follow its place on the
 * screen.
 */
#include "resources/celmora/GatewayDiagnosticsTemplates.h"

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

// One line of a column: the id of the value's edit and the text to its left. The label is a bare
// pointer, so the text must stay valid while Fields runs, as string literals do.
struct Field {
    int id;
    const char* label;
};

// A column of labelled read-only values, three rows apart.
void Fields(Controls& c, std::initializer_list<Field> fields, int row, int col, int labelWidth) {
    // row is the function's own copy, so moving it down does not affect the caller. The value
    // begins one column after the label: with col 2 and labelWidth 24 it is at column 27.
    for (const Field& f : fields) {
        c.push_back(Static(0, f.label, row, col, labelWidth));
        c.push_back(Edit(f.id, row, col + labelWidth + 1, 8, ES_AUTOHSCROLL | ES_READONLY));
        row += 3;
    }
}

DialogTemplate DiagnosticsTemplate() {
    Controls c;
    // First in the tab order, so the focus starts there: in a range edit or the
    // node list it would hold the polls until the user moved on.
    c.push_back(Button(IDC_DIAG_REPORT, "Generate report", 57, 121, 22));
    // The MAC range and the node to monitor.
    c.push_back(Group(0, "MAC range to diagnose", 1, 1, 37, 11));
    c.push_back(Static(0, "First MAC", 3, 2, 11));
    c.push_back(Edit(IDC_DIAG_FIRST_MAC, 3, 14, 6, ES_NUMBER));
    c.push_back(Button(IDC_DIAG_MINUS, "--", 3, 22, 6));
    c.push_back(Button(IDC_DIAG_PLUS, "++", 3, 29, 6));
    c.push_back(Static(0, "Last MAC", 6, 2, 11));
    c.push_back(Edit(IDC_DIAG_LAST_MAC, 6, 14, 6, ES_NUMBER));
    c.push_back(Button(IDC_DIAG_SET, "Set", 9, 2, 16));
    c.push_back(Button(IDC_DIAG_ALL, "All", 9, 20, 16));
    c.push_back(Static(0, "Node to monitor", 13, 1, 17));
    c.push_back(Combo(IDC_DIAG_NODE_LIST, 13, 19, 19));
    // The caption names a node and is just a starting text. This group has an id, unlike the one
    // above, so code can rewrite the caption for another node.
    c.push_back(Group(IDC_DIAG_NODE_GROUP, "Per node frame counters, MAC=0, [L1/N1]", 16, 1, 37, 36));
    // Eleven fields from row 18 end at row 48, inside the group that covers rows 16 to 51.
    Fields(c,
           {{IDC_DIAG_NODE_MAXPFM, "Max PFM this node"},
            {IDC_DIAG_NODE_TOKEN, "Token"},
            {IDC_DIAG_NODE_MISS, "Tokens missed"},
            {IDC_DIAG_NODE_TREPLY, "T_reply delay (ms.)"},
            {IDC_DIAG_NODE_TUSAGE, "T_usage delay (ms.)"},
            {IDC_DIAG_NODE_PFM, "PFM"},
            {IDC_DIAG_NODE_RPFM, "RPFM"},
            {IDC_DIAG_NODE_DER, "DER"},
            {IDC_DIAG_NODE_DNER, "DNER"},
            {IDC_DIAG_NODE_POSTP, "Postp"},
            {IDC_DIAG_NODE_TUNNEL, "Tunnel"}},
           18, 2, 24);
    // The segment.
    c.push_back(Group(0, "MSTP segment on COM1", 1, 40, 38, 48));
    // Fifteen fields from row 3 end at row 45. A sixteenth would land on row 48, the last row of
    // the group, so the group has to grow with the list.
    Fields(c,
           {{IDC_DIAG_ACTIVE_NODES, "Active nodes"},
            {IDC_DIAG_HIGHEST_NODE, "Highest active node"},
            {IDC_DIAG_LATENCY_MAX, "Token latency max. ms"},
            {IDC_DIAG_LATENCY_AVERAGE, "Token latency avg. ms"},
            {IDC_DIAG_TENANCY_MAX, "Token tenancy max. ms"},
            {IDC_DIAG_TENANCY_AVERAGE, "Token tenancy avg. ms"},
            {IDC_DIAG_FULL_CYCLE, "Full cycle ms"},
            {IDC_DIAG_BANDWIDTH, "Bandwidth used %"},
            {IDC_DIAG_HEAL_TIME, "Heal time s"},
            {IDC_DIAG_FRAMES_PER_TOKEN, "Frames per token"},
            {IDC_DIAG_BOUNDARY_ERRORS, "Boundary errors"},
            {IDC_DIAG_OFFLINE_ERRORS, "Off-line node errors"},
            {IDC_DIAG_SELF_ADDRESS_ERRORS, "Self-address errors"},
            {IDC_DIAG_MISSED_FRAMES, "Missed MSTP frames"},
            {IDC_DIAG_OWN_MAC, "This GTW7 MAC"}},
           3, 41, 26);
    // The frame counters.
    c.push_back(Group(IDC_DIAG_FRAMES_GROUP, "Total frame counters, curr. 10 sec window", 1, 80, 38, 48));
    c.push_back(Check(IDC_DIAG_CURRENT, "Current", 3, 81, 20));
    // The offsets 0 to 7 equal the BACnet MS/TP frame type numbers, from Token to Reply Postponed,
    // so the count of type n belongs in IDC_DIAG_FRAME_FIRST + n. Keep these eight in order. The
    // tunnelling frames and the totals have separate ids.
    Fields(c,
           {{IDC_DIAG_FRAME_FIRST, "Token"},
            {IDC_DIAG_FRAME_FIRST + 1, "Poll For Master"},
            {IDC_DIAG_FRAME_FIRST + 2, "Reply to PFM"},
            {IDC_DIAG_FRAME_FIRST + 3, "Test Request"},
            {IDC_DIAG_FRAME_FIRST + 4, "Test Response"},
            {IDC_DIAG_FRAME_FIRST + 5, "Data Expecting Reply"},
            {IDC_DIAG_FRAME_FIRST + 6, "Data Not Exp. Reply"},
            {IDC_DIAG_FRAME_FIRST + 7, "Reply Postponed"},
            {IDC_DIAG_FRAME_TUNNEL, "Tunnelling (222)"},
            {IDC_DIAG_POLL_REQUESTS, "BACnet poll requests"},
            {IDC_DIAG_POLL_RESPONSES, "BACnet poll responses"},
            {IDC_DIAG_POLL_TIMEOUTS, "BACnet poll time-outs"},
            {IDC_DIAG_TOTAL_PACKETS, "TOTAL PACKETS"}},
           6, 81, 26);
    // COM1 and COM2 side by side.
    c.push_back(Group(0, "Tunnelling and bridging", 1, 120, 40, 36));
    c.push_back(Static(0, "COM1", 3, 142, 8));
    c.push_back(Static(0, "COM2", 3, 151, 8));
    static const char* const kCounters[10] = {
        "Avg. transit ms", "Max. transit ms", "Max. on error ms", "Requests",      "Responses",
        "Busy errors",     "Lock errors",     "Time-out errors",  "Decode errors", "No-master errors"};
    // Edit ids, matched by index with kCounters and with kCom2: "Requests" is index 3, so its
    // edits are 2962 and 2970. The first and last ids fall outside the runs 2960 to 2967 and 2968
    // to 2975, which is why they are listed and not computed from i.
    static const int kCom1[10] = {2980, 2960, 2961, 2962, 2963, 2964, 2965, 2966, 2967, 1625};
    static const int kCom2[10] = {2997, 2968, 2969, 2970, 2971, 2972, 2973, 2974, 2975, 1626};
    for (int i = 0; i < 10; ++i) {
        // The ten rows run from 6 to 33, inside the group that ends at row 36; the three fields
        // after the loop start below it, at 39.
        const int row = 6 + 3 * i;
        c.push_back(Static(0, kCounters[i], row, 121, 20));
        c.push_back(Edit(kCom1[i], row, 142, 8, ES_AUTOHSCROLL | ES_READONLY));
        c.push_back(Edit(kCom2[i], row, 151, 8, ES_AUTOHSCROLL | ES_READONLY));
    }
    Fields(c,
           {{IDC_DIAG_MAX_INFO_FRAMES, "MAX_INFO_FRAMES"},
            {IDC_DIAG_POLLED_POINTS, "Polled points (10 s)"},
            {IDC_DIAG_SCAN_TIME, "Scan time s"}},
           39, 121, 24);
    // Progress and commands.
    c.push_back(Progress(IDC_DIAG_PROGRESS, 54, 1, 159));
    c.push_back(Button(IDC_DIAG_CLEAR_COM1, "Clear COM1 diagnostics", 57, 1, 29));
    c.push_back(Button(IDC_DIAG_CLEAR_MSTP, "ClearCOM1 MSTP diag.", 57, 31, 29));
    c.push_back(Button(IDC_DIAG_CLEAR_COM2, "Clear COM2 diagnostics", 57, 61, 29));
    c.push_back(Button(IDC_DIAG_CLEAR_SPI, "Clear SPI.TQ diagnostics", 57, 91, 29));
    // The free stretch before this button, columns 121 to 142, is taken by the report button
    // pushed at the top.
    c.push_back(Button(IDCANCEL, "Exit", 57, 146, 14));
    return {IDD_DIAGNOSTICS_TUNNEL_BRIDGE,
            "GTW7 diagnostic, IP tunneling (Modbus RTU, BACnet/MSTP) and bridging (Optomux)", std::move(c)};
}

DialogTemplate SpiBridgeCacheTemplate() {
    Controls c;
    // The summary, read and write texts are single controls several rows high that start empty, so
    // code sets each text as a whole.
    c.push_back(Static(IDC_CACHE_SUMMARY, "", 1, 1, 44, 16));
    c.push_back(Group(0, "Read cache", 18, 1, 44, 14));
    c.push_back(Static(IDC_CACHE_READ, "", 20, 2, 42, 8));
    c.push_back(Progress(IDC_CACHE_READ_BAR, 29, 2, 42));
    c.push_back(Group(0, "Write cache", 33, 1, 44, 14));
    c.push_back(Static(IDC_CACHE_WRITE, "", 35, 2, 42, 8));
    c.push_back(Progress(IDC_CACHE_WRITE_BAR, 44, 2, 42));
    c.push_back(Group(0, "Settings", 1, 47, 42, 16));
    // Ties an edit to the Set button beside it, so one table line holds all that a setting needs.
    struct Setting {
        int edit, button;
        const char* label;
    };
    // The pause is in milliseconds but the two expiries count in steps of 100 ms: an entry of 50
    // there means 5 seconds.
    const Setting settings[3] = {{IDC_CACHE_PAUSE, IDC_CACHE_SET_PAUSE, "Cache miss pause ms"},
                                 {IDC_CACHE_READ_EXPIRY, IDC_CACHE_SET_READ, "Read expiry x100 ms"},
                                 {IDC_CACHE_WRITE_EXPIRY, IDC_CACHE_SET_WRITE, "Write expiry x100 ms"}};
    for (int i = 0; i < 3; ++i) {
        // Gives rows 3, 7 and 11, inside the group that ends at row 16.
        const int row = 3 + 4 * i;
        c.push_back(Static(0, settings[i].label, row, 48, 20));
        c.push_back(Edit(settings[i].edit, row, 69, 7, ES_NUMBER));
        c.push_back(Button(settings[i].button, "Set", row, 77, 11));
    }
    c.push_back(Button(IDC_CACHE_CLEAR, "Clear statistics", 20, 47, 24));
    c.push_back(Button(IDCANCEL, "Exit", 44, 75, 14));
    return {IDD_SPI_BRIDGE_CACHE, "GTW7 SPI bridge cache statistics", std::move(c)};
}

} // namespace

void RegisterGatewayDiagnosticsTemplates() {
    RegisterDialogTemplates({DiagnosticsTemplate(), SpiBridgeCacheTemplate()});
}
