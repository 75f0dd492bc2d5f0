// meter_export_bench: the Pw31 service dialog's "Create Excel file" with every
// box ticked (68 period reads, 24 hours, 7 days: 99 transactions) and the
// waveform dialog's capture (33 transactions and its 400 ms pause), against
// tq8sim's Pw31 on a pseudo-terminal paced at 9600 baud at address 255, beside
// their floor: the same handler on the tests' simulated line, paced alike, on a
// virtual clock, where only the meter link's own waits and the wire time count.
//
//   meter_export_bench [--runs N]

#include <stdlib.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchFolder.h"
#include "meter/CapturarExcel.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "meter/MeterPort.h"
#include "meter/Pw31.h"
#include "platform/io/Clock.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "resources/kwatrix/Pw31Templates.h"
#include "sim/SimServer.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLine.h"

namespace {

using namespace kwatrix;

void Reset() {
    StopIpLinkThread();
    ForgetCommPort();
    ResetKwatrixState();
    g_busAddress = 255;
}

// Set for the real runs: the handler timed runs on the real clock (the link's
// waits and the capture's pause), the desktop around it on its virtual one.
bool g_realClock = false;

// Clicks a button of the open dialog and returns the milliseconds its handler
// took. Nothing else is scripted for the dialog, so that the handler's own
// message dispatch finds nothing to play.
double Timed(CDialog& d, int button) {
    RealClock real;
    std::unique_ptr<ScopedClock> useReal = g_realClock ? std::make_unique<ScopedClock>(real) : nullptr;
    const std::int64_t start = MonotonicMs();
    d.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED));
    return static_cast<double>(MonotonicMs() - start);
}

struct Workload {
    const char* name;
    // Opens the dialog on the desktop given and times the handler once.
    std::function<double(ScriptedDesktop&)> run;
};

double FullCapture(ScriptedDesktop& desktop) {
    double ms = 0;
    desktop.AnswerMessageBox(IDOK, "Pw31captureFull.csv file created.");
    desktop.When(IDD_PW31)
        .Do([&ms](CDialog& d) {
            for (int box : {IDC_PW31_TOTAL, IDC_PW31_PERIODS, IDC_PW31_DAYS, IDC_PW31_MONTHS, IDC_PW31_INCLUDE_COST})
                d.CheckDlgButton(box, TRUE);
            d.CheckDlgButton(IDC_PW31_OPEN_EXCEL, FALSE);
            ms = Timed(d, IDC_PW31_FULL_CSV);
            d.EndDialog(IDCANCEL);
        });
    Cpw31 dialog;
    dialog.DoModal();
    return ms;
}

double WaveformCapture(ScriptedDesktop& desktop) {
    double ms = 0;
    desktop.When(IDD_CAPTURAR_EXCEL)
        .After(300) // the first tick reads the calibration
        .Do([&ms](CDialog& d) {
            ms = Timed(d, IDC_WAVE_CAPTURE);
            d.EndDialog(IDCANCEL);
        });
    CCapturarExcel dialog;
    dialog.DoModal();
    return ms;
}

double Floor(const Workload& w) {
    ScriptedDesktop desktop; // its virtual clock is the process clock
    SimLine line(MakeSiteConfig(), {.pace = true});
    line.Site().AddPowerMeter({.busAddress = 1, .direct = true});
    const SerialPortFactory previous = SetSerialPortFactory([&line] { return line.MakePort(); });
    Reset();
    const double ms = w.run(desktop);
    ForgetCommPort();
    SetSerialPortFactory(previous);
    return ms;
}

double Real(const Workload& w) {
    ScriptedDesktop desktop;
    Reset();
    g_realClock = true;
    const double ms = w.run(desktop);
    g_realClock = false;
    OpenCommPort(g_portName, 0);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
    // Kwatrix writes its files and logs into its current folder: this run's own.
    const std::string folder = PrivateBenchFolder("meter_export_bench");
    std::filesystem::current_path(folder);
    WriteTextFile("tarifas.ini", "0.7129\n0.8527\n1.8143\n188.6700\n0.3000\n0.1500\n");
    RegisterKwatrixTemplates();

    SimServer sim;
    sim.Site().AddPowerMeter({.busAddress = 1, .direct = true});
    TransportOptions transports;
    transports.emulator = false;
    transports.serial = true;
    transports.pace = true;
    sim.Start(transports);
    ::setenv("CELMORA_COM2", sim.SerialPath().c_str(), 1);

    const Workload workloads[] = {{"Create Excel file, every box (99 transactions)", FullCapture},
                                  {"Waveform capture (33 transactions, 400 ms pause)", WaveformCapture}};
    std::printf("tq8sim's Pw31 paced at 9600 baud on a pseudo-terminal, address 255, %d runs each:\n", runs);
    for (const Workload& w : workloads) {
        const double floor = Floor(w);
        double best = 0;
        for (int r = 0; r < runs; ++r) {
            const double ms = Real(w);
            best = r == 0 || ms < best ? ms : best;
        }
        std::printf("  %-50s %8.1f ms, floor %8.1f ms, ratio %.3f\n", w.name, best, floor, best / floor);
    }
    Reset();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
