#pragma once
// The fixture of the remote-point dialogs' tests: the views' fixture (scripted
// desktop, tq8sim on the serial line, a scratch project folder, a loaded label
// cache) with every template registered, the serial port open as the main window
// leaves it, the firmware the controller reports, and the remote points' state
// given back afterwards.

#include <string>
#include <vector>

#include "device/IdentityDecode.h"
#include "link/CommPort.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "remote/RemotePointDialog.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/RemoteTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewsTestSupport.h"

// A controller of this firmware (thousandths) on the line.
inline SimLinkOptions ControllerAt(int firmware, int modelCode = 0) {
    SimLinkOptions options;
    options.controller.firmware = firmware;
    options.controller.modelCode = modelCode;
    return options;
}

class RemoteTest : public ViewTest {
protected:
    explicit RemoteTest(SimLinkOptions options = ControllerAt(2790))
        : ViewTest(options), firmware_(options.controller.firmware) {
        RegisterCelmoraTemplates();
        ResetRemotePointsState();
        g_firmwareVersion = static_cast<float>(firmware_) / 1000.0f;
    }
    ~RemoteTest() override { ResetRemotePointsState(); }

    SimFieldBus& Bus() { return Device().FieldBus(); }
    // The serial port as a connected main window leaves it for the dialogs that open none.
    static void OpenPort() { OpenCommPort(g_portName, 1); }

    // Table writes the controller accepted to a sub-block of table 0x6F.
    std::vector<WriteRecord> RamWrites(int sub) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == 0x6F && w.sub == sub) found.push_back(w);
        return found;
    }
    // The identity the connect routine would have taken from this controller.
    static void Identify() {
        std::string reply;
        ASSERT_EQ(SendAndWait(IdentifyFrame(), reply), 0);
        g_identityRecord = reply;
        g_identityText = IdentityTextFor(ModelText(reply), '1');
    }

    // A project restore by a fresh Dialog, from the controller's writes cleared:
    // whole, or naming `named` among the records it did not write.
    template <class Dialog> void RestoreSection(const char* named) {
        Device().ClearWrites();
        g_sectionTransfers.clear();
        Transfer(true);
        if (named) desktop.AnswerMessageBox(IDOK, named);
        Dialog dialog;
        dialog.DoModal();
        ASSERT_EQ(g_sectionTransfers.size(), 1u);
        const SectionTransfer& done = g_sectionTransfers[0];
        EXPECT_EQ(done.ok, named == nullptr) << done.problems;
        if (named) EXPECT_NE(done.problems.find(std::string("not written: ") + named), std::string::npos) << done.problems;
    }

    KeptStateGroups kept{g_remotePointsState};

private:
    int firmware_;
};

// "When dialog `id` is up, after `ms`, read control `control`'s text into `text`".
inline std::function<void(CDialog&)> ReadText(int control, std::string& text) {
    return [control, &text](CDialog& d) { text = d.GetDlgItemText(control); };
}
