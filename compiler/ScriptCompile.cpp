#include "compiler/ScriptCompile.h"

#include "compiler/CompileDriver.h"
#include "compiler/CompilerState.h"
#include "compiler/ConfigSys.h"

CompileOutcome CompileScriptFiles(const CompilerOptions& options) {
    CompilerState compiler;
    static_cast<CompilerOptions&>(compiler) = options;
    CompileScripts(compiler);
    return {.options = compiler, .download = compiler.m_download};
}

void ResetConfigurationRegisters() {
    g_configSys.m_closeOnInit = 1;
    // Without its template (a core run without resources) the dialog cannot run: reset directly.
    if (g_configSys.DoModal() == -1) g_configSys.ResetConfigDefaults();
}

void EditConfigurationRegisters() {
    g_configSys.m_closeOnInit = 0;
    g_configSys.DoModal();
}
