// The command-line batch mode: the header, the arguments, the link, the refusals,
// the identification and the action, in the order of a run. What each action
// asks for, refuses and runs is its row in BatchActions.cpp.

#include "shell/BatchMode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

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
#include "shell/BatchActions.h"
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

constexpr const char* kWrongFormat =
    "Bus address wrong format -A:IPaddress/BusAdd --or -A:En/IPaddress/BusAdd --or -A:COMx/BusAdd\n";
constexpr const char* kWrongGatewayFormat =
    "Bus address wrong format -A:E1/IPaddress/BusAdd --or -A:E2/IPaddress/BusAdd\n";
// Identify ends the run with exit code 17 for anything lower; exactly 2.77 passes.
constexpr float kOldestFirmware = 2.77f;

// The longest texts the fields that receive them hold.
constexpr std::size_t kHostChars = 99;           // the IP field and g_ipAddressText
// Because the backslash counts, a folder typed without one may have 249 characters at most.
constexpr std::size_t kProjectFolderChars = 250; // CPCsave's project field, closing backslash included
constexpr std::size_t kStatusPathChars = 263;

constexpr int kMaxComPort = 255;

// Kept as separate pieces that Run writes one after the other when no action was asked for.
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

// Compares whole words. Options that carry a value, such as "-ol:", are matched by their beginning
// in ExamineArguments instead.
bool IsOneOf(std::string_view arg, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (EqualsNoCase(arg, word)) return true;
    return false;
}

// The object types by their two letters.
int DbObjectType(char a, char b) {
    // The numbers become DbExpression::type and travel on to the point reads and writes, so they
    // have to agree with the link's object types. 0 is kept for letters that are not in the table.
    static constexpr struct {
        char code[3];
        int type;
    } kTypes[] = {{"AI", 1}, {"BI", 2}, {"AO", 3}, {"BO", 4},  {"DF", 5}, {"DI", 6},
                  {"DB", 7}, {"RB", 8}, {"RF", 9}, {"TM", 10}, {"RM", 11}};
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    const char ua = static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
    const char ub = static_cast<char>(std::toupper(static_cast<unsigned char>(b)));
    for (const auto& t : kTypes)
        if (t.code[0] == ua && t.code[1] == ub) return t.type;
    return 0;
}

// Holds one run from its arguments to its end. TakeAddress notes the link kind, host and bus
// address here, and SetUpLink acts on them later, once CheckRefusals has let the run through.
class BatchRun {
public:
    explicit BatchRun(CCelmoraDlg& window) : w_(window) {}
    [[noreturn]] void Run();

private:
    void PrintHeader();
    void ExamineArguments();
    void TakeAction(const BatchActionRow& row, std::string_view operand);
    void TakeProjectFolder(const std::string& folder);
    void TakeAddress(std::string_view text);
    void SetUpStatusFolder();
    void CheckRefusals(const BatchActionRow& row);
    void SetUpLink();
    void VerifyIpChannel();
    void CheckLink(const BatchActionRow& row);
    [[noreturn]] void FailCommunication(const std::string& reply);
    void Identify(const BatchActionRow& row);
    [[noreturn]] void RunAction(const BatchActionRow& row);

    CCelmoraDlg& w_;
    std::string header_;
    BatchRunContext run_; // the action, its operand and what the arguments gave
    int linkKind_ = kCliLinkNone;
    // The starting value stays in place when no address is given, and SetUpLink then still copies
    // it into the window's fields.
    std::string host_ = "COM1";
    int busAddress_ = -1;
    // Tells a folder given with "-statpath:" from the fallback, which cannot be chosen until every
    // argument has been read.
    bool statusPathGiven_ = false;
};

// The order matters: arguments first, then the status folder they decide, then the refusals, and
// only then the link. Each step may end the process, so a later step can rely on what the earlier
// ones checked.
void BatchRun::Run() {
    PrintHeader();
    g_commandLineMode = 1;
    g_updateCheckSilent = 1;
    g_language = 1;
    // Written before the arguments are examined, so a run that ends early has already left an
    // error text.
    WriteTextFile(ProjectFilePath("script_error.txt"), "Script_compiler_default_error\n");
    ConsoleWrite("\n");
    ExamineArguments();
    SetUpStatusFolder();
    const BatchActionRow* asked = BatchActionOf(run_.action);
    // No row means that no action word was given or that a help word cleared it. That counts as a
    // proper run and ends with 0.
    if (asked == nullptr) {
        for (const char* line : kHelpText)
            ConsoleWrite(line);
        FinishBatchRun("", 0);
    }
    if (asked->settle) asked->settle(run_);
    // Looked up again because settle may have changed the action. The result is dereferenced
    // unchecked, so a settle function must leave a code that has a row.
    const BatchActionRow& row = *BatchActionOf(run_.action);
    g_cliAction = run_.action;
    // No link work before the refusals.
    CheckRefusals(row);
    SetUpLink();
    VerifyIpChannel();
    w_.UpdateData(FALSE);
    // The main window's polling is off while CheckLink and the runner use the link themselves; it
    // is on only across Identify.
    g_mainPollingEnabled = 0;
    CheckLink(row);
    g_mainPollingEnabled = 1;
    Identify(row);
    g_mainPollingEnabled = 0;
    RunAction(row);
}

// The text is kept in header_ as well as printed, because the status files need it too and their
// folder is not known yet.
void BatchRun::PrintHeader() {
    header_ = "\n\n" + std::string(41, '-') + "\nCelmora command-line interpreter\n" +
              Format("Full command line: %s\n", w_.m_commandLine.c_str()) +
              Format(" Argument count: %d\n", w_.m_argCount);
    for (std::size_t i = 0; i < w_.m_args.size(); ++i)
        header_ += Format("\tArgv[%d]='%s'\n", static_cast<int>(i), w_.m_args[i].c_str());
    ConsoleWrite(header_);
}

void BatchRun::ExamineArguments() {
    // Starts at 1 because the first entry is the program itself.
    for (std::size_t i = 1; i < w_.m_args.size(); ++i) {
        const std::string& arg = w_.m_args[i];
        const std::string_view a = arg;
        std::string_view operand;
        // Tried in order: actions, whole-word options, options with a value, and finally the
        // project folder. An argument that nothing recognises is therefore read as a folder, so a
        // mistyped "-tset" ends with exit code 22 for lack of a project.tq8 there.
        if (const BatchActionRow* row = MatchBatchAction(a, operand)) {
            TakeAction(*row, operand);
        } else if (IsOneOf(a, {"quiet", "-quiet", "-q"})) {
            g_quietMode = 1;
            ConsoleWrite("Quiet mode selected.\n");
        } else if (IsOneOf(a, {"help", "-help", "-h"})) {
            // Drops an action named earlier on the line and reads no further, which leads Run to
            // the help text. Arguments before it have already taken effect.
            run_.action = kNoAction;
            ConsoleWrite("Help requested:\n");
            return;
        } else if (IsOneOf(a, {"version", "-version", "-v"})) {
            ConsoleWrite(Format("Version requested:\nTQ version %d.%02d.%s from date %s\n",
                                g_programVersion.major, g_programVersion.minor, g_programVersion.subRevision,
                                g_programVersion.date));
            EndProcess(0);
        } else if (EqualsNoCase(a, "-all")) {
            run_.saveAll = true;
            ConsoleWrite("Save ALL is requested\n");
        } else if (StartsNoCase(a, "-ol:")) {
            const std::string_view rest = a.substr(4);
            if (EqualsNoCase(rest, "all")) {
                // -1 has every bit set, so all areas are selected, whatever their number. The line
                // below shows it as 0xFFFFFFFF.
                g_loadAreaFlags = -1;
                ConsoleWrite(Format("Flag ol:ALL = %d, 0x%0X\n", -1, static_cast<unsigned>(-1)));
            } else {
                // "-ol:5" selects the areas of bits 0 and 2. Text without digits gives 0, which
                // selects none.
                g_loadAreaFlags = CliNumber(rest);
                ConsoleWrite(
                    Format("Flag ol:%d, 0x%0X\n", g_loadAreaFlags, static_cast<unsigned>(g_loadAreaFlags)));
            }
        } else if (StartsNoCase(a, "-statpath:")) {
            // 10 is the length of "-statpath:"; the address options below cut off 8, 9 and 3
            // characters in the same way.
            const std::string rest = arg.substr(10);
            if (rest.size() > kStatusPathChars)
                FinishBatchRun(Format("-Status folder too long (%zu characters, at most %zu): %s\n", rest.size(),
                                      kStatusPathChars, rest.c_str()),
                               22);
            g_statusFilesPath = rest;
            statusPathGiven_ = true;
            ConsoleWrite(Format("Initialized g_statusFilesPath to: %s\n", g_statusFilesPath.c_str()));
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

// No word of an action is a word of an option, so the actions can be looked at first.
void BatchRun::TakeAction(const BatchActionRow& row, std::string_view operand) {
    // The parser runs before the action is recorded and may end the process on a bad operand. When
    // several action words are given, the last one decides the code.
    if (row.parse) row.parse(operand, run_);
    run_.action = row.code;
    ConsoleWrite(row.requested);
}

void BatchRun::TakeProjectFolder(const std::string& folder) {
    // Measured with the closing separator, because that is the form the project field has to hold.
    // A path of 250 characters without its backslash counts as 251 and is refused.
    const std::size_t length = WithClosingSeparator(folder).size();
    if (length > kProjectFolderChars)
        FinishBatchRun(
            Format("-Project folder too long (%zu characters with its closing backslash, at most %zu): %s\n",
                   length, kProjectFolderChars, folder.c_str()),
            22);
    g_ProyectoTq8 = folder;
    g_cliProjectGiven = 1;
    ConsoleWrite(Format("Project folder: %s\n", folder.c_str()));

    TextFile marker;
    // Opening the marker file is the test that the folder is a project. The path is mapped for the
    // file system first, while messages show it as typed.
    if (!marker.OpenToRead(JoinPath(MapWindowsPath(folder), kProjectMarker), kProjectMarkerLargest)) {
        const std::string text = Format("-No project.tq8 file in, %s\n", folder.c_str());
        ConsoleWrite(text);
        WriteTextFile(ProjectFilePath("script_error.txt"), text + "\n");
        ConsoleWrite(kBatchPressAnyKey);
        if (run_.projectGiven) ReportStatus(text, 0);
        EndProcess(22);
    }
    marker.Close();
    w_.CheckProjectFile();
    w_.SetDlgItemText(IDC_PROJECT_FOLDER, g_ProyectoTq8);
    w_.UpdateData(FALSE);
    // Set only after the marker was found. The Folder refusals and several status reports depend
    // on it, so it must not become true for a folder that was merely named.
    run_.projectGiven = true;
    WriteProjectMarkers(WithClosingSeparator(folder));
}

void BatchRun::TakeAddress(std::string_view text) {
    CliAddress address;
    std::string refusal;
    // Parsing fills a local address first, so a refused text ends the run before any link setting
    // has changed.
    if (!ParseCliAddress(text, address, refusal)) FinishBatchRun(refusal, 13);

    g_cliBusAddress = address.busAddress;
    // "ET/" addresses the gateway itself: no COM port behind it, and its database used directly.
    // "E1/" and "E2/" store 1 or 2 as the port instead.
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
        // The window's field counts ports from 0 and g_portNumber from 1: COM3 gives 2 and 3.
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
        // The emulator is reached over the IP path, so the IP switch goes on although no network
        // host was given.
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
    run_.addressGiven = true;
    // All three formats take the same arguments in the same order, so one call below serves
    // whichever is chosen.
    const char* format = g_gtw7Port == 1   ? "Address selected: (%d) [GTW7-COM1]:[%s]:[%d]\n"
                         : g_gtw7Port == 2 ? "Address selected: (%d) [GTW7-COM2]:[%s]:[%d]\n"
                                           : "Address selected: (%d) [%s]:[%d]\n";
    ConsoleWrite(Format(format, linkKind_, host_.c_str(), busAddress_));
}

// Runs after all arguments, since the project folder that serves as the default may be the last of
// them. The header is reported here, as soon as the folder for it is settled.
void BatchRun::SetUpStatusFolder() {
    if (!statusPathGiven_) {
        g_statusFilesPath = g_ProyectoTq8;
        ConsoleWrite(Format("Default g_statusFilesPath set to: %s\n", g_statusFilesPath.c_str()));
    }
    ReportStatus(header_, 0);
}

// In the row's order.
void BatchRun::CheckRefusals(const BatchActionRow& row) {
    // Unused slots have the need None and never count as missing. The first one missing decides
    // the exit code: without folder and address SAVE ends with 14, its folder being checked first,
    // while COMPILE_D ends with 16.
    for (const BatchRefusal& refusal : row.refusals) {
        const bool missing = (refusal.need == BatchNeed::Folder && !run_.projectGiven) ||
                             (refusal.need == BatchNeed::Address && !run_.addressGiven);
        if (missing) RefuseBatchRun(refusal.text, refusal.exitCode);
    }
}

void BatchRun::SetUpLink() {
    switch (linkKind_) {
    case kCliLinkSerial:
        g_portName = host_;
        g_busAddress = busAddress_;
        // Both the window's check and the global go off, which makes VerifyIpChannel skip its part
        // for a serial link.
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
        // Gives the link thread a moment to start before the settings below are made.
        Sleep(250);
        [[fallthrough]];
    default: // the emulator, and a run without an address
        // The bus address is fixed at 255 here whatever was parsed, and the IP switch goes on even
        // without an address; VerifyIpChannel therefore also looks at addressGiven.
        g_busAddress = 255;
        w_.m_ipText = host_;
        w_.m_useIpCheck = 1;
        g_useIp = 1;
        break;
    }
    w_.UpdateData(FALSE);
}

void BatchRun::VerifyIpChannel() {
    // Needs both: a serial run has an address but no IP, and a run without an address has the IP
    // switch on but nothing to reach.
    if (g_useIp && run_.addressGiven) {
        ConsoleWrite("-Verify communication channel...\n");
        w_.ApplyCommSettings();
        w_.EnableConnectionControls();
        // Posted before the thread is started, so the request is already waiting when the thread
        // begins its work.
        PostIpRequest(kCommandFAddress255);
        ConsoleWrite("\nAfxBeginThread(3)");
        StartIpLinkThread();
        // A fixed wait, after which no reply is examined. Whether the controller answers is
        // decided in CheckLink and Identify.
        Sleep(g_emulatorMode ? 50 : 500);
    } else {
        ConsoleWrite("-No verify IP communication channel check (skipped)...\n");
        ReportStatus("-COMPILE, no verify IP communication channel check (skipped)\n", 0);
    }
}

void BatchRun::CheckLink(const BatchActionRow& row) {
    // A compile without an address passes straight through, as it needs no controller.
    if (!row.checksLink || !run_.addressGiven) return;
    std::string reply;
    if (IdentifyForBatchRun(reply) != 0) FailCommunication(reply);
    const std::string text = Format("-[CRS] Communication passed, %s\n", reply.c_str());
    ConsoleWrite(text);
    // The run does not end here: after the prompt text it goes on to Identify and the runner.
    ConsoleWrite(kBatchPressAnyKey);
    if (run_.projectGiven) ReportStatus(text, 0);
}

// The identify request got no valid answer.
void BatchRun::FailCommunication(const std::string& reply) {
    // Used by CheckLink and Identify, so both failures read alike and end with exit code 100. The
    // status files get the text only when a project folder was accepted.
    const std::string text =
        Format("-[CRS] Communication failed, %s %s\n", kBatchIdentifyFrame, reply.c_str());
    ConsoleWrite(text);
    ConsoleWrite(kBatchPressAnyKey);
    if (run_.projectGiven) ReportStatus(text, 0);
    EndProcess(100);
}

void BatchRun::Identify(const BatchActionRow& row) {
    if (row.ownFirmware) {
        // Puts the version together as one number: major 3, minor 17 and sub-revision "2" give 3 +
        // 0.17 + 0.002 = 3.172. Only the first character of the sub-revision counts, and it has to
        // be a digit for the sum to be right.
        g_firmwareVersion = static_cast<float>(g_programVersion.major) +
                            static_cast<float>(g_programVersion.minor) / 100.0f +
                            static_cast<float>(g_programVersion.subRevision[0] - '0') / 1000.0f;
    } else {
        w_.OnTq8OnLineAbout();
        // No firmware was read: a failed identification is no old controller.
        if (!w_.m_identifyAnswered) FailCommunication(w_.m_identifyReply);
    }
    // Applies to both branches, so the program's own version has to pass this limit too. A
    // controller with 2.74 ends the run here with exit code 17.
    if (g_firmwareVersion < kOldestFirmware) {
        const std::string text = Format(
            "-Firmware detected is %1.2f is less than %1.2f update controller firmware check the device is "
            "online and the project.tq8 file exists in the script directory.\n",
            static_cast<double>(g_firmwareVersion), static_cast<double>(kOldestFirmware));
        RefuseBatchRun(text, 17);
    }
}

void BatchRun::RunAction(const BatchActionRow& row) {
    row.run(run_);
    // A runner ends the run itself; one that came back is a fault of its own.
    const std::string text = Format(
        "\n\nERROR in command line, action code = %d\nType -HELP to obtain  command line syntax.\n", run_.action);
    ConsoleWrite(text);
    ReportStatus("-ERROR in command line, action code\n", 0);
    FinishBatchRun("", 15);
}

} // namespace

// Reads like atoi but stays within int: leading spaces, one sign, then digits up to the first
// other character. "12abc" gives 12, no digits at all give 0, and a number that is too large gives
// the nearest limit. Callers use the stop at a non-digit to read a number out of a longer
// expression.
int CliNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // Capping at INT_MAX + 1 in each step keeps the next multiplication far from overflow, however
    // many digits follow. The extra 1 lets a negative number still reach INT_MIN; the clamp below
    // brings a positive one back to INT_MAX.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Splits [gateway/]host/bus and derives the link kind from the host. "E1/plc/7" gives gateway port
// 1, host "plc" and bus address 7. On false, refusal holds the text to show and address may be
// partly filled, so it must not be used.
bool ParseCliAddress(std::string_view text, CliAddress& address, std::string& refusal) {
    address = CliAddress{};
    // A leading E is taken as a gateway prefix without exception: "edge/5" is refused for its
    // second letter and not tried as a host name.
    if (!text.empty() && (text[0] == 'E' || text[0] == 'e')) {
        // A text of one letter yields a null character here, which falls through to the refusal
        // without reading past the end.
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
    // A slash at position 0 would mean an empty host.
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
    // Text without digits reads as 0 and so fails the range check below; no separate test is
    // needed.
    address.busAddress = CliNumber(busText);
    if (address.busAddress < 1 || address.busAddress > 255) {
        refusal = Format("Bus address out of range %d, must be (1..255) from: {%.*s}\n", address.busAddress,
                         static_cast<int>(busText.size()), busText.data());
        return false;
    }
    if (StartsNoCase(address.host, "COM")) {
        // Only the prefix is changed to capitals, so "com12" becomes "COM12", the name SetUpLink
        // uses for the port. The match above guarantees that these three characters exist.
        for (std::size_t i = 0; i < 3; ++i)
            address.host[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(address.host[i])));
        // "COM" with no number gives 0 and is refused, as is anything above 255.
        address.portNumber = CliNumber(std::string_view(address.host).substr(3));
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

// Returns 0 for a usable expression, 1 for a bad form or type, 2 for a number outside 1 to 256 and
// 3 for a timeout outside 0 to 999. For ":AI-5>=20:30" it finds type 1, number 5, operator 14,
// value 20 and timeout 30.
int ParseDbExpression(std::string_view text, DbExpression& e) {
    e = DbExpression{};
    // The length test comes first because the character tests after it index up to position 3.
    if (text.size() < 4 || text[0] != ':' || text[3] != '-') return 1;
    e.type = DbObjectType(text[1], text[2]);
    if (e.type == 0) return 1;
    e.number = CliNumber(text.substr(4));
    if (e.number < 1 || e.number > 256) return 2;
    // The two-character operators have to stand before the single ones. Otherwise ">=20" would
    // match ">" and leave "=20" as its value. "=" and "==" share one code.
    static constexpr struct {
        std::string_view text;
        int op;
    } kOperators[] = {{">=", 14}, {"<=", 16}, {"==", 17}, {"!=", 18}, {"=", 17}, {">", 13}, {"<", 15}};
    for (std::size_t i = 4; i < text.size() && i < 30; ++i) {
        if (text[i] == ':') {
            e.timeout = CliNumber(text.substr(i + 1));
            if (e.timeout < 0 || e.timeout > 999) return 3;
            break;
        }
        // After the first operator the scan goes on only to find the colon of the timeout.
        if (e.op != 0) continue;
        for (const auto& o : kOperators) {
            // Near the end substr returns fewer characters, so a longer operator simply does not
            // match.
            if (text.substr(i, o.text.size()) == o.text) {
                e.op = o.op;
                i += o.text.size();
                e.value = CliNumber(text.substr(i));
                const std::string_view rest = text.substr(i);
                // The value ends at the colon, so the timeout does not become part of it. In
                // ":AI-5>=20:30" the operator is found at 5, i moves to 7, and the text kept is
                // "20".
                e.valueText = std::string(rest.substr(0, rest.find(':')));
                --i; // the loop's step moves on to the value
                break;
            }
        }
    }
    return 0;
}

// Strict, because the result is written to the controller: the whole text must be one number that
// the point type can hold. "50" and "+50" pass; "50x", " 50" and an empty text give nullopt.
std::optional<float> DbSetValue(const DbExpression& e) {
    std::string_view text = e.valueText;
    // from_chars does not accept a plus sign, so it is removed beforehand.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !PointHolds(e.type, value))
        return std::nullopt;
    return static_cast<float>(value);
}

// More lenient than DbSetValue, as the value is only compared: leading spaces and trailing text
// are ignored, so "20abc" reads as 20. The fixed format takes no exponent, so "1e3" reads as 1.
std::optional<float> DbTestValue(const DbExpression& e) {
    std::string_view text = e.valueText;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0; // no number at all reads 0, as CliNumber reads it
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars also accepts "inf" and "nan", which the finite test turns away. The limit on the
    // size keeps the conversion to float below within its range.
    if (error == std::errc::result_out_of_range || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    const bool floatObject = e.type == kObjAI || e.type == kObjAO || e.type == kObjADF || e.type == kObjResFlt;
    // Types outside the float list take whole numbers only: for BI, "1.0" passes and "0.5" gives
    // nullopt.
    if (!floatObject && value != std::trunc(value)) return std::nullopt;
    return static_cast<float>(value);
}

// The codes are those of kOperators in ParseDbExpression, and the two must change together.
// Without an operator the code is 0 and the result false, whatever was read.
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
        // An exact comparison of two floats. The typed value was already rounded to float, so
        // "0.1" equals a point that holds the float nearest to 0.1; kept as a double it would not.
        return read == value;
    case 18:
        return read != value;
    default:
        return false;
    }
}

// Does not return, because Run ends the process. The window is held by reference and must exist
// for the whole run.
void RunBatchMode(CCelmoraDlg& mainWindow) {
    BatchRun run(mainWindow);
    run.Run();
}
