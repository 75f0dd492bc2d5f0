#pragma once
// The state of one script compiler: the options, then the members every stage
// shares, grouped by role. The compiler dialog owns one; the command line, the
// tests and the benchmark drive one without a window. Each group carries its
// reset values as member initialisers, and ResetCompileState puts the
// per-compile groups back to them at the start of every compile.
//
//   CompilerState compiler;
//   ResetCompileState(compiler);               // as the compile driver does
//   std::string token = "AI_5";
//   DbOperand op;
//   ParseDbOperand(compiler, op, token);       // op.type 1, op.number 5

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/CompilerOptions.h"
#include "compiler/ScriptCompile.h" // DownloadOutcome
#include "compiler/ScriptWords.h"   // kTrendIntervals
#include "device/LogicBlock.h"

// --- limits of the compiler's buffers and tables ---
inline constexpr int kMaxSourceLine = 900;   // characters of a source line
inline constexpr int kMaxTokens = 100;       // tokens of one line
inline constexpr int kMaxTokenLength = 900;  // characters of one token
inline constexpr int kMaxListingLine = 1000; // characters of a listing line
inline constexpr int kMaxLabels = 200;
inline constexpr int kMaxNameLength = 49; // label and definition names
inline constexpr int kTempLabelSlots = 451;
inline constexpr int kMaxTempLabel = 250; // highest LAB_T number
inline constexpr int kMaxDefines = 1500;
inline constexpr int kMaxFloatConstants = 100;
inline constexpr int kSectionCount = 19;
inline constexpr int kCompilerPorts = 3; // COM1..COM3
inline constexpr int kWirelessLinks = 10;
inline constexpr int kControllerNameLength = 18;
inline constexpr int kObjectTypeNames = 17; // type codes 0..16
inline constexpr int kDefineTypeNames = 16; // type codes 0..15
inline constexpr int kScopes = 3;           // 0 none, 1 the gateway's database, 2 the controller's over SPI
inline constexpr int kMaxTrends = 16;
inline constexpr int kInitialValueLast = 100; // ADF, ADI and ADB with an initial value: 1..100
inline constexpr int kStoredLabels = 200;     // point labels the controller keeps

// Names of the definition listings by type code, and the scope prefixes, before
// SetObjectTypeNames puts its prefix in front.
inline constexpr std::array<const char*, kDefineTypeNames> kDefineTypeNameDefaults{
    "K",       "AI",      "BI",  "AO",  "BO",   "ADF", "ADI", "ADB",
    "RES_BIT", "RES_FLT", "TMR", "RMT", "KBYT", "13",  "DO",  "ERR"};
inline constexpr std::array<const char*, kScopes> kScopePrefixDefaults{"", "GTW7.", "SPI_TQ."};

template <std::size_t N> std::array<std::string, N> ToStrings(const std::array<const char*, N>& texts) {
    std::array<std::string, N> strings;
    for (std::size_t i = 0; i < N; ++i)
        strings[i] = texts[i];
    return strings;
}

// The object-level vocabulary: kept from one compile to the next.
struct VocabularyState {
    int m_keywordLanguage = -1; // language this object last loaded into g_keywordTable; -1 none
    std::array<std::string, kDefineTypeNames> m_defineTypeName = ToStrings(kDefineTypeNameDefaults);
    std::array<std::string, kScopes> m_scopePrefix = ToStrings(kScopePrefixDefaults);
};

// Source position, tokens and the script language of stage 1.
struct SourcePosition {
    int m_fileNumber = 0;   // 0 "script_def.txt", N script_N.txt, 10 "script_autoRun.txt"
    int m_globalLine = 0;   // every physical line of the compile, from 1
    int m_fileLine = 0;     // lines of the current file, from 1
    int m_continuation = 0; // the previous line ended with a backslash
    std::string m_listingLine;
    std::string m_continuedText;
    int m_tokenCount = 0;
    std::array<std::string, kMaxTokens> m_tokens; // token n at index n - 1
    int m_languageDirectiveSeen = 0;              // the one language directive of the compile was taken
    int m_paramWordLookup = 0;                    // the next lookup also knows the parameter words
};

// The stage-2 line being compiled and the summary counters.
struct LineState {
    int m_listFile = 0;
    int m_listGlobalLine = 0;
    int m_listFileLine = 0;
    int m_listTokenCount = 0;
    int m_lineTokenTotal = 0;
    int m_lineTokens = 0; // tokens of the statement being compiled
    int m_labelLine = 0;  // the current line is a label line
    int m_lineCount = 0;
    int m_validLineCount = 0;
    int m_errorCount = 0;
    // The statement compiler's cursor: every routine steps it past what it consumed.
    int m_tokenIndex = 0;
    int m_arithmeticEmitted = 0; // the last expression wrote an arithmetic instruction
    int m_conditionRegister = 0; // RES_BIT holding the current IF condition
    int m_scheduleCount = 0;     // schedule statements compiled so far
};

// Where the generated code stands.
struct ProgramPosition {
    int m_currentPlc = 1;         // PLC 1..3 being generated
    int m_currentInstruction = 1; // next instruction number of that PLC
    // Per PLC 1..3 (entry 0 unused): next instruction number over the whole compile.
    std::array<int, 4> m_plcInstructionCount{0, 1, 1, 1};
    int m_firstBlockIsLabel = 0; // block 1 of a PLC holds a user label
    int m_lastPlcStarted = 0;    // PLC of the last PLC_n_START statement; 0 none
};

// Labels, temporary labels and definitions.
struct CompilerTables {
    int m_labelCount = 0;
    std::array<std::string, kMaxLabels> m_labelName;
    std::array<int, kMaxLabels> m_labelPlc{};
    std::array<int, kMaxLabels> m_labelInstruction{};

    std::array<int, kTempLabelSlots> m_tempLabelInstruction{}; // by temporary-label number
    std::array<int, kTempLabelSlots> m_tempLabelPlc{};
    int m_highestTempLabel = 0;
    int m_tempLabelOverflow = 0;
    int m_resolvedReferences = 0;

    int m_nextTempLabel = 1; // the next LAB_T number an IF statement hands out

    int m_defineCount = 0;
    std::array<std::string, kMaxDefines> m_defineName;
    std::array<std::uint8_t, kMaxDefines> m_defineType{};
    std::array<int, kMaxDefines> m_defineScope{};
    std::array<int, kMaxDefines> m_defineNumber{};
    std::array<int, kMaxDefines> m_defineStore{}; // the definition is stored in the controller
};

// The scratch-register stacks, the float constants and the registers the program names.
struct RegisterStacks {
    int m_resFltDepth = 0;
    int m_resFltMaxDepth = 0;
    int m_resBitDepth = 0;
    int m_resBitMaxDepth = 0;
    int m_resBitLimit = 180; // 20 with the small stack; set at the start of a compile
    int m_floatConstCount = 0;
    std::array<float, kMaxFloatConstants> m_floatConsts{}; // stored from ADF_100 down
    int progMaxResFlt = 1;                                 // highest RES_FLT 1..40 the program names itself
    int progMaxResBit = 1;                                 // highest RES_BIT 1..240 the program names itself
};

// Warnings, scope and permission flags, and the operand parser's switches.
struct CompileFlags {
    int m_stackCollision = 0;
    int m_warnAlternate = 0;       // an alternate / parallel instruction is used
    int m_warnAlternateTimers = 0; // one is used with timers
    int m_warnStageTimers = 0;     // an HVAC stage instruction is used with timers
    int m_warnEepromAssign = 0;    // an EEPROM register is assigned without INITIALIZE
    int m_gatewayScope = 0;        // compile for the gateway's PLCs
    int m_eepromWrite = 0;
    int m_eepromWriteGlobal = 0;
    int m_spiCheckActive = 0;    // the map stage runs: SPI-scoped operands are checked
    int m_outAssignDecoding = 0; // the map stage decodes an output assignment
    int m_spiScopeError = 0;     // an SPI-scoped operand was refused
    int m_remoteOperandMode = 0; // one-shot: the next operand is a remote source
};

// Per section (PLC1, PLC2, PLC3, ADF, ADI, ADB, SCH, TREND, RMT, RMT-MB, RMT-DC,
// RMT_XP, RMT_XP_MB, WLS, LAB, SYSTEM, CAL-AI, LIMIT, ALM).
struct SectionFlags {
    std::array<int, kSectionCount> m_sectionChanged{};
    std::array<int, kSectionCount> m_sectionPending{};
};

struct CommPortRecord {
    int address = 1;
    int baud = 2;
    int stop = 0;
    int parity = 0;
    int protocol = 1;
    int remotePoints = 0;   // plain remote points defined on the port
    int expandedPoints = 0; // expanded remote points
    int rfPoints = 0;       // expanded RF remote points
    int defined = 0;
};

struct WirelessLinkRecord {
    int group = 1;
    int address = 1;
    int defined = 0;
};

// Serial ports, remote points, wireless links and the communication configuration.
struct PortSettings {
    std::array<CommPortRecord, kCompilerPorts> m_commPort{}; // COM1..COM3 at 0..2
    int m_aiCalibrationDefined = 0;
    std::array<WirelessLinkRecord, kWirelessLinks> m_wirelessLinks{};
    int m_commConfigCode = 0;           // fixed by the first remote-point definition
    int m_remoteReservationPending = 1; // the reserved remote points are still to be counted
    int m_reservedRemoteCount = 0;
};

inline constexpr int kPlainRemotePoints = 50;    // RMT-1..50 of COM1 and of COM2
inline constexpr int kExpandedRemoteSlots = 205; // RMT_X: RMT-51..255
inline constexpr int kExpandedRfSlots = 215;     // RMT_X_RF: RES_FLT-41..255
inline constexpr int kFirstExpandedRemote = 51;
inline constexpr int kFirstExpandedRf = 41;
inline constexpr int kAnalogInputs = 40;

struct RemotePointRecord {
    int address = 0;
    int kind = 0;   // type list index (COM2, COM3) or function index (COM1)
    int number = 0; // object, register or wireless variable number
    int port = 0;   // 1..3
};

struct AiConfigRecord {
    int defined = 0;
    int type = 0; // input type code 0..24
    float calibration = 0.0f;
};

// What the device and section definition statements recorded.
struct DeviceDefinitions {
    int m_nextTrend = 1;
    int m_sysLineCount = 0; // "SYS[" data lines written
    int m_rmtLineCount = 0; // "RMT[" data lines written
    std::array<RemotePointRecord, kPlainRemotePoints> m_remoteCom2{};
    std::array<RemotePointRecord, kPlainRemotePoints> m_remoteCom1{};
    // RMT_X slots first, then the RMT_X_RF slots from entry kExpandedRemoteSlots.
    std::array<RemotePointRecord, kExpandedRemoteSlots + kExpandedRfSlots> m_remoteExpanded{};
    std::array<AiConfigRecord, kAnalogInputs + 1> m_aiConfig{}; // by input number 1..40
};

struct EepromInitRecord {
    float adf = 0.0f;
    unsigned adi = 0;
    unsigned adb = 0;
    int adfSet = 0;
    int adiSet = 0;
    int adbSet = 0;
};

struct StoredLabelRecord {
    std::string name = std::string(15, ' ');
    int type = 0;
    int number = 1;
    int used = 0;
};

struct TrendRecord {
    int mode = 0; // 3: stored with its time marks
    int type = 0;
    int number = 1;
    int interval = 0; // code 1..7 of kTrendIntervals; 0 undefined
};

// What stage 6 collects while it lists "script.lkr" into "script.map", reset at its start.
struct DatabaseTables {
    LogicBlock m_decodedInstruction{}; // the last instruction line decoded
    int m_decodedTempLabel = 0;        // it was the LABEL of a jump placeholder (LAB_T_)
    std::array<EepromInitRecord, kInitialValueLast + 1> m_eepromInit{}; // by number 1..100
    std::array<StoredLabelRecord, kStoredLabels + 1> m_storedLabels{};  // by label 1..200
    int m_storedLabelCount = 1;                                         // the next label to fill
    std::array<TrendRecord, kMaxTrends + 1> m_trendDefs{};              // by trend 1..16
    int m_generalScheduleCount = 0;
    int m_sectionFilesWritten = 0; // stage 6 put its section files in place
};

// Where the compile driver stands.
struct DriverProgress {
    int m_stageReached = 0;   // the last stage 1..6 whose work ran
    int m_sourceFailures = 0; // stage 1: lines or files that failed
};

// Error reporting of the compile.
struct DiagnosticState {
    int m_firstErrorPending = 1; // the banner goes before the next error
};

// The 16 bytes of compile statistics the download writes to the controller
// (table 0x71, bank 0, addresses 32435..32450), in record order. The stack
// fields keep these start values when their stack was not used.
struct CompileProcessRecord {
    int pctUsagePLC1 = 0;
    int pctUsagePLC2 = 0;
    int pctUsagePLC3 = 0;
    int stackUsedADFqtty = 0;
    int stackUsedADFFloor = 100;
    int stackUsedResFltQtty = 0;
    int stackUsedResFltFloor = 40;
    int stackUsedResBitQtty = 0;
    int stackUsedResBitFloor = 240;
    int progMaxResFlt = 0;
    int progMaxResBit = 0;
    int stackResBitOverlapped = 1;
    int stackCollission = 0;
    int remotesXP = 0;
    int remoteGTW7com1_2 = 0;
    int remoteGTW7ip = 0;
};

struct CompileResults {
    CompileProcessRecord compileProcess;
    DownloadOutcome m_download;
};

struct ControllerIdentity {
    std::string m_controllerName = std::string(kControllerNameLength, ' ');
};

struct CompilerState : CompilerOptions,
                       VocabularyState,
                       SourcePosition,
                       LineState,
                       ProgramPosition,
                       CompilerTables,
                       RegisterStacks,
                       CompileFlags,
                       SectionFlags,
                       PortSettings,
                       DeviceDefinitions,
                       DatabaseTables,
                       DriverProgress,
                       DiagnosticState,
                       CompileResults,
                       ControllerIdentity {
    CompilerState() = default;
    CompilerState(const CompilerState&) = delete;
    CompilerState& operator=(const CompilerState&) = delete;
    // The configuration registers' statements parse with this compiler's tokens:
    // a compiler that ends takes itself back from them.
    ~CompilerState();
};

// Token n (1..kMaxTokens) of the current line.
inline std::string& Token(CompilerState& compiler, int n) {
    return compiler.m_tokens.at(static_cast<std::size_t>(n - 1));
}

// Token `index` of the statement as stage 2 counts them (0 the keyword or first
// operand); empty beyond the token slots.
inline const std::string& StatementToken(const CompilerState& compiler, int index) {
    static const std::string none;
    if (index < 0 || index >= kMaxTokens) return none;
    return compiler.m_tokens[static_cast<std::size_t>(index)];
}

// The start of a compile: the configuration registers reset (the reset run of
// g_configSys) and given this compiler, every per-compile group back to its
// reset values, the RES_BIT stack limit taken from the option, English loaded
// and the object-type names built. The options and the vocabulary stay.
void ResetCompileState(CompilerState& compiler);
