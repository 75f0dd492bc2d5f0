#pragma once
// The fixture of the instruction dialogs' tests: the PLC editor's (scripted
// desktop, tq8sim on the serial line, the templates), a controller of a chosen
// firmware for the firmware gates, and a way to run one dialog against a record.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "device/InstructionExchange.h"
#include "link/ControllerFacts.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/PlcEditor.h"
#include "state/Settings.h"
#include "tests/plc/PlcEditorTestSupport.h"

class InstructionDialogTest : public PlcEditor {
protected:
    explicit InstructionDialogTest(int firmware = 2790, bool portFails = false)
        : PlcEditor(Options(firmware, portFails)) {
        RegisterCelmoraTemplates(); // the firmware gate
        g_firmwareVersion = static_cast<float>(firmware) / 1000.0f;
    }
    ~InstructionDialogTest() override { ResetControllerFacts(); }
    static SimLinkOptions Options(int firmware, bool portFails = false) {
        SimLinkOptions options;
        options.controller.firmware = firmware;
        options.openFails = portFails;
        return options;
    }
    // The flags that raise or skip operand limits, as one case sets them.
    struct Flags {
        bool dualCore = false;
        bool expanded = false;
        bool standalone = false;
    };
    static void Set(Flags flags) {
        g_dualCoreActive = flags.dualCore ? 1 : 0;
        g_expandedMemoryActive = flags.expanded ? 1 : 0;
        g_gtw7Standalone = flags.standalone ? 1 : 0;
    }

    // The record a dialog opens with: `shown` in the exchange form.
    static void Hand(const LogicBlock& shown, int blockNumber = 5, int family = 0) {
        InstructionExchangeRecord& r = g_instructionExchange;
        r = {};
        r.blockNumber = blockNumber;
        r.family = family;
        r.type = shown.type;
        r.p1 = shown.p1;
        r.p2 = shown.p2;
        r.p3 = shown.p3;
        r.p4 = shown.p4;
        r.p5 = shown.p5;
        r.p6 = shown.p6;
        r.p7 = shown.p7;
        r.p8 = shown.p8;
        r.p9 = shown.p9;
        r.filled = true;
        g_instructionAccepted = 0;
    }
    static LogicBlock Record() {
        const InstructionExchangeRecord& r = g_instructionExchange;
        return LogicBlock{r.type, r.p1, r.p2, r.p3, r.p4, r.p5, r.p6, r.p7, r.p8, r.p9};
    }

    // Runs the dialog; a refused accept is followed by Cancel. Returns the texts
    // of the message boxes it showed.
    template <class Dialog>
    std::vector<std::string>
    RunDialog(int templateId, const std::function<void(ScriptedDesktop::Script&)>& steps, bool cancelAfter) {
        const std::size_t before = desktop.MessageBoxes().size();
        ScriptedDesktop::Script script = desktop.When(templateId);
        steps(script);
        if (cancelAfter) script.Click(IDCANCEL);
        Dialog dialog;
        dialog.DoModal();
        std::vector<std::string> texts;
        const std::vector<MessageBoxRecord> boxes = desktop.MessageBoxes();
        for (std::size_t i = before; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        return texts;
    }

    // --- through the editor ---

    // Shows block `blockNumber` and reads it, as the editor's step does.
    static void Open(CLogic& e, int blockNumber) {
        Show(e, blockNumber);
        e.ReadBlock();
    }
    // Runs `steps` in the editor, then leaves it.
    void InEditor(const std::function<void(CLogic&)>& steps) {
        Run(
            [&](CLogic& e) {
                steps(e);
                e.ExitEditor();
            },
            false);
    }
    bool Opened(int templateId) const {
        const std::vector<int>& opened = desktop.OpenedDialogs();
        return std::find(opened.begin(), opened.end(), templateId) != opened.end();
    }
};
