// wizard_translation_bench: the HVAC wizard's translation of a long English
// program (the five application bodies repeated to 10,000 lines) into Spanish,
// file to file through a hidden compiler object as the wizard runs it, at a
// quarter, half and the whole length, with the process's peak memory.
// Target: under 0.2 s and 50 MB for 10,000 lines, linear in length.
//
//   wizard_translation_bench [--repeat N]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "platform/io/TextFile.h"
#include "wizards/HvacAppScripts.h"

namespace {

using Clock = std::chrono::steady_clock;

// English program text of `lines` lines, the five bodies one after another.
std::string LongProgram(int lines) {
    const int buttons[] = {2288, 2281, 2280, 2279, 2284};
    std::string text;
    int count = 0;
    for (int i = 0; count < lines; ++i) {
        const HvacApplication& app = *FindHvacApplication(buttons[i % 5]);
        QaWizardAnswers answers;
        HvacNames names = FreeNames();
        HvacSetPoint setPoint;
        PresetSetPointNames(setPoint);
        PresetNames(app.kind, names);
        const std::string body = WizardProgram(app, answers, names, setPoint);
        for (std::size_t at = 0; at < body.size() && count < lines; ++count) {
            const std::size_t end = body.find('\n', at);
            text += body.substr(at, end - at + 1);
            at = end + 1;
        }
    }
    return text;
}

double TranslateMs(const std::string& folder) {
    const auto t0 = Clock::now();
    ScriptWords words; // as the wizard builds it
    TextFile in(folder + "/script_autoRun.txt", TextMode::Read);
    TextFile out(folder + "/script_1.txt", TextMode::Write);
    out.Puts(ScriptLanguageHeader(0));
    TranslateScriptLines(words, 0, in, out);
    out.Close();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int repeat = 11;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
    const std::string folder = PrivateBenchFolder("wizard_translation_bench");
    const double before = PeakMb();
    double whole = 0;
    for (int lines : {2500, 5000, 10000}) {
        {
            TextFile file(folder + "/script_autoRun.txt", TextMode::Write);
            file.Puts(LongProgram(lines));
        }
        std::vector<double> ms;
        for (int r = 0; r < repeat; ++r)
            ms.push_back(TranslateMs(folder));
        const double m = Median(ms);
        std::printf("%5d lines: median %.1f ms of %d runs, %.2f us a line\n", lines, m, repeat, 1000.0 * m / lines);
        whole = m;
    }
    const double peak = PeakMb();
    std::printf("10000 lines: %.1f ms (target 200 ms, %.2f of it); peak memory %.1f MB (target 50 MB, %.2f of it; "
                "%.1f MB before the first translation)\n",
                whole, whole / 200.0, peak, peak / 50.0, before);
    return 0;
}
