// The command-line batch mode: the header, the arguments, the link, the refusals,
// the identification and the actions, in the order of a run.

#include "shell/BatchMode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "compiler/CommandLineCompile.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/CelmoraDlg.h"
#include "shell/PCsave.h"
#include "shell/ProjectFolder.h"
#include "shell/UpdateCheck.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

constexpr const char* kPressAnyKey = "Press any key to continue\n";
constexpr const char* kSyntaxOrCommError = "Press any key to continue, syntax or comm error\n";
constexpr const char* kIdentifyFrame = ">aa09cc\r";
constexpr const char* kWrongFormat =
    "Bus address wrong format -A:IPaddress/BusAdd --or -A:En/IPaddress/BusAdd --or -A:COMx/BusAdd\n";
constexpr const char* kWrongGatewayFormat =
    "Bus address wrong format -A:E1/IPaddress/BusAdd --or -A:E2/IPaddress/BusAdd\n";
constexpr float kOldestFirmware = 2.77f;

// The longest texts the fields that receive them hold.
constexpr std::size_t kHostChars = 99;           // the IP field and g_ipAddressText
constexpr std::size_t kProjectFolderChars = 250; // CPCsave's project field, closing backslash included
constexpr std::size_t kStatusPathChars = 263;
constexpr std::size_t kTransferFileChars = 255;

constexpr int kMaxComPort = 255;

// Action codes.
enum Action : int {
    kNone = 0,
    kCompile = 1,
    kSave = 2,
    kRestore = 4,
    kTest = 5,
    kCompileDownload = 6,
    kClear = 7,
    kStoreFile = 8,
    kFetchFile = 9,
    kDbTest = 10,
    kDbWait = 11,
    kDbSet = 12,
    kMstpDiagnostic = 13,
};

const char* const kHelpText[] = {
    "\nCommand line parameters are case insensitive:\n\n",
    "{HELP -HELP -H}\n\tObtains help about the correct usage of the command line interpreter\n\n",
    "{VERSION -VERSION -V}\n\tShows information regarding the current Tq8win software version\n\n",
    "{-DB_TEST:OBJ-NR[<,<=,>,>+,=,!=]val}\n\tTest database, returns 0=True,1=false, >1 some other error "
    "occurred\n",
    "\tTypes are AI,AO,BI,BO,DF,DI,DB,RB,RF,RM,TM\n\n",
    "{-DB_WAIT:OBJ-NR[<,<=,>,>+,=,!=]val:[timeout in sec]}\n\tWaits database, returns 0=True,1=false, >1 "
    "some "
    "other error occurred\n\n",
    "{-DB_SET: OBJ-NR = val\n\tSets database to a value\n\n",
    "{-OL:xxx}\n\tLoad selected areas flag bits set in the INTEGER value or 'ALL' sets all active bits.\n",
    "\tBIT_0 = xxx-xxxx-xxx1: (1) download generated plc instructions\n",
    "\tBIT_1 = xxx-xxxx-xx1x: (2) forced initialization of undeclared setpoints\n",
    "\tBIT_2 = xxx-xxxx-x1xx: (4) initialize created setpoints\n",
    "\tBIT_3 = xxx-xxxx-1xxx: (8) initialize created text labels with id\n",
    "\tBIT_4 = xxx-xxx1-xxxx: (16) initialize created schedules\n",
    "\tBIT_5 = xxx-xx1x-xxxx: (32) initialize created trend\n",
    "\tBIT_6 = xxx-x1xx-xxxx: (64) initialize created remote points\n",
    "\tBIT_7 = xxx-1xxx-xxxx: (128) initialize created communication ports settings\n",
    "\tBIT_8 = xx1-xxxx-xxxx: (256) initialize created calibration for analog inputs\n",
    "\tBIT_9 = x1x-xxxx-xxxx: (512) initialize limits, added on v3.17.0\n",
    "\tBIT_10= 1xx-xxxx-xxxx: (1024) initialize alarms, added on v3.17.0\n\n",
    "{-CLEAR:xxx}\n\tClear selected areas on the EEPROM using the clear API, flag bits set in the INTEGER "
    "value\n",
    "\tBIT_0 = xxxx-xxx1: (1) system area including comm ports settings\n",
    "\tBIT_1 = xxxx-xx1x: (2) all ADx setpoint registers\n",
    "\tBIT_2 = xxxx-x1xx: (4) analog input configuration\n",
    "\tBIT_3 = xxxx-1xxx: (8) all tags and database labels\n",
    "\tBIT_4 = xxx1-xxxx: (16) all schedules\n",
    "\tBIT_5 = xx1x-xxxx: (32) all trends\n",
    "\tBIT_6 = x1xx-xxxx: (64) all PLC rungs\n",
    "\tBIT_7 = 1xxx-xxxx: (128) error log information\n",
    "{FILE_S:xxx}\n\tSaves a file from PC to script trorage area\n\n",
    "{FILE_R:xxx}\n\tRestores a file from script trorage area to PC\n\n",
    "{QUIET -QUIET -Q}\n\tSelect quiet mode on save/restore\n\n",
    "{TEST -TEST -T}\n\tTest communication with provided address\n\n",
    "{SAVE -SAVE -S} \t[Save current TQ configuration to DB files in PC flag]\n\n",
    "{RESTORE -RESTORE -R} \t[Restore DB in PC files to TQ controller flag]\n\n",
    "{COMPILE -COMPILE -C}  \t[Compile flag]\n",
    "{COMPILE_D -COMPILE_D -CD}  \t[Compile + download flag]\n",
    "\tCompiles the files(s) in the PATH provided.\n\tThe file(s) should use the standard name(s) expected "
    "by "
    "the compiler:\n",
    "\tscript_1.txt [up to script_10.txt] for source file(s).\n\tAnd optionally script_def.txt if external "
    "definitions file is used\n",
    "\tAddress is optional and will flag that if compile is OK should\n\tproceed with download to controller "
    "(Restore) from generated DB files.\n\n",
    "{-statpath:}  \t[Provide a path to generate staus and log files for RWO]\n\t\tDefault path is "
    "C:\\Helvane\\TQ8\n\n",
    "{Path}                  \t[**Optional valid PATH to files]\n\n",
    "{ADDRESS: -ADDRESS: -A:}\t[**Optional ADDRESS for communications]\n",
    "\tAddress for download must conform to either:\n",
    "\t\t[ET/0.0.0.0/255] for direct GTW7(IP address), bus address is ignored should be 1 to 255\n",
    "\t\t[E1/0.0.0.0/255] for COM1 of GTW7(IP address) + bus address\n",
    "\t\t[E2/0.0.0.0/255] for COM2 of GTW7(IP address) + bus address\n",
    "\t\t[0.0.0.0/255] for IP address + bus address (255 for SPI)\n",
    "\t\t[COM1..9/255] for serial + bus address (255 for USB)\n\n",
    "\t\t[SEM1] for software emulator\n\n",
};

bool IsOneOf(std::string_view arg, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (EqualsNoCase(arg, word)) return true;
    return false;
}

// atoi: leading blanks, a sign and the digits that follow; saturates instead of overflowing.
int Atoi(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The object types by their two letters.
int DbObjectType(char a, char b) {
    static constexpr struct {
        char code[3];
        int type;
    } kTypes[] = {{"AI", 1}, {"BI", 2}, {"AO", 3}, {"BO", 4},  {"DF", 5}, {"DI", 6},
                  {"DB", 7}, {"RB", 8}, {"RF", 9}, {"TM", 10}, {"RM", 11}};
    const char ua = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
    const char ub = static_cast<char>(std::toupper(static_cast<unsigned char>(b)));
    for (const auto& t : kTypes)
        if (t.code[0] == ua && t.code[1] == ub) return t.type;
    return 0;
}

// A file name of file_s:/file_r: stays in the project folder: a plain name.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string_view::npos;
}

[[noreturn]] void Finish(const std::string& text, int code) {
    ConsoleWrite(text);
    ConsoleWrite(kPressAnyKey);
    EndProcess(code);
}

// Reported with percentage 0, then printed.
[[noreturn]] void Refuse(const std::string& text, int code) {
    ReportStatus(text, 0);
    Finish(text, code);
}

class BatchRun {
public:
    explicit BatchRun(CCelmoraDlg& window) : w_(window) {}
    [[noreturn]] void Run();

private:
    void PrintHeader();
    void ExamineArguments();
    void TakeProjectFolder(const std::string& folder);
    void TakeAddress(std::string_view text);
    void TakeTransferFile(std::string_view name, const char* action);
    void SetUpStatusFolder();
    void CheckRefusals();
    void RefuseUnavailableActions();
    void SetUpLink();
    void VerifyIpChannel();
    void CheckLink();
    void Identify();
    [[noreturn]] void RunAction();
    [[noreturn]] void SaveOrRestore();
    [[noreturn]] void TestCommunication();
    [[noreturn]] void DatabaseAction();

    CCelmoraDlg& w_;
    std::string header_;
    int action_ = kNone;
    bool saveAll_ = false;
    int linkKind_ = kCliLinkNone;
    std::string host_ = "COM1";
    int busAddress_ = -1;
    bool addressGiven_ = false;
    bool projectGiven_ = false;
    bool statusPathGiven_ = false;
    std::string dbExpression_;
};

void BatchRun::Run() {
    PrintHeader();
    g_commandLineMode = 1;
    g_updateCheckSilent = 1;
    g_language = 1;
    WriteTextFile(ProjectFilePath("script_error.txt"), "Script_compiler_default_error\n");
    ConsoleWrite("\n");
    ExamineArguments();
    SetUpStatusFolder();
    if (action_ == kNone) {
        for (const char* line : kHelpText)
            ConsoleWrite(line);
        Finish("", 0);
    }
    // Compile with an address is compile and download.
    if (action_ == kCompile && addressGiven_) {
        action_ = kCompileDownload;
        g_compileOnly = 0;
    }
    g_cliAction = action_;
    // No link work before the refusals.
    CheckRefusals();
    RefuseUnavailableActions();
    SetUpLink();
    VerifyIpChannel();
    w_.UpdateData(FALSE);
    g_mainPollingEnabled = 0;
    CheckLink();
    g_mainPollingEnabled = 1;
    Identify();
    g_mainPollingEnabled = 0;
    RunAction();
}

void BatchRun::PrintHeader() {
    header_ = "\n\n" + std::string(41, '-') + "\nCelmora command-line interpreter\n" +
              Format("Full command line: %s\n", w_.m_commandLine.c_str()) +
              Format(" Argument count: %d\n", w_.m_argCount);
    for (std::size_t i = 0; i < w_.m_args.size(); ++i)
        header_ += Format("\tArgv[%d]='%s'\n", static_cast<int>(i), w_.m_args[i].c_str());
    ConsoleWrite(header_);
}

void BatchRun::ExamineArguments() {
    for (std::size_t i = 1; i < w_.m_args.size(); ++i) {
        const std::string& arg = w_.m_args[i];
        const std::string_view a = arg;
        if (IsOneOf(a, {"quiet", "-quiet", "-q"})) {
            g_quietMode = 1;
            ConsoleWrite("Quiet mode selected.\n");
        } else if (StartsNoCase(a, "db_test")) {
            action_ = kDbTest;
            ConsoleWrite("DB_TEST action requested:\n");
            dbExpression_ = arg.substr(7);
        } else if (StartsNoCase(a, "db_wait")) {
            action_ = kDbWait;
            ConsoleWrite("DB_WAIT action requested:\n");
            dbExpression_ = arg.substr(7);
        } else if (StartsNoCase(a, "db_set")) {
            action_ = kDbSet;
            ConsoleWrite("DB_SET action requested:\n");
            dbExpression_ = arg.substr(6);
        } else if (IsOneOf(a, {"compile", "-compile", "-c"})) {
            action_ = kCompile;
            ConsoleWrite("Compile action requested:\n");
            g_compileOnly = 1;
        } else if (IsOneOf(a, {"compile_d", "-compile_d", "-cd"})) {
            action_ = kCompileDownload;
            ConsoleWrite("Compile plus download action requested:\n");
        } else if (EqualsNoCase(a, "-GTW7_MSTP_DIAG")) {
            action_ = kMstpDiagnostic;
            ConsoleWrite("Generate diagnostic file for MSTP in GTW7->COM1:\n");
        } else if (IsOneOf(a, {"help", "-help", "-h"})) {
            action_ = kNone;
            ConsoleWrite("Help requested:\n");
            return;
        } else if (IsOneOf(a, {"version", "-version", "-v"})) {
            ConsoleWrite(Format("Version requested:\nTQ version %d.%02d.%s from date %s\n",
                                g_programVersion.major, g_programVersion.minor, g_programVersion.subRevision,
                                g_programVersion.date));
            EndProcess(0);
        } else if (IsOneOf(a, {"test", "-test", "-t"})) {
            action_ = kTest;
            ConsoleWrite("Test for communication requested:\n");
        } else if (IsOneOf(a, {"restore", "-restore", "-r"})) {
            action_ = kRestore;
            ConsoleWrite("Restore action is requested\n");
        } else if (IsOneOf(a, {"save", "-save", "-s"})) {
            action_ = kSave;
            ConsoleWrite("Save action is requested\n");
        } else if (EqualsNoCase(a, "-all")) {
            saveAll_ = true;
            ConsoleWrite("Save ALL is requested\n");
        } else if (StartsNoCase(a, "-ol:")) {
            const std::string_view rest = a.substr(4);
            if (EqualsNoCase(rest, "all")) {
                g_loadAreaFlags = -1;
                ConsoleWrite(Format("Flag ol:ALL = %d, 0x%0X\n", -1, static_cast<unsigned>(-1)));
            } else {
                g_loadAreaFlags = Atoi(rest);
                ConsoleWrite(
                    Format("Flag ol:%d, 0x%0X\n", g_loadAreaFlags, static_cast<unsigned>(g_loadAreaFlags)));
            }
        } else if (StartsNoCase(a, "-statpath:")) {
            const std::string rest = arg.substr(10);
            if (rest.size() > kStatusPathChars)
                Finish(Format("-Status folder too long (%zu characters, at most %zu): %s\n", rest.size(),
                              kStatusPathChars, rest.c_str()),
                       22);
            g_statusFilesPath = rest;
            statusPathGiven_ = true;
            ConsoleWrite(Format("Initialized g_statusFilesPath to: %s\n", g_statusFilesPath.c_str()));
        } else if (StartsNoCase(a, "-clear:")) {
            g_clearFlags = Atoi(a.substr(7));
            action_ = kClear;
            ConsoleWrite("Clear API requested:\n");
        } else if (StartsNoCase(a, "file_s:")) {
            TakeTransferFile(a.substr(7), "FILE_S");
            action_ = kStoreFile;
            ConsoleWrite("Save file to script storage area requested:\n");
        } else if (StartsNoCase(a, "file_r:")) {
            TakeTransferFile(a.substr(7), "FILE_R");
            action_ = kFetchFile;
            ConsoleWrite("Fetch file from script storage area requested:\n");
        } else if (StartsNoCase(a, "address:")) {
            TakeAddress(a.substr(8));
        } else if (StartsNoCase(a, "-address:")) {
            TakeAddress(a.substr(9));
        } else if (StartsNoCase(a, "-a:")) {
            TakeAddress(a.substr(3));
        } else {
            TakeProjectFolder(arg);
        }
    }
}

void BatchRun::TakeTransferFile(std::string_view name, const char* action) {
    if (name.size() > kTransferFileChars)
        Finish(Format("-%s file name too long (%zu characters, at most %zu)\n", action, name.size(),
                      kTransferFileChars),
               22);
    if (!IsPlainFileName(name))
        Finish(Format("-%s file name must name a file in the project folder: [%.*s]\n", action,
                      static_cast<int>(name.size()), name.data()),
               22);
    g_cliTransferFile = std::string(name);
}

void BatchRun::TakeProjectFolder(const std::string& folder) {
    const std::size_t length = WithClosingSeparator(folder).size();
    if (length > kProjectFolderChars)
        Finish(
            Format("-Project folder too long (%zu characters with its closing backslash, at most %zu): %s\n",
                   length, kProjectFolderChars, folder.c_str()),
            22);
    g_ProyectoTq8 = folder;
    g_cliProjectGiven = 1;
    ConsoleWrite(Format("Project folder: %s\n", folder.c_str()));

    TextFile marker;
    if (!marker.Open(JoinPath(MapWindowsPath(folder), kProjectMarker), TextMode::Read)) {
        const std::string text = Format("-No project.tq8 file in, %s\n", folder.c_str());
        ConsoleWrite(text);
        WriteTextFile(ProjectFilePath("script_error.txt"), text + "\n");
        ConsoleWrite(kPressAnyKey);
        if (projectGiven_) ReportStatus(text, 0);
        EndProcess(22);
    }
    marker.Close();
    w_.CheckProjectFile();
    w_.SetDlgItemText(IDC_PROJECT_FOLDER, g_ProyectoTq8);
    w_.UpdateData(FALSE);
    projectGiven_ = true;
    WriteProjectMarkers(WithClosingSeparator(folder));
}

void BatchRun::TakeAddress(std::string_view text) {
    CliAddress address;
    std::string refusal;
    if (!ParseCliAddress(text, address, refusal)) Finish(refusal, 13);

    g_cliBusAddress = address.busAddress;
    if (address.gtw7Direct) {
        g_gtw7Port = 0;
        g_gtw7DatabaseMode = 1;
        g_gtw7Standalone = 1;
        w_.m_gtw7StandaloneCheck = 1;
    } else if (address.gtw7Port != 0) {
        g_gtw7Port = address.gtw7Port;
    }
    linkKind_ = address.linkKind;
    host_ = address.host;
    busAddress_ = address.busAddress;
    switch (linkKind_) {
    case kCliLinkSerial:
        w_.m_commPort = address.portNumber - 1;
        g_portNumber = address.portNumber;
        g_ipAddressText = host_;
        break;
    case kCliLinkEmulator:
        // The link thread starts once the refusals are passed (SetUpLink).
        w_.m_commPort = 1;
        g_portNumber = 1;
        g_ipAddressText = host_;
        w_.m_emulatorCheck = 1;
        g_emulatorMode = 1;
        g_useIp = 1;
        w_.m_usb = 1;
        // The emulator is the directly attached controller, whatever the bus address said.
        g_cliBusAddress = 255;
        w_.UpdateData(FALSE);
        break;
    default:
        g_ipAddressText = host_;
        break;
    }
    addressGiven_ = true;
    const char* format = g_gtw7Port == 1   ? "Address selected: (%d) [GTW7-COM1]:[%s]:[%d]\n"
                         : g_gtw7Port == 2 ? "Address selected: (%d) [GTW7-COM2]:[%s]:[%d]\n"
                                           : "Address selected: (%d) [%s]:[%d]\n";
    ConsoleWrite(Format(format, linkKind_, host_.c_str(), busAddress_));
}

void BatchRun::SetUpStatusFolder() {
    if (!statusPathGiven_) {
        g_statusFilesPath = g_ProyectoTq8;
        ConsoleWrite(Format("Default g_statusFilesPath set to: %s\n", g_statusFilesPath.c_str()));
    }
    ReportStatus(header_, 0);
}

void BatchRun::CheckRefusals() {
    const bool folder = projectGiven_;
    const bool address = addressGiven_;
    switch (action_) {
    case kCompile:
        if (!folder) Refuse("-COMPILE no path provided\n", 14);
        break;
    case kCompileDownload:
        if (!address) Refuse("-COMPILE_D no address provided\n", 16);
        if (!folder) Refuse("-COMPILE no path provided\n", 14);
        break;
    case kSave:
        if (!folder) Refuse("-SAVE no path provided\n", 14);
        if (!address) Refuse("-SAVE no valid address specified provided\n", 13);
        break;
    case kRestore:
        if (!folder) Refuse("-RESTORE no path provided\n", 14);
        if (!address) Refuse("-RESTORE no valid address specified provided\n", 13);
        break;
    case kTest:
        if (!address) Refuse("\n-TEST No valid address specified \n", 13);
        break;
    case kClear:
        if (!address) Refuse("-CLEAR no address provided\n", 16);
        break;
    case kStoreFile:
        if (!address) Refuse("FILE_S no address provided\n", 16);
        if (!folder) Refuse("-FILE_S no path provided\n", 14);
        break;
    case kFetchFile:
        if (!address) Refuse("FILE_R no address provided\n", 16);
        if (!folder) Refuse("-FILE_R no path provided\n", 14);
        break;
    case kDbTest:
    case kDbWait:
    case kDbSet:
        if (!address) Refuse("\nDB_XXX No valid address specified \n", 13);
        break;
    case kMstpDiagnostic:
        if (!address) Refuse("-GTW7_MSTP_DIAG no address provided\n", 16);
        break;
    default:
        break;
    }
}

// --- the actions whose services come later ---
// Each of these runs a dialog of a later part of the program: the script
// compiler (CScriptCompiler), the EEPROM clear (CXeepromClear), the PLC selection
// hub with the script-storage transfer (CPLCselect) and the gateway's MSTP
// diagnostic (CDiagnosticsTunnelBridgeIP). The issue that builds the dialog runs
// it in RunAction and removes its action from this list.
void BatchRun::RefuseUnavailableActions() {
    const char* name = nullptr;
    switch (action_) {
    case kCompileDownload:
        name = "COMPILE_D";
        break;
    case kClear:
        name = "CLEAR";
        break;
    case kStoreFile:
        name = "FILE_S";
        break;
    case kFetchFile:
        name = "FILE_R";
        break;
    case kMstpDiagnostic:
        name = "GTW7_MSTP_DIAG";
        break;
    default:
        return;
    }
    Refuse(Format("-%s is not available in this build\n", name), 15);
}

void BatchRun::SetUpLink() {
    switch (linkKind_) {
    case kCliLinkSerial:
        g_portName = host_;
        g_busAddress = busAddress_;
        w_.m_useIpCheck = 0;
        g_useIp = 0;
        break;
    case kCliLinkIp:
        g_busAddress = busAddress_;
        ForgetIpHost();
        g_ipAddressText = host_;
        w_.m_ipText = host_;
        w_.m_useIpCheck = 1;
        g_useIp = 1;
        break;
    case kCliLinkEmulator:
        ConsoleWrite("\nAfxBeginThread(SEM1)");
        StartIpLinkThread();
        Sleep(250);
        [[fallthrough]];
    default: // the emulator, and a run without an address
        g_busAddress = 255;
        w_.m_ipText = host_;
        w_.m_useIpCheck = 1;
        g_useIp = 1;
        break;
    }
    w_.UpdateData(FALSE);
}

void BatchRun::VerifyIpChannel() {
    if (g_useIp && addressGiven_) {
        ConsoleWrite("-Verify communication channel...\n");
        w_.ApplyCommSettings();
        w_.EnableConnectionControls();
        PostIpRequest(kCommandFAddress255);
        ConsoleWrite("\nAfxBeginThread(3)");
        StartIpLinkThread();
        Sleep(g_emulatorMode ? 50 : 500);
    } else {
        ConsoleWrite("-No verify IP communication channel check (skipped)...\n");
        ReportStatus("-COMPILE, no verify IP communication channel check (skipped)\n", 0);
    }
}

// Identifies the controller once; 0 when it answered.
int SendIdentify(std::string& reply) {
    g_deviceOpenedAndOnLine = 0;
    commFail = 0;
    Sleep(10);
    return SendAndWait(kIdentifyFrame, reply);
}

void BatchRun::CheckLink() {
    switch (action_) {
    case kCompile:
    case kSave:
    case kRestore:
    case kCompileDownload:
    case kStoreFile:
    case kFetchFile:
    case kMstpDiagnostic:
        break;
    default:
        return;
    }
    if (!addressGiven_) return;
    std::string reply;
    if (SendIdentify(reply) != 0) {
        const std::string text =
            Format("-[CRS] Communication failed, %s %s\n", kIdentifyFrame, reply.c_str());
        ConsoleWrite(text);
        ConsoleWrite(kPressAnyKey);
        if (projectGiven_) ReportStatus(text, 0);
        EndProcess(100);
    }
    const std::string text = Format("-[CRS] Communication passed, %s\n", reply.c_str());
    ConsoleWrite(text);
    ConsoleWrite(kPressAnyKey);
    if (projectGiven_) ReportStatus(text, 0);
}

void BatchRun::Identify() {
    if (action_ == kCompile)
        g_firmwareVersion = static_cast<float>(g_programVersion.major) +
                            static_cast<float>(g_programVersion.minor) / 100.0f +
                            static_cast<float>(g_programVersion.subRevision[0] - '0') / 1000.0f;
    else
        w_.OnTq8OnLineAbout();
    if (g_firmwareVersion < kOldestFirmware) {
        const std::string text = Format(
            "-Firmware detected is %1.2f is less than %1.2f update controller firmware check the device is "
            "online and the project.tq8 file exists in the script directory.\n",
            static_cast<double>(g_firmwareVersion), static_cast<double>(kOldestFirmware));
        Refuse(text, 17);
    }
}

void BatchRun::RunAction() {
    switch (action_) {
    case kCompile: {
        const CommandLineCompileOutcome outcome = RunCommandLineCompile();
        Finish(outcome.text, outcome.exitCode);
    }
    case kSave:
    case kRestore:
        SaveOrRestore();
    case kTest:
        TestCommunication();
    case kDbTest:
    case kDbWait:
    case kDbSet:
        DatabaseAction();
    default: {
        const std::string text = Format(
            "\n\nERROR in command line, action code = %d\nType -HELP to obtain  command line syntax.\n",
            action_);
        ConsoleWrite(text);
        ReportStatus("-ERROR in command line, action code\n", 0);
        Finish("", 15);
    }
    }
}

void BatchRun::SaveOrRestore() {
    const bool restore = action_ == kRestore;
    g_batchSaveAction = restore ? 4 : (saveAll_ ? 3 : 2);
    g_batchRunActive = 1;
    CPCsave project;
    project.DoModal();
    g_batchRunActive = 0;

    const ProjectTransferOutcome& outcome = project.Outcome();
    const char* name = restore ? "RESTORE" : "SAVE";
    if (outcome.finished && outcome.Complete()) {
        const std::string text = Format("-%s process finished OK\n", name);
        ReportStatus(text, 100);
        Finish(text, 0);
    }
    // A section that failed is never reported as done.
    if (!outcome.finished) {
        // The dialog refused its own fields (a project path beyond its 250 characters).
        const std::string text =
            Format("-%s process did not run: the project dialog refused its fields\n", name);
        ReportStatus(text, 0);
        Finish(text, 100);
    }
    const std::string text = Format("-%s process finished with errors\n", name);
    ReportStatus(text, 100);
    Finish(text, outcome.failed.empty() ? 15 : 100);
}

void BatchRun::TestCommunication() {
    std::string reply;
    if (SendIdentify(reply) == 0) {
        const std::string text = Format("-TEST Communication passed, %s\n", reply.c_str());
        if (projectGiven_) ReportStatus(text, 100);
        Finish(text, 0);
    }
    const std::string text = Format("-TEST Communication failed, %s %s\n", kIdentifyFrame, reply.c_str());
    if (projectGiven_) ReportStatus(text, 0);
    Finish(text, 100);
}

void BatchRun::DatabaseAction() {
    std::string reply;
    if (SendIdentify(reply) != 0) {
        ConsoleWrite(kSyntaxOrCommError);
        EndProcess(100);
    }
    ConsoleWrite(Format("DB_XXX Communication passed, %s\n", reply.c_str()));

    DbExpression e;
    if (ParseDbExpression(dbExpression_, e) != 0) {
        ConsoleWrite(kSyntaxOrCommError);
        EndProcess(100);
    }
    const int index = e.number - 1;

    if (action_ == kDbSet) {
        // A set needs a value its object holds: without an operator there is none.
        const std::optional<float> value = e.op != 0 ? DbSetValue(e) : std::nullopt;
        if (!value || WritePoint(0, g_busAddress, e.type, index, *value, kWrite) != kPointOk) {
            ConsoleWrite(kSyntaxOrCommError);
            EndProcess(100);
        }
        Finish(Format("Set value is %1.3f, [%s]\n", static_cast<double>(*value), dbExpression_.c_str()), 0);
    }
    const float value = static_cast<float>(e.value);

    for (int left = e.timeout;;) {
        float read = 0;
        if (ReadPointValue(0, g_busAddress, e.type, index, read) != kPointOk) {
            Sleep(1000);
            if (left == 0) {
                ConsoleWrite(kSyntaxOrCommError);
                EndProcess(100);
            }
            --left;
            continue;
        }
        if (CompareDbValue(read, e.op, value))
            Finish(Format("Test is true, value is %1.3f, %s\n", static_cast<double>(read),
                          dbExpression_.c_str()),
                   0);
        ConsoleWrite(Format("Test is false, value is %1.3f, [%s], wait=%d\n", static_cast<double>(read),
                            dbExpression_.c_str(), left));
        if (action_ == kDbTest) Finish("", 1);
        Sleep(1000);
        if (left == 0) {
            ConsoleWrite(kSyntaxOrCommError);
            EndProcess(100);
        }
        --left;
    }
}

} // namespace

bool ParseCliAddress(std::string_view text, CliAddress& address, std::string& refusal) {
    address = CliAddress{};
    if (!text.empty() && (text[0] == 'E' || text[0] == 'e')) {
        const char port = text.size() > 1 ? text[1] : '\0';
        if (port == '1' || port == '2') {
            address.gtw7Port = port - '0';
        } else if (port == 'T' || port == 't') {
            address.gtw7Direct = true;
        } else {
            refusal = kWrongGatewayFormat;
            return false;
        }
        if (text.size() < 3 || text[2] != '/') {
            refusal = kWrongGatewayFormat;
            return false;
        }
        text.remove_prefix(3);
    }
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0) {
        refusal = kWrongFormat;
        return false;
    }
    if (slash > kHostChars) {
        refusal = Format("Bus address host too long (%zu characters, at most %zu): {%.*s}\n", slash,
                         kHostChars, static_cast<int>(slash), text.data());
        return false;
    }
    address.host = std::string(text.substr(0, slash));
    const std::string_view busText = text.substr(slash + 1);
    address.busAddress = Atoi(busText);
    if (address.busAddress < 1 || address.busAddress > 255) {
        refusal = Format("Bus address out of range %d, must be (1..255) from: {%.*s}\n", address.busAddress,
                         static_cast<int>(busText.size()), busText.data());
        return false;
    }
    if (StartsNoCase(address.host, "COM")) {
        for (std::size_t i = 0; i < 3; ++i)
            address.host[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(address.host[i])));
        address.portNumber = Atoi(std::string_view(address.host).substr(3));
        if (address.portNumber < 1 || address.portNumber > kMaxComPort) {
            refusal = kWrongFormat;
            return false;
        }
        address.linkKind = kCliLinkSerial;
    } else if (StartsNoCase(address.host, "SEM")) {
        address.linkKind = kCliLinkEmulator;
    } else {
        address.linkKind = kCliLinkIp;
    }
    return true;
}

int ParseDbExpression(std::string_view text, DbExpression& e) {
    e = DbExpression{};
    if (text.size() < 4 || text[0] != ':' || text[3] != '-') return 1;
    e.type = DbObjectType(text[1], text[2]);
    if (e.type == 0) return 1;
    e.number = Atoi(text.substr(4));
    if (e.number < 1 || e.number > 256) return 2;
    static constexpr struct {
        std::string_view text;
        int op;
    } kOperators[] = {{">=", 14}, {"<=", 16}, {"==", 17}, {"!=", 18}, {"=", 17}, {">", 13}, {"<", 15}};
    for (std::size_t i = 4; i < text.size() && i < 30; ++i) {
        if (text[i] == ':') {
            e.timeout = Atoi(text.substr(i + 1));
            if (e.timeout < 0 || e.timeout > 999) return 3;
            break;
        }
        if (e.op != 0) continue;
        for (const auto& o : kOperators) {
            if (text.substr(i, o.text.size()) == o.text) {
                e.op = o.op;
                i += o.text.size();
                e.value = Atoi(text.substr(i));
                const std::string_view rest = text.substr(i);
                e.valueText = std::string(rest.substr(0, rest.find(':')));
                --i; // the loop's step moves on to the value
                break;
            }
        }
    }
    return 0;
}

std::optional<float> DbSetValue(const DbExpression& e) {
    std::string_view text = e.valueText;
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !PointHolds(e.type, value))
        return std::nullopt;
    return static_cast<float>(value);
}

bool CompareDbValue(float read, int op, float value) {
    switch (op) {
    case 13:
        return read > value;
    case 14:
        return read >= value;
    case 15:
        return read < value;
    case 16:
        return read <= value;
    case 17:
        return read == value;
    case 18:
        return read != value;
    default:
        return false;
    }
}

void RunBatchMode(CCelmoraDlg& mainWindow) {
    BatchRun run(mainWindow);
    run.Run();
}
