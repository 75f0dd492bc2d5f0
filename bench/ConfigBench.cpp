// config_bench: "SMS.INI" saved and restored (20 slots) through the SMS dialog,
// and one four-pass cycle of the virtual web server (the analog outputs, the 40
// analog inputs with their 100 ms waits, the remote points, the inputs again,
// the binary pages and the index every pass, the timers between passes), against
// tq8sim over the serial link (a pseudo-terminal paced at 9600 baud, real clock),
// each beside its floor.
//
// The floor is what the link and the dialogs make the work wait: the same work on
// the tests' simulated line, paced at 9600 baud on a virtual clock where nothing
// else passes (the dialogs' waits and timers, the link's delays and the wire time
// of every frame and reply).
//
//   config_bench [--load N]

#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "config/Sms.h"
#include "config/WebSever.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "platform/io/Clock.h"
#include "platform/ui/HeadlessDesktop.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/SmsTemplates.h"
#include "resources/celmora/WebServerTemplates.h"
#include "schedules/LabelCache.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/link/PointsFixtures.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

constexpr int kCom2Protocol = 11; // EEPROM byte the SMS dialog's COM2 check reads
constexpr int kSmsOnCom2 = 5;
constexpr int kCyclePasses = 4;

enum Operation { kSmsSave, kSmsRestore, kWebCycle, kOperations };
const char* const kNames[kOperations] = {"SMS.INI save (20 slots)", "SMS.INI restore (20 slots)",
                                         "web pages, one four-pass cycle"};

// What one operation does on its dialog, timed from the click with `now`.
struct Timing {
    double startMs = -1;
    double endMs = -1;
    double Ms() const { return endMs - startMs; }
};

void ClickTimed(CDialog& d, int id, Timing& t, const std::function<double()>& now) {
    t.startMs = now();
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED));
    t.endMs = now();
}

bool CycleDone() {
    return g_webPassCount >= kCyclePasses && !g_webPassBusy;
}

// The unattended front end with the bench's own steps: each is taken when the
// modal loop asks for input, and the web cycle ends once its fourth pass is over.
class BenchDesktop final : public HeadlessDesktop {
public:
    std::deque<std::function<void(CDialog&)>> steps;
    std::function<void(CDialog&)> whenCycleDone;
    std::optional<UserInput> TakeInput() override {
        if (!TopModalDialog()) return std::nullopt; // a step waits for its dialog to be up
        if (whenCycleDone && CycleDone()) {
            UserInput input{.kind = UserInput::Kind::Run};
            input.run = std::exchange(whenCycleDone, {});
            return input;
        }
        if (steps.empty()) return std::nullopt;
        UserInput input{.kind = UserInput::Kind::Run};
        input.run = std::move(steps.front());
        steps.pop_front();
        return input;
    }
};

void Prepare(Operation op) {
    g_projectTransferActive = 1; // the file questions are not asked
    ResetWebServerState();
    if (op == kSmsRestore) g_projectRestore = 1;
}

// Real clock: the bench desktop runs the steps.
double RunReal(Operation op, BenchDesktop& desktop) {
    Prepare(op);
    Timing t;
    if (op == kWebCycle) {
        desktop.steps.push_back([&](CDialog& d) {
            t.startMs = BenchWallMs();
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WEB_ON_LINE, BN_CLICKED));
        });
        desktop.whenCycleDone = [&](CDialog& d) {
            t.endMs = BenchWallMs();
            d.EndDialog(IDCANCEL);
        };
        CWebSever dialog;
        dialog.DoModal();
    } else {
        desktop.steps.push_back([&](CDialog& d) {
            ClickTimed(d, op == kSmsSave ? IDC_SMS_SAVE_DISK : IDC_SMS_RESTORE_DISK, t, BenchWallMs);
            d.EndDialog(IDCANCEL);
        });
        CSms dialog;
        dialog.DoModal();
    }
    g_projectTransferActive = 0;
    g_projectRestore = 0;
    return t.Ms();
}

// Virtual clock: the scripted desktop runs the same steps; the cycle's end is
// looked for every 10 ms of virtual time.
double RunVirtual(Operation op, ScriptedDesktop& desktop) {
    Prepare(op);
    Timing t;
    if (op == kWebCycle) {
        // Each look queues the next one until the cycle is over.
        std::function<void(CDialog&)> look = [&](CDialog& d) {
            if (!CycleDone()) {
                desktop.When(IDD_WEB_SERVER).After(10).Do(look);
                return;
            }
            t.endMs = BenchVirtualMs();
            d.EndDialog(IDCANCEL);
        };
        desktop.When(IDD_WEB_SERVER)
            .Do([&](CDialog& d) {
                t.startMs = BenchVirtualMs();
                d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WEB_ON_LINE, BN_CLICKED));
            })
            .After(10)
            .Do(look);
        CWebSever dialog;
        dialog.DoModal();
    } else {
        desktop.When(IDD_SMS).Do([&](CDialog& d) {
            ClickTimed(d, op == kSmsSave ? IDC_SMS_SAVE_DISK : IDC_SMS_RESTORE_DISK, t, BenchVirtualMs);
            d.EndDialog(IDCANCEL);
        });
        CSms dialog;
        dialog.DoModal();
    }
    g_projectTransferActive = 0;
    g_projectRestore = 0;
    return t.Ms();
}

ControllerConfig SmsController() {
    ControllerConfig config;
    config.model = "TQM";
    config.firmware = 3200;
    return config;
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    const std::string home = BenchHome("config_bench");
    RegisterCelmoraTemplates();
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    g_firmwareVersion = 3.20f;
    g_identityText = "TQM-SMS";
    UseEmptyLoadedLabels();

    double floor[kOperations];
    {
        ScriptedDesktop onVirtualTime;
        SimLinkOptions options;
        options.controller = SmsController();
        options.pace = true;
        SimLink line(options);
        line.Device().SetEeprom(kCom2Protocol, kSmsOnCom2);
        CalibrateLinkDelay();
        for (int op = 0; op < kOperations; ++op)
            floor[op] = RunVirtual(static_cast<Operation>(op), onVirtualTime);
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found
    bool failed = false;
    for (double f : floor)
        failed = failed || f <= 0;

    BenchDesktop desktop;
    SetDesktop(&desktop);
    QuietAndLoaded(load, [&](const std::string& label) {
        SiteConfig site = MakeSiteConfig(SmsController());
        SimServer server(site);
        StartController(server, {.emulator = false, .http = false, .serial = true, .pace = true});
        server.Site().With([](SimSite& s) {
            s.Device(SimDevice::Bridge).SetEeprom(kCom2Protocol, kSmsOnCom2);
            return 0;
        });
        UseSerialLink(server);
        std::printf("%s:\n", label.c_str());
        for (int op = 0; op < kOperations; ++op) {
            const double ms = RunReal(static_cast<Operation>(op), desktop);
            failed = failed || ms <= 0;
            std::printf("  serial (pseudo-terminal, 9600 baud): %-32s %8.0f ms, floor %8.0f ms, ratio %.3f\n",
                        kNames[op], ms, floor[op], ms / floor[op]);
        }
        std::fflush(stdout);
        OpenCommPort(g_portName, 0);
        ResetLinkStateForTest();
    });
    SetDesktop(nullptr);
    std::filesystem::remove_all(home);
    return failed ? 1 : 0;
}
