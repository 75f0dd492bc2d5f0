#pragma once
// Dialog templates of the script compiler: the configuration registers dialog.

#include <string>
#include <vector>

enum : int {
    IDD_CONFIG_SYS = 439, // "System configuration registers"

    IDC_CFG_RESTORE = 2839,       // "Restore: TQ8  <--  PC"
    IDC_CFG_GENERATE_FILE = 2870, // "Generate file"
    IDC_CFG_SAVE = 2947,          // "Save: TQ8  -->  PC"

    IDC_CFG_TARGET = 4390,
    // Each port's fields: its base plus a ConfigPortField.
    IDC_CFG_COM1 = 4400,
    IDC_CFG_COM2 = 4420,
    IDC_CFG_COM3 = 4440,
    // COM1
    IDC_CFG_COM1_BACNET_ID = 4411,
    IDC_CFG_COM1_BACNET_MAX_MASTER,
    IDC_CFG_COM1_RF_TO_WATCH,
    IDC_CFG_COM1_RF_OFFLINE,
    IDC_CFG_COM1_COIL_FUNC05,
    IDC_CFG_COM1_COIL_FUNC15,
    IDC_CFG_COM1_REG_FUNC06,
    IDC_CFG_COM1_REG_FUNC16,
    // COM2
    IDC_CFG_COM2_BBT_ADDRESS = 4431,
    IDC_CFG_COM2_START_RES_BIT,
    IDC_CFG_COM2_QUANTITY,
    IDC_CFG_COM2_PRIORITY,
    IDC_CFG_COM2_PERIOD,
    IDC_CFG_COM2_PERIOD_UNIT,
    // COM3
    IDC_CFG_COM3_MASTER = 4451,
    IDC_CFG_COM3_ALTERNATE_ADDRESS,
    IDC_CFG_COM3_BACNET_MAX_MASTER,
    IDC_CFG_COM3_BACNET_ID,
    // general
    IDC_CFG_GENERAL = 4460,
    IDC_CFG_LED,
    IDC_CFG_OVERRIDE_BLOCK,
    IDC_CFG_BO_PRIORITY,
    IDC_CFG_ACC_32KQ,
    IDC_CFG_ACC_RFSQH,
    IDC_CFG_MEMORY_S1,
    IDC_CFG_MEMORY_S2,
    IDC_CFG_MEMORY_S3,
    IDC_CFG_LIMITS_PRESENT,
    IDC_CFG_ALARMS_PRESENT,
    IDC_CFG_RTCC_PRESENT,
    IDC_CFG_DST_PRESENT,
    // clock mapping, in the order of the map keys
    IDC_CFG_MAP_TIME = 4480,
    IDC_CFG_MAP_DATE,
    IDC_CFG_MAP_MIN_OF_DAY,
    IDC_CFG_MAP_MIN_OF_WEEK,
    IDC_CFG_MAP_MIN_OF_MONTH,
    IDC_CFG_MAP_MIN_OF_YEAR,
    IDC_CFG_MAP_CLOCK_AND_CALENDAR,
    IDC_CFG_MAP_LABEL,
    // daylight saving time
    IDC_CFG_DST_GROUP = 4490,
    IDC_CFG_DST_MODE,
    IDC_CFG_DST_SUMMER_MONTH,
    IDC_CFG_DST_SUMMER_DAY,
    IDC_CFG_DST_SUMMER_HOUR,
    IDC_CFG_DST_WINTER_MONTH,
    IDC_CFG_DST_WINTER_DAY,
    IDC_CFG_DST_WINTER_HOUR,
};

enum ConfigPortField : int {
    kPortGroup,
    kPortSetOverIp,
    kPortChanges,
    kPortAddress,
    kPortBaud,
    kPortStop,
    kPortParity,
    kPortProtocol,
    kPortLastRmtPoll,
    kPortBridgeMin, // COM1 and COM3
    kPortBridgeMax,
};
constexpr int ConfigPortControl(int port, ConfigPortField field) {
    return IDC_CFG_COM1 + 20 * (port - 1) + field;
}

// The items of a combo box of the configuration registers dialog, by control id;
// empty for any other control. An item's position is the register's value,
// except for the poll priority (RMT-1 .. RMT-1..5 are 1..5, "Null" is 0).
const std::vector<std::string>& ConfigComboItems(int controlId);

void RegisterCompilerTemplates();
