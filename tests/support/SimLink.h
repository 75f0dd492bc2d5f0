#pragma once
// SimLink: the device link connected to an in-process simulated site, with no
// threads and no sockets. It puts the ports of a SimLine behind OpenCommPort, whose
// writes go to the site's controller (with the site's fault injector applied) and
// whose reads return the reply as it would come off the line, on the process
// clock: a late reply becomes readable only once the manual clock has passed its
// delay. It resets the link state when it is made and when it goes, and points the
// Helvane folder at a temporary one (with a TQ8 folder only when logs are wanted).
//
//   ScriptedDesktop desktop;           // or any manual clock; SimLink brings one if none is installed
//   SimLink link;                      // serial link on COM1 to the controller at 255
//   link.Site().AddFault({.match = FaultMatch::Any, .kind = FaultKind::Silence, .repeat = true});
//   std::string reply;
//   EXPECT_EQ(SendAndWait(">aa09cc\r", reply), 4);
//   EXPECT_EQ(link.Frames().size(), 10u);   // ten tries at a controller not yet on line
//
// Dialog tests construct their dialog after the SimLink and script it with the
// ScriptedDesktop as usual; the controller is link.Device().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/CommPort.h"
#include "platform/io/Clock.h"
#include "sim/SimSite.h"
#include "tests/support/SimLine.h"

// Puts back, when it goes, the connection, run-mode and identity groups the link
// reads, each whole. SimLink holds one; a test that changes them holds its own.
struct LinkSettingsGuard {
    LinkSettingsGuard();
    ~LinkSettingsGuard();
    LinkSettingsGuard(const LinkSettingsGuard&) = delete;
    LinkSettingsGuard& operator=(const LinkSettingsGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// What the program does at start-up before its first dialog; each SimLink runs it
// when it is made. Defined by the test program: the features' tests take the
// program's hooks (tests/support/ProgramStartup.cpp), the link's own tests nothing.
void SimLinkStartup();

// The controller scripts/run.sh starts for the demo's main window: recent firmware,
// a second core and the 32K NVRAM with its expanded remote points enabled, so that
// every dialog of the controller opens.
ControllerConfig DemoController();

struct SimLinkOptions {
    ControllerConfig
        controller{};       // the controller on the line (its busAddress: the one it answers besides 255)
    int busAddress = 255;   // g_busAddress to start with
    bool pace = false;      // frame and reply take their wire time at 9600 baud
    bool logs = false;      // the link writes its logs into the temporary TQ8 folder
    bool openFails = false; // the port cannot be opened
    EchoForm echo = EchoForm::None; // how the line brings every frame back, as two-wire RS-485 adapters do
};

class SimLink {
public:
    explicit SimLink(SimLinkOptions options = {});
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    SimSite& Site();
    SimLine& Line();
    Controller& Device(); // the controller on the line
    ManualClock& Clock(); // the process's manual clock

    std::vector<std::string> Frames() const; // every frame the controller received, in order
    std::vector<LineEvent> Events() const;   // opens, purges, RTS, writes
    void ClearEvents();
    // From now on the port cannot be opened (or can again).
    void FailOpen(bool fails);

    // The run mode as a fresh program has it, but for the main window's polling,
    // which stays off as the link set it: a dialog is open.
    void FreshRunMode();

    // The temporary Helvane folder, and the text of one of the link's logs (empty
    // when it was not written), named as the program names it: "CommOK.LOG".
    const std::string& HelvaneFolder() const { return home_; }
    std::string Log(const std::string& name) const;

private:
    SimLinkOptions options_;
    std::unique_ptr<ManualClock> ownClock_;
    std::unique_ptr<ScopedClock> installedClock_;
    SimLine line_;
    SerialPortFactory previousFactory_;
    std::string home_;
    std::optional<std::string> previousHome_;
    std::unique_ptr<LinkSettingsGuard> settings_;
};
