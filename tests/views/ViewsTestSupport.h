#pragma once
// The fixture of the view tests: a scripted desktop, the simulated controller on
// the serial line, a scratch project folder, the views' templates, a loaded
// (empty) label cache so no view stops for the label dialog, and the
// process-wide state the views touch given back afterwards.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "device/FactoryTest.h"
#include "link/LinkState.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "resources/celmora/LabelTemplates.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/ModuleTemplates.h"
#include "state/CompileStatus.h"
#include "state/Project.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "tests/support/StateGroups.h"
#include "tests/support/TextViewerGuard.h"
#include "views/TestAuxF.h"

// The project-transfer flags and records, the transfer records emptied to start with.
class TransferStateGuard {
public:
    TransferStateGuard() : kept_(g_project, g_compileStatus, g_sectionTransferState) { ResetSectionTransfers(); }

private:
    KeptStateGroups kept_;
};

class ViewTest : public DialogTest {
protected:
    explicit ViewTest(SimLinkOptions options = {}) : link(std::move(options)) {
        RegisterLiveDataTemplates();
        RegisterConfigTemplates();
        RegisterModuleTemplates();
        RegisterMaintenanceTemplates();
        RegisterDatabaseTemplates();
        RegisterLabelTemplates();
        g_ProyectoTq8 = folder.Path() + "/";
        link.FreshRunMode();
        ResetFactoryTest();
        ResetAuxFTest();
        UseEmptyLoadedLabels();
    }
    ~ViewTest() override {
        ResetFactoryTest();
        ResetAuxFTest();
    }

    Controller& Device() { return link.Device(); }

    // A project save or restore of the section dialogs.
    static void Transfer(bool restore) {
        g_projectTransferActive = 1;
        g_projectRestore = restore ? 1 : 0;
    }
    void CommandLine() {
        g_commandLineMode = 1;
        g_statusFilesPath = folder.Path();
    }

    std::string ProjectFile(const std::string& name) const { return folder / name; }
    std::string Read(const std::string& name) const { return FileBytes(ProjectFile(name)); }
    void Write(const std::string& name, const std::string& text) const {
        PutFileBytes(ProjectFile(name), text);
    }

    // Frames the controller received whose text (after ">aa") begins with `command`.
    std::vector<std::string> FramesOf(const std::string& command) const {
        std::vector<std::string> found;
        for (const std::string& frame : link.Frames())
            if (frame.compare(3, command.size(), command) == 0) found.push_back(frame);
        return found;
    }
    // What the controller accepted, oldest first.
    const std::vector<WriteRecord>& Writes() { return link.Device().Writes(); }
    // Object writes the controller accepted, as (number, value).
    std::vector<std::pair<int, int>> ObjectWrites(int type) {
        std::vector<std::pair<int, int>> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::Write && w.type == type)
                found.emplace_back(w.number, static_cast<int>(w.value));
        return found;
    }
    // Table writes the controller accepted to one table.
    std::vector<WriteRecord> TableWrites(int table) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == table) found.push_back(w);
        return found;
    }
    // Frames the line carried to a bus address, whatever their command.
    std::vector<std::string> FramesTo(int busAddress) const {
        const std::string prefix = Format(">%02X", busAddress);
        std::vector<std::string> found;
        for (const std::string& frame : link.Frames())
            if (frame.starts_with(prefix)) found.push_back(frame);
        return found;
    }
    // A template as SendAndWait finishes it for a bus address.
    static std::string FinishedAt(int busAddress, std::string frame) {
        const int saved = g_busAddress;
        g_busAddress = busAddress;
        SetFrameChecksum(frame);
        g_busAddress = saved;
        return frame;
    }
    void SetAdb(int number, int value) { Device().Point(kSimADB, number).value = static_cast<float>(value); }
    void SetAdi(int number, int value) { Device().Point(kSimADI, number).value = static_cast<float>(value); }
    void FailCommand(const std::string& command, std::string code = "10") {
        link.Site().AddFault({.match = FaultMatch::Command,
                              .text = command,
                              .kind = FaultKind::NReply,
                              .code = std::move(code),
                              .repeat = true});
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : desktop.MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    PointStateGuard points;
    TransferStateGuard transfer;
    TempFolder folder;
    SimLink link;
};

// Long operations take one pending message per item, so a scripted action
// that is due meanwhile runs inside them (and Exit stops them). Actions meant
// for after the operation wait this long in virtual time.
inline constexpr int kAfterWork = 600000;

// The text of a control while the dialog runs, for Do() steps.
inline std::string TextOf(CDialog& dialog, int id) {
    return dialog.GetDlgItemText(id);
}

// A script step that adds the running dialog's title and the text of each of
// its controls, as its template lists them, to `texts`.
inline std::function<void(CDialog&)> CollectDialogTexts(std::vector<std::string>& texts, int templateId) {
    return [&texts, templateId](CDialog& dialog) {
        texts.push_back(dialog.GetWindowText());
        if (const DialogTemplate* found = FindDialogTemplate(templateId))
            for (const ControlTemplate& control : found->controls)
                texts.push_back(dialog.GetDlgItemText(control.id));
    };
}

// A literal with accents that skipped W() holds UTF-8 bytes, which the screen
// shows as "Ã¼" and the like: a lead byte followed by a continuation byte.
inline bool HoldsUtf8(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead >= 0xC2 && lead <= 0xF4 && next >= 0x80 && next <= 0xBF) return true;
    }
    return false;
}
