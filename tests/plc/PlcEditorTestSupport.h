#pragma once
// The fixture of the PLC editor's tests: a scripted desktop, the simulated
// controller on the serial line, a scratch project folder, the editor's
// template, a loaded (empty) label cache, and the editor's process-wide state
// reset before and after.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/InstructionExchange.h"
#include "device/ShellHooks.h"
#include "plc/BlockTransfer.h"
#include "plc/Logic.h"
#include "resources/celmora/PlcTemplates.h"
#include "schedules/LabelCache.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "tests/support/TextViewerGuard.h"

class PlcEditor : public DialogTest {
protected:
    explicit PlcEditor(SimLinkOptions options = {}) : link(std::move(options)) {
        RegisterPlcTemplates();
        ResetAll();
        g_ProyectoTq8 = folder.Path() + "/";
        g_commandLineMode = 0;
        g_language = 1;
        g_firmwareVersion = 3.2f;
        UseEmptyLoadedLabels();
        // The project question rewrites the markers in the working folder; the
        // hub's own tests count it.
        g_shellHooks.runProjectQuestion = [] {};
    }
    // The connection settings a test changes come back with `points`.
    ~PlcEditor() override { ResetAll(); }
    static void ResetAll() {
        ResetPlcCoreState();
        ResetBlockRefreshState();
        ResetInstructionExchangeState();
        ResetPlcEditorFacts();
    }

    // Runs the editor with `steps` done on it as one scripted step, then Exit
    // unless the steps end it themselves.
    int Run(std::function<void(CLogic&)> steps, bool exit = true) {
        // The frames of the editor's opening are not the steps' own.
        auto script = desktop.When(IDD_LOGIC).Do([this, steps](CDialog& d) {
            MarkFrames();
            steps(static_cast<CLogic&>(d));
        });
        if (exit) script.Click(IDCANCEL);
        CLogic editor;
        return static_cast<int>(editor.DoModal());
    }
    static void Show(CLogic& editor, int blockNumber) {
        editor.m_blockNumber = static_cast<UINT>(blockNumber);
        editor.UpdateData(FALSE);
    }

    SimPlcStore& Plc() { return link.Device().Plc(); }
    void SetBlock(int plc, int number, LogicBlock block) {
        for (int i = 0; i < kBlockBytes; ++i)
            Plc().Block(plc, number).bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block[i]);
    }
    LogicBlock Stored(int plc, int number) {
        LogicBlock block;
        for (int i = 0; i < kBlockBytes; ++i)
            block[i] = Plc().Block(plc, number).bytes[static_cast<std::size_t>(i)];
        return block;
    }
    // Frames of table 0x69 the controller received since the last MarkFrames
    // (">FF1E69..." or ">FF2E69...", without checksum and CR).
    std::vector<std::string> LogicFrames(const std::string& command) const {
        std::vector<std::string> found;
        const std::vector<std::string> frames = link.Frames();
        for (std::size_t i = mark_; i < frames.size(); ++i)
            if (frames[i].compare(3, 4, command + "69") == 0)
                found.push_back(frames[i].substr(0, frames[i].size() - 3));
        return found;
    }
    void MarkFrames() { mark_ = link.Frames().size(); }
    // The rows of a ladder report (line ends as written or as "\n"), from the
    // start separator to the end mark, that are not 107 columns wide.
    static std::vector<std::string> RowsOfAnotherWidth(const std::string& report) {
        std::vector<std::string> rows;
        const std::size_t start = report.find("[  START  ]");
        const std::size_t end = report.find("\n[FIN]");
        if (start == std::string::npos || end == std::string::npos) return {"no start or end"};
        for (std::size_t from = report.rfind('\n', start) + 1, at;
             (at = report.find('\n', from)) != std::string::npos && at < end; from = at + 1) {
            std::string row = report.substr(from, at - from);
            if (row.ends_with('\r')) row.pop_back();
            if (row.size() != 107) rows.push_back(row);
        }
        return rows;
    }
    // The documentation report walked on line, in text (0) or ladder form.
    void WalkDocumentation(int ladder) {
        Run(
            [ladder](CLogic& e) {
                e.ToggleOnLine();
                e.m_ladderLayout = ladder;
                e.UpdateData(FALSE);
                e.GenerateDocumentation();
                e.ExitEditor();
            },
            false);
    }

    PointStateGuard points;
    TempFolder folder;
    TextViewerGuard viewer{folder.Path()}; // walks show their documentation report
    SimLink link;
    std::size_t mark_ = 0;
};
