#pragma once
// The script language's keywords: 199 slots, one word per slot in each of six
// script languages (numbered as the user-interface languages), loaded one
// language at a time into the process-wide g_keywordTable. The later stages work
// with keyword numbers (slots), the same in every language. Besides the loaded
// language a lookup knows the English word of every slot, six English word
// constants, a few alternative words, the "CONFIG." prefix and, on request, the
// parameter words of the function-block statements.

#include <array>
#include <string>
#include <string_view>

#include "compiler/CompilerState.h"

class TextFile;

inline constexpr int kKeywordSlots = 199;
inline constexpr int kKeywordMaxLength = 38;
inline constexpr int kScriptLanguages = 6;
inline constexpr int kLanguageSpanish = 0;
inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageGerman = 3;
inline constexpr int kEnglishOnlyFirst = 194; // slots 194..197 are written by the English load only
inline constexpr int kEnglishOnlyLast = 197;

// Keyword numbers the compiler names.
enum KeywordNumber : int {
    kKwNull = 0,
    kKwIf = 1,
    kKwJump = 4,
    kKwCall = 5,
    kKwOn = 41,
    kKwOff = 42,
    kKwOpen = 43,
    kKwClosed = 44,
    kKwTrue = 45,
    kKwFalse = 46,
    kKwDefine = 47,
    kKwDef = 48,
    kKwTrend = 72,
    kKwRemote = 73,
    kKwWirelessLink = 74,
    kKwComm = 75,
    kKwEmail = 76,
    kKwSmsText = 77,
    kKwSubBegin = 86,
    kKwSubEnd = 87,
    kKwEnd = 88,
    kKwInitialize = 96,
    kKwPlcCounter = 102,
    kKwIntervalMinutes = 124,
    kKwReadCoil = 125,
    kKwReadInputStatus = 126,
    kKwReadInputRegister = 127,
    kKwReadHoldingRegister = 128,
    kKwTqSlave = 131,
    kKwWlsTempC = 132, // the wireless values WLS_TEMP_C .. WLS_SEC_LINK_LOST
    kKwWlsSecLinkLost = 146,
    kKwWlsGroup = 148,
    kKwWlsAddress = 149,
    kKwDeviceAddress = 150,
    kKwParityNone = 151,
    kKwParityOdd = 152,
    kKwParityEven = 153,
    kKwStopBit2 = 154,
    kKwStopBit1 = 155,
    kKwProtocolAsciiTerminal = 156,
    kKwProtocolOpto22Slave = 157,
    kKwProtocolN2OpenSlave = 158,
    kKwProtocolModbusSlave = 159,
    kKwProtocolBacnetMstp = 160,
    kKwProtocolOpto22Master = 161,
    kKwProtocolModbusMaster = 162,
    kKwBaudRate = 163,
    kKwAiConfiguration = 164,
    kKwAiCalibration = 165,
    kKwCompilerSmallStack = 166,
    kKwCompilerSupressWarnings = 167,
    kKwCompilerSupressJumpLabels = 168,
    kKwSpecialPlc = 169,
    kKwPlcComment = 176,
    kKwPlc1Start = 177,
    kKwPlc2Start = 178,
    kKwPlc3Start = 179,
    kKwCompilerInvLogicJumpCall = 180,
    kKwCompilerLargeStack = 181,
    kKwCompilerUseDualAssignment = 182,
    kKwCompilerUseSingleAssignment = 183,
    kKwCompilerCallCanSpanPlcs = 184,
    kKwDeclare = 185,
    kKwDec = 186,
    kKwGtw7Scope = 188,
    kKwEepromWrite = 189,
    kKwEepromWriteGlobal = 190,
    kKwConfig = 191, // "CONFIG." and every token that begins with it
    kKwRemoteExpanded = 192,
    kKwRemoteExpandedRf = 193,
    kKwScriptEnd = 198,
    // The statement compiler's words.
    kKwElse = 2,
    kKwThen = 3,
    kKwSeconds = 16,
    kKwSec110 = 17,
    kKwRun = 18,
    kKwLoad = 19,
    kKwIs = 20,
    kKwNot = 21,
    kKwEmergencyStop = 22,
    kKwLess = 23,
    kKwGreaterEqual = 26,
    kKwAssign = 27,
    kKwNotEqual = 28,
    kKwEqual = 29,
    kKwPlus = 30,
    kKwMinus = 31,
    kKwTimes = 32,
    kKwSlash = 33,
    kKwMin = 34,
    kKwMax = 35,
    kKwAvg = 36,
    kKwPlusAssign = 37,
    kKwTimesAssign = 40,
    kKwTimer = 49,
    kKwOscillator = 50,
    kKwFrequency = 51,
    kKwAnd = 52,
    kKwNand = 53,
    kKwOr = 54,
    kKwNor = 55,
    kKwXor = 56,
    kKwNxor = 57,
    kKwInvert = 58,
    kKwAndOr = 59,
    kKwAndNor = 60,
    kKwSet = 61,
    kKwReset = 62,
    kKwInside = 63,
    kKwOutside = 64,
    kKwLtGroup = 65,
    kKwPropCtrl = 66,
    kKwTotalize = 67,
    kKwHourCounter = 68,
    kKwHvacStage = 69,
    kKwAlternate = 70,
    kKwSchedule = 71,
    kKwAlso = 78,
    kKwWith = 79,
    kKwAdd = 80,
    kKwSubtract = 81,
    kKwMultiply = 82,
    kKwDivide = 83,
    kKwStart = 84,
    kKwStop = 85,
    kKwHysteresis = 89,
    kKwDay = 91,
    kKwWeek = 92,
    kKwMonth = 93,
    kKwPeriod = 94,
    kKwValue = 95,
    kKwPv = 97,
    kKwSp = 98,
    kKwPb = 99,
    kKwInteg = 100,
    kKwEeprom = 101,
    kKwOnChange = 103,
    kKwLastPeriod = 104,
    kKwPartialKw = 105,
    kKwPartialAcc = 106,
    kKwSampleCount = 107,
    kKwAltStages = 109,
    kKwAltLeader = 110,
    kKwAltDecInc = 111,
    kKwAltTmrNextStage = 112,
    kKwAltTmrAlarm = 113,
    kKwAltExtEnable = 114,
    kKwAltFeedback = 115,
    kKwAltParallel = 116,
    kKwPartialCount = 117,
    kKwCooling = 118,
    kKwHeating = 119,
    kKwTmrMinimumOn = 120,
    kKwTmrMinimumOff = 121,
    kKwTmrInterstage = 122,
    kKwStageRun = 123,
    kKwPidControl = 170,
    kKwPropStager = 171,
    kKwLeaderCalculator = 172,
    kKwLimits = 173,
    kKwStaggered = 174,
    kKwMultiTransfer = 175,
    kKwLaggerCalculator = 187,
};

// --- the words as data ---

// A slot's keyword in languages 0..5; empty where a language's load writes nothing.
using KeywordRow = std::array<std::string_view, kScriptLanguages>;
extern const std::array<KeywordRow, kKeywordSlots> kKeywordRows;

struct WordNumber {
    std::string_view word;
    int number;
};
extern const std::array<WordNumber, 6> kWordConstants;   // ON .. FALSE, in every language
extern const std::array<WordNumber, 6> kSpanishFeminine; // recognised while Spanish is loaded
extern const std::array<WordNumber, 40> kParameterWords; // 1001..1068, English only

// A token the lookup rewrites in the caller's buffer before it searches.
struct AlternativeWord {
    std::string_view token;
    std::string_view replacement;
    int onlyLanguage; // the loaded language the row needs; -1 for any
};
extern const std::array<AlternativeWord, 10> kAlternativeWords;

// A first token that names a script language, and the comment line its change writes.
struct LanguageDirective {
    int language;
    std::string_view prefix; // any token beginning with it; empty for none
    std::array<std::string_view, 3> words;
    std::string_view comment;
};
extern const std::array<LanguageDirective, kScriptLanguages> kLanguageDirectives;

// --- the loaded table ---

// The keywords of the language last loaded, slot = keyword number; empty until
// the first load. Shared by every compiler object.
inline std::array<std::string, kKeywordSlots> g_keywordTable{};
inline void ResetKeywordTable() {
    g_keywordTable = {};
}

// Makes g_keywordTable hold the keywords of `language` (0..5; any other value
// loads English) and records it in m_keywordLanguage; nothing is written when
// that language is recorded already. Other languages leave slots 194..197 as
// they are.
void LoadKeywordTable(CompilerState& compiler, int language);

// The keyword number of an upper-case token: 1..198 for a keyword, 41..46 for the
// word constants, 191 for a token that begins with "CONFIG.", 1001..1068 for a
// parameter word while m_paramWordLookup is set (which the lookup then clears),
// 0 for none. An alternative word is rewritten in `token`; the language loaded
// on entry is loaded again on return.
int FindKeywordNumber(CompilerState& compiler, std::string& token);

// The language directive: when the first token of `line` names a script
// language, writes its comment line to the stage file and loads it; the first
// directive of a compile also turns `line` into a comment and gives 0, a second
// one gives 1 and leaves the line. Anything else gives 0 and changes nothing.
int SetScriptLanguage(CompilerState& compiler, std::string& line, TextFile& stageFile);
