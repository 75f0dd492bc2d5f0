// gateway_db_bench: the gateway's own remote-point database (COM1 as BACnet/MSTP
// master, COM2 as Modbus/RTU master) through its dialog as a person runs it:
// "Save to disk" (REMOTE_GTW7.INI) and "Clear", against tq8sim over the gateway's
// HTTP relay (real clock), each beside its floor. The database's ranges hold
// `--points N` points, half on each port: 100 by default, a routine run of well
// under a minute; `--points 2000` is the full database (about five minutes a pass).
//
// The floor is counted: per transaction the relay's own waits and the loopback
// round trip of one relay page (as link_bench counts the relay), and the
// dialog's pauses, which are the same work's time outside SendAndWait on the
// tests' simulated line on a virtual clock, where nothing else passes.
// SendAndWait is counted through the linker (--wrap, SectionRuns.cpp).
//
//   gateway_db_bench [--points N] [--load N] [--controller beside]

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "remote/GatewayRemotesIni.h"
#include "remote/RemotesGTW7.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/GatewayRemotesTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

using Run = SectionRun<LinkCount>;

enum Operation { kSave, kClear, kOperations };
constexpr const char* kSaveName = "Save to disk (REMOTE_GTW7.INI)";

// The points in the database's ranges, half on each port (--points).
int g_points = 100;

// The header, the four limits, two port lines, a record of four lines a point, "[END]".
int SavedLines() {
    return 1 + 4 + 2 + 4 * g_points + 1;
}
constexpr int kRangeWords = 10;
constexpr int kCom2ProtocolByte = 40;
constexpr std::uint8_t kModbusMaster = 6;

// The controller behind the gateway; the gateway's own database answers at 254.
ControllerConfig BenchController() {
    ControllerConfig c;
    c.firmware = 3153;
    return c;
}

ControllerConfig BenchGateway() {
    ControllerConfig c;
    c.busAddress = g_gtw7BusAddress;
    c.firmware = 3153;
    c.gatewayDatabase = true;
    return c;
}

// COM2 as Modbus master, every point mapped: COM1 BACnet analog inputs 1..1000
// of slaves 1..10, COM2 holding registers of slaves 1..10; the ranges hold the
// first half of the bench's points on each port.
void FillGateway(Controller& gateway) {
    const int half = g_points / 2;
    const int words[] = {0, half - 1, 1000, 1000 + half - 1};
    for (int i = 0; i < 4; ++i) {
        gateway.SetEeprom(kRangeWords + 2 * i, static_cast<std::uint8_t>(words[i] & 0xFF));
        gateway.SetEeprom(kRangeWords + 2 * i + 1, static_cast<std::uint8_t>(words[i] >> 8));
    }
    gateway.SetEeprom(kCom2ProtocolByte, kModbusMaster);
    SimGatewayDatabase& db = gateway.GatewayDatabase();
    for (int n = 0; n < kSimGatewayPoints; ++n) {
        const auto slave = static_cast<std::uint8_t>(1 + n % 10);
        const auto number = static_cast<std::uint16_t>(n % 1000);
        db.points[static_cast<std::size_t>(n)].record = {slave, static_cast<std::uint8_t>(n < 1000 ? 1 : 3),
                                                          static_cast<std::uint8_t>(number >> 8),
                                                          static_cast<std::uint8_t>(number)};
    }
}

// After the clear every record in the ranges reads as address 0, type 0, object 1.
bool GatewayCleared(Controller& gateway) {
    const auto& points = gateway.GatewayDatabase().points;
    const int half = g_points / 2;
    for (int n = 0; n < kSimGatewayPoints; ++n) {
        if (n % 1000 >= half) continue;
        const SimGatewayPoint& p = points[static_cast<std::size_t>(n)];
        if (std::any_of(p.record.begin(), p.record.end(), [](std::uint8_t b) { return b != 0; })) {
            std::fprintf(stderr, "the clear left a point of the gateway written\n");
            return false;
        }
    }
    return true;
}

// The dialog opened as a person opens it; then its two buttons, each timed as a run.
class BenchDatabase : public CRemotesGTW7 {
public:
    BenchDatabase(const std::function<double()>& now, Run (&runs)[kOperations]) : now_(now), runs_(runs) {}
    BOOL OnInitDialog() override {
        CRemotesGTW7::OnInitDialog();
        std::filesystem::remove(ProjectFilePath(kGatewayIniFile));
        runs_[kSave] = PressTimed(*this, IDC_GR_SAVE_TO_DISK, now_);
        std::string text;
        runs_[kSave].ok = ReadTextFile(ProjectFilePath(kGatewayIniFile), text) &&
                          std::count(text.begin(), text.end(), '\n') == SavedLines();
        if (!runs_[kSave].ok) std::fprintf(stderr, "%s did not write the file whole\n", kSaveName);
        runs_[kClear] = PressTimed(*this, IDC_GR_CLEAR, now_);
        EndDialog(IDCANCEL);
        return TRUE;
    }

private:
    std::function<double()> now_;
    Run (&runs_)[kOperations];
};

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now) {
    BenchDatabase dialog(now, runs);
    dialog.DoModal();
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    g_points = std::atoi(TextOption(argc, argv, "--points", "100").c_str());
    if (g_points < 2 || g_points > kSimGatewayPoints || g_points % 2 != 0) {
        std::fprintf(stderr, "gateway_db_bench: --points takes an even number from 2 to %d\n", kSimGatewayPoints);
        return 2;
    }
    const std::string clearName = "Clear (" + std::to_string(g_points) + " points)";
    const char* const names[kOperations] = {kSaveName, clearName.c_str()};
    const std::string home = BenchHome("gateway_db_bench");
    RegisterCelmoraTemplates();
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    bool failed = false;

    // The dialog's pauses: the same work on the simulated line, on virtual time.
    Run virtualRuns[kOperations];
    {
        ScriptedDesktop onVirtualTime;
        onVirtualTime.AnswerMessageBox(IDYES, "Are you sure you want to delete all remote points from GTW7?");
        SimLink line({.controller = BenchController(), .pace = true});
        Controller& gateway = line.Site().AddBusController(BenchGateway());
        FillGateway(gateway);
        OpenCommPort(g_portName, 1);
        CalibrateLinkDelay();
        RunAll(virtualRuns, BenchVirtualMs);
        failed = !GatewayCleared(gateway) || !virtualRuns[kSave].ok;
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    QuietAndLoaded(load, [&](const std::string& label) {
        Run relay[kOperations];
        const RelayMeasurement measured = MeasureOverHttpRelay(
            MakeSiteConfig(BenchController()), [](SimSite& site) { FillGateway(site.Device(SimDevice::Gateway)); },
            // The dialog talks to the gateway's own database.
            [](double roundTrip) { return GatewayDatabaseFloorMs(best, roundTrip); },
            [&relay](SimServer&) { RunAll(relay, BenchWallMs); },
            [](SimSite& site) { return GatewayCleared(site.Device(SimDevice::Gateway)); });
        double pauses[kOperations];
        for (int op = 0; op < kOperations; ++op)
            pauses[op] = virtualRuns[op].OutsideMs();
        failed = !ReportRelayRuns(label, names, relay, pauses, measured) || failed;
    });
    std::filesystem::remove_all(home);
    return failed ? 1 : 0;
}
