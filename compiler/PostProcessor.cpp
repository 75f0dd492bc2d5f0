/*
 * Turns the tokenised script into listing lines, label notes and numbered instructions in one
 * pass. RunPostProcessor sorts lines by how they start: a listing line announces a token count,
 * and the TOKEN line after it hands the statement to CompileOneStatement. There StatementScan
 * gathers and normalises the tokens into m_tokens, and CompileStatement or CompileDefinitions then
 * works from them. The steps share the CompilerState, whose current PLC and block number place the
 * next label or instruction. WriteSummary runs only after a pass without an error.
 */
#include "compiler/PostProcessor.h"

#include <algorithm>
#include <string_view>

#include "compiler/CodeCounters.h"
#include "compiler/Definitions.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"
#include "compiler/Preprocessor.h"
#include "compiler/Statements.h"
#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

constexpr std::size_t kStageLineBuffer = 1000; // lines of "script.pre" are read with at most 999 characters
constexpr std::size_t kSignificantToken = 32;  // characters of a token or label the pass keeps
constexpr int kListingOpenColumn = 17;
constexpr int kListingCloseColumn = 21;
constexpr int kListingGlobalLineColumn = 5;
constexpr int kListingFileLineColumn = 11;
constexpr std::string_view kTokenLine = "TOKEN";

// A line of "script.pre"; a "%" becomes "*" so that no script text can ever act
// as a format.
bool ReadStageLine(TextFile& pre, std::string& line) {
    if (!pre.Gets(line, kStageLineBuffer)) return false;
    std::replace(line.begin(), line.end(), '%', '*');
    return true;
}

// Gives 0 when the line ends before the column or no number starts there. The clamp to a million
// either way lets the long narrow to int without overflow.
int NumberAt(const std::string& line, std::size_t column) {
    if (column >= line.size()) return 0;
    return static_cast<int>(
        std::clamp<long>(ScanInteger(std::string_view(line).substr(column)).value_or(0), -1000000, 1000000));
}

bool IsDefineKeyword(int keyword) {
    return keyword == kKwDefine || keyword == kKwDef || keyword == kKwDeclare || keyword == kKwDec;
}

// The whole name has to match. FirstLabel gives such a name a table entry but no block of its own.
bool IsMarker(const std::string& name) {
    return std::any_of(std::begin(kDefinitionMarkers), std::end(kDefinitionMarkers),
                       [&](const char* marker) { return name == marker; });
}

// Serves one statement. Tokens must be handled in order, because token 0 sets firstKeyword_ and
// that decides how the later ones are treated; it stays 0 when the statement opens with a label.
class StatementScan {
public:
    StatementScan(CompilerState& compiler, TextFile& pre, TextFile& pr2, int tokenCount)
        : c_(compiler), pre_(pre), pr2_(pr2), n_(tokenCount) {}

    int Run(const std::string& firstLine);

private:
    int Report(CompileError code) { return ReportCompileError(c_, pr2_, code); }
    int TakeLabel(int index, const std::string& text);
    int FirstLabel(const std::string& name);
    // The token as the later stages read it: a float constant as "%f", an operand
    // by its type's name. False for a float constant no float can hold.
    bool Normalise(int index, std::string& token);
    // The name of a definition stays as written: it is checked, not replaced.
    bool IsDefinedName(int index, const std::string& text) const {
        // The name is token 2, or token 3 when an = stands at 2. Run has already stored token 2 by
        // the time index 3 is asked about.
        if (!IsDefineKeyword(firstKeyword_)) return false;
        return (index == 2 && text != "=") || (index == 3 && c_.m_tokens[2] == "=");
    }

    CompilerState& c_;
    TextFile& pre_;
    TextFile& pr2_;
    int n_;
    int firstKeyword_ = 0;
};

int StatementScan::Run(const std::string& firstLine) {
    // Clears the previous statement, so a shorter one does not see leftover tokens. The total
    // stays 0 until every token has passed.
    c_.m_tokens.fill({});
    c_.m_labelLine = 0;
    c_.m_lineTokenTotal = 0;
    // Tested before the loop, since the loop index is used directly as an index into m_tokens.
    if (n_ > kMaxTokens) return Report(kErrTooManyTokens);
    for (int i = 0; i < n_; ++i) {
        std::string line = firstLine;
        // The caller has already read the line of token 0; the others come from the file, and
        // running out of lines early is an error.
        if (i > 0 && !ReadStageLine(pre_, line)) return Report(kErrUnexpectedEndOfFile);
        ++c_.m_lineCount;
        if (!line.starts_with(kTokenLine)) return Report(kErrUnknownToken);
        const std::string text =
            line.size() > kTokenTextColumn ? std::string(WithoutLineEnd(line.substr(kTokenTextColumn))) : "";
        if (text.starts_with('[')) {
            if (int failed = TakeLabel(i, text)) return failed;
        } else {
            // Cut before it is normalised, so the keyword and operand lookups see at most 32
            // characters.
            std::string token = text.substr(0, kSignificantToken);
            if (!Normalise(i, token))
                return ReportCompileError(c_, pr2_, kErrFloatConstantRange, ReadyTextFloatConstantRange(token));
            c_.m_tokens[static_cast<std::size_t>(i)] = std::move(token);
        }
    }
    c_.m_lineTokenTotal = n_;
    c_.m_tokenCount = n_;
    return 0;
}

int StatementScan::TakeLabel(int index, const std::string& text) {
    // For "[LOOP]" the closing bracket is at 5, so four characters from index 1 are taken. Without
    // a closing bracket the rest of the text is the name.
    std::string name = text.substr(1, text.find(']') - 1);
    name.resize(std::min(name.size(), kSignificantToken));
    // The lookups may rewrite the text they are given, so each works on a fresh copy and the name
    // is stored as written.
    std::string probe = name;
    if (FindKeywordNumber(c_, probe) != 0) return Report(kErrLabelIsKeyword);
    DbOperand op;
    probe = name;
    if (ParseDbOperand(c_, op, probe).type != kObjNone) return Report(kErrLabelIsDatabaseObject);
    c_.m_tokens[static_cast<std::size_t>(index)] = name;
    // A label marks a position only when it opens the statement. Further on it is a plain token
    // that has passed the same two checks.
    if (index > 0) return 0;
    return FirstLabel(name);
}

int StatementScan::FirstLabel(const std::string& name) {
    // Comes before the block is written and counted, so the table records the number of the
    // label's own block.
    if (StoreLabel(c_, pr2_, name, 0, n_) != 0) return 1;
    // Tells CompileOneStatement that nothing is left to compile after the scan.
    c_.m_labelLine = 1;
    if (IsMarker(name)) return 0;
    WriteInstruction(pr2_, c_, UserLabelBody(name));
    // Has to be tested before CountOrReport counts the block.
    if (c_.m_currentInstruction == 1) c_.m_firstBlockIsLabel = 1;
    return CountOrReport(c_, pr2_) ? 1 : 0;
}

bool StatementScan::Normalise(int index, std::string& token) {
    // After the comment keyword the remaining tokens stay as written, even where they look like
    // operands or numbers.
    if (index > 0 && firstKeyword_ == kKwPlcComment) return true;
    std::string probe = token;
    const int keyword = FindKeywordNumber(c_, probe);
    if (index == 0) firstKeyword_ = keyword;
    // Keywords also keep their written form; the possibly rewritten probe is dropped.
    if (keyword != 0 || IsDefinedName(index, token)) return true;
    DbOperand op;
    probe = token;
    ParseDbOperand(c_, op, probe);
    if (op.type == kObjKFloat) {
        // The operand parser never fails: read as 0, such a constant would compile.
        if (!ReadFloatConstant(token)) return false;
        // The constant gets six decimals: 0.5 becomes 0.500000.
        token = Format("%f", static_cast<double>(op.value));
    } else if (op.type != kObjNone) {
        token = OperandText(c_, op);
    }
    return true;
}

// --- the summary after an error-free pass ---

void WritePlcSummary(const CompilerState& c, TextFile& pr2) {
    const std::array<int, 3> used{c.m_usePlc1, c.m_usePlc2, c.m_usePlc3};
    int sum = 0;
    int usedCount = 0;
    for (std::size_t p = 0; p < used.size(); ++p) {
        if (!used[p]) continue;
        sum += c.m_plcInstructionCount[p + 1];
        ++usedCount;
    }
    // With no PLC in use the capacity is 1, which avoids a division by zero; the sum is 0 then, so
    // the line shows 0.0%.
    const int capacity = usedCount ? kPlcInstructionCapacity * usedCount : 1;
    pr2.Puts(Format("// PLC INSTRUCTIONS:\t%d\t%1.1f%c of %d\n", sum, sum * 100.0 / capacity, '%', capacity));
    for (std::size_t p = 0; p < used.size(); ++p)
        if (used[p])
            pr2.Puts(
                Format("// PLC%d: \t %3d of 400\n", static_cast<int>(p + 1), c.m_plcInstructionCount[p + 1]));
}

void WriteTables(const CompilerState& c, TextFile& pr2) {
    pr2.Puts(Format("\n// ------------------ LABELS = %d ------------------\n", c.m_labelCount));
    for (int i = 0; i < std::min(c.m_labelCount, kMaxLabels); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // RemapLabels finds these lines by their start, LABEL[ here and LAB_T_ below, and turns
        // them into comments once blocks are renumbered. A changed prefix has to be changed there
        // too.
        pr2.Puts(Format("LABEL[%03d] @ PLC%d[%03d] ", i + 1, c.m_labelPlc[at], c.m_labelInstruction[at]) +
                 c.m_labelName[at] + "\n");
    }
    pr2.Puts(Format("\n// ------------------ CUSTOM DEFINES = %d ------------------\n", c.m_defineCount));
    for (int i = 0; i < std::min(c.m_defineCount, kMaxDefines); ++i) {
        const auto at = static_cast<std::size_t>(i);
        pr2.Puts(Format("DEFINE[%04d] ", i + 1) + scopeErrorName(c, i) +
                 Format("_%03d \t", c.m_defineNumber[at]) + c.m_defineName[at] +
                 (c.m_defineStore[at] ? " \tTQ_STORE\n" : " \tNO_TQ_STORE\n"));
    }
    // Generated labels are numbered from 1, so the clamp ends at the last slot, one less than the
    // slot count.
    const int tempLabels = std::clamp(c.m_highestTempLabel, 0, kTempLabelSlots - 1);
    pr2.Puts(Format("\n// ------------------ TEMP_LABELS = %d ------------------\n", tempLabels));
    for (int i = 1; i <= tempLabels; ++i) {
        const auto at = static_cast<std::size_t>(i);
        pr2.Puts(Format("LAB_T_%03d @ PLC%d[%03d]\n", i, c.m_tempLabelPlc[at], c.m_tempLabelInstruction[at]));
    }
    const int constants = std::clamp(c.m_floatConstCount, 0, kMaxFloatConstants);
    pr2.Puts(Format("\n// ------------------ ADF CONSTANTS = %d ------------------\n", constants));
    // Constants are placed downwards from register 100: the first is listed at 100, the second at
    // 99.
    for (int i = 0; i < constants; ++i)
        pr2.Puts(Format("EEPROM-ADF[%03d] = %f\n", 100 - i,
                        static_cast<double>(c.m_floatConsts[static_cast<std::size_t>(i)])));
}

void WriteStacks(const CompilerState& c, TextFile& pr2) {
    pr2.Puts("\n// ------------------ STACK INFORMATION ------------------\n");
    const int adf = std::clamp(c.m_floatConstCount, 0, kMaxFloatConstants);
    // The range is worked out back from the top register: three constants give 101 - 3, so
    // ADF_98..100. The two stacks below follow the same pattern, with a RES_BIT depth of 5 giving
    // 236..240.
    if (adf)
        pr2.Puts(Format("// Stack used for: ADF     = %3d from: ADF_%d..%d\n", adf, 101 - adf, 100));
    else
        pr2.Puts("// Stack used for: ADF     = 0\n");
    const int flt = c.m_resFltMaxDepth;
    if (flt)
        pr2.Puts(Format("// Stack used for: RES_FLT = %3d from: RES_FLT_%d..%d\n", flt, 41 - flt, 40));
    else
        pr2.Puts("// Stack used for: RES_FLT = 0\n");
    const int bit = c.m_resBitMaxDepth;
    if (!bit)
        pr2.Puts("// Stack used for: RES_BIT = 0\n\n");
    else if (c.m_smallResBitStack)
        pr2.Puts(Format("// Stack used for: RES_BIT = %3d from: RES_BIT_%d..%d (OVERLAPPED STACK)\n\n", bit,
                        241 - bit, 240));
    else
        pr2.Puts(Format("// Stack used for: RES_BIT = %3d from: RES_BIT_%d..%d (NON-OVERLAPPED STACK)\n\n",
                        bit, 241 - bit, 240));
}

void WriteSummary(const CompilerState& c, TextFile& pr2) {
    // These two closing instructions are written without a CountOrReport call, unlike the label
    // blocks earlier in the pass.
    WriteInstruction(pr2, c, EndWord());
    WriteInstruction(pr2, c, kScriptLast);
    pr2.Puts("\n{EOF}\n");
    pr2.Puts("// ==================== Compile sucessfull ====================\n");
    pr2.Puts(Format(
        "// LINES:\t\t%d\n// VALID LINES:\t\t%d\n// ERRORS:\t\t%d\n// DEFINES:\t\t%d\n// LABELS:\t\t%d\n// "
        "ADF FLOAT CONSTANTS:\t%d\n",
        c.m_lineCount, c.m_validLineCount, c.m_errorCount, c.m_defineCount, c.m_labelCount,
        c.m_floatConstCount));
    WritePlcSummary(c, pr2);
    WriteTables(c, pr2);
    WriteStacks(c, pr2);
}

void ResetPass(CompilerState& c) {
    c.m_lineCount = 0;
    c.m_validLineCount = 0;
    c.m_errorCount = 0;
    c.m_lineTokens = 0;
    c.m_defineCount = 0;
    c.m_labelCount = 0;
    // Block and PLC numbers start at 1. A block number of 1 is also what makes CompileOneStatement
    // write a start label.
    c.m_currentInstruction = 1;
    c.m_currentPlc = 1;
    // StoreLabel searches the whole array and not just the counted part, so a name left from an
    // earlier pass would be reported as a duplicate.
    c.m_labelName.fill({});
    c.m_defineName.fill({});
    c.m_defineType.fill(0);
    c.m_defineScope.fill(0);
    c.m_defineNumber.fill(0);
    c.m_defineStore.fill(0);
}

// The fixed columns of a listing line: "-" at 16, "[" at 17, "]" at 21.
bool TakeListingLine(CompilerState& c, const std::string& line) {
    // The length is tested first so that the column reads stay inside the line. On a mismatch the
    // list fields keep their former values.
    if (line.size() <= kListingCloseColumn || line[kListingDashColumn] != '-' ||
        line[kListingOpenColumn] != '[' || line[kListingCloseColumn] != ']')
        return false;
    c.m_listTokenCount = NumberAt(line, kListingCountColumn);
    c.m_listFile = NumberAt(line, 1);
    c.m_listGlobalLine = NumberAt(line, kListingGlobalLineColumn);
    c.m_listFileLine = NumberAt(line, kListingFileLineColumn);
    return true;
}

// The scratch registers start afresh with every statement (the RES_BIT stack
// only while it is the small, overlapped one).
void StartStatement(CompilerState& c) {
    c.m_resFltDepth = 0;
    if (c.m_smallResBitStack) c.m_resBitDepth = 0;
}

int CompileOneStatement(CompilerState& c, TextFile& pre, TextFile& pr2, const std::string& firstLine) {
    // A token line outside a statement: the listing before it announced no tokens.
    if (c.m_listTokenCount < 1) return ReportCompileError(c, pr2, kErrTokenSequence);
    // The scan reports its own error first, and this adds a second, more general one; the calls
    // below are wrapped in the same way.
    if (ScanLabelsAndDefineBlocks(c, pre, pr2, c.m_listTokenCount, firstLine) != 0)
        return ReportCompileError(c, pr2, kErrTokenArray);
    // A PLC's first block is a label: unless the statement brings one, a start label is written
    // and counted before any of its code. A definition marker sets m_labelLine without a block, so
    // the start label then comes with the next statement.
    if (c.m_currentInstruction == 1 && !c.m_labelLine) {
        WriteInstruction(pr2, c, StartPlcLabel());
        if (CountOrReport(c, pr2)) return ReportCompileError(c, pr2, kErrTokenArray);
    }
    if (c.m_labelLine) return 0;
    c.m_lineTokens = c.m_listTokenCount;
    StartStatement(c);
    // A copy, because the lookup may rewrite it while m_tokens must keep the normalised text for
    // the compile calls.
    std::string first = c.m_tokens[0];
    const int keyword = FindKeywordNumber(c, first);
    if (keyword == 0)
        return CompileStatement(c, pre, pr2) != 0 ? ReportCompileError(c, pr2, kErrExpressionProcessing) : 0;
    if (CompileDefinitions(c, pre, pr2, keyword) == 0) return 0;
    // A number past the end of the keyword table has no entry there, so the message falls back on
    // the token itself.
    const std::string word =
        keyword < kKeywordSlots ? g_keywordTable[static_cast<std::size_t>(keyword)] : first;
    return ReportCompileError(c, pr2, kErrKeywordProcessing, ReadyTextKeyword(keyword, word));
}

} // namespace

int StoreLabel(CompilerState& compiler, TextFile& pr2, const std::string& name, int tag, int tokenCount) {
    if (compiler.m_labelCount >= kMaxLabels) return ReportCompileError(compiler, pr2, kErrTooManyLabels);
    if (std::find(compiler.m_labelName.begin(), compiler.m_labelName.end(), name) !=
        compiler.m_labelName.end())
        return ReportCompileError(compiler, pr2, kErrDuplicateLabel);
    // The index is the count before the increment, while the note below prints the count after it:
    // the first label sits at 0 and is shown as LABEL[001].
    const auto at = static_cast<std::size_t>(compiler.m_labelCount++);
    compiler.m_labelName[at] = name.substr(0, kMaxNameLength);
    compiler.m_labelPlc[at] = compiler.m_currentPlc;
    compiler.m_labelInstruction[at] = compiler.m_currentInstruction;
    // With its leading tabs the note is no listing line to the dual-assignment pass, so it makes
    // that pass write out a held assignment.
    pr2.Puts(Format("\t\t\t[%02d-%02d] LABEL[%03d]: ", tag, tokenCount, compiler.m_labelCount) + name + "\n");
    return 0;
}

int ScanLabelsAndDefineBlocks(CompilerState& compiler, TextFile& pre, TextFile& pr2, int tokenCount,
                              const std::string& firstLine) {
    return StatementScan(compiler, pre, pr2, tokenCount).Run(firstLine);
}

int RunPostProcessor(CompilerState& compiler, TextFile& pre, TextFile& pr2) {
    ResetPass(compiler);
    std::string line;
    while (ReadStageLine(pre, line)) {
        ++compiler.m_lineCount;
        if (line.starts_with("//")) {
            pr2.Puts(line);
        } else if (line.starts_with('[')) {
            ++compiler.m_validLineCount;
            if (!TakeListingLine(compiler, line))
                return ReportCompileError(compiler, pr2, kErrTokenDecode,
                                          ReadyTextTokenDecode(WithoutLineEnd(line)));
            // Written ahead of the statement's instructions. The optimiser depends on this order
            // to see an EEPROM_WRITE listing before the assignment it permits.
            pr2.Puts(line);
        } else if (!line.starts_with(kTokenLine)) {
            // An empty line ends up here too and stops the pass.
            return ReportCompileError(compiler, pr2, kErrTokenSequence);
        } else if (int failed = CompileOneStatement(compiler, pre, pr2, line)) {
            return failed;
        }
    }
    WriteSummary(compiler, pr2);
    return 0;
}
