/*
 * Turns a compiled control script into the section files that make up the controller's database.
 * Open resets the tables and opens the files. WriteBlock then gathers logic blocks per PLC, while
 * EepromLine, ScheduleLine, LabelLine and TrendLine take the script's object lines. Schedule
 * records go to their file as they arrive; the rest waits in the compiler state or in blocks_
 * until Finish writes it out. Finish then either commits the files or abandons them. A refusal
 * along the way goes through Fail, which abandons every file, so the download flags and tables
 * mean something only after a run without errors.
 */
#include "compiler/DatabaseWriter.h"

#include <algorithm>
#include <climits>
#include <string>

#include "compiler/CommConfig.h"
#include "state/CompileStatus.h"
#include "compiler/ConfigSys.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "compiler/Operands.h"
#include "compiler/SectionTracking.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "plc/LogicFile.h"
#include "state/RunMode.h"

namespace {

constexpr int kRemoteNumberShift = 50; // RMT_X and RMT_X_RF points count from RMT-51 and RES_FLT-51
constexpr int kGeneralScheduleBase = 200; // the compiled schedule n is 200 + n, the closing record next
constexpr int kLastScheduleIndex = 400;
constexpr std::size_t kStoredNameLength = 18;
constexpr const char* kStoreWord = "TQ_STOR";
constexpr const char* kScriptLabelName = "Script-generated";

constexpr std::array<int, kCompilerPorts> kLastRemotePollSlot{kCfgCom1LastRmtPoll, kCfgCom2LastRmtPoll,
                                                              kCfgCom3LastRmtPoll};

// The words after the line's "] ".
std::vector<std::string> ObjectWords(std::string_view line) {
    // A line without ']' gives no words at all, and the callers then refuse it because its first
    // word names no object.
    const std::size_t close = line.find(']');
    return SplitWords(close == std::string_view::npos ? std::string_view() : line.substr(close + 1));
}

// A word past the end reads as empty, so callers can ask for fixed positions without checking how
// many words the line has.
std::string Word(const std::vector<std::string>& words, std::size_t i) {
    return i < words.size() ? words[i] : std::string();
}

// A missing or non-numeric word counts as 0. The clamp keeps a long that does not fit an int from
// changing sign in the cast.
int Number(const std::vector<std::string>& words, std::size_t i) {
    const long value = ScanInteger(Word(words, i)).value_or(0);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The "%d" after the object's prefix ("ADF[", "GRAPH[").
long IndexAfter(std::string_view line, std::size_t prefix) {
    // The min keeps substr from throwing on a line shorter than the prefix. Such a line gives 0,
    // which the callers refuse because their indexes start at 1.
    return ScanInteger(line.substr(std::min(line.size(), prefix))).value_or(0);
}

bool InRange(const DbOperand& op, int type, int last) {
    return op.type == type && op.number >= 1 && op.number <= last;
}

std::string Cut(const std::string& name) {
    return name.substr(0, kStoredNameLength);
}

// A general schedule as its record holds it.
struct ScheduleRecord {
    // 0 is OFF, 1 is ON, 3 is ON_OFF or ON_PERIOD, and 4 is VALUE. ScheduleLine uses 4 to tell
    // analog schedules from binary ones.
    int kind = 0;
    int firstHour = 0;
    int firstMinute = 0;
    // A WEEK schedule leaves month at 0 and day at 1; a DAY schedule sets both and leaves the day
    // flags at zero.
    int month = 0;
    int day = 1;
    std::array<int, 8> days{}; // Sunday, Monday .. Saturday, holiday
    int secondHour = 0;
    int secondMinute = 0;
    // 1 marks ON_PERIOD, the only thing that separates it from ON_OFF, since both have kind 3 and
    // fill the second time.
    int period = 0;
    int type = 0;
    int number = 0;
    float value = 0.0f;
};

// The eight flags of a mask "{MTWTFSSH}" (the first character not looked at).
void ReadDayMask(const std::string& mask, ScheduleRecord& r) {
    // Any character but '-' sets the flag, and a position past the end of the mask leaves it
    // clear. "{M-W----H}" sets days[1], days[3] and days[7].
    auto on = [&mask](std::size_t at) { return at < mask.size() && mask[at] != '-' ? 1 : 0; };
    for (std::size_t day = 1; day <= 6; ++day) // Monday .. Saturday
        r.days[day] = on(day);
    // The mask starts on Monday but the record starts on Sunday, so the seventh character goes to
    // slot 0 and the holiday stays last.
    r.days[0] = on(7); // Sunday
    r.days[7] = on(8); // holiday
}

// The action word at `at` and the numbers after it; kNoCompileError, or the refusal.
CompileError ReadAction(const std::vector<std::string>& words, std::size_t at, ScheduleRecord& r) {
    // The two numbers after the action are read before the action is known, because every accepted
    // form has them as hour and minute. Numbers left out become 0 and are not refused.
    const std::string action = Word(words, at);
    r.firstHour = Number(words, at + 1);
    r.firstMinute = Number(words, at + 2);
    if (action == "ON" || action == "OFF") {
        r.kind = action == "ON" ? 1 : 0;
    } else if (action == "ON_OFF" || action == "ON_PERIOD") {
        r.kind = 3;
        r.secondHour = Number(words, at + 3);
        r.secondMinute = Number(words, at + 4);
        r.period = action == "ON_PERIOD" ? 1 : 0;
    } else if (action == "VALUE") {
        r.kind = 4;
        // The constant is checked here, so an unreadable or out-of-range value stops the line
        // before a schedule number is taken.
        const std::optional<float> value = ReadFloatConstant(Word(words, at + 3));
        if (!value) return kErrFloatConstantRange;
        r.value = *value;
    } else {
        return kErrMapScheduleSyntax;
    }
    return kNoCompileError;
}

// One record is a header, the 20 integers one to a line, and the float last. Nothing but position
// identifies a value, so both callers must fill the array in the same order.
std::string ScheduleLines(int number, const std::array<int, 20>& values, float value) {
    std::string text = Format("[HORARIO_GRAL-%03d]", number);
    for (int v : values)
        text += Format("\n%d", v);
    return text + Format("\n%f", static_cast<double>(value));
}

} // namespace

DatabaseWriter::DatabaseWriter(CompilerState& compiler, TextFile& map) : c_(compiler), map_(map) {}

// Abandons every file before reporting, so no section of a refused script is committed. Clearing
// open_ also keeps a later Commit from finding anything to write. The reported code is returned
// for the caller to pass on.
int DatabaseWriter::Fail(CompileError code) {
    for (SectionFileWriter& file : files_)
        file.Abandon();
    open_.fill(false);
    return ReportCompileError(c_, map_, code);
}

bool DatabaseWriter::OpenSection(int section) {
    // A section may have no path for the current kind of database; it then stays closed, and the
    // short-circuit keeps the empty optional from being dereferenced.
    const std::optional<std::string> path = SectionFilePath(section, c_.m_gtw7Database != 0);
    open_[static_cast<std::size_t>(section)] = path && File(section).Open(*path);
    return IsOpen(section);
}

int DatabaseWriter::Open() {
    // Only the DatabaseTables base of the compiler state is reset; members outside it keep their
    // values.
    static_cast<DatabaseTables&>(c_) = {};
    // These flags are global and outlive a compile, so they are cleared here. The line handlers
    // and WriteExpandedRemotes raise them again when the script gives a section content.
    DownloadSelection& d = g_downloadSelection;
    d.adf = d.adi = d.adb = d.labelsHaveContent = d.trends = d.generalSchedules = 0;
    d.remoteDualCore = d.remoteNvram = d.remoteModbusDcNv = 0;
    // Blocks go to PLC 1 until the script switches. Index 0 of plcUsed_ is a filler, so that PLC
    // numbers can index it directly.
    plc_ = 1;
    expected_ = 1;
    plcUsed_ = {false, true, false, false};

    // The PLCs the script leaves out keep a program that ends at once; their
    // files need not open unless the script switches to them.
    OpenSection(kSectionPlc2);
    OpenSection(kSectionPlc3);

    // Dual core takes precedence over NVRAM when both are configured. In either case one
    // particular communication configuration selects the Modbus variant of the expanded file, and
    // -1 means there is no expanded section.
    const bool dualCore = g_configSys.Register(kCfgTarget) == kTargetDualCore;
    const bool nvram = g_configSys.Register(kCfgAcc32KQ) == kConfigEnable;
    const int config = c_.m_commConfigCode;
    if (dualCore)
        expandedSection_ = config == kCommConfigDc8 ? kSectionRemoteModbusExpanded : kSectionRemoteDualCore;
    else if (nvram)
        expandedSection_ = config == kCommConfigNv3 ? kSectionRemoteModbusExpanded : kSectionRemoteNvram;
    else
        expandedSection_ = -1;

    // All of these must open or the compile fails. Only one of the two remote files is opened, and
    // WriteRemotes asks RemotesOnModbusPort again to find it, so the answer must not change
    // between Open and Finish.
    std::vector<int> sections{kSectionPlc1,
                              kSectionAdf,
                              kSectionAdi,
                              kSectionAdb,
                              kSectionSchedules,
                              kSectionTrends,
                              RemotesOnModbusPort(c_) ? kSectionRemoteModbus : kSectionRemote};
    if (expandedSection_ >= 0) sections.push_back(expandedSection_);
    for (int s : {kSectionWireless, kSectionLabels, kSectionSystem, kSectionCalibration})
        sections.push_back(s);
    for (int section : sections) {
        if (OpenSection(section)) continue;
        // With both memory options configured the clash is reported first, as a likely reason, and
        // the open failure follows as the returned code.
        if (dualCore && nvram) Fail(kErrConfigDualCoreAndMemory);
        return Fail(kErrDatabaseFileOpen);
    }
    // The header has to go in now because ScheduleLine writes its records straight to this file;
    // the other sections get theirs in Finish.
    File(kSectionSchedules).Line("[INICIO HORARIOS_GENERALES]");
    return 0;
}

// Stores the block at index number - 1 and fills a gap with END blocks. With 3 blocks held and
// number 6, the resize adds two ENDs and the block lands at index 5. The number must be at least
// 1, or the subtraction would wrap to a huge size.
void DatabaseWriter::AddBlock(int number, const LogicBlock& block) {
    std::vector<LogicBlock>& blocks = blocks_[static_cast<std::size_t>(plc_)];
    blocks.resize(static_cast<std::size_t>(number - 1), LogicBlock{kTypeEnd});
    blocks.push_back(block);
    expected_ = number + 1;
}

// Takes the instruction last decoded into the compiler state. Without a switch, numbers must rise:
// a gap is padded, and a number already passed is refused.
int DatabaseWriter::WriteBlock(int plcSwitch, int number, std::string_view mnemonic) {
    const LogicBlock& block = c_.m_decodedInstruction;
    if (plcSwitch) {
        if (plcSwitch == 3 && c_.m_gtw7Database) return Fail(kErrGatewayPlc3);
        // The section is found by adding to kSectionPlc1, so the PLC sections must stay
        // consecutive. PLC 2 and 3 may have failed to open without complaint in Open; that becomes
        // an error only here.
        if ((plcSwitch != 2 && plcSwitch != 3) || !IsOpen(kSectionPlc1 + plcSwitch - 1))
            return Fail(kErrDatabaseFileOpen);
        plc_ = plcSwitch;
        plcUsed_[static_cast<std::size_t>(plc_)] = true;
        // A switch starts the target program afresh: the instruction becomes block 1 whatever its
        // number, and blocks gathered by an earlier switch to the same PLC are dropped.
        blocks_[static_cast<std::size_t>(plc_)].clear();
        AddBlock(1, block);
        return 0;
    }
    // A jump placeholder takes no block: the instruction after it has its number,
    // also after a gap, where the placeholder's block would make it collide.
    if (c_.m_decodedTempLabel && c_.m_suppressJumpLabels) return 0;
    if (number > expected_) {
        // With 5 expected and 8 given, the map reports 005 to 007, and AddBlock supplies those
        // three ENDs before storing block 8.
        map_.Printf("// Padding from PLC[%03d] to PLC[%03d] with END instructions\n", expected_, number - 1);
    } else if (number < expected_) {
        // The script's closing instruction may carry a number already passed; it is then dropped
        // without an error.
        return mnemonic == kScriptLast ? 0 : Fail(kErrLinkerBlockRange);
    }
    AddBlock(number, block);
    return 0;
}

// Stores one initial value for an ADF, ADI or ADB register. The three types share a record per
// number but have separate set marks, so ADF 5 and ADI 5 may both be given while a second ADF 5 is
// refused.
int DatabaseWriter::EepromLine(int type, std::string_view line) {
    const long number = IndexAfter(line, 4);
    if (number < 1 || number > kInitialValueLast) return Fail(kErrEepromInitSyntax);
    EepromInitRecord& r = c_.m_eepromInit[static_cast<std::size_t>(number)];
    int& set = type == kObjADF ? r.adfSet : type == kObjADI ? r.adiSet : r.adbSet;
    if (set) {
        map_.Puts("==> " + std::string(line) + "\n");
        return Fail(kErrDuplicateInitialization);
    }
    // The value is taken from column 8, which fits a three-digit index: "ADF[012]" is eight
    // characters long.
    const std::string_view text = line.substr(std::min<std::size_t>(line.size(), 8));
    DownloadSelection& d = g_downloadSelection;
    if (type == kObjADF) {
        const std::optional<float> value = ReadFloatConstant(text);
        if (!value) return Fail(kErrFloatConstantRange);
        r.adf = *value;
        d.adf = 1;
    } else {
        // "%u": a negative number wraps as the C library's scanner does
        const unsigned value = static_cast<unsigned>(ScanInteger(text).value_or(0));
        (type == kObjADI ? r.adi : r.adb) = value;
        (type == kObjADI ? d.adi : d.adb) = 1;
    }
    set = 1;
    return 0;
}

// Checks one schedule line in full and writes its record at once. Nothing is counted or written
// until destination, form and action have all been accepted.
int DatabaseWriter::ScheduleLine(std::string_view line) {
    const long index = IndexAfter(line, 4);
    if (index < 1 || index > kLastScheduleIndex) return Fail(kErrMapScheduleIndex);
    const std::vector<std::string> words = ObjectWords(line);
    std::string destinationWord = Word(words, 0);
    DbOperand destination;
    ParseDbOperand(c_, destination, destinationWord);
    // The destination's type and range decide whether it is binary or analog. An unknown object or
    // a number outside its range is neither and is refused.
    const bool binary = InRange(destination, kObjBO, 60) || InRange(destination, kObjResBit, 255);
    const bool analog = InRange(destination, kObjResFlt, 255) || InRange(destination, kObjADF, 100) ||
                        InRange(destination, kObjADI, 100) || InRange(destination, kObjADB, 100);
    if (!binary && !analog) return Fail(kErrMapScheduleDestination);
    ScheduleRecord r;
    r.type = destination.type;
    r.number = destination.number;
    const std::string form = Word(words, 1);
    std::size_t actionAt = 0;
    if (form == "WEEK") {
        // After the destination, "WEEK {MTWTF---} ON_OFF 8 0 17 30" flags Monday to Friday and has
        // its action at word 3, giving kind 3 from 8:00 to 17:30.
        ReadDayMask(Word(words, 2), r);
        actionAt = 3;
    } else if (form == "DAY") {
        // Word 3 between the day and the month is skipped without being checked, which puts the
        // action at word 5.
        r.day = Number(words, 2);
        r.month = Number(words, 4);
        actionAt = 5;
    } else {
        return Fail(kErrMapScheduleSyntax);
    }
    // The code is tested as a condition, which relies on kNoCompileError being zero.
    if (const CompileError code = ReadAction(words, actionAt, r)) return Fail(code);
    // A VALUE action needs an analog destination and the other actions a binary one; the range
    // check above accepts either.
    if (r.kind == 4 && destination.type != kObjResFlt && destination.type != kObjADF &&
        destination.type != kObjADI && destination.type != kObjADB)
        return Fail(kErrMapAnalogScheduleDestination);
    if (r.kind != 4 && destination.type != kObjBO && destination.type != kObjResBit)
        return Fail(kErrMapBinaryScheduleDestination);
    // The record number comes from the running count, not from the index in the line: the third
    // accepted schedule is written as 203 even if the script calls it 17.
    const int number = kGeneralScheduleBase + ++c_.m_generalScheduleCount;
    const std::array<int, 20> values{1,         1,         r.kind,    r.firstHour,  r.firstMinute,  r.month,
                                     r.day,     r.days[0], r.days[1], r.days[2],    r.days[3],      r.days[4],
                                     r.days[5], r.days[6], r.days[7], r.secondHour, r.secondMinute, r.period,
                                     r.type,    r.number};
    File(kSectionSchedules).Line(ScheduleLines(number, values, r.value));
    g_downloadSelection.generalSchedules = 1;
    return 0;
}

// Stores a label in the next slot when the line asks for it with the store word. Lines without
// that word are accepted but take no slot.
int DatabaseWriter::LabelLine(std::string_view line) {
    int& count = c_.m_storedLabelCount;
    // Once the table is full, further labels are only noted in the map. The count keeps rising so
    // that each message shows its own number.
    if (count > kStoredLabels) {
        map_.Printf("// Ignored label %d ^^^ exceeds stored labels in controller !!! \n", count);
        ++count;
        return 0;
    }
    const std::vector<std::string> words = ObjectWords(line);
    std::string objectWord = Word(words, 0);
    DbOperand object;
    // A definition of the controller's own point in gateway scope is no label of
    // the gateway: it is read here without counting as a misplaced reference.
    c_.m_outAssignDecoding = 1;
    ParseDbOperand(c_, object, objectWord);
    // Cleared right after the parse and before any return, so that later operands are decoded
    // normally.
    c_.m_outAssignDecoding = 0;
    if (object.scope == kScopeSpi) return 0;
    if (object.type == kObjNone) return Fail(kErrMapLabelObjectType);
    StoredLabelRecord& record = c_.m_storedLabels[static_cast<std::size_t>(count)];
    if (record.used) return Fail(kErrMapDuplicateIndexedLabel);
    if (!Word(words, 2).starts_with(kStoreWord)) return 0;
    // An object type outside this range leaves its slot at the defaults, yet the slot is still
    // counted below.
    if (object.type >= kObjAI && object.type <= kObjRemote) {
        record = {Word(words, 1), object.type, object.number, 1};
        g_downloadSelection.labelsHaveContent = 1;
    }
    if (object.type < kLabelTypes) {
        int& highest = g_labelTypeMaxNumber[object.type];
        highest = std::max(highest, object.number);
    }
    // The label that fills the last slot is warned about because WriteLabels puts another name
    // there.
    if (++count > kStoredLabels) map_.Puts("// Ignored label 200 ^^^ overwritten by controller name !!! \n");
    return 0;
}

// Records one trend definition. A second line for the same trend replaces the first, unlike
// initial values, where a duplicate is an error.
int DatabaseWriter::TrendLine(std::string_view line) {
    const long trend = IndexAfter(line, 6);
    if (trend < 1 || trend > kMaxTrends) return Fail(kErrTooManyTrends);
    const std::vector<std::string> words = ObjectWords(line);
    std::string objectWord = Word(words, 0);
    DbOperand object;
    ParseDbOperand(c_, object, objectWord);
    if (object.type == kObjNone) return Fail(kErrMapTrendObject);
    const int minutes = Number(words, 1);
    // Only the listed intervals are allowed. The record holds the 1-based position in that list,
    // not the minutes, so reordering kTrendIntervals would change the stored meaning.
    const auto interval = std::find(kTrendIntervals.begin(), kTrendIntervals.end(), minutes);
    if (interval == kTrendIntervals.end()) return Fail(kErrMapTrendInterval);
    c_.m_trendDefs[static_cast<std::size_t>(trend)] = {
        Number(words, 2) != 0 ? 3 : 0, object.type, object.number,
        static_cast<int>(interval - kTrendIntervals.begin()) + 1};
    g_downloadSelection.trends = 1;
    return 0;
}

// --- the files, after the last iteration ---

void DatabaseWriter::WriteLogicFiles() {
    for (int plc = 1; plc <= kPlcCount; ++plc) {
        const int section = kSectionPlc1 + plc - 1;
        if (!IsOpen(section)) continue;
        // A PLC file that is open but was never switched to still gets a valid program of a single
        // END.
        const std::vector<LogicBlock> placeholder{LogicBlock{kTypeEnd}};
        const bool used = plcUsed_[static_cast<std::size_t>(plc)];
        for (const std::string& line :
             LogicSectionLines(used ? blocks_[static_cast<std::size_t>(plc)] : placeholder))
            File(section).Line(line);
    }
}

void DatabaseWriter::WriteDataRegisters() {
    File(kSectionAdf).Line("[START ADF]");
    File(kSectionAdi).Line("[START ADI]");
    File(kSectionAdb).Line("[START ADB]");
    // The values are written without an index, so a reader can tell registers apart only by
    // position. Every number therefore gets a line, including those the script left at their
    // default.
    for (int n = 1; n <= kInitialValueLast; ++n) {
        const EepromInitRecord& r = c_.m_eepromInit[static_cast<std::size_t>(n)];
        File(kSectionAdf).Line(Format("%f", static_cast<double>(r.adf)));
        File(kSectionAdi).Line(Format("%u", r.adi));
        File(kSectionAdb).Line(Format("%u", r.adb));
    }
    for (int section : {kSectionAdf, kSectionAdi, kSectionAdb})
        File(section).Line(kSectionEnd);
}

void DatabaseWriter::WriteSchedules() {
    // The closing record uses the same field order as the values in ScheduleLine, with 255 in
    // place of the leading 1, and takes the next free number. After three schedules it is 204, and
    // with none it is 201.
    const std::array<int, 20> closing{255, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1};
    File(kSectionSchedules)
        .Line(ScheduleLines(kGeneralScheduleBase + c_.m_generalScheduleCount + 1, closing, 0.0f));
    File(kSectionSchedules).Line(kSectionEnd);
}

void DatabaseWriter::WriteTrends() {
    SectionFileWriter& file = File(kSectionTrends);
    file.Line("[START TRENDS]");
    // Undefined trends are written too, with their default contents. The mode goes last here
    // although it comes first when TrendLine fills the record.
    for (int n = 1; n <= kMaxTrends; ++n) {
        const TrendRecord& t = c_.m_trendDefs[static_cast<std::size_t>(n)];
        file.Line(Format("[TREND %03d]\n%u\n%u\n%u\n%u", n, static_cast<unsigned>(t.type),
                         static_cast<unsigned>(t.number), static_cast<unsigned>(t.interval),
                         static_cast<unsigned>(t.mode)));
    }
    file.Line(kSectionEnd);
}

// Works out how many remote points are in use, fills in poll limits the script left unset, then
// writes the remote section and, when there is one, the expanded section.
void DatabaseWriter::WriteRemotes() {
    int activeRemote = 0;
    int activeExpanded = 0;
    int activeRf = 0;
    for (std::size_t port = 0; port < kCompilerPorts; ++port) {
        const CommPortRecord& r = c_.m_commPort[port];
        // The RF counters start at the points the configuration reserves.
        const int rf = std::max(0, r.rfPoints - c_.m_reservedRemoteCount);
        activeRemote = std::max(activeRemote, r.remotePoints);
        activeExpanded = std::max(activeExpanded, r.expandedPoints);
        activeRf = std::max(activeRf, rf);
        // The highest point on the port, with both expanded kinds shifted by 50. For example, 30
        // remote points and 5 expanded ones give 55. The shift applies only to nonzero counts, so
        // an idle port stays at 0.
        const int highest =
            std::max({r.remotePoints, r.expandedPoints ? r.expandedPoints + kRemoteNumberShift : 0,
                      rf ? rf + kRemoteNumberShift : 0});
        const int slot = kLastRemotePollSlot[port];
        // A poll limit the script sets itself is kept; only an absent register is filled in, and
        // only when the port has points.
        if (highest && !g_configSys.Present(slot))
            g_configSys.m_register[static_cast<std::size_t>(slot)] = highest;
    }
    const bool modbus = RemotesOnModbusPort(c_);
    SectionFileWriter& file = File(modbus ? kSectionRemoteModbus : kSectionRemote);
    file.Line(modbus ? Format("[START REMOTES MODBUS] > %d // active RMT", activeRemote)
                     : Format("[START REMOTES]  > %d // active RMT", activeRemote));
    // The point table follows the same choice as the file. All slots are written, so the header's
    // active count tells how many are in use.
    const auto& points = modbus ? c_.m_remoteCom1 : c_.m_remoteCom2;
    for (std::size_t i = 0; i < points.size(); ++i)
        file.Line(Format("[REMOTE %03d]\n%d\n%d\n%d", static_cast<int>(i + 1), points[i].address,
                         points[i].kind, points[i].number));
    file.Line(kSectionEnd);
    if (expandedSection_ >= 0) WriteExpandedRemotes(activeExpanded, activeRf);
}

// Called only when an expanded section was chosen in Open, so a target that is not dual core here
// is the NVRAM one.
void DatabaseWriter::WriteExpandedRemotes(int activeExpanded, int activeRf) {
    const bool dualCore = g_configSys.Register(kCfgTarget) == kTargetDualCore;
    const bool modbus = expandedSection_ == kSectionRemoteModbusExpanded;
    const char* header =
        dualCore
            ? (modbus ? "[START DUAL CORE REMOTES_EXPANDED MODBUS]" : "[START DUAL CORE REMOTES_EXPANDED]")
            : (modbus ? "[START NVRAM REMOTES_EXPANDED MODBUS]" : "[START NVRAM REMOTES_EXPANDED]");
    // The section is loaded when the script defines points of either kind.
    const int defined = activeExpanded >= 1 || activeRf >= 1 ? 1 : 0;
    DownloadSelection& d = g_downloadSelection;
    (modbus ? d.remoteModbusDcNv : dualCore ? d.remoteDualCore : d.remoteNvram) = defined;
    SectionFileWriter& file = File(expandedSection_);
    file.Line(Format("%s > %d, %d // active RMT_X, RMT_X_RF", header, activeExpanded, activeRf));
    // One table holds both kinds: the first kExpandedRemoteSlots entries are the RMT_X points and
    // the RF points follow.
    const auto& points = c_.m_remoteExpanded;
    for (int i = 0; i < kExpandedRemoteSlots; ++i) {
        const RemotePointRecord& p = points[static_cast<std::size_t>(i)];
        file.Line(Format("[RMT_X-%03d]\n%d\n%d\n%d", kFirstExpandedRemote + i, p.address, p.kind, p.number));
    }
    // The dual-core file of the Optomux/N2 configurations also holds RES_FLT-41..50.
    const int first = dualCore && !modbus ? kFirstExpandedRf : kFirstExpandedRemote;
    // The index counts from kFirstExpandedRf even when the loop starts later. With RF points from
    // 41, a start at 51 skips the first ten RF entries instead of writing them under wrong
    // numbers.
    for (int point = first; point < kFirstExpandedRf + kExpandedRfSlots; ++point) {
        const RemotePointRecord& p =
            points[static_cast<std::size_t>(kExpandedRemoteSlots + point - kFirstExpandedRf)];
        file.Line(Format("[RMT_X_RF-%03d]\n%d\n%d\n%d", point, p.address, p.kind, p.number));
    }
    file.Line(kSectionEnd);
}

void DatabaseWriter::WriteLabels() {
    SectionFileWriter& file = File(kSectionLabels);
    file.Line("[INICIO ETIQUETAS, timeStamp=0]");
    // Gives the last slot a default name, replacing any script label stored there. It remains only
    // when m_labelCount is zero.
    c_.m_storedLabels[kStoredLabels].name = kScriptLabelName;
    for (int n = 1; n <= kStoredLabels; ++n) {
        // Works on a copy, so the name substituted in the last slot goes to the file without
        // changing the table.
        StoredLabelRecord r = c_.m_storedLabels[static_cast<std::size_t>(n)];
        if (n == kStoredLabels && c_.m_labelCount != 0)
            r = {c_.m_firstBlockIsLabel ? c_.m_labelName[0] : c_.m_controllerName, 0, 1, 1};
        // Names are cut to 18 characters only here; the table keeps them at full length.
        file.Line(Format("[ETIQUETA %d]\n%d\n%d\n", n, r.type, r.number) + Cut(r.name));
    }
    file.Line(kSectionEnd);
}

void DatabaseWriter::WriteWireless() {
    SectionFileWriter& file = File(kSectionWireless);
    file.Line("[START WIRELESS]");
    // Links carry no number in the file, so unused ones are written as well to keep the positions.
    for (const WirelessLinkRecord& link : c_.m_wirelessLinks)
        file.Line(Format("%d\n%d\n%d", link.defined, link.group, link.address));
    file.Line(kSectionEnd);
}

void DatabaseWriter::WriteCalibration() {
    SectionFileWriter& file = File(kSectionCalibration);
    file.Line("[START ANALOG INPUT CALIBRATION]");
    for (int input = 1; input <= kAnalogInputs; ++input) {
        const AiConfigRecord& r = c_.m_aiConfig[static_cast<std::size_t>(input)];
        file.Line(Format("[CALIB_AI %03d]\n%d\n%f", input, r.type, static_cast<double>(r.calibration)));
    }
    file.Line(kSectionEnd);
}

// A command-line run that restores chosen sections ("-ol:") finds only the
// section files the script gave content.
void DatabaseWriter::DropEmptySections() {
    if (!g_commandLineMode || g_loadAreaFlags == 0) return;
    const DownloadSelection& d = g_downloadSelection;
    const auto& port = c_.m_commPort;
    const bool wireless = std::any_of(c_.m_wirelessLinks.begin(), c_.m_wirelessLinks.end(),
                                      [](const WirelessLinkRecord& l) { return l.defined != 0; });
    // Pairs each section with whether the script left it without content. Sections not listed are
    // always kept. Both remote files appear although only one is open, so an old copy of the
    // unused one is removed as well.
    const std::pair<int, bool> empty[] = {
        {kSectionAdf, !d.adf},
        {kSectionAdi, !d.adi},
        {kSectionAdb, !d.adb},
        {kSectionLabels, !d.labelsHaveContent},
        {kSectionTrends, !d.trends},
        {kSectionSchedules, !d.generalSchedules},
        {kSectionRemote, port[1].remotePoints == 0},
        {kSectionRemoteModbus, port[0].remotePoints == 0},
        {kSectionRemoteDualCore, port[2].expandedPoints == 0 && port[2].rfPoints == 0},
        {kSectionWireless, !wireless},
        {kSectionCalibration, !c_.m_aiCalibrationDefined},
    };
    for (const auto& [section, drop] : empty) {
        if (!drop) continue;
        File(section).Abandon();
        open_[static_cast<std::size_t>(section)] = false;
        // Abandoning only discards the new contents; the list lets Commit delete a file left by an
        // earlier compile.
        dropped_.push_back(section);
    }
}

// Tries every open section even after one fails, but old files are deleted only when all
// succeeded. Sections committed before a failure are not rolled back.
int DatabaseWriter::Commit() {
    bool ok = true;
    // Kept for the forced download, which deletes every section file not in this list except
    // limits and alarms, two sections that Open never opens.
    std::vector<int> written;
    for (int section = 0; section < kSectionCount; ++section) {
        if (!IsOpen(section)) continue;
        if (File(section).Commit())
            written.push_back(section);
        else
            ok = false;
    }
    open_.fill(false);
    if (!ok) return ReportCompileError(c_, map_, kErrDatabaseFileOpen);
    c_.m_sectionFilesWritten = 1;
    const bool gateway = c_.m_gtw7Database != 0;
    for (int section : dropped_)
        if (const std::optional<std::string> path = SectionFilePath(section, gateway)) RemoveFile(*path);
    // A forced download sends every section: only what this compile wrote may stay.
    if (c_.m_forceDownloadAll)
        for (int section = 0; section < kSectionCount; ++section)
            if (section != kSectionLimits && section != kSectionAlarms &&
                std::find(written.begin(), written.end(), section) == written.end())
                if (const std::optional<std::string> path = SectionFilePath(section, gateway))
                    RemoveFile(*path);
    return 0;
}

int DatabaseWriter::Finish(bool commit) {
    map_.Puts("\n// STAGE 6, END\n");
    // Ending without a commit is not an error: the files are abandoned and 0 is returned.
    if (!commit) {
        for (SectionFileWriter& file : files_)
            file.Abandon();
        open_.fill(false);
        return 0;
    }
    WriteLogicFiles();
    WriteDataRegisters();
    WriteSchedules();
    WriteTrends();
    WriteRemotes();
    WriteLabels();
    WriteWireless();
    WriteCalibration();
    // Must come after the writers, which still use every open file, and before Commit, which skips
    // the sections closed here.
    DropEmptySections();
    return Commit();
}
