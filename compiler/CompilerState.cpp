/*
 * Ties a compiler's lifetime to the global g_configSys and puts its per-compile state back to the
 * start values.
 */
#include "compiler/CompilerState.h"

#include "compiler/CodeCounters.h"
#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"

CompilerState::~CompilerState() {
    // Another compiler may have been set since; the test keeps this one's end from detaching it.
    if (g_configSys.m_compiler == this) g_configSys.SetCompiler(nullptr);
}

void ResetCompileState(CompilerState& compiler) {
    ResetConfigForCompile(compiler);
    static_cast<SourcePosition&>(compiler) = {};
    static_cast<LineState&>(compiler) = {};
    static_cast<ProgramPosition&>(compiler) = {};
    static_cast<CompilerTables&>(compiler) = {};
    static_cast<RegisterStacks&>(compiler) = {};
    static_cast<CompileFlags&>(compiler) = {};
    static_cast<SectionFlags&>(compiler) = {};
    static_cast<PortSettings&>(compiler) = {};
    static_cast<DeviceDefinitions&>(compiler) = {};
    static_cast<DatabaseTables&>(compiler) = {};
    static_cast<DriverProgress&>(compiler) = {};
    static_cast<DiagnosticState&>(compiler) = {};
    static_cast<CompileResults&>(compiler) = {};
    static_cast<ControllerIdentity&>(compiler) = {};
    // Must follow the RegisterStacks reset, which puts m_resBitLimit back to 180; with the small
    // stack chosen the limit becomes 20.
    SetResBitStack(compiler, compiler.m_smallResBitStack != 0);
    LoadKeywordTable(compiler, kLanguageEnglish);
    SetObjectTypeNames(compiler, "");
}
