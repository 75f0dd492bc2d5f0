// mstp_bench: the BACnet MS/TP discovery through its dialog as a person runs it,
// against tq8sim's segment behind the gateway's COM1 over the gateway's HTTP relay
// (real clock): "Discover devices" with "Get names on discovery" (the instances
// and object names of 32 devices), then "Point discovery" of a 200-object device
// with names and present values, each beside its floor.
//
// The floor is counted from the dialog's own waits: per transaction the relay's
// waits for a device behind the gateway in the database mode and the loopback
// round trip of one relay page; the pause after each poll, the pauses between an
// object's queries and the wait for the I-Am replies. tq8sim finishes every query
// after a set number of polls (--polls, 2 unless told), so each run's
// transactions and pauses are known beforehand; SendAndWait is counted through
// the linker (--wrap, SectionRuns.cpp) and a run that sent another number fails.
//
//   mstp_bench [--load N] [--polls N]

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
#include "link/CommIO.h"
#include "link/LinkState.h"
#include "link/ScopedGatewayDatabase.h"
#include "platform/io/TextFile.h"
#include "remote/BACnetMSTPonLineMACs.h"
#include "resources/celmora/MstpDiscoveryTemplates.h"
#include "sim/SimServer.h"
#include "state/Project.h"

namespace {

using Run = SectionRun<LinkCount>;

enum Operation { kDevices, kPoints, kOperations };
const char* const kNames[kOperations] = {"Device IDs and names (32)", "Point discovery (200 obj.)"};

// MAC 0 is the gateway's own node; MACs 1..31 devices, MaxMaster at the last.
constexpr int kDevicesOnLine = 32;
constexpr int kPointsMac = 7;
constexpr int kObjects = 200; // the device object and 199 more
constexpr int kWhoIsTenths = 0;

// What a run makes the dialog do on the wire and wait for.
struct Expected {
    int transactions = 0;
    double pausesMs = 0;
};

// One gateway query: the request and `polls` polls, each poll followed by its pause.
Expected Queries(int count, int polls, int pauseMs) {
    return {count * (1 + polls), static_cast<double>(count) * polls * pauseMs};
}

// Who-Is; (b + 40) x 100 ms for the I-Am replies, in steps of 250 ms; an instance
// read per device; 100 ms; a name query per device (200 ms after each poll); the
// on-line map again, two blocks up to MaxMaster 31.
Expected DevicesRun(int polls) {
    const int iAmWaitMs = (kWhoIsTenths + 40) * 100;
    const int steps = (iAmWaitMs + 249) / 250;
    const Expected names = Queries(kDevicesOnLine, polls, 200);
    return {1 + kDevicesOnLine + names.transactions + 2, steps * 250.0 + 100 + names.pausesMs};
}

// The object count, then per object its info, name and present value (100 ms after
// each poll), with 50 ms before the name and before the value.
Expected PointsRun(int polls) {
    const Expected queries = Queries(1 + 3 * kObjects, polls, 100);
    return {queries.transactions, queries.pausesMs + kObjects * 2 * 50.0};
}

ControllerConfig BenchController() {
    ControllerConfig c;
    c.firmware = 3153;
    return c;
}

SiteConfig BenchSite() {
    SiteConfig site = MakeSiteConfig(BenchController());
    site.gateway.firmware = 3153; // the discovery needs 3.1
    return site;
}

// COM1 points 1..100 and Max_Info_Frames 4 in the gateway; 32 nodes on the
// segment, one of them with 200 objects of every type the dialog lists.
void FillSegment(Controller& gateway, int polls) {
    static constexpr std::pair<int, std::uint8_t> kEeprom[] = {{10, 0}, {11, 0}, {12, 99}, {13, 0}, {80, 4}};
    for (const auto& [address, value] : kEeprom)
        gateway.SetEeprom(address, value);
    SimMstpSegment& segment = gateway.Mstp();
    segment.maxMaster = kDevicesOnLine - 1;
    segment.whoIsTenths = kWhoIsTenths;
    segment.pollsToFinish = polls;
    for (int mac = 1; mac < kDevicesOnLine; ++mac)
        segment.AddDevice(mac, static_cast<std::uint32_t>(1000 + mac), "Device " + std::to_string(mac));
    static constexpr int kTypes[] = {kSimBacnetAI, kSimBacnetAO,  kSimBacnetAV,  kSimBacnetBI, kSimBacnetBO,
                                     kSimBacnetBV, kSimBacnetMSI, kSimBacnetMSO, kSimBacnetMSV};
    SimMstpDevice& device = *segment.Device(kPointsMac);
    for (int n = 1; n < kObjects; ++n) {
        const int type = kTypes[n % 9];
        const bool binary = type == kSimBacnetBI || type == kSimBacnetBO || type == kSimBacnetBV;
        device.AddObject(type, static_cast<std::uint32_t>(n), "Object " + std::to_string(n),
                         binary ? static_cast<float>(n % 2) : static_cast<float>(n) / 4);
    }
}

// Lines of a project file that hold `marker`; -1 when it cannot be read.
int LinesWith(const std::string& name, const std::string& marker) {
    std::string text;
    if (!ReadTextFile(ProjectFilePath(name), text)) return -1;
    int count = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        ++count;
    return count;
}

// The dialog opened as a person opens it; once its first tick has refreshed the
// on-line MACs and read the settings, its two walks, each timed as a run.
class BenchDiscovery : public CBACnetMSTPonLineMACs {
public:
    BenchDiscovery(int polls, Run (&runs)[kOperations]) : polls_(polls), runs_(runs) {}

protected:
    void OnTimer(UINT_PTR idEvent) override {
        CBACnetMSTPonLineMACs::OnTimer(idEvent);
        if (walked_) return; // a later tick, dispatched by a walk
        walked_ = true;
        runs_[kDevices] = Press(kDevices, IDC_MSTP_DISCOVER_DEVICES, DevicesRun(polls_));
        runs_[kDevices].ok = runs_[kDevices].ok && Holds("BACNET_DISC_DEV_NAME.TXT", "\t[Device ", 31);
        SetDlgItemText(IDC_MSTP_DISCOVERY_ENTRY, std::to_string(kPointsMac));
        CheckDlgButton(IDC_MSTP_ADD_VALUE, 1);
        runs_[kPoints] = Press(kPoints, IDC_MSTP_POINT_DISCOVERY, PointsRun(polls_));
        const std::string file = "BACNET_DISCOVERY_MAC_" + std::to_string(kPointsMac) + ".TXT";
        runs_[kPoints].ok = runs_[kPoints].ok && Holds(file, "] POINT-INFO", kObjects) &&
                            Holds(file, "] POINT-NAME", kObjects) && Holds(file, "] PRESENT-VALUE", kObjects);
        OnCancel();
    }

private:
    Run Press(int op, int button, const Expected& expected) {
        Run run = PressTimed(*this, button, BenchWallMs);
        run.ok = run.link.transactions == expected.transactions;
        if (!run.ok)
            std::fprintf(stderr, "%s: %d transactions, %d expected\n", kNames[op], run.link.transactions,
                         expected.transactions);
        return run;
    }
    static bool Holds(const std::string& file, const std::string& marker, int lines) {
        const int found = LinesWith(file, marker);
        if (found != lines) std::fprintf(stderr, "%s: %d lines with \"%s\", %d expected\n", file.c_str(), found,
                                         marker.c_str(), lines);
        return found == lines;
    }

    int polls_;
    Run (&runs_)[kOperations];
    bool walked_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    const int polls = std::atoi(TextOption(argc, argv, "--polls", "2").c_str());
    if (polls < 1 || polls > kMstpQueryPolls) {
        std::fprintf(stderr, "--polls takes 1 to %d\n", kMstpQueryPolls);
        return 2;
    }
    ::setenv("VISUAL", "/bin/true", 1); // the walks show their files: nobody reads them here
    SectionBench bench("mstp_bench", 3.153f);
    const double pauses[kOperations] = {DevicesRun(polls).pausesMs, PointsRun(polls).pausesMs};
    bool failed = false;

    QuietAndLoaded(load, [&](const std::string& label) {
        Run relay[kOperations];
        const RelayMeasurement measured = MeasureOverHttpRelay(
            BenchSite(), [polls](SimSite& site) { FillSegment(site.Device(SimDevice::Gateway), polls); },
            [](double roundTrip) { return GatewayDatabaseFloorMs(best, roundTrip); },
            [&relay, polls](SimServer&) {
                ResetMstpDiscoveryState(); // the first refresh of the process sends Who-Is
                ScopedGatewayDatabase gateway;
                BenchDiscovery dialog(polls, relay);
                dialog.DoModal();
            },
            {});
        for (const std::string& box : measured.shown)
            std::fprintf(stderr, "%s: the dialog said: %s\n", label.c_str(), box.c_str());
        failed = !ReportRelayRuns(label, kNames, relay, pauses, measured) || !measured.shown.empty() || failed;
    });
    std::printf("tq8sim finishes each query after %d polls\n", polls);
    return failed ? 1 : 0;
}
