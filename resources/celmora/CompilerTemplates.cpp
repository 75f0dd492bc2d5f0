#include "resources/celmora/CompilerTemplates.h"

#include <map>

#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/TemplateControls.h"

namespace {

using namespace template_controls;

constexpr int kPortWidth = 36;
constexpr int kLabel = 18; // label column inside a group
constexpr int kField = 15;

int PortColumn(int port) {
    return 1 + (port - 1) * (kPortWidth + 2);
}

// The fields every port has; `row` is the next free row, moved on.
void PortFields(Controls& c, int port, int& row) {
    const char* groups[] = {"COM1 fieldbus configuration settings", "COM2 fieldbus configuration settings",
                            "COM3 fieldbus configuration settings"};
    const int col = PortColumn(port);
    const int in = col + 1;
    c.push_back(Group(ConfigPortControl(port, kPortGroup), groups[port - 1], 3, col, kPortWidth, 44));
    c.push_back(Check(ConfigPortControl(port, kPortSetOverIp), "Set over IP", row, in, 16));
    c.push_back(Check(ConfigPortControl(port, kPortChanges), "Changes", row, in + 18, 14));
    row += 2;
    const std::pair<ConfigPortField, const char*> fields[] = {
        {kPortAddress, "Address"}, {kPortBaud, "Baud"}, {kPortStop, "Stop"}, {kPortParity, "Parity"},
        {kPortProtocol, "Protocol"}, {kPortLastRmtPoll, "Last RMT poll"}};
    for (const auto& [field, label] : fields) {
        const int id = ConfigPortControl(port, field);
        c.push_back(Static(0, label, row, in, kLabel));
        if (field == kPortAddress || field == kPortLastRmtPoll)
            c.push_back(Edit(id, row, in + kLabel, kField, ES_NUMBER));
        else
            c.push_back(Combo(id, row, in + kLabel, kField));
        row += 2;
    }
    if (port == 2) return;
    c.push_back(Static(0, "Bridge min.", row, in, kLabel));
    c.push_back(Edit(ConfigPortControl(port, kPortBridgeMin), row, in + kLabel, kField, ES_NUMBER));
    row += 2;
    c.push_back(Static(0, "Bridge max.", row, in, kLabel));
    c.push_back(Edit(ConfigPortControl(port, kPortBridgeMax), row, in + kLabel, kField, ES_NUMBER));
    row += 2;
}

void LabelledEdit(Controls& c, int id, const char* label, int row, int col) {
    c.push_back(Static(0, label, row, col, kLabel));
    c.push_back(Edit(id, row, col + kLabel, kField));
}

void Com1Extras(Controls& c, int row) {
    const int in = PortColumn(1) + 1;
    LabelledEdit(c, IDC_CFG_COM1_BACNET_ID, "BACnet ID", row, in);
    LabelledEdit(c, IDC_CFG_COM1_BACNET_MAX_MASTER, "BACnet max master", row + 2, in);
    LabelledEdit(c, IDC_CFG_COM1_RF_TO_WATCH, "BACnet RF to watch", row + 4, in);
    LabelledEdit(c, IDC_CFG_COM1_RF_OFFLINE, "BACnet RF offline TO", row + 6, in);
    c.push_back(Radio(IDC_CFG_COM1_COIL_FUNC05, "Func. 05", row + 8, in, 16, true));
    c.push_back(Radio(IDC_CFG_COM1_COIL_FUNC15, "Func. 15", row + 8, in + 18, 16));
    c.push_back(Radio(IDC_CFG_COM1_REG_FUNC06, "Func. 06", row + 10, in, 16, true));
    c.push_back(Radio(IDC_CFG_COM1_REG_FUNC16, "Func. 16", row + 10, in + 18, 16));
}

void Com2Extras(Controls& c, int row) {
    const int in = PortColumn(2) + 1;
    LabelledEdit(c, IDC_CFG_COM2_BBT_ADDRESS, "BBT  address", row, in);
    LabelledEdit(c, IDC_CFG_COM2_START_RES_BIT, "Start ResBit onLine", row + 2, in);
    LabelledEdit(c, IDC_CFG_COM2_QUANTITY, "Quantity", row + 4, in);
    c.push_back(Static(0, "Poll priority", row + 6, in, kLabel));
    c.push_back(Combo(IDC_CFG_COM2_PRIORITY, row + 6, in + kLabel, kField));
    c.push_back(Edit(IDC_CFG_COM2_PERIOD, row + 8, in + kLabel, 6));
    c.push_back(Static(IDC_CFG_COM2_PERIOD_UNIT, "x200 ms", row + 8, in + kLabel + 7, 8));
}

void Com3Extras(Controls& c, int row) {
    const int in = PortColumn(3) + 1;
    c.push_back(Static(0, "Master RMT-51.255", row, in, kLabel));
    c.push_back(Combo(IDC_CFG_COM3_MASTER, row, in + kLabel, kField));
    LabelledEdit(c, IDC_CFG_COM3_ALTERNATE_ADDRESS, "Bridge alternate addr.", row + 2, in);
    LabelledEdit(c, IDC_CFG_COM3_BACNET_MAX_MASTER, "BACnet max master", row + 4, in);
    LabelledEdit(c, IDC_CFG_COM3_BACNET_ID, "BACnet ID", row + 6, in);
}

void GeneralGroup(Controls& c) {
    const int col = PortColumn(4);
    const int in = col + 1;
    c.push_back(Group(IDC_CFG_GENERAL, "General", 3, col, kPortWidth, 44));
    c.push_back(Static(0, "LED comm", 4, in, kLabel));
    c.push_back(Combo(IDC_CFG_LED, 4, in + kLabel, kField));
    LabelledEdit(c, IDC_CFG_OVERRIDE_BLOCK, "Remote override blk#", 6, in);
    c.push_back(Check(IDC_CFG_BO_PRIORITY, "BO BACnet priority enable", 8, in, 32));
    c.push_back(Check(IDC_CFG_ACC_32KQ, "Use acc.32KQ", 10, in, 16));
    c.push_back(Check(IDC_CFG_ACC_RFSQH, "Use acc.RFSQH", 10, in + 18, 16));
    const std::pair<int, const char*> memory[] = {
        {IDC_CFG_MEMORY_S1, "Dynamic memory S1"}, {IDC_CFG_MEMORY_S2, "Dynamic memory S2"},
        {IDC_CFG_MEMORY_S3, "Dynamic memory S3"}};
    int row = 12;
    for (const auto& [id, label] : memory) {
        c.push_back(Static(0, label, row, in, kLabel));
        c.push_back(Combo(id, row, in + kLabel, kField));
        row += 2;
    }
    c.push_back(Static(IDC_CFG_MAP_LABEL, "Valid RES_FLT registers 1..245", row, in, 32));
    row += 2;
    const std::pair<int, const char*> map[] = {
        {IDC_CFG_MAP_TIME, "Time"},           {IDC_CFG_MAP_DATE, "Date"},
        {IDC_CFG_MAP_MIN_OF_DAY, "Min. of day"},       {IDC_CFG_MAP_MIN_OF_WEEK, "Min. of week"},
        {IDC_CFG_MAP_MIN_OF_MONTH, "Min. of month"},   {IDC_CFG_MAP_MIN_OF_YEAR, "Min. of year"},
        {IDC_CFG_MAP_CLOCK_AND_CALENDAR, "Clock and calendar"}};
    for (const auto& [id, label] : map) {
        LabelledEdit(c, id, label, row, in);
        row += 2;
    }
    c.push_back(Check(IDC_CFG_LIMITS_PRESENT, "Limits present", row, in, 16));
    c.push_back(Check(IDC_CFG_ALARMS_PRESENT, "Alarms present", row, in + 18, 16));
    c.push_back(Check(IDC_CFG_RTCC_PRESENT, "RTCC present", row + 2, in, 16));
    c.push_back(Check(IDC_CFG_DST_PRESENT, "DST present", row + 2, in + 18, 16));
}

void DstGroup(Controls& c) {
    const int col = PortColumn(1);
    c.push_back(Group(IDC_CFG_DST_GROUP, "Daylight saving time", 48, col, 3 * (kPortWidth + 2) - 2, 8));
    c.push_back(Combo(IDC_CFG_DST_MODE, 49, col + 1, 34));
    const int summer = col + 38;
    const int winter = col + 76;
    c.push_back(Static(0, "Summer", 49, summer, 10));
    c.push_back(Combo(IDC_CFG_DST_SUMMER_MONTH, 49, summer + 10, 16));
    c.push_back(Edit(IDC_CFG_DST_SUMMER_DAY, 51, summer + 10, 6, ES_NUMBER));
    c.push_back(Edit(IDC_CFG_DST_SUMMER_HOUR, 51, summer + 18, 6, ES_NUMBER));
    c.push_back(Static(0, "Winter", 49, winter, 10));
    c.push_back(Combo(IDC_CFG_DST_WINTER_MONTH, 49, winter + 10, 16));
    c.push_back(Edit(IDC_CFG_DST_WINTER_DAY, 51, winter + 10, 6, ES_NUMBER));
    c.push_back(Edit(IDC_CFG_DST_WINTER_HOUR, 51, winter + 18, 6, ES_NUMBER));
}

DialogTemplate ConfigSysTemplate() {
    Controls c;
    c.push_back(Static(0, "Target", 0, 1, 10));
    c.push_back(Combo(IDC_CFG_TARGET, 0, 12, 30));
    for (int port = 1; port <= 3; ++port) {
        int row = 4;
        PortFields(c, port, row);
        if (port == 1) Com1Extras(c, row);
        if (port == 2) Com2Extras(c, row);
        if (port == 3) Com3Extras(c, row);
    }
    GeneralGroup(c);
    DstGroup(c);
    c.push_back(Button(IDC_CFG_GENERATE_FILE, "Generate file", 58, 1, 24));
    c.push_back(Button(IDC_CFG_SAVE, "Save: TQ8  -->  PC", 58, 27, 24));
    c.push_back(Button(IDC_CFG_RESTORE, "Restore: TQ8  <--  PC", 58, 53, 24));
    c.push_back(Button(IDCANCEL, "Cancel", 58, 79, 14));
    return {IDD_CONFIG_SYS, "System configuration registers", std::move(c)};
}

using Items = std::vector<std::string>;

Items Months() {
    return {"DISABLED", "January", "February", "March",     "April",   "May",      "June",
            "July",     "August",  "September", "October", "November", "December"};
}

const std::map<int, Items>& ComboTable() {
    static const std::map<int, Items> table = [] {
        const Items baud = {"2,400", "4,800", "9,600", "19,200", "38,400", "57,600", "76,800"};
        const Items stop = {"Invalid", "1 stop bit", "2 stop bits"};
        const Items parity = {"Sin/No/Sans", "Non/Odd/impair", "Par/Pair/Pair"};
        const Items protocol = {"TERMINAL ASCII",           "OPTOMUX slave",         "N2-BUS slave",
                                "MODBUS slave",             "BACNET-MSTP master/slave", "MASTER_OPTOMUX/N2-BUS",
                                "MASTER_MODBUS",            "ARDUINO QUERY"};
        std::map<int, Items> t;
        t[IDC_CFG_TARGET] = {"Helvane_Helvane_Any", "RZ",
                             "Helvane_HV_TQ30P",    "Helvane_HV_TQ30L",
                             "Helvane_HV_TQ30D",    "Helvane_HV_TQHALF",
                             "Helvane_HV_TQSF",     "Helvane_HV_TQ30AO",
                             "Helvane_HV_TQ32R",    "Helvane_HV_TQCORE",
                             "Helvane_HV_TQLEARN",  "Helvane_HV_TQVAVAP",
                             "Helvane_NWK_GTW7"};
        for (int port = 1; port <= 3; ++port) {
            t[ConfigPortControl(port, kPortBaud)] = baud;
            t[ConfigPortControl(port, kPortStop)] = stop;
            t[ConfigPortControl(port, kPortParity)] = parity;
            t[ConfigPortControl(port, kPortProtocol)] = protocol;
        }
        t[IDC_CFG_COM2_PRIORITY] = {"RMT-1", "RMT-1..2", "RMT-1..3", "RMT-1..4", "RMT-1..5", "Null"};
        t[IDC_CFG_COM3_MASTER] = {"COM2 master RMT-51..255", "COM3 master RMT-51..255"};
        t[IDC_CFG_LED] = {"USB/COM1/COM2", "USB/COM1", "COM2"};
        t[IDC_CFG_MEMORY_S1] = {"Trends", "Script"};
        t[IDC_CFG_MEMORY_S2] = {"Trends", "Script", "PLC3"};
        t[IDC_CFG_MEMORY_S3] = {"Trends", "Script", "PLC2"};
        t[IDC_CFG_DST_MODE] = {"Daylight saving time DISABLED", " Automatic change, current = SUMMER",
                               " Automatic change, current = WINTER", " Daylight Saving Time change MANUAL"};
        t[IDC_CFG_DST_SUMMER_MONTH] = Months();
        t[IDC_CFG_DST_WINTER_MONTH] = Months();
        return t;
    }();
    return table;
}

} // namespace

const std::vector<std::string>& ConfigComboItems(int controlId) {
    static const Items none;
    const auto& table = ComboTable();
    const auto found = table.find(controlId);
    return found == table.end() ? none : found->second;
}

void RegisterCompilerTemplates() {
    RegisterDialogTemplates({ConfigSysTemplate()});
}
