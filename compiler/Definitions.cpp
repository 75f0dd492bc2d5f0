/*
 * Turns one keyword-led statement into lines of the output file and changes to the shared
 * CompilerState. CompileDefinitions wraps the statement in a DefinitionStatement and runs the
 * handler of the matching row in kDefinitionTable; a handler serving several keywords tells them
 * apart by the statement's keyword. Program structure handlers write a block with WriteInstruction
 * and then count it with CountBlock. Names pass CheckDefinitionName before StoreDefinition gives
 * them a slot, and the device definitions use that same pair. A nonzero result means the error is
 * already reported, so callers just pass it up.
 */
#include "compiler/Definitions.h"

#include <algorithm>

#include "compiler/CodeCounters.h"
#include "compiler/ConfigSys.h"
#include "compiler/DeviceDefinitions.h"
#include "compiler/Diagnostics.h"
#include "compiler/Expressions.h"
#include "compiler/InstructionLine.h"
#include "compiler/Keywords.h"
#include "compiler/PostProcessor.h"
#include "link/Points.h"
#include "platform/io/TextFile.h"

namespace {

constexpr int kCommentChars = 7; // characters of a comment chain block
// The head byte keeps the chain length in its upper four bits, so 15 is the longest chain it can
// count.
constexpr int kCommentMaxBlocks = 15;
constexpr std::size_t kCommentText = 104; // the text stops growing once it reaches this
constexpr int kSpecialTypeFirst = 100;    // user special block types 100..126
constexpr int kSpecialTypeLast = 126;
constexpr int kSpecialMaxIndexes = 10;

// The special block's third operand and the initial values accept the same three register types,
// so both ask here.
bool IsDataRegister(int type) {
    return type == kObjADF || type == kObjADI || type == kObjADB;
}

// --- program structure ---

int CountBlock(DefinitionStatement& s) {
    // Reduces the counter's report to the handler result 1, so a handler can return it directly
    // after writing its block.
    return CountOrReport(s.compiler, s.out) ? 1 : 0;
}

int JumpOrCall(DefinitionStatement& s) {
    const bool jump = s.keyword == kKwJump;
    if (s.tokens != 2) return s.Fail(jump ? kErrJumpSyntax : kErrCallSyntax);
    WriteInstruction(s.out, s.compiler, WordAndBlank(jump ? kTypeJump : kTypeSubCall) + s.Token(1));
    return CountBlock(s);
}

int ProgramEnd(DefinitionStatement& s) {
    WriteInstruction(s.out, s.compiler, EndWord());
    return CountBlock(s);
}

// The syntax is checked before the END block is written, so a malformed statement adds nothing.
// END is written and counted ahead of the label, which closes the code above and keeps it from
// running into the subroutine.
int SubroutineBegin(DefinitionStatement& s) {
    if (s.tokens != 2) return s.Fail(kErrSubroutineLabel);
    if (ProgramEnd(s)) return 1;
    const std::string& name = s.Token(1);
    if (StoreLabel(s.compiler, s.out, name, 1, s.tokens) != 0) return 1;
    WriteInstruction(s.out, s.compiler, UserLabelBody(name));
    return CountBlock(s);
}

int PlcCounter(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    if (s.tokens != 2) return s.Fail(kErrPlcCounterSyntax);
    const std::optional<float> value = ConstantValue(s.Operand(1));
    const int block = value ? TruncateToInt(*value) : 0;
    // The counter may stay or move forward, never back, so it cannot return to block numbers
    // already passed. At block 40 a value of 40 or 55 is accepted and 39 is refused. A missing
    // constant fails here too, whatever the 0 standing in for it.
    if (!value || block < c.m_currentInstruction || block >= kPlcInstructionCapacity)
        return s.Fail(kErrPlcCounterValue);
    c.m_currentInstruction = block;
    if (c.m_currentPlc >= 1 && c.m_currentPlc <= 3) {
        s.out.Puts(Format("// ===== NEW PLC COUNTER SET TO: PLC%d[%03d] =====\n", c.m_currentPlc, block));
        return 0;
    }
    s.out.Puts(Format("// ===== ERROR SETTING NEW PLC & COUNTER: **UKNOWN PLC #** PLC%d[%03d]) =====\n",
                      c.m_currentPlc, block));
    return s.Fail(kErrPlcNumber);
}

int WrongSequence(DefinitionStatement& s, int plc) {
    s.out.Puts(Format("// ===== ERROR SETTING NEW PLC WRONG SEQUENCE @PLC%d =====\n", plc));
    return s.Fail(kErrPlcSelectSequence);
}

// PLC 1 is where every program starts: it is never switched to.
int PlcSwitch(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    // Relies on the three start keywords being numbered consecutively: the second one gives 2, the
    // third 3.
    const int plc = s.keyword - kKwPlc1Start + 1;
    if (plc == 1) return c.m_usePlc1 ? WrongSequence(s, 1) : s.Fail(kErrPlcNotAvailable);
    if (!(plc == 2 ? c.m_usePlc2 : c.m_usePlc3)) return s.Fail(kErrPlcNotAvailable);
    if (s.tokens != 1) return s.Fail(kErrPlcSelectSyntax);
    // PLCs are only selected in rising order. Going from 1 straight to 3 passes, but selecting 2
    // after 3, or the same PLC twice, is a sequence error.
    if (c.m_currentPlc >= plc) return WrongSequence(s, plc);
    // Both closing lines must go out while the state still names the old PLC; the number and the
    // counter change only after them, and the start label then belongs to the new PLC.
    WriteInstruction(s.out, c, EndWord());
    WriteInstruction(s.out, c, kScriptLast);
    c.m_lastPlcStarted = plc;
    c.m_currentPlc = plc;
    c.m_currentInstruction = 1;
    s.out.Puts(Format("// ===== NEW PLC SELECTED & COUNTER RESET: PLC%d[%03d] =====\n", plc, 1));
    WriteInstruction(s.out, c, StartPlcLabel());
    return CountBlock(s);
}

// The text goes into chains of seven character codes, the head byte counting the chain.
int PlcComment(DefinitionStatement& s) {
    std::string text = s.Token(1);
    for (int i = 2; i < s.tokens && text.size() < kCommentText; ++i)
        text += " " + s.Token(i);
    // The added 1 leaves room for at least one zero code after a text shorter than 105 characters:
    // 7 characters take two blocks, the second all zeros. Anything longer is cut at 15 blocks,
    // which is 105 characters.
    const int blocks = std::min(static_cast<int>(text.size()) / kCommentChars + 1, kCommentMaxBlocks);
    for (int k = 0; k < blocks; ++k) {
        // The upper four bits hold the number of blocks and the lower four the position from 1. A
        // text of 10 characters takes two blocks with heads 33 and 34; the largest possible head
        // is 15 * 16 + 15 = 255.
        std::string body = WordAndBlank(kTypeComment) + Format("%d", (blocks * 16 + k + 1) & 0xFF);
        for (int j = 0; j < kCommentChars; ++j) {
            const auto at = static_cast<std::size_t>(k * kCommentChars + j);
            body += Format(" %d", at < text.size() ? static_cast<unsigned char>(text[at]) : 0);
        }
        WriteInstruction(s.out, s.compiler, body);
        if (CountBlock(s)) return 1;
    }
    return 0;
}

// Expects the keyword, the type and exactly five operands. The operands are resolved first, then
// the third must be a data register and the fourth a byte constant from 1 to 10.
int SpecialBlock(DefinitionStatement& s) {
    if (s.tokens != 7) return s.Fail(kErrSpecialPlcSyntax);
    const std::optional<int> type = s.ByteValue(1);
    if (!type || *type < kSpecialTypeFirst || *type > kSpecialTypeLast) return s.Fail(kErrSpecialPlcNumber);
    std::array<DbOperand, 5> ops;
    for (int i = 0; i < 5; ++i) {
        DbOperand& op = ops[static_cast<std::size_t>(i)];
        op = s.Operand(i + 2);
        // A float constant needs its slot before OperandText can name it in the block, so it is
        // allocated while the operands are collected.
        if (op.type == kObjKFloat && AllocateFloatConstant(s.compiler, op, s.out) != 0) return 1;
        if (op.type == kObjNone) return s.Fail(kErrInvalidExpressionOperand);
    }
    if (!IsDataRegister(ops[2].type)) return s.Fail(kErrSpecialPlcRegisterBlock);
    const std::optional<float> indexes = ConstantValue(ops[3]);
    // The type test comes first, so the value is read only from a byte constant.
    if (ops[3].type != kObjKByte || *indexes < 1 || *indexes > kSpecialMaxIndexes)
        return s.Fail(kErrSpecialPlcIndexCount);
    // Byte constants are written as their value plus one, so type 100 becomes KBYT_101.
    std::string body = WordAndBlank(kTypeSpecialFirst) + Format("KBYT_%d", *type + 1);
    for (const DbOperand& op : ops)
        body += " " + OperandText(s.compiler, op);
    WriteInstruction(s.out, s.compiler, body);
    return CountBlock(s);
}

// --- definitions ---

// The data line that gives a register its initial value in the section files.
int InitialValue(DefinitionStatement& s, const DbOperand& object, int valueAt) {
    // The initialize keyword stands behind the value, with an optional "=" between them.
    int at = valueAt + 1;
    if (s.Token(at) == "=") ++at;
    if (s.Keyword(at) != kKwInitialize) return s.Fail(kErrDefineInitSyntax);
    if (!IsDataRegister(object.type) || object.number < 1 || object.number > kInitialValueLast)
        return s.Fail(kErrDefineInitObject);
    const DbOperand value = s.Operand(valueAt);
    if (value.type != kObjKByte && value.type != kObjKFloat) return 0;
    return WriteInitialValue(s.compiler, s.out, object, value);
}

int Define(DefinitionStatement& s) {
    CompilerState& c = s.compiler;
    const DbOperand object = s.Operand(1);
    // A float constant is no register: its value would not survive the definition.
    if (object.type == kObjNone || object.type == kObjKFloat)
        return s.Fail(kErrDatabaseVariable, ReadyTextDatabaseVariable(s.Token(1)));
    if (c.m_defineCount >= kMaxDefines) return s.Fail(kErrTooManyDefinitions);
    // An "=" between object and name is optional and moves the name, and the value after it, one
    // token on.
    const int nameAt = s.Token(2) == "=" ? 3 : 2;
    const std::string& name = s.Token(nameAt);
    if (int failed = CheckDefinitionName(s, name)) return failed;
    // DEFINE and DEF mark the name as stored; DECLARE and DEC share the rest of the path but leave
    // the mark at 0.
    const bool store = s.keyword == kKwDefine || s.keyword == kKwDef;
    const int index = StoreDefinition(c, name, object, store);
    s.out.Puts("\t\tDEFINE\t'" + name + "' is equal to '" + scopeErrorName(c, index) +
               Format("_%d' ", object.number) + (store ? "TQ_STORE\n" : "NO_TQ_STORE\n"));
    return s.tokens >= 5 ? InitialValue(s, object, nameAt + 1) : 0;
}

// --- switches, scope and configuration ---

int SmallStack(DefinitionStatement& s) {
    SetResBitStack(s.compiler, true);
    return 0;
}

int LargeStack(DefinitionStatement& s) {
    SetResBitStack(s.compiler, false);
    return 0;
}

// Each table row instantiates its own function with the member and value built in, so a simple
// switch needs no handler of its own. CompilerState must have CompilerOptions as a base for the
// member pointer to apply.
template <int CompilerOptions::*Member, int Value> int SetOption(DefinitionStatement& s) {
    s.compiler.*Member = Value;
    return 0;
}

template <int CompileFlags::*Member> int SetFlag(DefinitionStatement& s) {
    s.compiler.*Member = 1;
    return 0;
}

void StartGatewayScope(CompilerState& c) {
    c.m_gatewayScope = 1;
    SetObjectTypeNames(c, "");
}

int GatewayScope(DefinitionStatement& s) {
    StartGatewayScope(s.compiler);
    return 0;
}

int ConfigStatement(DefinitionStatement& s) {
    if (s.tokens < 3) return s.Fail(kErrConfigTooFewTokens);
    if (const CompileError code = g_configSys.ParseConfigStatement()) return s.Fail(code);
    // The gateway scope starts only once, on the first statement after which the target is a
    // gateway. Without the second test each later config statement would set the object type names
    // again.
    if (g_configSys.m_gatewayTarget && !s.compiler.m_gatewayScope) StartGatewayScope(s.compiler);
    return 0;
}

int Condition(DefinitionStatement& s) {
    return GenerateCompare(s.compiler, s.out);
}

// These keywords are recognised only to be refused with their own error; without their rows they
// would end as an unknown token.
int MessageText(DefinitionStatement& s) {
    return s.Fail(kErrKeywordNotSupported);
}

struct DefinitionRow {
    int keyword;
    DefinitionHandler handler;
};

// Searched from the top, and the first row with the keyword wins. A new keyword needs a row here,
// and a handler with the common signature.
constexpr DefinitionRow kDefinitionTable[] = {
    {kKwIf, Condition},
    {kKwJump, JumpOrCall},
    {kKwCall, JumpOrCall},
    {kKwDefine, Define},
    {kKwDef, Define},
    {kKwDeclare, Define},
    {kKwDec, Define},
    {kKwTrend, CompileTrend},
    {kKwRemote, CompileRemote},
    {kKwRemoteExpanded, CompileRemote},
    {kKwRemoteExpandedRf, CompileRemote},
    {kKwWirelessLink, CompileWirelessLink},
    {kKwComm, CompileComm},
    {kKwEmail, MessageText},
    {kKwSmsText, MessageText},
    {kKwSubBegin, SubroutineBegin},
    {kKwSubEnd, ProgramEnd},
    {kKwEnd, ProgramEnd},
    {kKwPlcCounter, PlcCounter},
    {kKwAiConfiguration, CompileAiConfiguration},
    {kKwCompilerSmallStack, SmallStack},
    {kKwCompilerSupressWarnings, SetOption<&CompilerOptions::m_suppressWarnings, 1>},
    {kKwCompilerSupressJumpLabels, SetOption<&CompilerOptions::m_suppressJumpLabels, 1>},
    {kKwSpecialPlc, SpecialBlock},
    {kKwPlcComment, PlcComment},
    {kKwPlc1Start, PlcSwitch},
    {kKwPlc2Start, PlcSwitch},
    {kKwPlc3Start, PlcSwitch},
    {kKwCompilerInvLogicJumpCall, SetOption<&CompilerOptions::m_invertedJumpLogic, 1>},
    {kKwCompilerLargeStack, LargeStack},
    {kKwCompilerUseDualAssignment, SetOption<&CompilerOptions::m_dualOutputAssignments, 1>},
    {kKwCompilerUseSingleAssignment, SetOption<&CompilerOptions::m_dualOutputAssignments, 0>},
    {kKwCompilerCallCanSpanPlcs, SetOption<&CompilerOptions::m_crossPlcCalls, 1>},
    {kKwGtw7Scope, GatewayScope},
    {kKwEepromWrite, SetFlag<&CompileFlags::m_eepromWrite>},
    {kKwEepromWriteGlobal, SetFlag<&CompileFlags::m_eepromWriteGlobal>},
    {kKwConfig, ConfigStatement},
};

} // namespace

DbOperand DefinitionStatement::Operand(int index) const {
    return StatementOperand(compiler, index);
}

int DefinitionStatement::Keyword(int index) const {
    return StatementKeyword(compiler, index);
}

std::optional<int> DefinitionStatement::ByteValue(int index) const {
    const DbOperand op = Operand(index);
    // A byte constant's operand number is its value plus one, so number 5 means 4. Other operand
    // types yield no value, which callers must treat as an error and not as zero.
    if (op.type != kObjKByte) return std::nullopt;
    return op.number - 1;
}

int DefinitionStatement::Fail(CompileError code, std::string_view readyText) const {
    return ReportCompileError(compiler, out, code, readyText);
}

int WriteInitialValue(CompilerState& compiler, TextFile& out, const DbOperand& reg, const DbOperand& value) {
    const float v = ConstantValue(value).value_or(0.0f);
    // ADF takes any value. For ADI and ADB the range is tested on the truncated number, so 255.5
    // passes for an ADB register and 256 does not.
    if (reg.type != kObjADF) {
        const int whole = TruncateToInt(v);
        if (whole < 0 || whole > (reg.type == kObjADI ? 65535 : 255))
            return ReportCompileError(compiler, out, kErrEepromInitRange);
    }
    out.Puts(DataRegisterLine(reg.type, reg.number, v));
    return 0;
}

int CheckDefinitionName(const DefinitionStatement& s, const std::string& name) {
    if (name.empty()) return s.Fail(kErrEquateSyntax);
    if ((name[0] >= '0' && name[0] <= '9') || name[0] == '-') return s.Fail(kErrDefineAliasNumber);
    // Each lookup gets a fresh copy of the name, so whatever the first one does to its argument
    // reaches neither the second lookup nor the error text.
    std::string probe = name;
    if (FindKeywordNumber(s.compiler, probe) != 0)
        return s.Fail(kErrCustomLabelIsKeyword, ReadyTextLabelIsKeyword(name, false));
    // Defined names are objects to the parser too: a second definition of a name
    // would silently turn every later use of one register into another.
    probe = name;
    DbOperand op;
    if (ParseDbOperand(s.compiler, op, probe).type != kObjNone) return s.Fail(kErrDuplicateLabel);
    return 0;
}

int StoreDefinition(CompilerState& compiler, const std::string& name, const DbOperand& object, bool store) {
    // One index ties the parallel define arrays together, so every array must be filled here. The
    // count rises without a limit test; callers compare it with kMaxDefines beforehand.
    const int index = compiler.m_defineCount++;
    const auto at = static_cast<std::size_t>(index);
    compiler.m_defineName[at] = name.substr(0, kMaxNameLength);
    compiler.m_defineType[at] = object.type;
    compiler.m_defineScope[at] = object.scope;
    compiler.m_defineNumber[at] = object.number;
    compiler.m_defineStore[at] = store ? 1 : 0;
    return index;
}

int CompileDefinitions(CompilerState& compiler, TextFile&, TextFile& pr2, int keyword) {
    DefinitionStatement statement{compiler, pr2, keyword, compiler.m_lineTokens};
    for (const DefinitionRow& row : kDefinitionTable)
        if (row.keyword == keyword) return row.handler(statement) != 0 ? 1 : 0;
    return statement.Fail(kErrUnknownToken);
}
