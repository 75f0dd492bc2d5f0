/*
 * Times dialog work and counts the link traffic it causes. Calls to SendAndWait made in other
 * object files land in the counting wrapper, which forwards them and adds to one global tally;
 * PressTimed clears that tally, presses a button and copies the tally into its result. The rest
 * sets up and removes a bench's home folder and globals, and runs work over the HTTP relay.
 */
#include "bench/SectionRuns.h"

#include <stdlib.h>

#include <filesystem>

#include "bench/BenchLinks.h"
#include "link/CommIO.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "platform/io/PacedWaits.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"

LinkCount g_linkCount;

// The linker's --wrap looks for these exact mangled names, so a changed signature of SendAndWait,
// or another string ABI, needs both labels changed too.
int RealSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__real__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");
int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__wrap__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");

int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) {
    // Chosen once, so that both readings come from the same clock.
    const bool real = ProcessClockIsReal();
    const double start = real ? BenchWallMs() : BenchVirtualMs();
    const int result = RealSendAndWait(frameTemplate, reply);
    const double took = (real ? BenchWallMs() : BenchVirtualMs()) - start;
    g_linkCount.insideMs += took;
    ++g_linkCount.transactions;
    if (IsLabelWriteFrame(frameTemplate)) ++g_linkCount.nameWrites;
    // Skips three characters and takes four; substr throws on a template shorter than three.
    auto& [count, ms] = g_linkCount.byCommand[frameTemplate.substr(3, 4)];
    ++count;
    ms += took;
    return result;
}

SectionRun<LinkCount> PressTimed(CWnd& dialog, int button, const std::function<double()>& now) {
    g_linkCount = {};
    SectionRun<LinkCount> run;
    const double start = now();
    // SendMessage returns only after the handler has run, so the time covers the handler's whole
    // work.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(button), BN_CLICKED), 0);
    run.totalMs = now() - start;
    run.link = g_linkCount;
    run.ok = true;
    return run;
}

SectionBench::SectionBench(const char* name, float firmware) : home_(BenchHome(name)) {
    RegisterCelmoraTemplates();
    g_mainPollingEnabled = 0;
    // The closing slash matters: file names are appended directly.
    g_ProyectoTq8 = home_ + "/project/";
    g_createDocumentation = 0;
    g_firmwareVersion = firmware;
}

SectionBench::~SectionBench() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(home_, ignored);
}

// Must run after the SimLink is destroyed, or its restoring would undo this.
void SectionBench::AfterVirtualRuns() const {
    ::setenv("HELVANE_HOME", home_.c_str(), 1); // SimLink put back the environment it found
}

RelayMeasurement MeasureOverHttpRelay(const SiteConfig& site, const std::function<void(SimSite&)>& prepare,
                                      const std::function<double(double roundTripMs)>& perTransactionMs,
                                      const std::function<void(SimServer&)>& run,
                                      const std::function<bool(SimSite&)>& check) {
    RelayMeasurement measured;
    HeadlessDesktop desktop([&measured](const std::string& report) { measured.shown.push_back(report); });
    Desktop* const previous = SetDesktop(&desktop);
    SimServer server(site);
    if (prepare) server.Site().With(prepare);
    StartController(server, {.emulator = false, .http = true});
    measured.roundTripMs = HttpRelayRoundTripMs(server.HttpPort(), 200);
    UseHttpRelay(server);
    measured.perTransactionMs = perTransactionMs(measured.roundTripMs);
    run(server);
    // Without a check the measurement counts as checked.
    measured.checked = !check || server.Site().With(check);
    // The thread is stopped before the link state is reset and before the server goes out of
    // scope.
    StopIpLinkThread();
    ResetLinkStateForTest();
    SetDesktop(previous);
    return measured;
}
