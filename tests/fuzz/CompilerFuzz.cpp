// Compiles arbitrary bytes as the only script file of a scratch project folder,
// as a compile-only command-line run that asks nothing: every input ends with
// the compile good or failed, never a crash or a hang, and a failed compile
// leaves its error in the file of the stage it reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "compiler/CompileDriver.h"
#include "compiler/CompileStatus.h"
#include "platform/io/TextFile.h"
#include "shell/Project.h"
#include "shell/RunMode.h"

namespace {

std::string g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "celmora-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    g_folder = pattern;
    // A home without its TQ8 folder: the link writes no logs.
    ::setenv("HELVANE_HOME", (g_folder + "/home").c_str(), 1);
    std::filesystem::create_directory(g_folder + "/project");
    g_ProyectoTq8 = g_folder + "/project/";
    g_commandLineMode = 1;
    g_compileOnly = 1;
    g_quietMode = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (int stage = 1; stage <= kCompileStages; ++stage)
        std::filesystem::remove(ProjectFilePath(kStageFiles[stage]));
    {
        std::ofstream script(ProjectFilePath("script_1.txt"), std::ios::binary | std::ios::trunc);
        script.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto compiler = std::make_unique<CompilerState>();
    compiler->m_usePlc1 = compiler->m_usePlc2 = compiler->m_usePlc3 = 1;
    g_compileFailed = -1;
    CompileScripts(*compiler);
    if (g_compileFailed != 0 && g_compileFailed != 1) __builtin_trap();
    if (g_compileFailed == 1) {
        const int stage = compiler->m_stageReached;
        if (stage < 1 || stage > kCompileStages) __builtin_trap();
        std::string text;
        if (!ReadTextFile(ProjectFilePath(kStageFiles[stage]), text) || text.find("ERROR") == std::string::npos)
            __builtin_trap();
    }
    return 0;
}
