#include "compiler/Expressions.h"

#include "compiler/CodeCounters.h"
#include "compiler/Diagnostics.h"
#include "compiler/InstructionLine.h"
#include "platform/io/TextFile.h"

int AllocateFloatConstant(CompilerState& compiler, DbOperand& op, TextFile& out) {
    if (op.type != kObjKFloat) {
        InitDbOperand(op);
        return ReportCompileError(compiler, out, 61);
    }
    const int n = compiler.m_floatConstCount;
    const int adf = kFloatConstantTop - n;
    const int resFlt = kResFltStackTop - compiler.m_resFltDepth;
    out.Puts(Format("\tADF[%03d] %f\n", adf, static_cast<double>(op.value)));
    if (n >= 0 && n < kMaxFloatConstants) compiler.m_floatConsts[static_cast<std::size_t>(n)] = op.value;
    WriteInstruction(out, compiler, Format("OUT_ASSGN ADF_%d RES_FLT_%d", adf, resFlt));
    op = DbOperand{kObjResFlt, resFlt, 0.0f, 0};
    if (CountOrReport(compiler, out)) return 1;
    if (PushResFlt(compiler)) {
        out.Puts("**STACK FOR RES_FLOAT HAS BEEN EXCEEDED**\n");
        return 1;
    }
    compiler.m_floatConstCount = n + 1;
    if (compiler.m_floatConstCount > kFloatConstantPool) return ReportCompileError(compiler, out, 62);
    return 0;
}
