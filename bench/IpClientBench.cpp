// ipclient_bench: the gateway's IP client, 250 points on 20 sockets, through the
// IP client dialog as a person runs it: "Save to disk" (REMOTE_IP.INI) and the
// CSV import (REMOTE_IP.CSV, written first by the export), against tq8sim over
// the gateway's HTTP relay (real clock), each beside its floor.
//
// The floor is counted: per transaction the relay's own waits and the loopback
// round trip of one relay page (as link_bench counts the relay), and the
// dialogs' pauses, which are the same work's time outside SendAndWait on the
// tests' simulated line on a virtual clock, where nothing else passes.
// SendAndWait is counted through the linker (--wrap, SectionRuns.cpp).
//
//   ipclient_bench [--load N]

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
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "remote/IPclientRemotePoints.h"
#include "remote/IPclientSockets.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/IpClientTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

using Run = SectionRun<LinkCount>;

enum Operation { kSave, kImport, kOperations };
const char* const kNames[kOperations] = {"Save to disk (REMOTE_IP.INI)", "CSV import (REMOTE_IP.CSV)"};

// The gateway's client as a full site has it: 20 Modbus-TCP sockets and 250
// single-register points spread over them, all polled.
ControllerConfig BenchGateway() {
    ControllerConfig c;
    c.firmware = 3153;
    c.gatewayDatabase = true;
    return c;
}

SimIpClient BenchClient() {
    SimIpClient ip;
    for (int s = 0; s < kSimIpSockets; ++s) {
        const auto octet = static_cast<std::uint8_t>(s + 1); // 10.0.0.n:502, retry 5 s, unit id 1
        ip.sockets[static_cast<std::size_t>(s)] = {6, 0x01, 0xF6, 10, 0, 0, octet, 5, 1, 0, 0, 0};
    }
    for (int n = 0; n < kSimIpPoints; ++n) {
        const auto socket = static_cast<std::uint8_t>(n % kSimIpSockets);
        const auto high = static_cast<std::uint8_t>(n >> 8);
        const auto low = static_cast<std::uint8_t>(n); // holding register n + 1, one register
        ip.points[static_cast<std::size_t>(n)] = {socket, 6, 3, 1, high, low, 0, 0, 0};
    }
    ip.polled = kSimIpPoints;
    return ip;
}

void FillGateway(Controller& gateway) {
    gateway.SetEeprom(kIpOptionModbus, 1);
    gateway.SetEeprom(kIpOptionBacnet, 1);
    gateway.SetEeprom(kIpOptionZeroBase, 0);
    gateway.IpClient() = BenchClient();
}

// Before the import: the gateway forgets its sockets and points, so that the
// import has to bring every one back.
void EmptyGateway(Controller& gateway) {
    gateway.IpClient().sockets = {};
    gateway.IpClient().points = {};
    gateway.IpClient().polled = 0;
}

// After the import: the sockets, the points' records (their first eight bytes,
// as a point write carries them) and the number polled are back as they were.
bool GatewayRestored(Controller& gateway) {
    const SimIpClient& ip = gateway.IpClient();
    const SimIpClient expected = BenchClient();
    bool same = ip.sockets == expected.sockets && ip.polled == expected.polled;
    for (std::size_t n = 0; n < ip.points.size(); ++n)
        same = same && std::equal(ip.points[n].begin(), ip.points[n].begin() + 8, expected.points[n].begin());
    if (!same) std::fprintf(stderr, "the import did not bring the gateway's client back whole\n");
    return same;
}

// The dialog opened as a person opens it; then its buttons, each timed as a run.
class BenchPoints : public IPclientRemotePoints {
public:
    BenchPoints(const std::function<double()>& now, const std::function<void()>& beforeImport,
                Run (&runs)[kOperations])
        : now_(now), beforeImport_(beforeImport), runs_(runs) {}
    BOOL OnInitDialog() override {
        IPclientRemotePoints::OnInitDialog();
        // the header, 20 sockets, the number polled, 250 points and "[END]"
        runs_[kSave] =
            Press(kSave, IDC_IPP_SAVE_TO_DISK, kIpSectionFile, 1 + kSimIpSockets + 1 + kSimIpPoints + 1);
        Press(kOperations, IDC_IPP_EXPORT, kIpCsvFile, 0); // the file the import reads
        beforeImport_();
        runs_[kImport] = Press(kImport, IDC_IPP_IMPORT, nullptr, 0);
        EndDialog(IDCANCEL);
        return TRUE;
    }

private:
    // `writes`: the file the button writes, with `lines` lines (0: any number).
    Run Press(int op, int button, const char* writes, int lines) {
        if (writes != nullptr) std::filesystem::remove(ProjectFilePath(writes));
        Run run = PressTimed(*this, button, now_);
        if (writes != nullptr) {
            std::string text;
            run.ok = ReadTextFile(ProjectFilePath(writes), text) &&
                     (lines == 0 || std::count(text.begin(), text.end(), '\n') == lines);
            if (!run.ok)
                std::fprintf(stderr, "%s did not write %s whole\n", op < kOperations ? kNames[op] : "export",
                             writes);
        }
        return run;
    }

    std::function<double()> now_;
    std::function<void()> beforeImport_;
    Run (&runs_)[kOperations];
};

// The message boxes of a run that wrote everything: the import's success and no
// error (a refused write shows one and the import still ends with its success).
bool ImportSucceeded(const std::vector<std::string>& boxes) {
    bool restored = false;
    for (const std::string& box : boxes) {
        if (box.find("Error") != std::string::npos) return false;
        restored =
            restored || box.find("IP remote points restored from disk successfully.") != std::string::npos;
    }
    return restored;
}

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now,
            const std::function<void()>& beforeImport) {
    g_ipClientSockets.m_sockets = {};
    g_ipClientSockets.m_readAll = false;
    BenchPoints dialog(now, beforeImport, runs);
    dialog.DoModal();
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    ::setenv("VISUAL", "/bin/true", 1); // the export shows its file: nobody reads it here
    SectionBench bench("ipclient_bench", 3.153f);
    RegisterIpClientTemplates();
    bool failed = false;

    // The dialogs' pauses: the same work on the simulated line, on virtual time.
    Run virtualRuns[kOperations];
    SimLink* virtualLine = nullptr;
    bench.RunVirtually<LinkCount, kOperations>(
        virtualRuns,
        [&virtualLine](Run(&runs)[kOperations], const std::function<double()>& now) {
            RunAll(runs, now, [virtualLine] { EmptyGateway(virtualLine->Device()); });
        },
        {.controller = BenchGateway()},
        [&virtualLine](ScriptedDesktop& onVirtualTime, SimLink& line) {
            onVirtualTime.AnswerMessageBox(IDOK, "Export of CSV file was successfull");
            onVirtualTime.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
            onVirtualTime.AnswerMessageBox(IDOK, "IP remote points restored from disk successfully.");
            FillGateway(line.Device());
            virtualLine = &line;
        },
        [&failed](ScriptedDesktop& onVirtualTime, SimLink& line) {
            failed = !GatewayRestored(line.Device());
            std::vector<std::string> boxes;
            for (const MessageBoxRecord& box : onVirtualTime.MessageBoxes())
                boxes.push_back(box.text);
            if (!ImportSucceeded(boxes)) {
                std::fprintf(stderr, "the import on the simulated line did not succeed\n");
                failed = true;
            }
        });

    QuietAndLoaded(load, [&](const std::string& label) {
        Run relay[kOperations];
        const RelayMeasurement measured = MeasureOverHttpRelay(
            MakeSiteConfig(BenchGateway()), [](SimSite& site) { FillGateway(site.Device(SimDevice::Bridge)); },
            [](double roundTrip) { return RelayFloorMs(best, IpPostDelay(g_gtw7DatabaseMode, 0), roundTrip); },
            [&relay](SimServer& server) {
                RunAll(relay, BenchWallMs, [&server] {
                    server.Site().With([](SimSite& site) { EmptyGateway(site.Device(SimDevice::Bridge)); });
                });
            },
            [](SimSite& site) { return GatewayRestored(site.Device(SimDevice::Bridge)); });
        double pauses[kOperations];
        for (int op = 0; op < kOperations; ++op)
            pauses[op] = virtualRuns[op].OutsideMs();
        if (!ImportSucceeded(measured.shown)) {
            std::fprintf(stderr, "%s: the import did not succeed\n", label.c_str());
            failed = true;
        }
        failed = !ReportRelayRuns(label, kNames, relay, pauses, measured) || failed;
    });
    return failed ? 1 : 0;
}
