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

#include "compiler/CompileStatus.h"
#include "link/LinkState.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/LabelTemplates.h"
#include "resources/celmora/ViewsTemplates.h"
#include "shell/Project.h"
#include "tests/link/PointsFixtures.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "tests/support/TextViewerGuard.h"
#include "views/DeviceDialog.h"

// The project-transfer flags and records.
class TransferStateGuard {
public:
    TransferStateGuard()
        : active_(g_projectTransferActive), restore_(g_projectRestore), documentation_(g_createDocumentation),
          skipZero_(g_skipZeroValues), download_(g_compilerDownloadActive), transfers_(g_sectionTransfers) {
        g_sectionTransfers.clear();
    }
    ~TransferStateGuard() {
        g_projectTransferActive = active_;
        g_projectRestore = restore_;
        g_createDocumentation = documentation_;
        g_skipZeroValues = skipZero_;
        g_compilerDownloadActive = download_;
        g_sectionTransfers = transfers_;
    }
    TransferStateGuard(const TransferStateGuard&) = delete;
    TransferStateGuard& operator=(const TransferStateGuard&) = delete;

private:
    int active_;
    int restore_;
    int documentation_;
    std::uint8_t skipZero_;
    int download_;
    std::vector<SectionTransfer> transfers_;
};

class ViewTest : public DialogTest {
protected:
    explicit ViewTest(SimLinkOptions options = {}) : link(std::move(options)) {
        RegisterViewsTemplates();
        RegisterLabelTemplates();
        g_ProyectoTq8 = folder.Path() + "/";
        g_commandLineMode = 0;
        g_quietMode = 0;
        g_language = 1;
        g_factoryTestMode = 0;
        ClearLabelCache();
        g_labelCacheLoaded = 1;
        g_labelCacheComplete = 1;
        g_remoteLabelsLoaded = 1;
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
