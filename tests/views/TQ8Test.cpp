// The controller unit panel against the simulated controller on virtual time:
// what each polling tick reads, the command and poll hand-shake, the overrides
// and releases, the lock byte, and what the panel draws.

#include <gtest/gtest.h>

#include "views/TQ8.h"
#include "device/DrawnPanels.h"

#include <bit>
#include <cmath>
#include <set>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the unit panel in three ways: by the frames each polling tick and command sends, by the
// state of its controls, and by the primitives recorded from its drawing. A test prepares the
// simulated points and globals, queues the user's actions on desktop, sets m_unitOffset and then
// calls DoModal, which plays the script on virtual time. The offset picks the unit: 0 is the
// master and 8, 16, 24 and 32 are slaves 100 to 103. A unit's inputs and binary outputs start at
// that zero-based index, its two analog outputs at a quarter of it.
constexpr int kSlaveStatusObject = 141;

// The reads of one polling tick, after ">FF" and before the checksum.
std::vector<std::string> TickReads(int bank, std::vector<std::string> objects) {
    // The status bank, 1 or 2, goes into the frame as two hex digits, so bank 2 gives 1E6F020000.
    // It comes before the tick's object reads.
    std::vector<std::string> reads{Format("1E6F%02X0000", bank)};
    reads.insert(reads.end(), objects.begin(), objects.end());
    // The slave status closes the tick. Object 141 is 8D in hex, which makes this read 178D02.
    reads.push_back(Format("17%02X02", kSlaveStatusObject));
    return reads;
}
// The states are read one at a time for the eight rows of a unit, with the row's zero-based index
// as four hex digits: offset 24 gives 1E6F060018 up to 1E6F06001F.
std::vector<std::string> OverrideReads(int offset) {
    std::vector<std::string> reads;
    for (int k = 0; k < 8; ++k)
        reads.push_back(Format("1E6F06%04X", offset + k));
    return reads;
}
// Joins the parts in the order given, so an expected run of ticks can be compared as one flat
// sequence.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// --- polling ---

TEST_F(UnitPanel, ThreeTicksCoverAUnitAndEveryFifthReadsTheOverrideStates) {
    Device().Point(kSimAO, 6).overridden = true; // AO-7: the first output of slave 102
    // Filled in by the script's first action, when the dialog is already initialised but no tick
    // has run. It splits the log into the frames of the opening and those of the polling.
    std::size_t initFrames = 0;
    desktop.When(IDD_TQ8)
        .Do([&](CDialog&) { initFrames = link.Frames().size(); })
        .After(2500) // a tick takes its 300 ms and its five or six exchanges
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST), "On Line");
            // Status 05 has bits 0 and 2 set, and bit 0 stands for slave 100. So slaves 100 and
            // 102 are on line and 101 and 103 are not, as the four lines around this one expect.
            EXPECT_EQ(TextOf(d, IDC_TQ8_SLAVE_STATUS), "TQ8_SLV=05hex");
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST + 1), "On line");
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST + 2), "OFF_LINE");
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST + 3), "On line");
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST + 4), "OFF_LINE");
            EXPECT_TRUE(d.GetDlgItem(IDC_TQ8_AO_AUTO1)->IsWindowEnabled()) << "AO-7 is overridden";
            EXPECT_FALSE(d.GetDlgItem(IDC_TQ8_AO_AUTO2)->IsWindowEnabled());
        })
        .Escape();
    CTQ8 dialog;
    dialog.m_unitOffset = 24; // slave 102
    dialog.DoModal();

    EXPECT_EQ(Bodies(0, initFrames), (std::vector<std::string>{"1E6B007D7B", "1E73000000"}))
        << "the lock byte and the identity record, nothing else before the first tick";
    // The unit's ten values are spread over three ticks: inputs 18 to 1A, inputs 1B to 1D, then
    // inputs 1E and 1F with analog outputs 06 and 07 (24 / 4 = 6). The fourth tick starts over
    // with the first three inputs. The status bank alternates on its own count of two, so the
    // second round meets the other bank.
    const std::vector<std::string> expected = Concat({
        OverrideReads(24), // the first tick shows the unit it was opened for
        TickReads(1, {"111802", "111902", "111A02"}), TickReads(2, {"111B02", "111C02", "111D02"}),
        TickReads(1, {"111E02", "111F02", "130602", "130702"}), TickReads(2, {"111802", "111902", "111A02"}),
        TickReads(1, {"111B02", "111C02", "111D02"}),
        OverrideReads(24), // the fifth tick
    });
    const std::vector<std::string> polled = Bodies(initFrames);
    // More ticks than the five listed may fit into the time, so only the start of the log is
    // compared. The assertion also keeps the iterator below from running past the end.
    ASSERT_GE(polled.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(polled.begin(), polled.begin() + static_cast<long>(expected.size())),
              expected);
}

TEST_F(UnitPanel, AFailedSlaveStatusShowsTheUnitsUnknownAndPollingGoesOn) {
    Device().Point(kSimAI, 0).value = 4.5f;
    desktop.When(IDD_TQ8)
        .After(1000)
        .Do([this](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST), "On Line");
            // The fault is set from inside the running dialog, so the first second still brings a
            // good status. Set before DoModal, there would be no last good status to keep on
            // screen.
            FailCommand(Format("17%02X", kSlaveStatusObject));
        })
        .After(1500)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST), "OFF_LINE");
            for (int s = 1; s <= 4; ++s)
                EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST + s), "???");
            EXPECT_EQ(TextOf(d, IDC_TQ8_SLAVE_STATUS), "TQ8_SLV=05hex") << "the last good status stays";
        })
        .Escape();
    CTQ8 dialog;
    dialog.DoModal();
    // 110002 reads AI-1, which comes round once in three ticks. Seeing it at least twice shows
    // that the cycle did not stop at the failed status.
    EXPECT_GE(FramesOf("110002").size(), 2u) << "the inputs are still read after the failure";
    EXPECT_FLOAT_EQ(dialog.m_aiValue[0], 4.5f);
}

// Both outputs are read one after the other in the same tick, AO-5 as 1304 and AO-6 as 1305. If
// the failed second read were filled in from the first reply, AO-6 would wrongly show as
// overridden and its release button would be enabled.
TEST_F(UnitPanel, AFailedAnalogOutputReadDoesNotTakeTheOtherOutputsOverride) {
    Device().Point(kSimAO, 4).overridden = true; // AO-5, the first output of slave 101
    FailCommand("1305");                         // AO-6 cannot be read
    desktop.When(IDD_TQ8)
        .After(2500)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_TQ8_AO_AUTO1)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(IDC_TQ8_AO_AUTO2)->IsWindowEnabled()) << "AO-6 was never read";
        })
        .Escape();
    CTQ8 dialog;
    dialog.m_unitOffset = 16;
    dialog.DoModal();
    EXPECT_FALSE(FramesOf("130502").empty());
    EXPECT_EQ(dialog.m_aoOverride[1], 0);
}

TEST_F(UnitPanel, BinaryOutputCommandsWaitForThePollAndReadTheStatesBack) {
    desktop.When(IDD_TQ8)
        .After(800)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_TQ8_BO_AUTO_FIRST + 2)->IsWindowEnabled()); })
        .Click(IDC_TQ8_BO_ON_FIRST + 2)
        .After(1200) // the command, then a tick that sets the buttons by the states read back
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_TQ8_BO_AUTO_FIRST + 2)->IsWindowEnabled())
                << "overridden through the ports: bit 6 of its state byte";
        })
        .Click(IDC_TQ8_BO_OFF_FIRST + 1)
        .After(1200)
        .Click(IDC_TQ8_BO_AUTO_FIRST + 2)
        .After(1200)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_TQ8_BO_AUTO_FIRST + 2)->IsWindowEnabled()); })
        .Escape();
    CTQ8 dialog;
    dialog.m_unitOffset = 8; // slave 100: outputs 9..16
    dialog.DoModal();

    const std::vector<std::string> bodies = Bodies();
    // Row 2 of the unit at offset 8 is index 10, or 0A, and row 1 is index 9. A body is the
    // command (72 override, 73 release), the type 04 for binary outputs, the index and, for an
    // override, the state: 72040A01 switches BO-11 on.
    for (const std::string command : {"72040A01", "72040900", "73040A"}) {
        const auto at = std::find(bodies.begin(), bodies.end(), command);
        ASSERT_NE(at, bodies.end()) << command;
        // The eight bodies right after the command must be the unit's states, starting at index 8.
        // A polling read slipping in between would shift the sequence and fail here.
        EXPECT_EQ(std::vector<std::string>(at + 1, at + 9), OverrideReads(8))
            << "nothing polled between " << command << " and the states read back";
    }
    const std::vector<WriteRecord> overrides = WritesOf(WriteKind::Override);
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides[0].type, kSimBO);
    // The records count from zero like the frames, so 10 is the output shown as BO-11.
    EXPECT_EQ(overrides[0].number, 10);
    EXPECT_EQ(overrides[0].value, 1.0f);
    EXPECT_EQ(overrides[1].number, 9);
    EXPECT_EQ(overrides[1].value, 0.0f);
    ASSERT_EQ(WritesOf(WriteKind::Release).size(), 1u);
    EXPECT_EQ(WritesOf(WriteKind::Release)[0].number, 10);

    // The second output's OFF takes half a second more before its state is read.
    std::int64_t off = -1, readBack = -1, on = -1, afterOn = -1;
    for (const LineEvent& e : link.Events()) {
        if (e.kind != LineEvent::Write) continue;
        // Cuts the three characters of the address (">FF") from the front and the three closing
        // ones from the back, which leaves the body in the form used in the lists above.
        const std::string body = e.bytes.substr(3, e.bytes.size() - 6);
        if (body == "72040900") off = e.atMs;
        if (body == "72040A01") on = e.atMs;
        // 1E6F060008 is the first of the eight state reads. The test for a negative value keeps
        // the first one after the OFF; the next line does the same for the ON, which is sent
        // earlier.
        if (body == "1E6F060008" && off >= 0 && readBack < 0) readBack = e.atMs;
        if (body == "1E6F060008" && on >= 0 && afterOn < 0) afterOn = e.atMs;
    }
    EXPECT_GE(readBack - off, 500);
    EXPECT_LT(afterOn - on, 500);
}

TEST_F(UnitPanel, UniversalInputsAreOverriddenWithTheEditedValuesAndReleased) {
    // A universal input has an analog and a binary side under the same index, so both points are
    // set. The override dialog must open with both values.
    Device().Point(kSimAI, 18).value = 7.25f; // UI-19: row 2 of slave 101
    Device().Point(kSimBI, 18).value = 1;
    desktop.When(IDD_TQ8)
        .After(1500) // the unit's inputs and both status banks read
        .Click(IDC_TQ8_UI_OVERRIDE_FIRST + 2);
    desktop.When(IDD_UI_OVERRIDE)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "UI-19 override");
            EXPECT_EQ(TextOf(d, IDC_UI_OVERRIDE_VALUE), "7.25");
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_UI_OVERRIDE_STATE))->GetCurSel(), 1);
        })
        .SetText(IDC_UI_OVERRIDE_VALUE, "12.5")
        .Select(IDC_UI_OVERRIDE_STATE, 0)
        .Click(IDOK)
        .When(IDD_TQ8)
        .Click(IDC_TQ8_UI_OVERRIDE_FIRST + 3)
        .When(IDD_UI_OVERRIDE)
        .SetText(IDC_UI_OVERRIDE_VALUE, "99")
        .Escape() // cancelled: nothing written
        .When(IDD_TQ8)
        .Click(IDC_TQ8_UI_AUTO_FIRST + 2)
        .Escape();
    CTQ8 dialog;
    dialog.m_unitOffset = 16;
    dialog.DoModal();

    const std::vector<std::string> bodies = Bodies();
    // The first two literals join into one body, 72011241480000: type 01, index 12 hex (18, shown
    // as UI-19) and 41480000, which is 12.5 as a float. The binary side follows with type 02 and
    // state 0. The two releases name the same index for both types.
    const std::vector<std::string> commands{"7201124148"
                                            "0000",
                                            "72021200", "730112", "730212"};
    auto at = bodies.begin();
    for (const std::string& command : commands) {
        // The search goes on from where the last command was found, not from the start, so the
        // test passes only if the commands were sent in this order.
        at = std::find(at, bodies.end(), command);
        ASSERT_NE(at, bodies.end()) << command << " in order";
    }
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 9), OverrideReads(16));
    EXPECT_EQ(WritesOf(WriteKind::Override).size(), 2u) << "the cancelled override wrote nothing";
    // 13 hex is UI-20, the input whose override dialog was escaped with 99 typed in.
    EXPECT_TRUE(FramesOf("720113").empty());
    EXPECT_EQ(WritesOf(WriteKind::Release).size(), 2u);
}

TEST_F(UnitPanel, AnalogOutputsAreForcedInRangeAndReleased) {
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 0 and 100.");
    // After the refused 101 the second field is put back to 0. The range check covers the fields
    // also when another control is clicked, as the lock test further down shows, and only one
    // message is answered here. The wait that follows gives polling the time to read AO-5 back as
    // overridden, which enables its release button.
    desktop.When(IDD_TQ8)
        .After(800)
        .SetText(IDC_TQ8_AO_VALUE1, "55")
        .Click(IDC_TQ8_AO_FORCE1)
        .SetText(IDC_TQ8_AO_VALUE2, "101")
        .Click(IDC_TQ8_AO_FORCE2) // refused by the range check: nothing sent
        .SetText(IDC_TQ8_AO_VALUE2, "0")
        .After(1500)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_TQ8_AO_AUTO1)->IsWindowEnabled()) << "AO-5 reads as overridden";
        })
        .Click(IDC_TQ8_AO_AUTO1)
        .Escape();
    CTQ8 dialog;
    dialog.m_unitOffset = 16; // slave 101: AO-5 and AO-6
    dialog.DoModal();

    const std::vector<std::string> bodies = Bodies();
    // Type 03 is the analog outputs and 04 is the index of AO-5 (16 / 4 = 4); the value 55 follows
    // as the digits of a float.
    const auto force = std::find(bodies.begin(), bodies.end(), "720304" + FloatDigits(55));
    ASSERT_NE(force, bodies.end());
    // Unlike a binary output, a forced analog output goes straight back to polling. The release
    // further down is followed by the eight state reads.
    EXPECT_NE(force[1].substr(0, 6), "1E6F06") << "a force is not followed by the states";
    EXPECT_TRUE(FramesOf("720305").empty());
    const auto release = std::find(bodies.begin(), bodies.end(), "730304");
    ASSERT_NE(release, bodies.end());
    EXPECT_EQ(std::vector<std::string>(release + 1, release + 9), OverrideReads(16));
    EXPECT_FALSE(Device().Point(kSimAO, 4).overridden);
}

TEST_F(UnitPanel, OldFirmwareDisablesTheButtonsItCannotServe) {
    const struct {
        float firmware;
        bool inputs;
        bool analog;
    } cases[] = {{3.15f, true, true}, {3.14f, false, true}, {2.13f, false, true}, {2.12f, false, false}};
    for (const auto& c : cases) {
        // Set before the dialog is created, and a new dialog is used for each version, so the
        // buttons start from scratch in each pass.
        g_firmwareVersion = c.firmware;
        desktop.When(IDD_TQ8)
            .After(1000)
            .Do([&c](CDialog& d) {
                for (int k = 0; k < 8; ++k) {
                    EXPECT_EQ(d.GetDlgItem(IDC_TQ8_UI_OVERRIDE_FIRST + k)->IsWindowEnabled() != FALSE,
                              c.inputs);
                    EXPECT_EQ(d.GetDlgItem(IDC_TQ8_UI_AUTO_FIRST + k)->IsWindowEnabled() != FALSE, c.inputs);
                }
                // Both sides are true or false together: the column's heading turns into the
                // version notice exactly when the input buttons are off.
                EXPECT_EQ(TextOf(d, IDC_TQ8_UI_HEAD) == "FW < 3.15.0", !c.inputs) << c.firmware;
                for (int id : {IDC_TQ8_AO_FORCE1, IDC_TQ8_AO_FORCE2})
                    EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled() != FALSE, c.analog) << c.firmware;
                EXPECT_FALSE(d.GetDlgItem(IDC_TQ8_AO_AUTO1)->IsWindowEnabled());
            })
            .Escape();
        CTQ8 dialog;
        dialog.DoModal();
    }
}

// --- the override lock of outputs 1..8 ---

TEST_F(UnitPanel, TheLockDisablesTheMastersOutputButtonsAndIsWrittenByTheBox) {
    // 00 means locked and FF means free, as the bytes checked at the end show.
    Device().SetEeprom(kLockAddress, 0x00);
    auto outputButtons = [](CDialog& d, bool enabled) {
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(d.GetDlgItem(IDC_TQ8_BO_OFF_FIRST + k)->IsWindowEnabled() != FALSE, enabled) << k;
            EXPECT_EQ(d.GetDlgItem(IDC_TQ8_BO_ON_FIRST + k)->IsWindowEnabled() != FALSE, enabled) << k;
        }
    };
    // The three answers follow the script: clearing the box, setting it again, and the last
    // clearing, whose write fails.
    desktop.AnswerMessageBox(IDOK, "Override eliminated. The binary outputs 1-8 and can be commanded via the "
                                   "communication ports");
    desktop.AnswerMessageBox(IDOK,
                             "Override active. The binary outputs 1-8 can no longer be commanded via the "
                             "communication ports.");
    desktop.AnswerMessageBox(IDOK, "Error on command.");
    // The lock covers outputs 1 to 8 only, which belong to the master. Going to slave 102 must
    // therefore enable the buttons, and coming back must disable them again although the lock byte
    // was not written in between.
    desktop.When(IDD_TQ8)
        .Do([&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_TQ8_LOCK), BST_CHECKED);
            outputButtons(d, false);
        })
        .Click(IDC_TQ8_UNIT_FIRST + 3) // slave 102: not locked
        .Do([&](CDialog& d) { outputButtons(d, true); })
        .Click(IDC_TQ8_UNIT_FIRST)
        .Do([&](CDialog& d) { outputButtons(d, false); })
        .Check(IDC_TQ8_LOCK, false)
        .Do([&](CDialog& d) { outputButtons(d, true); })
        .Check(IDC_TQ8_LOCK, true)
        .Do([&](CDialog& d) {
            outputButtons(d, false);
            // The fault starts after two good writes, so it hits only the third change of the box.
            FailCommand("2E6B");
        })
        .Check(IDC_TQ8_LOCK, false)
        .Escape();
    CTQ8 dialog;
    dialog.DoModal();
    // The last FF was put on the line although the controller refused it, so the log holds three
    // bytes for two accepted changes.
    EXPECT_EQ(LockBytesWritten(), (std::vector<std::string>{"FF", "00", "FF"}));
}

// The click has already turned the box when the range check stops the action, so the dialog must
// turn it back. Otherwise the box would show a lock that the controller does not have.
TEST_F(UnitPanel, ALockClickWithAForceValueOutOfRangeWritesNothing) {
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 0 and 100.");
    desktop.When(IDD_TQ8)
        .SetText(IDC_TQ8_AO_VALUE1, "250")
        .Click(IDC_TQ8_LOCK)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_TQ8_LOCK), BST_UNCHECKED) << "as the controller has it";
        })
        .Escape();
    CTQ8 dialog;
    dialog.DoModal();
    EXPECT_TRUE(LockBytesWritten().empty());
}

// The first pass reads a free lock and the second cannot read it. Both must end the same way, with
// a clear box and the master's buttons enabled.
TEST_F(UnitPanel, AFreeLockLeavesTheBoxClearAndAFailedReadLeavesItClearToo) {
    for (bool fail : {false, true}) {
        if (fail) FailCommand("1E6B");
        desktop.When(IDD_TQ8)
            .Do([](CDialog& d) {
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_TQ8_LOCK), BST_UNCHECKED);
                EXPECT_TRUE(d.GetDlgItem(IDC_TQ8_BO_ON_FIRST)->IsWindowEnabled());
            })
            .Escape();
        CTQ8 dialog;
        dialog.DoModal();
    }
}

class UnitDrawing : public UnitPanel {
protected:
    // Takes the link options so that a derived fixture can simulate another controller; the
    // default is the one of UnitPanel.
    explicit UnitDrawing(SimLinkOptions options = Options()) : UnitPanel(std::move(options)) {}
    // Runs the panel for a unit until a few ticks have drawn it, and keeps its last picture.
    RecordingCanvas Draw(int offset, int ms = 2000) {
        desktop.When(IDD_TQ8).After(ms).Escape();
        CTQ8 dialog;
        dialog.m_unitOffset = offset;
        dialog.DoModal();
        // Copied out because the dialog is gone when Draw returns, and the place of the activity
        // mark depends on this count.
        tickCount = dialog.m_tickCount;
        const PaintRecord* paint = desktop.LastPaint(IDD_TQ8, IDC_TQ8_PANEL);
        // An EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        // With no paint recorded, the empty canvas returned below lets the test fail without
        // reading through a null pointer.
        EXPECT_NE(paint, nullptr);
        return paint ? paint->canvas : RecordingCanvas();
    }
    int tickCount = 0;
};

TEST_F(UnitDrawing, EveryPrimitiveScalesWithTheZoomFactor) {
    int clientWidth = 0;
    auto run = [&](float zoom) {
        g_zoomFactor = zoom;
        desktop.When(IDD_TQ8)
            .After(2000)
            .Do([&](CDialog& d) {
                CRect client;
                d.GetClientRect(&client);
                // Measured while the window exists; the expected scale is worked out only after
                // DoModal has returned.
                clientWidth = client.Width();
            })
            .Escape();
        CTQ8 dialog;
        dialog.DoModal();
        const float margin = g_plcEditorOrTrendsOpen ? 1.0f : 0.95f;
        // Logical units are divided by this scale. With a client width of 960 and zoom 1, 1920 /
        // 960 * 0.95 gives 1.9; zoom 0.5 gives 0.95, so the same units cover twice as many pixels.
        EXPECT_FLOAT_EQ(g_panelScale, 1920.0f / static_cast<float>(clientWidth) * zoom * margin);
        return desktop.LastPaint(IDD_TQ8, IDC_TQ8_PANEL)->canvas;
    };
    const RecordingCanvas normal = run(1.0f);
    const RecordingCanvas doubled = run(0.5f); // a smaller zoom factor draws larger
    g_plcEditorOrTrendsOpen = 1;               // no margin while the PLC editor or the trends are open
    // Run only for the check of the scale inside the lambda; the picture is not used.
    run(1.0f);

    const TextOp* title = normal.FindText("    Master            ");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(At(title->at, 210, 20, 1.0f));
    EXPECT_EQ(title->style.color, RGB(255, 255, 255));
    EXPECT_EQ(title->style.background, RGB(0, 0, 0));
    EXPECT_EQ(title->font.face, "Courier");
    EXPECT_TRUE(title->font.italic);
    EXPECT_EQ(title->font.weight, 900);
    EXPECT_TRUE(At(doubled.FindText("    Master            ")->at, 210, 20, 0.5f));
    EXPECT_NEAR(doubled.FindText("    Master            ")->font.height, 2 * title->font.height, 1);

    // The same picture, primitive for primitive, twice as large.
    ASSERT_EQ(normal.Ops().size(), doubled.Ops().size());
    const std::vector<TextOp> texts = normal.All<TextOp>(), texts2 = doubled.All<TextOp>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts2[i].text, texts[i].text);
        // Positions are whole pixels in both pictures. Doubling a rounded position doubles its
        // rounding error, hence the tolerance of 2.
        EXPECT_NEAR(texts2[i].at.x, 2 * texts[i].at.x, 2) << texts[i].text;
        EXPECT_NEAR(texts2[i].at.y, 2 * texts[i].at.y, 2) << texts[i].text;
    }
    const std::vector<BitmapOp> pictures = normal.All<BitmapOp>(), pictures2 = doubled.All<BitmapOp>();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures2[i].resourceId, pictures[i].resourceId);
        EXPECT_NEAR(pictures2[i].destination.left, 2 * pictures[i].destination.left, 2);
        EXPECT_NEAR(pictures2[i].destination.right - pictures2[i].destination.left,
                    2 * (pictures[i].destination.right - pictures[i].destination.left), 2);
    }
    const std::vector<LineOp> lines = normal.All<LineOp>(), lines2 = doubled.All<LineOp>();
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NEAR(lines2[i].to.y, 2 * lines[i].to.y, 2);

    // A 48-pixel picture in a copy block of 150 logical units: only its own part is drawn.
    const BitmapOp input = PicturesAt(normal, 150, 40, 1.0f).at(0);
    EXPECT_EQ(input.source, (CanvasRect{0, 0, 48, 48}));
    EXPECT_NEAR(input.destination.right - input.destination.left, 48 * UnitPixels(IDD_TQ8, 1.0f), 1);
}

TEST_F(UnitDrawing, RowsShowNamesValuesStatesPadlocksAndOverriddenInputs) {
    // The second and third arguments are the object type and its number from one: type 4, number 3
    // is BO-3, and on the next line type 1, number 1 is AI-1. The points below are counted from
    // zero instead, so BO-3 is index 2.
    SetLabel(0, 4, 3, "Pump");
    SetLabel(1, 1, 1, "Supply");
    Device().Point(kSimAI, 0).value = 21.5f;
    Device().Point(kSimBI, 0).value = 1;         // BI-1 on
    Device().Point(kSimBO, 2).value = 1;         // BO-3 on
    Device().Point(kSimBO, 1).overridden = true; // BO-2 overridden through the ports and at the unit
    Device().SetOutputSource(1, 6, true);
    Device().Point(kSimBO, 3).overridden = true; // BO-4 through the ports only
    Device().Point(kSimAI, 4).overridden = true; // UI-5 overridden
    Device().Point(kSimAO, 0).overridden = true; // AO-1 forced
    Device().Point(kSimAO, 1).value = 3.25f;
    const RecordingCanvas c = Draw(0);

    const TextOp* value = c.FindText("21.500");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(At(value->at, 225, 65, 1.0f));
    EXPECT_EQ(value->style.color, RGB(0, 0, 0));
    EXPECT_NEAR(value->font.height, 22 * UnitPixels(IDD_TQ8, 1.0f), 1);
    ASSERT_NE(c.FindText("AI-1:[Supply]"), nullptr);
    EXPECT_TRUE(At(c.FindText("AI-1:[Supply]")->at, 225, 55, 1.0f));
    EXPECT_EQ(c.FindText("AI-1:[Supply]")->font.face, "Arial");
    ASSERT_NE(c.FindText("BO-3:[Pump]"), nullptr);
    EXPECT_TRUE(At(c.FindText("BO-3:[Pump]")->at, 510, 140, 1.0f));
    EXPECT_EQ(c.FindText("BO-3:[Pump]")->style.color, RGB(128, 128, 128));
    EXPECT_NE(c.FindText("BI-8:[    ]"), nullptr) << "an output without a label";
    EXPECT_NE(c.FindText("AO-2:[    ]"), nullptr);
    ASSERT_NE(c.FindText("3.250"), nullptr);
    EXPECT_TRUE(At(c.FindText("3.250")->at, 510, 440, 1.0f));
    EXPECT_NE(c.FindText("Inputs"), nullptr);
    EXPECT_NE(c.FindText(" Analog value "), nullptr);
    EXPECT_NE(c.FindText(" Comm... "), nullptr);

    // Rows are 40 units apart from y = 40 on, so the second input is at 80 and BO-3 at 40 + 2 * 40
    // = 120. Inputs have their pictures at x = 150, outputs at 450 and padlocks at 390.
    EXPECT_EQ(PictureIdsAt(c, 150, 40, 1.0f), std::vector<int>{IDB_INPUT_ON});
    EXPECT_EQ(PictureIdsAt(c, 150, 80, 1.0f), std::vector<int>{IDB_INPUT_OFF});
    EXPECT_EQ(PictureIdsAt(c, 450, 120, 1.0f), std::vector<int>{IDB_OUTPUT_ON});
    EXPECT_EQ(PictureIdsAt(c, 450, 40, 1.0f), std::vector<int>{IDB_OUTPUT_OFF});
    // BO-2 is overridden in both ways, but one padlock is expected: the local one takes the place
    // of the one for the ports.
    EXPECT_EQ(PictureIdsAt(c, 390, 80, 1.0f), std::vector<int>{IDB_PADLOCK_LOCAL}) << "the red padlock only";
    EXPECT_EQ(PictureIdsAt(c, 390, 160, 1.0f), std::vector<int>{IDB_PADLOCK_COMM});
    EXPECT_TRUE(PictureIdsAt(c, 390, 40, 1.0f).empty());
    // UI-5 is row 4, so its mark is 4 * 40 = 160 units below that of the first row.
    EXPECT_EQ(PictureIdsAt(c, 198, 62 + 160 - 12, 1.0f), std::vector<int>{IDB_INPUT_OVERRIDE});
    // Sixteen row pictures, the padlocks of BO-2 and BO-4, two analog outputs, the padlock of AO-1
    // and the mark of UI-5 make 22. The total catches a picture drawn at a place that is not
    // checked above.
    EXPECT_EQ(c.Count<BitmapOp>(), 8u * 2 + 2 + 2 + 1 + 1)
        << "rows, padlocks, analog outputs, input override";
    EXPECT_EQ(PictureIdsAt(c, 450, 370, 1.0f), std::vector<int>{IDB_ANALOG_OUTPUT});
    EXPECT_EQ(PictureIdsAt(c, 390, 370, 1.0f), std::vector<int>{IDB_PADLOCK_COMM});
    EXPECT_TRUE(PictureIdsAt(c, 390, 410, 1.0f).empty());

    // The activity mark stands where the tick count puts it.
    const std::vector<RectangleOp> marks = c.All<RectangleOp>();
    ASSERT_EQ(marks.size(), 1u);
    // An odd count puts the mark at 227, an even one at 277.
    EXPECT_TRUE(At({marks[0].rect.left, marks[0].rect.top}, tickCount % 2 ? 227 : 277, 420, 1.0f));
    EXPECT_EQ(marks[0].pen.color, RGB(128, 128, 128));
}

// Collects the left edge of the mark from the panel's recorded paints. Exactly two different
// values must remain, whatever the number of ticks; one would mean that the mark stands still.
TEST_F(UnitDrawing, TheActivityMarkHopsEveryTick) {
    Draw(0, 3000);
    std::set<int> lefts;
    for (const PaintRecord& p : desktop.Paints())
        if (p.controlId == IDC_TQ8_PANEL)
            for (const RectangleOp& r : p.canvas.All<RectangleOp>())
                lefts.insert(r.rect.left);
    EXPECT_EQ(lefts.size(), 2u);
}

TEST_F(UnitDrawing, AnOffLineSlaveIsDrawnWithQuestionMarksAndTheMasterNever) {
    // Status 0 clears the bits of all four slaves. The master has no bit of its own there, so it
    // must keep its normal pictures.
    Device().Point(kSimADB, kSlaveStatusObject).value = 0; // no slave on line
    const RecordingCanvas master = Draw(0);
    const RecordingCanvas slave = Draw(32); // slave 103
    for (const BitmapOp& b : master.All<BitmapOp>())
        EXPECT_LT(b.resourceId, IDB_OFFLINE_FIRST);
    std::set<int> ids;
    for (const BitmapOp& b : slave.All<BitmapOp>())
        ids.insert(b.resourceId);
    // Comparing the whole set also rules out that a normal picture is mixed in with those for an
    // off-line unit.
    EXPECT_EQ(ids, (std::set<int>{IDB_INPUT_OFF_OFFLINE, IDB_OUTPUT_OFF_OFFLINE, IDB_ANALOG_OUTPUT_OFFLINE}));
    EXPECT_NE(slave.FindText("    Slave 103         "), nullptr);
    EXPECT_NE(slave.FindText("BI-33:[    ]"), nullptr);
    EXPECT_NE(slave.FindText("AO-10:[    ]"), nullptr);
}

TEST_F(UnitDrawing, AnOffsetThatIsNoUnitDrawsNoTitleAndReadsNothing) {
    // 36 lies between the last unit's offset, 32, and the next multiple of 8; 200 is far beyond
    // the units. Both must be turned down, not rounded to a neighbour.
    for (int offset : {36, 200}) {
        const RecordingCanvas c = Draw(offset, 1500);
        for (const char* title : {"Master", "Slave"})
            EXPECT_TRUE(c.Texts(title).empty()) << offset;
        for (const TextOp& value : c.Texts(".")) {
            // The search for a dot also finds texts such as " Comm... ". The height picks out the
            // values, which are drawn in a larger font, and these must stay at zero.
            if (value.font.height > 15) {
                EXPECT_EQ(value.text, "0.000") << offset;
            }
        }
        EXPECT_TRUE(FramesOf("11").empty()) << "no input of such a unit is read";
        EXPECT_TRUE(FramesOf("178D").empty()) << "the tick fails without reading";
    }
}

TEST_F(UnitDrawing, PrefixesAndHeadingsFollowTheLanguage) {
    SetLabel(0, 4, 3, "Pumpe");
    const struct {
        int language;
        const char* output;
        const char* input;
        const char* heading;
    } cases[] = {{3, "BA-3:[Pumpe]", "AE-3:[    ]", "Eingänge"},
                 {0, "SB-3:[Pumpe]", "EA-3:[    ]", "Entradas"},
                 {4, "UB-3:[Pumpe]", "IA-3:[    ]", "Ingressi"},
                 {5, "BU-3:[Pumpe]", "AI-3:[    ]", "Ingangen"},
                 {9, "BO-3:[Pumpe]", "AI-3:[    ]", "Inputs"}};
    for (const auto& c : cases) {
        // Set before Draw creates the panel, so names and headings are built in this language. The
        // label "Pumpe" stays as it is, and 9 gives the same words as the row test above expects.
        g_language = c.language;
        const RecordingCanvas canvas = Draw(0, 500);
        EXPECT_NE(canvas.FindText(c.output), nullptr) << c.language;
        EXPECT_NE(canvas.FindText(c.input), nullptr) << c.language;
        EXPECT_NE(canvas.FindText(W(c.heading)), nullptr) << c.language;
    }
}

// A controller of kind 18 drives pulse outputs from slave 101 on as many rows as
// its setting counts beyond the twelfth point.
class PulseOutputs : public UnitDrawing {
protected:
    // The identity text alone is not enough: the simulated controller is asked for its record, and
    // the reply is stored where the panel looks up the kind. The link must already be running with
    // the special options, so this happens in the body and not in the initialiser.
    PulseOutputs() : UnitDrawing(KindEighteen()) {
        g_identityText = "TQ5-3.20 Hw1";
        std::string reply;
        SendAndWait(IdentifyFrame(), reply);
        g_identityRecord = reply;
        Device().SetEeprom(0x8010, 6);
        // Bit 1 puts slave 101 on line, so the unit is drawn with its normal pictures.
        Device().Point(kSimADB, kSlaveStatusObject).value = 0x02; // slave 101 on line
    }
    // Static because it is called to build the base class, before this object exists.
    static SimLinkOptions KindEighteen() {
        SimLinkOptions options;
        options.controller.modelCode = 5;
        options.controller.fittedMemories = 0x03; // a 64 KB base memory holds address 0x8010
        return options;
    }
};

TEST_F(PulseOutputs, SlaveOneHundredOneCarriesThePulsePicture) {
    const RecordingCanvas slave = Draw(16);
    // The frame carries the address 8010 hex, so the panel did read the setting and did not draw
    // from a default.
    EXPECT_FALSE(FramesOf("1E71008010").empty());
    // With 6 stored, the pulse picture is expected on the first two rows only, at y = 51 and 91.
    // Its place at x = 453 is separate from that of the usual output picture at 450.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(PictureIdsAt(slave, 453, 62 + 40 * k - 11, 1.0f).size(), k < 2 ? 1u : 0u) << "row " << k;
    // The same controller and setting, but the master's own outputs must not get the pulse
    // picture.
    const RecordingCanvas master = Draw(0);
    for (const BitmapOp& b : master.All<BitmapOp>())
        EXPECT_NE(b.resourceId, IDB_PULSE_OUTPUT);
}

} // namespace
