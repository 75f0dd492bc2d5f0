// template_bench: the script tools' two costs a user waits for: generating the
// largest template set (the definitions with every and the dual-core definitions,
// ten script files with the e-mail and SMS sections), written to a scratch folder
// as the handler writes them, and the names dialog's OK check of 90 names (each
// through a compiler of its own, as the checker builds one). Targets: 20 ms and 50 ms.
//
//   template_bench [--repeat N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "compiler/CompilerOptions.h"
#include "platform/io/TextFile.h"
#include "wizards/ScriptTemplates.h"
#include "wizards/qJnameChecker.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Every file of the largest set, written whole; returns the bytes written.
std::size_t WriteLargestSet(const std::string& folder) {
    CompilerOptions options;
    options.m_multipleScriptFiles = 1;
    options.m_scriptFileCount = 10;
    options.m_templateHardware = 7;
    options.m_addDualCoreDefinitions = options.m_addEmailTemplates = options.m_addSmsTemplates = 1;
    std::size_t bytes = 0;
    auto write = [&](const std::string& name, const std::string& text) {
        TextFile file(folder + "/" + name, TextMode::Write);
        file.Puts(text);
        file.Close();
        bytes += text.size();
    };
    std::ostringstream definitions;
    GenerateDefinitionsTemplate(definitions, options);
    write("script_def.txt", definitions.str());
    for (int n = 1; n <= 10; ++n) {
        std::ostringstream script;
        GenerateScriptTemplates(script, options, n);
        write(Format("script_%d.txt", n), script.str());
    }
    return bytes;
}

// The same set as text only, without the disk.
std::size_t GenerateLargestSet() {
    CompilerOptions options;
    options.m_multipleScriptFiles = 1;
    options.m_scriptFileCount = 10;
    options.m_templateHardware = 7;
    options.m_addDualCoreDefinitions = options.m_addEmailTemplates = options.m_addSmsTemplates = 1;
    std::ostringstream text;
    GenerateDefinitionsTemplate(text, options);
    for (int n = 1; n <= 10; ++n)
        GenerateScriptTemplates(text, options, n);
    return text.str().size();
}

// The names of a full dialog: 40 inputs, 40 binary outputs, 10 analog outputs.
int CheckNinetyNames() {
    int passed = 0;
    for (int i = 1; i <= 90; ++i) {
        std::string name = Format(i <= 40 ? "ZONE_%d_TEMP" : i <= 80 ? "FAN_%d_RUN" : "VALVE_%d", i);
        if (CheckVariableName(name, 1) == NameVerdict::Passed) ++passed;
    }
    return passed;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int repeat = 21;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
    const std::string folder = PrivateBenchFolder("template_bench");

    std::vector<double> generate, textOnly, check;
    std::size_t bytes = 0;
    int passed = 0;
    for (int r = 0; r < repeat; ++r) {
        // Each run into a folder of its own, as a user generates a set: replacing
        // the files of the run before, written a moment ago, would time the
        // kernel finishing their writeback (the replaced file's pages are waited
        // for) and not the generation.
        const std::string runFolder = Format("%s/run-%d", folder.c_str(), r);
        std::filesystem::create_directory(runFolder);
        const auto t0 = Clock::now();
        bytes = WriteLargestSet(runFolder);
        const auto t1 = Clock::now();
        passed = CheckNinetyNames();
        const auto t2 = Clock::now();
        GenerateLargestSet();
        const auto t3 = Clock::now();
        generate.push_back(Ms(t1 - t0));
        check.push_back(Ms(t2 - t1));
        textOnly.push_back(Ms(t3 - t2));
    }
    const double g = Median(generate), c = Median(check);
    std::printf("largest template set: %zu bytes in 11 files, median %.2f ms of %d runs (target 20 ms, %.2f of it)\n",
                bytes, g, repeat, g / 20.0);
    std::printf("  of which the text alone: median %.2f ms\n", Median(textOnly));
    std::printf("OK check of 90 names: %d passed, median %.2f ms of %d runs (target 50 ms, %.2f of it)\n", passed, c,
                repeat, c / 50.0);
    std::filesystem::remove_all(folder);
    return g < 20.0 && c < 50.0 && passed == 90 ? 0 : 1;
}
