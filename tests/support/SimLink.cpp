/*
 * Sets up the process-wide surroundings the device link runs in, and takes them down again. The
 * constructor makes sure of a manual clock, resets the link, saves the settings, then redirects
 * the home folder and the serial port factory before choosing a plain serial connection. The
 * destructor resets the link first, while the simulated line still exists, and then puts the
 * factory, settings and environment back. The other methods mostly pass through to the line.
 */
#include "tests/support/SimLink.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/LinkState.h"
#include "platform/io/Paths.h"
#include "platform/io/SerialPort.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/StateGroups.h"

namespace {

std::string MakeTemporaryFolder() {
    // mkdtemp writes the final name over the X's in place; an empty result means no folder was
    // made.
    std::string pattern = (std::filesystem::temp_directory_path() / "simlink-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

} // namespace

struct LinkSettingsGuard::Saved {
    // Copies the groups when constructed and writes them back when destroyed, so the guard's own
    // constructor and destructor need no further code.
    KeptStateGroups kept{g_connection, g_busAddress, g_runMode, g_identity};
};

ControllerConfig DemoController() {
    ControllerConfig demo;
    demo.firmware = 3153;
    demo.dualCore = true;
    demo.fittedMemories = 0x41;
    demo.expandedRemotes = true;
    return demo;
}

LinkSettingsGuard::LinkSettingsGuard() : saved_(std::make_unique<Saved>()) {}

LinkSettingsGuard::~LinkSettingsGuard() = default;

SimLink::SimLink(SimLinkOptions options)
    : options_(std::move(options)),
      line_(MakeSiteConfig(options_.controller),
            {.pace = options_.pace, .openFails = options_.openFails, .echo = options_.echo}) {
    // A manual clock the test has installed is used as it is; Clock() relies on one being there.
    if (!dynamic_cast<ManualClock*>(&ProcessClock())) {
        ownClock_ = std::make_unique<ManualClock>();
        installedClock_ = std::make_unique<ScopedClock>(*ownClock_);
    }
    ResetLinkStateForTest();
    SimLinkStartup();
    // Must come before the globals below are assigned, or the guard would save the link's values
    // as the ones to restore.
    settings_ = std::make_unique<LinkSettingsGuard>();

    if (const char* home = std::getenv("HELVANE_HOME")) previousHome_ = home;
    home_ = MakeTemporaryFolder();
    ::setenv("HELVANE_HOME", home_.c_str(), 1);
    if (options_.logs) CreateFolder(JoinPath(home_, "TQ8"));

    // The factory captures this object, so the destructor has to replace it before line_ goes.
    previousFactory_ = SetSerialPortFactory([this] { return line_.MakePort(); });

    g_portName = "COM1";
    g_portNumber = 0;
    g_useIp = 0;
    g_emulatorMode = 0;
    g_gtw7Standalone = 0;
    g_gtw7DatabaseMode = 0;
    g_gtw7Port = 0;
    g_busAddress = options_.busAddress;
    g_mainPollingEnabled = 0; // a dialog is open: the main window does not poll
}

SimLink::~SimLink() {
    ResetLinkStateForTest();
    SetSerialPortFactory(std::move(previousFactory_));
    settings_.reset();
    if (previousHome_)
        ::setenv("HELVANE_HOME", previousHome_->c_str(), 1);
    else
        ::unsetenv("HELVANE_HOME");
    // Failure to delete is ignored, as an exception leaving a destructor would end the program.
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

void SimLink::FreshRunMode() {
    ResetRunMode();
    g_mainPollingEnabled = 0;
}

SimSite& SimLink::Site() {
    return line_.Site();
}

SimLine& SimLink::Line() {
    return line_;
}

Controller& SimLink::Device() {
    return line_.Site().Device(SimDevice::Bridge);
}

ManualClock& SimLink::Clock() {
    return *dynamic_cast<ManualClock*>(&ProcessClock());
}

std::vector<std::string> SimLink::Frames() const {
    return line_.Frames();
}

std::vector<LineEvent> SimLink::Events() const {
    return line_.Events();
}

void SimLink::ClearEvents() {
    line_.ClearEvents();
}

void SimLink::FailOpen(bool fails) {
    line_.FailOpen(fails);
}

std::string SimLink::Log(const std::string& name) const {
    std::ifstream file(JoinPath(JoinPath(home_, "TQ8"), name), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
