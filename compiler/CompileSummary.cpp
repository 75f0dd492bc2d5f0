/*
 * Turns the counters of a compile into its report: the summary text, the statistics record, the
 * usage listing and the warnings. The functions only read CompilerState. SummaryParts builds six
 * strings that both SummaryMessage and UsageText take, and BuildCompileProcess fills the record
 * that CompileProcessBytes packs into bytes. Each stack hangs down from a fixed top register, so n
 * entries begin at top + 1 - n; the collision test, the record and the text share that formula.
 */
#include "compiler/CompileSummary.h"

#include "compiler/Diagnostics.h"
#include "compiler/SectionTracking.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kAdfTop = 100;
constexpr int kResFltTop = 40;
constexpr int kResFltStack = 10;
constexpr int kResBitTop = 240;
constexpr int kSmallResBitStack = 20;
constexpr int kLargeResBitStack = 180;

struct WarningRow {
    int CompileFlags::*flag;
    const char* text;
    bool notInGatewayScope;
};

// Row order is output order in CompileWarnings, which tests each flag through its member pointer;
// a new warning needs only a row.
constexpr WarningRow kWarnings[] = {
    {&CompileFlags::m_stackCollision,
     "WARNING: A stack collission was detected, check that result register bits or floats registers manually "
     "used in your program don't collide with registers used by the stack.",
     false},
    {&CompileFlags::m_warnAlternate,
     "WARNING: An alternate / parallel instruction is used.\n\nAfter the controller is loaded it must be "
     "reset for "
     "this instruction to operate correctly.",
     false},
    {&CompileFlags::m_warnAlternateTimers,
     "WARNING: An alternate / parallel instruction is used with timers enabled, make sure the needed timers "
     "are "
     "added and configured accordingly.",
     false},
    {&CompileFlags::m_warnStageTimers,
     "WARNING: A HVAC stage instruction used with timers, make sure the needed timers are added and "
     "configured "
     "correctly.",
     false},
    {&CompileFlags::m_warnEepromAssign,
     "WARNING: A value is being assigned to an EEPROM memory register in a left operand without the "
     "INITIALIZE "
     "keyword. \n\nThis can potentially damage memory if it is done outside an allocation context controlled "
     "by an "
     "event.",
     true},
};

std::array<int, 3> UsedPlcs(const CompilerState& c) {
    return {c.m_usePlc1, c.m_usePlc2, c.m_usePlc3};
}

// plc is 1..3 because entry 0 of the array is unused, while UsedPlcs is indexed from 0; hence p
// here and p - 1 there.
int BlockCount(const CompilerState& c, int plc) {
    return c.m_plcInstructionCount[static_cast<std::size_t>(plc)];
}

// The cast comes before the division, so 100 of 400 gives 25.0 and not an integer 0. whole must
// not be zero.
double Percent(int part, int whole) {
    return static_cast<double>(part) / whole * 100.0;
}

std::string PlcLines(const CompilerState& c) {
    std::string text;
    int used = 0;
    int sum = 0;
    const std::array<int, 3> plcs = UsedPlcs(c);
    for (int p = 1; p <= 3; ++p) {
        if (!plcs[static_cast<std::size_t>(p - 1)]) continue;
        ++used;
        sum += BlockCount(c, p);
        text += Format("PLC%d instr.   \t= %d\t(%1.1f %c) space used\n", p, BlockCount(c, p),
                       Percent(BlockCount(c, p), kPlcCapacity), '%');
    }
    if (used == 0) return "TOTAL instr.  \t= 0 \t(0 %) total space used\n\n";
    // A single PLC gets no total line. With 100 and 300 instructions in two PLCs, sum is 400 of
    // 800 and the line shows 50.0 %.
    if (used >= 2)
        text += Format("TOTAL instr. %d\t= %d\t(%1.1f %c) total space used\n\n", used * kPlcCapacity, sum,
                       Percent(sum, used * kPlcCapacity), '%');
    return text;
}

// Marks are filled by section index, so the labels in the format must keep the order of
// m_sectionChanged, PLC1 first and ALM last. With no change the grid is left out.
std::string ChangedSections(const CompilerState& c) {
    const std::string& label = DriverText(DriverMessage::ModifiedSections);
    const int count = CountChangedSections(c);
    if (count == 0) return Format("\n\n%s: 0", label.c_str());
    std::array<char, kSectionCount> mark{};
    for (std::size_t i = 0; i < mark.size(); ++i)
        mark[i] = c.m_sectionChanged[i] ? '#' : '.';
    return Format(
        "\n\n%s: %d\n[%c] PLC1 \t\t[%c] PLC2 \t\t[%c] PLC3\n[%c] ADF \t\t[%c] ADI \t\t[%c] ADB\n[%c] SCH "
        "\t\t[%c] TREND\n[%c] RMT \t\t[%c] RMT-MB    \t[%c] RMT-DC\n[%c] RMT_XP \t[%c] RMT_XP_MB\n[%c] WLS "
        "\t\t[%c] LAB \t\t[%c] SYSTEM\n[%c] CAL-AI   \t[%c] LIMIT \t\t[%c] ALM\n",
        label.c_str(), count, mark[0], mark[1], mark[2], mark[3], mark[4], mark[5], mark[6], mark[7], mark[8],
        mark[9], mark[10], mark[11], mark[12], mark[13], mark[14], mark[15], mark[16], mark[17], mark[18]);
}

} // namespace

// Compares the highest register the program names with the lowest one of the stack. At a RES_BIT
// depth of 20 the stack begins at 221, so naming RES_BIT_221 collides and 220 does not. Depth 0
// gives 241, above the top register, so an unused stack reports no collision.
bool StackCollision(const CompilerState& c) {
    return c.progMaxResBit >= kResBitTop + 1 - c.m_resBitMaxDepth ||
           c.progMaxResFlt >= kResFltTop + 1 - c.m_resFltMaxDepth;
}

CompileProcessRecord BuildCompileProcess(const CompilerState& c) {
    CompileProcessRecord r;
    const std::array<int, 3> plcs = UsedPlcs(c);
    int* pct[3] = {&r.pctUsagePLC1, &r.pctUsagePLC2, &r.pctUsagePLC3};
    // The cast drops the fraction: 150 of 400 blocks is 37.5 in the summary line but 37 in the
    // record. An unused PLC keeps 0.
    for (int p = 1; p <= 3; ++p)
        if (plcs[static_cast<std::size_t>(p - 1)])
            *pct[p - 1] = static_cast<int>(Percent(BlockCount(c, p), kPlcCapacity));
    // A stack of depth 0 is skipped, which leaves the record's start floors of 100, 40 and 240.
    // Three float constants give floor 98.
    if (const int n = c.m_floatConstCount; n > 0) {
        r.stackUsedADFqtty = n;
        r.stackUsedADFFloor = kAdfTop + 1 - n;
    }
    if (const int n = c.m_resFltMaxDepth; n > 0) {
        r.stackUsedResFltQtty = n;
        r.stackUsedResFltFloor = kResFltTop + 1 - n;
    }
    if (const int n = c.m_resBitMaxDepth; n > 0) {
        r.stackUsedResBitQtty = n;
        r.stackUsedResBitFloor = kResBitTop + 1 - n;
        r.stackResBitOverlapped = c.m_smallResBitStack ? 1 : 0;
    }
    r.progMaxResFlt = c.progMaxResFlt;
    r.progMaxResBit = c.progMaxResBit;
    r.stackCollission = StackCollision(c) ? 1 : 0;
    return r;
}

// The order of fields fixes the stored layout and must match kNames in UsageText. The cast keeps
// the low eight bits, so only values within 0..255 come through unchanged.
std::array<std::uint8_t, kCompileProcessBytes> CompileProcessBytes(const CompileProcessRecord& r) {
    const std::array<int, kCompileProcessBytes> fields{
        r.pctUsagePLC1,         r.pctUsagePLC2,        r.pctUsagePLC3,         r.stackUsedADFqtty,
        r.stackUsedADFFloor,    r.stackUsedResFltQtty, r.stackUsedResFltFloor, r.stackUsedResBitQtty,
        r.stackUsedResBitFloor, r.progMaxResFlt,       r.progMaxResBit,        r.stackResBitOverlapped,
        r.stackCollission,      r.remotesXP,           r.remoteGTW7com1_2,     r.remoteGTW7ip};
    std::array<std::uint8_t, kCompileProcessBytes> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(fields[i]);
    return bytes;
}

std::array<std::string, 6> SummaryParts(const CompilerState& c) {
    std::array<std::string, 6> parts;
    parts[0] = PlcLines(c);
    const int adf = c.m_floatConstCount;
    // At 5 % per constant, 20 constants make 100 %; 4 constants show 20 % and ADF_97..100.
    parts[1] = adf > 0 ? Format("Stack ADF    \t= %d\t%1.0f %c\tADF_%d..%d\n", adf, 5.0 * adf, '%',
                                kAdfTop + 1 - adf, kAdfTop)
                       : "Stack ADF    \t= 0\n";
    const int flt = c.m_resFltMaxDepth;
    parts[2] = flt > 0 ? Format("Stack RES_FLT\t= %d\t%1.0f %c\tRES_FLT_%d..%d\n", flt,
                                Percent(flt, kResFltStack), '%', kResFltTop + 1 - flt, kResFltTop)
                       : "Stack RES_FLT\t= 0 \t(**not used)\n";
    const int bit = c.m_resBitMaxDepth;
    // The percentage depends on the stack kind but the range does not: depth 18 is 90 % of the
    // small stack and 10 % of the large one, and RES_BIT_223..240 in both.
    if (bit == 0)
        parts[3] = "Stack RES_BIT\t= 0 \t(**not used)\n";
    else if (c.m_smallResBitStack)
        parts[3] = Format("Stack RES_BIT\t= %d\t%1.0f %c\tRES_BIT_%d..%d\n\t\t\t(Overlapped stack)\n", bit,
                          Percent(bit, kSmallResBitStack), '%', kResBitTop + 1 - bit, kResBitTop);
    else
        parts[3] = Format("Stack RES_BIT\t= %d\t%1.0f %c\tRES_BIT_%d..%d\n\t\t\t(Non-Overlapped stack)\n",
                          bit, Percent(bit, kLargeResBitStack), '%', kResBitTop + 1 - bit, kResBitTop);
    // No newline ends this part because ChangedSections begins with two.
    parts[4] = Format("Max RES_FLT\t= %d\nMax RES_BIT\t= %d", c.progMaxResFlt, c.progMaxResBit);
    parts[5] = ChangedSections(c);
    return parts;
}

// The driver text is itself the format string, so in each language it must take six strings in
// this order.
std::string SummaryMessage(const std::array<std::string, 6>& p) {
    return Format(DriverText(DriverMessage::CompiledNoErrors).c_str(), p[0].c_str(), p[1].c_str(),
                  p[2].c_str(), p[3].c_str(), p[4].c_str(), p[5].c_str());
}

std::string UsageText(const std::array<std::string, 6>& parts, const CompileProcessRecord& r) {
    std::string text = "Results of compilation process:\n";
    for (const std::string& part : parts)
        text += part;
    text += Format("\nStack collission= [%s]\n\n", r.stackCollission ? "Yes" : "No");
    text += "Data saved in EEPROM 16 bytes @ 32435-32450:\n";
    static constexpr const char* kNames[kCompileProcessBytes] = {
        "pctUsagePLC1",         "pctUsagePLC2",        "pctUsagePLC3",         "stackUsedADFqtty",
        "stackUsedADFFloor",    "stackUsedResFltQtty", "stackUsedResFltFloor", "stackUsedResBitQtty",
        "stackUsedResBitFloor", "progMaxResFlt",       "progMaxResBit",        "stackResBitOverlapped",
        "stackCollission",      "remotesXP",           "remoteGTW7com1_2",     "remoteGTW7ip"};
    // The listing prints the packed bytes, not the record's ints, so it shows the values as they
    // are stored.
    const std::array<std::uint8_t, kCompileProcessBytes> bytes = CompileProcessBytes(r);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text += Format("compileProcess.%s = %d\n", kNames[i], bytes[i]);
    return text;
}

std::vector<std::string> CompileWarnings(const CompilerState& c) {
    std::vector<std::string> warnings;
    // m_suppressWarnings is not consulted here; a set flag yields its text unless the row is
    // barred in gateway scope.
    for (const WarningRow& row : kWarnings)
        if (c.*row.flag && !(row.notInGatewayScope && c.m_gatewayScope)) warnings.emplace_back(row.text);
    return warnings;
}
