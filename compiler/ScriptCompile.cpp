/*
 * Runs one compile on a fresh CompilerState and copies its options and download outcome out before
 * it ends.
 */
#include "compiler/ScriptCompile.h"

#include "compiler/CompileDriver.h"
#include "compiler/CompilerState.h"

CompileOutcome CompileScriptFiles(const CompilerOptions& options) {
    CompilerState compiler;
    static_cast<CompilerOptions&>(compiler) = options;
    CompileScripts(compiler);
    return {.options = compiler, .download = compiler.m_download};
}
