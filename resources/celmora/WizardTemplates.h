#pragma once
// Dialog templates of the script tools: the script compiler dialog and the
// question-and-answer wizard.

#include <string>
#include <vector>

enum : int {
    IDD_SCRIPT_COMPILER = 362, // "HVAC script template generator and compiler"

    // --- buttons ---
    IDC_SC_CHANGE_PROJECT = 3,
    IDC_SC_UPLOAD_DOWNLOAD = 4,
    IDC_SC_BROWSE_EDITOR = 5,
    IDC_SC_CONFIG_REGISTERS = 6,
    IDC_SC_SET_INIT = 1828,
    IDC_SC_COMPILE = 2278,
    IDC_SC_GENERATE_TEMPLATES = 2282,
    IDC_SC_OPEN_SCRIPTS = 2283,
    IDC_SC_CLEAR_INIT = 2472,

    // --- script templates ---
    IDC_SC_TEMPLATE_OPTIONS = 2294,
    IDC_SC_MULTIPLE_FILES = 2280,
    IDC_SC_FILE_COUNT = 2269,
    IDC_SC_FILE_COUNT_LABEL = 2295,
    IDC_SC_HARDWARE = 2288,
    IDC_SC_HARDWARE_LABEL = 2296,
    IDC_SC_OVERWRITE = 2284,
    IDC_SC_ADD_COMMENTS = 2264,
    IDC_SC_ADD_BASIC_DEFINITIONS = 2266,
    IDC_SC_ADD_SAMPLE_CODE = 2265,
    IDC_SC_ADD_ALL_DEFINITIONS = 2267,
    IDC_SC_ADD_DUAL_CORE = 2268,
    IDC_SC_ADD_EMAIL = 2286,
    IDC_SC_ADD_SMS = 1576,

    // --- intermediate files ---
    IDC_SC_LADDER_LISTING = 2271,
    IDC_SC_OPEN_MAP = 2285,
    IDC_SC_OPEN_INTERMEDIATE = 2279,

    // --- download ---
    IDC_SC_DOWNLOAD_DATABASE = 2270,
    IDC_SC_DOWNLOAD_PLC = 2289,
    IDC_SC_FORCE_UNDECLARED = 2287,
    IDC_SC_INIT_SETPOINTS = 2272,
    IDC_SC_INIT_LABELS = 2273,
    IDC_SC_INIT_SCHEDULES = 2274,
    IDC_SC_INIT_TRENDS = 2277,
    IDC_SC_INIT_REMOTES = 2275,
    IDC_SC_INIT_COMM_PORTS = 2276,
    IDC_SC_INIT_AI_CALIBRATION = 2290,
    IDC_SC_FORCE_DOWNLOAD_ALL = 2303,

    // --- code generation ---
    IDC_SC_SMALL_STACK = 2281,
    IDC_SC_SUPPRESS_WARNINGS = 2291,
    IDC_SC_SUPPRESS_JUMP_LABELS = 2292,
    IDC_SC_INVERTED_JUMPS = 2293,
    IDC_SC_DUAL_ASSIGNMENTS = 2301,
    IDC_SC_CROSS_PLC_CALLS = 2304,
    IDC_SC_USE_PLC1 = 2298,
    IDC_SC_USE_PLC2 = 2299,
    IDC_SC_USE_PLC3 = 2300,
    IDC_SC_GTW7_DATABASE = 2501,
    IDC_SC_NOTEPAD_PP = 2302,

    // --- texts and frames ---
    IDC_SC_PROJECT_FOLDER = 1644,
    IDC_SC_PROJECT_LABEL = 2469,
    IDC_SC_FIRMWARE = 2552,
    IDC_SC_GROUP_TEMPLATES = 2313,
    IDC_SC_GROUP_COMPILE = 2314,
    IDC_SC_GROUP_ADD = 2297,
    IDC_SC_GROUP_INTERMEDIATE = 2315,
    IDC_SC_GROUP_DOWNLOAD = 2316,
};

enum : int {
    IDD_QA_WIZARD = 378, // "qJ App Wizard Q&A"

    // --- role and communication ---
    IDC_QA_ROLE_STANDALONE = 2321, // radio group 2321..2324
    IDC_QA_ROLE_SLAVE = 2322,
    IDC_QA_ROLE_MASTER = 2323,
    IDC_QA_ROLE_BOTH = 2324,
    IDC_QA_ADD_ETHERNET = 2344,
    IDC_QA_ADD_SMS = 2345,
    IDC_QA_SLAVE_OPTO22 = 2325, // radio group 2325..2328
    IDC_QA_SLAVE_N2 = 2326,
    IDC_QA_SLAVE_MODBUS = 2327,
    IDC_QA_SLAVE_BACNET = 2328,
    IDC_QA_MASTER_OPTO22 = 2330, // radio group 2330..2333
    IDC_QA_MASTER_N2 = 2331,
    IDC_QA_MASTER_MODBUS = 2332,
    IDC_QA_MASTER_BACNET = 2333,
    IDC_QA_SLAVE_ADDRESS = 2357,
    IDC_QA_DUAL_CORE = 2346,
    IDC_QA_WIRED_EXAMPLES = 2348,
    IDC_QA_WIRELESS_EXAMPLES = 2349,

    // --- operation and schedule ---
    IDC_QA_RUN_ALWAYS = 2338,
    IDC_QA_RUN_SCHEDULE = 2339,
    IDC_QA_RUN_EXTERNAL = 2340,
    IDC_QA_RUN_REMOTE = 2341,
    IDC_QA_START_HOUR = 2351,
    IDC_QA_START_MINUTE = 2352,
    IDC_QA_STOP_HOUR = 2353,
    IDC_QA_STOP_MINUTE = 2354,
    IDC_QA_SUNDAY = 1255,
    IDC_QA_MONDAY = 1260,
    IDC_QA_TUESDAY = 1263,
    IDC_QA_WEDNESDAY = 1262,
    IDC_QA_THURSDAY = 1264,
    IDC_QA_FRIDAY = 1266,
    IDC_QA_SATURDAY = 1265,
    IDC_QA_HOLIDAY = 1261,

    // --- trends ---
    IDC_QA_CREATE_TRENDS = 2342,
    IDC_QA_TREND_INTERVAL = 2358,

    // --- texts and frames ---
    IDC_QA_GROUP_COMMUNICATION = 2309,
    IDC_QA_GROUP_SLAVE = 2310,
    IDC_QA_GROUP_MASTER = 2311,
    IDC_QA_GROUP_OPERATION = 2312,
    IDC_QA_GROUP_SCHEDULE = 2317,
    IDC_QA_GROUP_TRENDS = 2318,
    IDC_QA_SLAVE_ADDRESS_LABEL = 2319,
    IDC_QA_TREND_INTERVAL_LABEL = 2320,
    IDC_QA_TIME_SEPARATOR_1 = 2305,
    IDC_QA_TIME_TO = 2306,
    IDC_QA_TIME_SEPARATOR_2 = 2307,
};

// --- the qJ option dialogs ---
enum : int {
    IDD_QJ_NAME_IO = 375,      // "qJ Name inputs and outputs"
    IDD_QJ_AI_CONFIG = 380,    // "Analog input configuration"
    IDD_QJ_STAGES = 382,       // stages, without function
    IDD_QJ_SET_POINT = 383,    // "Set point adjust"
    IDD_QJ_NAME_CHECKER = 384, // "qJ variable name checker"

    // names dialog: row 1, and row r >= 2 from kQjNameRowBase + 8 * (r - 2)
    IDC_QJ_INPUT_NAME_1 = 2359,
    IDC_QJ_ANALOG_1 = 2360,
    IDC_QJ_CONFIG_1 = 2361,
    IDC_QJ_OUTPUT_NAME_1 = 2364,
    IDC_QJ_AO_NAME_1 = 2366,
    IDC_QJ_INPUT_LABEL_1 = 2367,
    IDC_QJ_OUTPUT_LABEL_1 = 2368,
    IDC_QJ_AO_LABEL_1 = 2369,
    IDC_QJ_TITLE_INPUTS = 2363,
    IDC_QJ_TITLE_OUTPUTS = 2362,
    IDC_QJ_TITLE_AO = 2365,
    IDC_QJ_PREVIOUS = 2442,
    IDC_QJ_NEXT = 2443,
    IDC_QJ_NAMES_OK = 2444,

    // name checker
    IDC_QJ_CHECKED_NAME = 2468,
    IDC_QJ_CHECKER_LABEL = 2450,

    // set point and stages
    IDC_QJ_SP_OK = 2460,
    IDC_QJ_SP_LABEL = 2461,
    IDC_QJ_PB_LABEL = 2462,
    IDC_QJ_SET_POINT = 2463,
    IDC_QJ_PROP_BAND = 2464,
    IDC_QJ_SP_NAME_LABEL = 2465,
    IDC_QJ_SP_NAME = 2466,
    IDC_QJ_PB_NAME = 2467,
    IDC_QJ_PB_NAME_LABEL = 2468,
    IDC_QJ_STAGES = 2462,
    IDC_QJ_STAGES_LABEL = 2464,

    // analog input configuration
    IDC_QJ_AI_TYPE = 1233,
    IDC_QJ_AI_CALIBRATION = 1428,
    IDC_QJ_AI_NUMBER = 1431,
    IDC_QJ_AI_VALUE_KIND = 1432,
    IDC_QJ_AI_HELP = 1796,
    IDC_QJ_AI_TYPE_LABEL = 2348,
    IDC_QJ_AI_OK = 2459,
};
inline constexpr int kQjNameRows = 10;
inline constexpr int kQjNameRowBase = 2370; // row 2's input name; each row adds 8
// The controls of row r (1..10) of the names dialog.
struct QjNameRow {
    int inputName, analog, config, outputName, aoName, inputLabel, outputLabel, aoLabel;
};
QjNameRow QjNameRowControls(int row);

// The sampling times of the trend list (2358), by index.
const std::vector<std::string>& QaTrendIntervalItems();

// The hardware list of the definitions template (combo 2288), by index.
const std::vector<std::string>& ScriptHardwareItems();

void RegisterWizardTemplates();
