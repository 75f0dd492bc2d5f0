#pragma once
// The shell's tests: a scripted front end on a virtual clock, the link to a
// simulated controller, a current folder of their own (the settings files live
// there) and the shell's state put back before and after each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/CelmoraDlg.h"
#include "shell/MainWindow.h"
#include "state/Project.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

// The main window with its timer and paint open to the tests.
class TestMainWindow : public CCelmoraDlg {
public:
    void OnTimer(UINT_PTR id) override {
        ++ticks;
        CCelmoraDlg::OnTimer(id);
        if (afterTick) afterTick(*this);
    }
    void OnPaint() override { CCelmoraDlg::OnPaint(); }
    int BlinkPhase() const { return m_blinkPhase; }

    int ticks = 0;
    std::function<void(TestMainWindow&)> afterTick;
};

// Runs the dialog; the exit code it ended the process with, or -1 when it returned.
inline int ExitCodeOf(CDialog& dialog) {
    try {
        dialog.DoModal();
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
    return -1;
}

class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // A new simulated line, with its own Helvane folder.
    void Relink(SimLinkOptions options);
    // The folder the start-up presets, as a project, and the TQ8 folder's marker naming it.
    void MakeExampleProject();
    std::string Tq8(const std::string& name) const { return JoinPath(link->HelvaneFolder(), "TQ8/" + name); }
    std::string Here(const std::string& name) const { return cwd / name; }

    // Runs the main window until the script's last step; step runs on the
    // window `afterMs` of virtual time after it opens.
    void RunMainWindow(TestMainWindow& window, int afterMs, std::function<void(TestMainWindow&)> step);

    ScriptedDesktop desktop;
    TempFolder cwd;
    std::unique_ptr<SimLink> link;

private:
    std::string previousFolder_;
};
