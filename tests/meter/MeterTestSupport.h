#pragma once
// MeterLink: Kwatrix's meter link on a simulated serial line (SimLine) to an
// in-process site with simulated meters, on the process's manual clock, in a
// scratch current folder (Kwatrix writes its logs and settings there), with the
// desktop's programs recorded (DesktopPrograms). It resets Kwatrix's state when
// it is made and when it goes.
//
//   ScriptedDesktop desktop;                       // installs a manual clock
//   MeterLink link;                                // a Pw31 attached directly (bus address 1)
//   link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
//   std::string reply;
//   EXPECT_EQ(kwatrix::SendAndWait(">nnFcc\r", reply), 4); // after the retry question
//
// Dialogs are constructed after the MeterLink and scripted with the desktop.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meter/MeterPort.h"
#include "platform/io/Clock.h"
#include "sim/SimPowerMeter.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/SimLine.h"

// The desktop's programs as Kwatrix's tests see them: PATH leads first to a
// folder whose "xdg-open" records the files it is asked to open and whose
// "xdg-mime" knows no program for any file, so that no test starts a real program
// or depends on this machine's desktop. Without the opener, nothing on PATH starts
// at all. The PDF converter is there only when a test puts it there. PATH and the
// desktop entries' folder are put back when it goes.
class DesktopPrograms {
public:
    explicit DesktopPrograms(bool opener = true);
    ~DesktopPrograms();
    DesktopPrograms(const DesktopPrograms&) = delete;
    DesktopPrograms& operator=(const DesktopPrograms&) = delete;

    // The files the opener was given, in order; waits a little for `count` of
    // them, as the opener runs on its own.
    std::vector<std::string> Opened(std::size_t count = 1) const;
    // From now on the desktop's program for every file is one that runs in a
    // terminal (its desktop entry says so), as a text editor's often is.
    void TerminalProgramForEveryFile();
    // From now on the opener notes the file and then ends with this status, as
    // xdg-open does when the desktop has no program for the file (3) or its
    // program failed (4).
    void OpenerEndsWith(int status);
    // A program on PATH: a script that notes its arguments; Noted gives them.
    void Install(const std::string& name);
    std::string Noted(const std::string& name) const;

private:
    TempFolder folder_;
    std::optional<std::string> path_;
    std::optional<std::string> dataHome_;
};

struct MeterLinkOptions {
    std::vector<PowerMeterConfig> meters{PowerMeterConfig{.direct = true}};
    int busAddress = 255; // g_busAddress to start with
    bool pace = false;
    EchoSpec echo{}; // how the line brings every frame back
};

class MeterLink {
public:
    explicit MeterLink(MeterLinkOptions options = {});
    ~MeterLink();
    MeterLink(const MeterLink&) = delete;
    MeterLink& operator=(const MeterLink&) = delete;

    SimLine& Line() { return line_; }
    SimSite& Site() { return line_.Site(); }
    SimPowerMeter& Meter(std::size_t i = 0) { return *meters_.at(i); }
    std::vector<std::string> Frames() const { return line_.Frames(); }
    ManualClock& Clock();

    // The scratch current folder, and a file in it ("" when it is not there).
    const std::string& Folder() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return FileBytes(folder_ / name); }

    DesktopPrograms& Desktop() { return desktop_; }

private:
    TempFolder folder_;
    CurrentFolderGuard here_;
    DesktopPrograms desktop_;
    std::unique_ptr<ManualClock> ownClock_;
    std::unique_ptr<ScopedClock> installedClock_;
    SimLine line_;
    std::vector<SimPowerMeter*> meters_;
    kwatrix::SerialPortFactory previousFactory_;
};

// A finished frame as SendAndWait sends it: template, address and checksum.
std::string Finished(std::string frame, int address = 255);
