// The controller unit panel, its input override and analog output ranges, and
// the operator panels, against the simulated controller on virtual time: what
// each polling tick reads, the command and poll hand-shake, the overrides and
// releases, the lock byte, and what the panels draw.

#include "config/UIoverride.h"
#include "device/DrawnPanels.h"
#include "views/AnalogOutputSettings.h"
#include "views/Operar.h"
#include "views/OutputStatus.h"
#include "views/Priority.h"
#include "views/TQ8.h"

#include <bit>
#include <cmath>
#include <set>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ShellTemplates.h"
#include "resources/celmora/Views2Pictures.h"
#include "resources/celmora/Views2Templates.h"
#include "shell/FeatureTable.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Byte address of the override lock, 0x7D7B in hex, so the lock is read with "1E6B007D7B" and
// written with "2E6B007D7B". The tests below treat 0x00 as locked and 0xFF as free.
constexpr int kLockAddress = 32123;
// 141 is 0x8D, which is why the status read shows up in the frames as "178D02". The value is a bit
// mask of the slaves on line, with slave 100 in bit 0.
constexpr int kSlaveStatusObject = 141;

// The panel's process-wide hand-shake and polling state, as a fresh program has it.
void ResetPanelState() {
    // These are globals, so they outlive a dialog and a test. A bank toggle or read phase left
    // over from an earlier panel would shift the order of reads that the polling test compares
    // frame by frame.
    g_panelCommandState = 0;
    g_panelCommandActive = 0;
    g_panelTickBusy = 0;
    g_panelReadPhase = 0;
    g_panelBankToggle = 0;
    g_panelOverrideCountdown = 0;
}

// Base of the fixtures here. It registers the templates and pictures the dialogs are built from,
// sets a firmware version high enough for every button of the unit panel, and clears the global
// panel state on the way in and on the way out.
class PanelTest : public ViewTest {
protected:
    explicit PanelTest(SimLinkOptions options = {}) : ViewTest(std::move(options)) {
        RegisterViews2Templates();
        RegisterViews2Pictures();
        RegisterShellTemplates(); // the firmware gate
        // The default for all tests. It lies above the 3.15 limit for input overrides, and a test
        // that needs older firmware sets the global again before it opens the panel.
        g_firmwareVersion = 3.20f;
        ResetPanelState();
    }
    // Puts back the globals that single tests change. The zoom test leaves the PLC editor flag at
    // 1, which would drop the 0.95 margin from the scale that the position checks of later tests
    // count on.
    ~PanelTest() override {
        ResetPanelState();
        g_zoomFactor = zoom_;
        g_plcEditorOrTrendsOpen = 0;
    }

    // The frames from..to (exclusive), after ">FF" and without the checksum.
    std::vector<std::string> Bodies(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        // Turns raw frames into comparable command texts. Three characters go at the front, and
        // three at the end for the checksum and the terminator, hence the length of size minus 6.
        // The two bounds let a test separate the frames sent while a dialog opens from those sent
        // later.
        std::vector<std::string> bodies;
        const std::vector<std::string> frames = link.Frames();
        for (std::size_t i = from; i < std::min(to, frames.size()); ++i)
            bodies.push_back(frames[i].substr(3, frames[i].size() - 6));
        return bodies;
    }
    std::vector<WriteRecord> WritesOf(WriteKind kind) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == kind) found.push_back(w);
        return found;
    }
    // The bytes written to the lock byte, in order.
    std::vector<std::string> LockBytesWritten() const {
        // The search text has ten characters and follows the three leading ones, so the data byte
        // starts at position 13. A write the controller refuses is listed as well, because the
        // frames are those sent, not those that succeeded.
        std::vector<std::string> bytes;
        for (const std::string& frame : FramesOf("2E6B007D7B"))
            bytes.push_back(frame.substr(13, 2));
        return bytes;
    }
    // Fills one slot of the label cache. The slot index has no bearing on the point, which is
    // found by type and number: type 4 with number 3 names BO-3, and type 1 with number 1 names
    // AI-1. Numbers count from 1 here, unlike the point indexes of the simulated device.
    void SetLabel(int index, int type, int number, const char* name) {
        g_labelCache[static_cast<std::size_t>(index)].type = static_cast<std::uint8_t>(type);
        g_labelCache[static_cast<std::size_t>(index)].number = static_cast<std::uint8_t>(number);
        g_labelCache[static_cast<std::size_t>(index)].SetName(name);
    }
    // Gives the bit pattern of a float as the eight hex digits that an analog command carries. For
    // 55 that is "425C0000", and for 12.5 it is "41480000".
    static std::string FloatDigits(float value) {
        return Format("%08X", std::bit_cast<std::uint32_t>(value));
    }

private:
    // Initialised before the constructor body runs, so it holds the zoom factor from before the
    // test and the destructor can restore it.
    float zoom_ = g_zoomFactor;
};

// The reads of one polling tick, after ">FF" and before the checksum.
std::vector<std::string> TickReads(int bank, std::vector<std::string> objects) {
    std::vector<std::string> reads{Format("1E6F%02X0000", bank)};
    reads.insert(reads.end(), objects.begin(), objects.end());
    reads.push_back(Format("17%02X02", kSlaveStatusObject));
    return reads;
}
// State bytes of the eight binary outputs of one unit, read one by one from bank 6. The offset is
// the zero-based number of the first output, so 24 gives "1E6F060018" up to "1E6F06001F".
std::vector<std::string> OverrideReads(int offset) {
    std::vector<std::string> reads;
    for (int k = 0; k < 8; ++k)
        reads.push_back(Format("1E6F06%04X", offset + k));
    return reads;
}
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// --- polling ---

class UnitPanel : public PanelTest {
protected:
    explicit UnitPanel(SimLinkOptions options = Options()) : PanelTest(std::move(options)) {}
    static SimLinkOptions Options() {
        // Bits 0 and 2 of the mask are set, so slaves 100 and 102 answer while 101 and 103 are off
        // line. The tests get both unit states from one setup.
        SimLinkOptions options;
        options.controller.slaveUnits = 0x05; // slaves 100 and 102 on line
        return options;
    }
};

// Follows two cycles that run independently. The status bank alternates between 1 and 2 on each
// tick, while the unit's points are spread over three ticks: three inputs, three inputs, then two
// inputs and two analog outputs. At tick four the points start again, but now with bank 2.
TEST_F(UnitPanel, ThreeTicksCoverAUnitAndEveryFifthReadsTheOverrideStates) {
    Device().Point(kSimAO, 6).overridden = true; // AO-7: the first output of slave 102
    // Set by the first step of the script, which runs once the dialog is open but before virtual
    // time moves on. It marks where the opening reads end and polling begins.
    std::size_t initFrames = 0;
    desktop.When(IDD_TQ8)
        .Do([&](CDialog&) { initFrames = link.Frames().size(); })
        .After(2500) // a tick takes its 300 ms and its five or six exchanges
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST), "On Line");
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
    // Units lie eight points apart: 0 is the master and 8, 16, 24 and 32 are slaves 100 to 103. A
    // quarter of the offset gives the first analog output, so 24 leads to index 6, which is AO-7.
    dialog.m_unitOffset = 24; // slave 102
    dialog.DoModal();

    EXPECT_EQ(Bodies(0, initFrames), (std::vector<std::string>{"1E6B007D7B", "1E73000000"}))
        << "the lock byte and the identity record, nothing else before the first tick";
    const std::vector<std::string> expected = Concat({
        OverrideReads(24), // the first tick shows the unit it was opened for
        TickReads(1, {"111802", "111902", "111A02"}), TickReads(2, {"111B02", "111C02", "111D02"}),
        TickReads(1, {"111E02", "111F02", "130602", "130702"}), TickReads(2, {"111802", "111902", "111A02"}),
        TickReads(1, {"111B02", "111C02", "111D02"}),
        OverrideReads(24), // the fifth tick
    });
    // Polling goes on until Escape, so more frames may follow than are listed and only the
    // beginning is compared. The size check must stop the test first, or the slice would run past
    // the end of a short list.
    const std::vector<std::string> polled = Bodies(initFrames);
    ASSERT_GE(polled.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(polled.begin(), polled.begin() + static_cast<long>(expected.size())),
              expected);
}

// The status read is made to fail only after one good tick. The panel then has to tell what it
// knows now from what it knew before: the unit states turn to question marks, but the text with
// the last mask stays.
TEST_F(UnitPanel, AFailedSlaveStatusShowsTheUnitsUnknownAndPollingGoesOn) {
    Device().Point(kSimAI, 0).value = 4.5f;
    desktop.When(IDD_TQ8)
        .After(1000)
        .Do([this](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_TQ8_UNIT_STATE_FIRST), "On Line");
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
    // Input 1 comes up once in each three-tick cycle, so a second read of it shows that the cycle
    // came round again and did not stop at the error.
    EXPECT_GE(FramesOf("110002").size(), 2u) << "the inputs are still read after the failure";
    EXPECT_FLOAT_EQ(dialog.m_aiValue[0], 4.5f);
}

// The two analog outputs of a unit are read one after the other in the same tick. AO-5 answers as
// overridden and the read of AO-6 fails, so a result carried over from the first read would enable
// the AUTO button of the second.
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

// Follows a button click through the hand-shake with the timer: the command goes out, the eight
// output states are read back, and only then does polling continue. The AUTO button changes with a
// later tick, which is why each click is followed by a wait.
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
    // In these commands 72 overrides and 73 releases, 04 is the binary output type, and the next
    // byte is the zero-based output. With offset 8, button 2 addresses index 10, so ON becomes
    // "72040A01". Each search starts at the beginning, so this loop checks what follows a command,
    // not the order of the commands.
    for (const std::string command : {"72040A01", "72040900", "73040A"}) {
        const auto at = std::find(bodies.begin(), bodies.end(), command);
        ASSERT_NE(at, bodies.end()) << command;
        EXPECT_EQ(std::vector<std::string>(at + 1, at + 9), OverrideReads(8))
            << "nothing polled between " << command << " and the states read back";
    }
    const std::vector<WriteRecord> overrides = WritesOf(WriteKind::Override);
    // Asserted and not just expected, since the lines below index into the list. The recorded
    // numbers count from zero like the frames, so 10 stands for BO-11.
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides[0].type, kSimBO);
    EXPECT_EQ(overrides[0].number, 10);
    EXPECT_EQ(overrides[0].value, 1.0f);
    EXPECT_EQ(overrides[1].number, 9);
    EXPECT_EQ(overrides[1].value, 0.0f);
    ASSERT_EQ(WritesOf(WriteKind::Release).size(), 1u);
    EXPECT_EQ(WritesOf(WriteKind::Release)[0].number, 10);

    // The second output's OFF takes half a second more before its state is read.
    std::int64_t off = -1, readBack = -1, on = -1, afterOn = -1;
    // Takes the times from the line events. "1E6F060008" is the first of the eight reads after a
    // command, and -1 means not seen yet, so only the first such read after each command is kept.
    // The ON command serves as the comparison that has no extra wait.
    for (const LineEvent& e : link.Events()) {
        if (e.kind != LineEvent::Write) continue;
        const std::string body = e.bytes.substr(3, e.bytes.size() - 6);
        if (body == "72040900") off = e.atMs;
        if (body == "72040A01") on = e.atMs;
        if (body == "1E6F060008" && off >= 0 && readBack < 0) readBack = e.atMs;
        if (body == "1E6F060008" && on >= 0 && afterOn < 0) afterOn = e.atMs;
    }
    EXPECT_GE(readBack - off, 500);
    EXPECT_LT(afterOn - on, 500);
}

// An override of a universal input is two commands, one for its analog value and one for its
// binary state, and so is a release. The row decides the input: offset 16 plus row 2 is index 18,
// shown as UI-19 and sent as hex 12.
TEST_F(UnitPanel, UniversalInputsAreOverriddenWithTheEditedValuesAndReleased) {
    Device().Point(kSimAI, 18).value = 7.25f; // UI-19: row 2 of slave 101
    Device().Point(kSimBI, 18).value = 1;
    desktop.When(IDD_TQ8)
        .After(1500) // the unit's inputs and both status banks read
        .Click(IDC_TQ8_UI_OVERRIDE_FIRST + 2);
    // The nested dialog gets its own script. It must open with the values the panel has polled,
    // 7.25 and on, which is why the click before it waits until the unit has been read.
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
    // Four commands, the first of them written as two adjacent literals that join into
    // "72011241480000": type 01, index 0x12 and the float 12.5. Type 02 then carries the binary
    // state 00, and the two 73 commands release both types.
    const std::vector<std::string> commands{"7201124148"
                                            "0000",
                                            "72021200", "730112", "730212"};
    // The search resumes where the last one ended, so the commands must appear in this order.
    // After the loop the iterator stands on the second release, and the eight state reads must
    // follow directly.
    auto at = bodies.begin();
    for (const std::string& command : commands) {
        at = std::find(at, bodies.end(), command);
        ASSERT_NE(at, bodies.end()) << command << " in order";
    }
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 9), OverrideReads(16));
    EXPECT_EQ(WritesOf(WriteKind::Override).size(), 2u) << "the cancelled override wrote nothing";
    // Index 0x13 is UI-20, the input whose dialog was left with Escape. The edited value 99 must
    // not reach the line.
    EXPECT_TRUE(FramesOf("720113").empty());
    EXPECT_EQ(WritesOf(WriteKind::Release).size(), 2u);
}

// Checks the difference between the two analog commands: a force goes out on its own, while a
// release is followed by the eight output states. The value is a whole number from 0 to 100 and is
// sent as a float.
TEST_F(UnitPanel, AnalogOutputsAreForcedInRangeAndReleased) {
    // Answers a single refusal, the one for 101. The script then sets that field to 0 before it
    // goes on, because other buttons can run the range check too, as the lock test further down
    // shows.
    desktop.AnswerMessageBox(IDOK, "Please enter an integer between 0 and 100.");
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
    const auto force = std::find(bodies.begin(), bodies.end(), "720304" + FloatDigits(55));
    ASSERT_NE(force, bodies.end());
    // Indexing the iterator with 1 gives the frame right after the force command, which has to be
    // an ordinary polling read and not one from bank 6.
    EXPECT_NE(force[1].substr(0, 6), "1E6F06") << "a force is not followed by the states";
    EXPECT_TRUE(FramesOf("720305").empty());
    const auto release = std::find(bodies.begin(), bodies.end(), "730304");
    ASSERT_NE(release, bodies.end());
    EXPECT_EQ(std::vector<std::string>(release + 1, release + 9), OverrideReads(16));
    EXPECT_FALSE(Device().Point(kSimAO, 4).overridden);
}

// Each limit is tested from both sides: input overrides need 3.15, and forcing analog outputs
// needs 2.13. The heading above the input buttons names the required version exactly when those
// buttons are disabled.
TEST_F(UnitPanel, OldFirmwareDisablesTheButtonsItCannotServe) {
    const struct {
        float firmware;
        bool inputs;
        bool analog;
    } cases[] = {{3.15f, true, true}, {3.14f, false, true}, {2.13f, false, true}, {2.12f, false, false}};
    for (const auto& c : cases) {
        g_firmwareVersion = c.firmware;
        desktop.When(IDD_TQ8)
            .After(1000)
            .Do([&c](CDialog& d) {
                for (int k = 0; k < 8; ++k) {
                    EXPECT_EQ(d.GetDlgItem(IDC_TQ8_UI_OVERRIDE_FIRST + k)->IsWindowEnabled() != FALSE,
                              c.inputs);
                    EXPECT_EQ(d.GetDlgItem(IDC_TQ8_UI_AUTO_FIRST + k)->IsWindowEnabled() != FALSE, c.inputs);
                }
                EXPECT_EQ(TextOf(d, IDC_TQ8_UI_HEAD) == "FW < 3.15.0", !c.inputs) << c.firmware;
                for (int id : {IDC_TQ8_AO_FORCE1, IDC_TQ8_AO_FORCE2})
                    EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled() != FALSE, c.analog) << c.firmware;
                // AUTO stays disabled for every version here because no analog output is
                // overridden. It follows the state of the output as well, not the firmware alone.
                EXPECT_FALSE(d.GetDlgItem(IDC_TQ8_AO_AUTO1)->IsWindowEnabled());
            })
            .Escape();
        CTQ8 dialog;
        dialog.DoModal();
    }
}

// --- the override lock of outputs 1..8 ---

TEST_F(UnitPanel, TheLockDisablesTheMastersOutputButtonsAndIsWrittenByTheBox) {
    Device().SetEeprom(kLockAddress, 0x00);
    auto outputButtons = [](CDialog& d, bool enabled) {
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(d.GetDlgItem(IDC_TQ8_BO_OFF_FIRST + k)->IsWindowEnabled() != FALSE, enabled) << k;
            EXPECT_EQ(d.GetDlgItem(IDC_TQ8_BO_ON_FIRST + k)->IsWindowEnabled() != FALSE, enabled) << k;
        }
    };
    // The answers are given in the order the boxes appear: first the release, then the lock, and
    // last the error of the write that is made to fail.
    desktop.AnswerMessageBox(IDOK, "Override eliminated. The binary outputs 1-8 and can be commanded via the "
                                   "communication ports");
    desktop.AnswerMessageBox(IDOK,
                             "Override active. The binary outputs 1-8 can no longer be commanded via the "
                             "communication ports.");
    desktop.AnswerMessageBox(IDOK, "Error on command.");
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
            // Set only after two good writes, so the third one is refused. Its FF still appears in
            // the list of written bytes because the frame did go out.
            FailCommand("2E6B");
        })
        .Check(IDC_TQ8_LOCK, false)
        .Escape();
    CTQ8 dialog;
    dialog.DoModal();
    EXPECT_EQ(LockBytesWritten(), (std::vector<std::string>{"FF", "00", "FF"}));
}

// The lock click runs the range check of the force fields as well. When that check refuses, the
// box must go back to the state the controller has, or the panel would show a lock that was never
// written.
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

// Runs without an error first and adds the failing read only for the second round. An unknown lock
// state is treated like a free one, so the output buttons stay usable.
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

// --- the drawing ---

// A logical unit of a drawn panel in device pixels, by the scaling rule: the
// window extent is the dialog's client size times the scale, the viewport the
// screen's (1920 x 1080 here), and the isotropic mode takes the smaller ratio.
double UnitPixels(int dialogId, float zoom) {
    const GridSize client = DialogClientPixels(*FindDialogTemplate(dialogId));
    // At zoom 1 the window is about 1824 units wide, 95 percent of the 1920 pixels, so the width
    // alone would give 1.05 pixels a unit. Zoom 0.5 halves the window and doubles the pixels. The
    // margin is fixed in this formula, so it holds only while the PLC editor and the trends are
    // closed.
    const float scale = 1920.0f / static_cast<float>(client.width) * zoom * 0.95f;
    const int windowX = static_cast<int>(static_cast<float>(client.width) * scale);
    const int windowY = static_cast<int>(static_cast<float>(client.height) * scale);
    return std::min(1920.0 / windowX, 1080.0 / windowY);
}
::testing::AssertionResult At(CanvasPoint device, int x, int y, float zoom, int dialogId = IDD_TQ8) {
    const double u = UnitPixels(dialogId, zoom);
    if (std::abs(device.x - x * u) <= 1.0 && std::abs(device.y - y * u) <= 1.0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << device.x << "," << device.y << ") is not logical (" << x
                                         << "," << y << ") at zoom " << zoom;
}

// Finds pictures by the top left corner of their destination. Several can share one place, such as
// two padlocks drawn over each other, so the result is a list.
std::vector<BitmapOp> PicturesAt(const RecordingCanvas& canvas, int x, int y, float zoom,
                                 int dialogId = IDD_TQ8) {
    std::vector<BitmapOp> found;
    for (const BitmapOp& b : canvas.All<BitmapOp>())
        if (At({b.destination.left, b.destination.top}, x, y, zoom, dialogId)) found.push_back(b);
    return found;
}
// Compares more easily than the drawing records: one expected list of ids checks both which
// pictures stand at a place and that no others do.
std::vector<int> PictureIdsAt(const RecordingCanvas& canvas, int x, int y, float zoom,
                              int dialogId = IDD_TQ8) {
    std::vector<int> ids;
    for (const BitmapOp& b : PicturesAt(canvas, x, y, zoom, dialogId))
        ids.push_back(b.resourceId);
    return ids;
}

class UnitDrawing : public UnitPanel {
protected:
    explicit UnitDrawing(SimLinkOptions options = Options()) : UnitPanel(std::move(options)) {}
    // Runs the panel for a unit until a few ticks have drawn it, and keeps its last picture.
    RecordingCanvas Draw(int offset, int ms = 2000) {
        desktop.When(IDD_TQ8).After(ms).Escape();
        CTQ8 dialog;
        dialog.m_unitOffset = offset;
        dialog.DoModal();
        // Kept because the side on which the activity mark is drawn depends on whether this count
        // is odd or even when the panel closes.
        tickCount = dialog.m_tickCount;
        const PaintRecord* paint = desktop.LastPaint(IDD_TQ8, IDC_TQ8_PANEL);
        // This cannot be an ASSERT, which returns without a value and so fits only void functions.
        // An empty canvas goes back instead, and the checks in the caller then fail as well.
        EXPECT_NE(paint, nullptr);
        return paint ? paint->canvas : RecordingCanvas();
    }
    int tickCount = 0;
};

TEST_F(UnitDrawing, EveryPrimitiveScalesWithTheZoomFactor) {
    int clientWidth = 0;
    // Opens the panel at one zoom factor, compares the global scale with the formula and returns
    // the last picture. The client width is taken from the live dialog, so the formula does not
    // rest on a number written into the test.
    auto run = [&](float zoom) {
        g_zoomFactor = zoom;
        desktop.When(IDD_TQ8)
            .After(2000)
            .Do([&](CDialog& d) {
                CRect client;
                d.GetClientRect(&client);
                clientWidth = client.Width();
            })
            .Escape();
        CTQ8 dialog;
        dialog.DoModal();
        const float margin = g_plcEditorOrTrendsOpen ? 1.0f : 0.95f;
        EXPECT_FLOAT_EQ(g_panelScale, 1920.0f / static_cast<float>(clientWidth) * zoom * margin);
        return desktop.LastPaint(IDD_TQ8, IDC_TQ8_PANEL)->canvas;
    };
    const RecordingCanvas normal = run(1.0f);
    const RecordingCanvas doubled = run(0.5f); // a smaller zoom factor draws larger
    g_plcEditorOrTrendsOpen = 1;               // no margin while the PLC editor or the trends are open
    // Only the scale check inside the helper matters here, so the picture is dropped. It has to be
    // the last run, because the position checks expect the margin of 0.95.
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
        // Two pixels of tolerance, since doubling also doubles the rounding of the smaller
        // picture.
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
    // The source is cut to the size of the bitmap, and the destination must be 48 units wide too.
    // If the whole block of 150 units were used, the picture would be stretched or would cover its
    // neighbours.
    EXPECT_EQ(input.source, (CanvasRect{0, 0, 48, 48}));
    EXPECT_NEAR(input.destination.right - input.destination.left, 48 * UnitPixels(IDD_TQ8, 1.0f), 1);
}

// Gives most rows a different state, so a mix-up between rows or between the two kinds of override
// shows. Rows lie 40 units apart from y = 40, so the picture of BO-3 in row 2 stands at y = 120.
TEST_F(UnitDrawing, RowsShowNamesValuesStatesPadlocksAndOverriddenInputs) {
    SetLabel(0, 4, 3, "Pump");
    SetLabel(1, 1, 1, "Supply");
    Device().Point(kSimAI, 0).value = 21.5f;
    Device().Point(kSimBI, 0).value = 1;         // BI-1 on
    Device().Point(kSimBO, 2).value = 1;         // BO-3 on
    Device().Point(kSimBO, 1).overridden = true; // BO-2 overridden through the ports and at the unit
    // The third argument marks the override at the unit itself. BO-2 now has both kinds of
    // override, and the panel must draw only the local padlock for it.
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

    EXPECT_EQ(PictureIdsAt(c, 150, 40, 1.0f), std::vector<int>{IDB_INPUT_ON});
    EXPECT_EQ(PictureIdsAt(c, 150, 80, 1.0f), std::vector<int>{IDB_INPUT_OFF});
    EXPECT_EQ(PictureIdsAt(c, 450, 120, 1.0f), std::vector<int>{IDB_OUTPUT_ON});
    EXPECT_EQ(PictureIdsAt(c, 450, 40, 1.0f), std::vector<int>{IDB_OUTPUT_OFF});
    EXPECT_EQ(PictureIdsAt(c, 390, 80, 1.0f), std::vector<int>{IDB_PADLOCK_LOCAL}) << "the red padlock only";
    EXPECT_EQ(PictureIdsAt(c, 390, 160, 1.0f), std::vector<int>{IDB_PADLOCK_COMM});
    EXPECT_TRUE(PictureIdsAt(c, 390, 40, 1.0f).empty());
    // The mark of an overridden input sits beside its row. UI-5 is row 4, which adds 160 to the
    // base line, so its top is at 62 + 160 - 12 = 210.
    EXPECT_EQ(PictureIdsAt(c, 198, 62 + 160 - 12, 1.0f), std::vector<int>{IDB_INPUT_OVERRIDE});
    // The total is 22: sixteen row pictures, padlocks at BO-2 and BO-4, two analog outputs, the
    // padlock of AO-1 and the mark at UI-5. An exact count also catches pictures drawn at places
    // no other check looks at.
    EXPECT_EQ(c.Count<BitmapOp>(), 8u * 2 + 2 + 2 + 1 + 1)
        << "rows, padlocks, analog outputs, input override";
    EXPECT_EQ(PictureIdsAt(c, 450, 370, 1.0f), std::vector<int>{IDB_ANALOG_OUTPUT});
    EXPECT_EQ(PictureIdsAt(c, 390, 370, 1.0f), std::vector<int>{IDB_PADLOCK_COMM});
    EXPECT_TRUE(PictureIdsAt(c, 390, 410, 1.0f).empty());

    // The activity mark stands where the tick count puts it.
    const std::vector<RectangleOp> marks = c.All<RectangleOp>();
    ASSERT_EQ(marks.size(), 1u);
    // An odd tick count puts the mark at x = 227 and an even one at 277. The count is read from
    // the dialog because the number of ticks depends on how long the exchanges take.
    EXPECT_TRUE(At({marks[0].rect.left, marks[0].rect.top}, tickCount % 2 ? 227 : 277, 420, 1.0f));
    EXPECT_EQ(marks[0].pen.color, RGB(128, 128, 128));
}

// Looks at the paints of the whole run and not just the last one. Exactly two left edges must turn
// up, one for odd and one for even ticks.
TEST_F(UnitDrawing, TheActivityMarkHopsEveryTick) {
    Draw(0, 3000);
    std::set<int> lefts;
    for (const PaintRecord& p : desktop.Paints())
        if (p.controlId == IDC_TQ8_PANEL)
            for (const RectangleOp& r : p.canvas.All<RectangleOp>())
                lefts.insert(r.rect.left);
    EXPECT_EQ(lefts.size(), 2u);
}

// The mask of 0 replaces the one from the fixture, so every slave is off line. The master is not
// part of the mask and must keep its normal pictures.
TEST_F(UnitDrawing, AnOffLineSlaveIsDrawnWithQuestionMarksAndTheMasterNever) {
    Device().Point(kSimADB, kSlaveStatusObject).value = 0; // no slave on line
    const RecordingCanvas master = Draw(0);
    const RecordingCanvas slave = Draw(32); // slave 103
    for (const BitmapOp& b : master.All<BitmapOp>())
        EXPECT_LT(b.resourceId, IDB_OFFLINE_FIRST);
    std::set<int> ids;
    for (const BitmapOp& b : slave.All<BitmapOp>())
        ids.insert(b.resourceId);
    // An exact set, so no padlock, no "on" picture and no input mark may appear on an off-line
    // unit, whose values are unknown.
    EXPECT_EQ(ids, (std::set<int>{IDB_INPUT_OFF_OFFLINE, IDB_OUTPUT_OFF_OFFLINE, IDB_ANALOG_OUTPUT_OFFLINE}));
    EXPECT_NE(slave.FindText("    Slave 103         "), nullptr);
    // Offset 32 starts at BI-33, and its analog outputs begin at index 8, so they are AO-9 and
    // AO-10. The names are still drawn although nothing could be read.
    EXPECT_NE(slave.FindText("BI-33:[    ]"), nullptr);
    EXPECT_NE(slave.FindText("AO-10:[    ]"), nullptr);
}

// 36 lies between two units and 200 lies beyond the last one. The panel must not turn either into
// reads of points that belong to another unit or do not exist.
TEST_F(UnitDrawing, AnOffsetThatIsNoUnitDrawsNoTitleAndReadsNothing) {
    for (int offset : {36, 200}) {
        const RecordingCanvas c = Draw(offset, 1500);
        for (const char* title : {"Master", "Slave"})
            EXPECT_TRUE(c.Texts(title).empty()) << offset;
        // The search for a dot also finds captions such as " Comm... ". The height separates the
        // values, which are drawn 22 units high, from smaller text.
        for (const TextOp& value : c.Texts(".")) {
            if (value.font.height > 15) {
                EXPECT_EQ(value.text, "0.000") << offset;
            }
        }
        EXPECT_TRUE(FramesOf("11").empty()) << "no input of such a unit is read";
        EXPECT_TRUE(FramesOf("178D").empty()) << "the tick fails without reading";
    }
}

// Each language has its own prefixes for outputs and inputs, while the number and the label stay
// the same. The last row uses 9, which is outside the languages 0 to 5 of the text test, and gets
// the English texts.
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
        g_language = c.language;
        const RecordingCanvas canvas = Draw(0, 500);
        EXPECT_NE(canvas.FindText(c.output), nullptr) << c.language;
        EXPECT_NE(canvas.FindText(c.input), nullptr) << c.language;
        // The German heading holds a letter outside ASCII, so the expected text goes through W()
        // before it is compared with the drawn one.
        EXPECT_NE(canvas.FindText(W(c.heading)), nullptr) << c.language;
    }
}

// A controller of kind 18 drives pulse outputs from slave 101 on as many rows as
// its setting counts beyond the twelfth point.
class PulseOutputs : public UnitDrawing {
protected:
    // Sends a real identity request and stores the reply in the global record, so the panel sees
    // this controller's own answer. That has to happen before the panel opens. The mask is then
    // set to 0x02, because slave 101 is bit 1 and the fixture has it off line.
    PulseOutputs() : UnitDrawing(KindEighteen()) {
        g_identityText = "TQ5-3.20 Hw1";
        std::string reply;
        SendAndWait(IdentifyFrame(), reply);
        g_identityRecord = reply;
        Device().SetEeprom(0x8010, 6);
        Device().Point(kSimADB, kSlaveStatusObject).value = 0x02; // slave 101 on line
    }
    static SimLinkOptions KindEighteen() {
        SimLinkOptions options;
        options.controller.modelCode = 5;
        options.controller.fittedMemories = 0x03; // a 64 KB base memory holds address 0x8010
        return options;
    }
};

TEST_F(PulseOutputs, SlaveOneHundredOneCarriesThePulsePicture) {
    const RecordingCanvas slave = Draw(16);
    EXPECT_FALSE(FramesOf("1E71008010").empty());
    // With 6 in the setting, the first two rows carry the pulse picture, at y = 51 and y = 91, and
    // the other six rows have none.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(PictureIdsAt(slave, 453, 62 + 40 * k - 11, 1.0f).size(), k < 2 ? 1u : 0u) << "row " << k;
    const RecordingCanvas master = Draw(0);
    for (const BitmapOp& b : master.All<BitmapOp>())
        EXPECT_NE(b.resourceId, IDB_PULSE_OUTPUT);
}

// --- the operator panel ---

class OperatorPanel : public PanelTest {
protected:
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Drops all frames that begin with 1E, the reads of this panel, and keeps the rest in order.
    // Lock writes begin with 2E and would be kept, so a test that compares this list exactly also
    // proves that the lock was not written.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const std::string& body : Bodies())
            if (!body.starts_with("1E")) commands.push_back(body);
        return commands;
    }
};

// The panel shows numbers from 1 and the frames carry them from 0, so output 5 is sent as 04. A
// typed number is taken over by the next tick, hence the wait, while the Next and Previous buttons
// change the number at once.
TEST_F(OperatorPanel, SingleCommandsGoToTheSavedOutputNumber) {
    desktop.When(IDD_OPERAR)
        .After(800)
        .SetText(IDC_OPER_NUMBER, "5")
        .Check(IDC_OPER_OPER) // the logic commands the output: plain ON and OFF need "Oper."
        .After(1100)          // the tick takes the number
        .Click(IDC_OPER_ON)
        .Click(IDC_OPER_OFF)
        .Click(IDC_OPER_OVERRIDE_ON)
        .Click(IDC_OPER_OVERRIDE_OFF)
        .Click(IDC_OPER_AUTO)
        .Click(IDC_OPER_NEXT) // 6
        .Click(IDC_OPER_ON)
        .Click(IDC_OPER_PREVIOUS)
        .Click(IDC_OPER_PREVIOUS)
        .Click(IDC_OPER_OVERRIDE_ON) // 4
        .Escape();
    COperar dialog;
    dialog.DoModal();
    // Plain ON and OFF use command 24 with the state in the last byte. The override buttons use
    // 72, and AUTO releases with 73. The last two entries prove the buttons: Next leads to output
    // 6, and two steps back lead to 4.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"24040201", "24040200", "72040401", "72040400", "730404",
                                                    "24050201", "72040301"}));
    EXPECT_EQ(FramesOf("1E6F06").front().substr(3, 10), "1E6F060000") << "output 1 before the number changed";
    EXPECT_FALSE(FramesOf("1E6F060004").empty()) << "the tick reads the selected output";
}

// The table covers three cases. An override at the unit disables all five buttons, even with
// "Oper." ticked. Otherwise the override buttons and AUTO are enabled, and ON and OFF also need
// "Oper." unless a weaker source such as a schedule commands the output.
TEST_F(OperatorPanel, TheStatusOfTheSelectedOutputInWordsAndTheButtonsItAllows) {
    // Output 7 commanded by a schedule, 8 overridden through the ports, 9 by the logic,
    // 10 overridden at the unit.
    Device().SetOutputSource(6, 3, false);
    Device().Point(kSimBO, 7).overridden = true;
    Device().Point(kSimBO, 7).forced = 1;
    Device().SetOutputSource(9, 1, true);
    const struct {
        int output;
        bool oper;
        bool onOff;
        bool others;
        // A null pointer means the status text of that row is not compared, only the buttons.
        const char* status;
    } cases[] = {
        {7, false, true, true,
         "BO-7\nOvrLocal =\t NO \nOvrComm =\t NO \nPriority =\t SCHED.__ON_ (3) \nCurr. status =\t OFF (0)"},
        {8, false, false, true,
         "BO-8\nOvrLocal =\t NO \nOvrComm =\t YES \nPriority =\t COMM_ON____ (5) \nCurr. status =\t ON  (1)"},
        {8, true, true, true, nullptr},
        {9, false, false, true, nullptr}, // the logic commands it: ON and OFF need "Oper."
        {9, true, true, true, nullptr},
        {10, true, false, false, nullptr}, // overridden at the unit: nothing can be commanded
    };
    for (const auto& c : cases) {
        desktop.When(IDD_OPERAR)
            .SetText(IDC_OPER_NUMBER, std::to_string(c.output))
            .Check(IDC_OPER_OPER, c.oper)
            .After(1100)
            .Do([&c](CDialog& d) {
                if (c.status) {
                    EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), c.status);
                }
                EXPECT_EQ(Enabled(d, IDC_OPER_ON), c.onOff) << c.output << " " << c.oper;
                EXPECT_EQ(Enabled(d, IDC_OPER_OFF), c.onOff) << c.output << " " << c.oper;
                for (int id : {IDC_OPER_OVERRIDE_ON, IDC_OPER_OVERRIDE_OFF, IDC_OPER_AUTO})
                    EXPECT_EQ(Enabled(d, id), c.others) << c.output << " " << c.oper;
            })
            .Escape();
        COperar dialog;
        dialog.DoModal();
    }
}

// When the state of the output cannot be read, the panel acts as if something stronger might
// command it: ON and OFF need "Oper.", while AUTO stays enabled.
TEST_F(OperatorPanel, AFailedStatusReadAllowsOnAndOffOnlyWithOper) {
    FailCommand("1E6F06");
    for (bool oper : {false, true}) {
        desktop.When(IDD_OPERAR)
            .Check(IDC_OPER_OPER, oper)
            .After(1100)
            .Do([oper](CDialog& d) {
                EXPECT_EQ(Enabled(d, IDC_OPER_ON), oper);
                EXPECT_TRUE(Enabled(d, IDC_OPER_AUTO));
                EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "") << "nothing read, nothing shown";
            })
            .Escape();
        COperar dialog;
        dialog.DoModal();
    }
}

// The lock acts in two places. It clears and disables the master's box for the commands to all
// outputs, and it disables the override buttons while a number from 1 to 8 is selected. Going from
// 8 to 9 and back tests that limit.
TEST_F(OperatorPanel, AllOutputCommandsSkipUnitsNotTickedAndTheLockedMaster) {
    Device().SetEeprom(kLockAddress, 0x00);
    desktop.When(IDD_OPERAR)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_LOCK), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_UNIT_FIRST), BST_UNCHECKED);
            EXPECT_FALSE(Enabled(d, IDC_OPER_UNIT_FIRST));
            EXPECT_FALSE(Enabled(d, IDC_OPER_OVERRIDE_ON)) << "output 1 is locked";
            EXPECT_FALSE(Enabled(d, IDC_OPER_OVERRIDE_OFF));
        })
        .SetText(IDC_OPER_NUMBER, "8")
        .Click(IDC_OPER_NEXT)
        .Do([](CDialog& d) {
            EXPECT_TRUE(Enabled(d, IDC_OPER_OVERRIDE_ON)) << "output 9 is not";
            EXPECT_TRUE(Enabled(d, IDC_OPER_OVERRIDE_OFF));
        })
        .Click(IDC_OPER_PREVIOUS)
        .Do([](CDialog& d) { EXPECT_FALSE(Enabled(d, IDC_OPER_OVERRIDE_ON)); })
        .Check(IDC_OPER_UNIT_FIRST + 2, false) // slave 101
        .Click(IDC_OPER_ALL_OVERRIDE_ON)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "Turn on override BO-40"); })
        .Escape();
    COperar dialog;
    dialog.DoModal();
    std::vector<std::string> expected;
    // Five units of eight outputs make 40. The locked master leaves out 1 to 8 and the cleared box
    // of slave 101 leaves out 17 to 24, so 24 commands remain, from "72040801" to "72042701".
    for (int n = 9; n <= 40; ++n)
        if (n < 17 || n > 24) expected.push_back(Format("7204%02X01", n - 1));
    EXPECT_EQ(Commands(), expected);
}

// The lighting groups are outputs 41 to 60 and belong to no unit, so their buttons must work with
// all unit boxes cleared. The command to all outputs, in contrast, sends nothing then.
TEST_F(OperatorPanel, GroupCommandsCoverTheLightingGroupsAndNothingWithoutUnits) {
    desktop.When(IDD_OPERAR)
        .Check(IDC_OPER_UNIT_FIRST, false)
        .Check(IDC_OPER_UNIT_FIRST + 1, false)
        .Check(IDC_OPER_UNIT_FIRST + 2, false)
        .Check(IDC_OPER_UNIT_FIRST + 3, false)
        .Check(IDC_OPER_UNIT_FIRST + 4, false)
        .Click(IDC_OPER_ALL_OFF) // no unit ticked: nothing
        .Click(IDC_OPER_GROUPS_AUTO)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "Release override LG-60"); })
        .Click(IDC_OPER_GROUPS_ON)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "Turn on LG-60"); })
        .Escape();
    COperar dialog;
    dialog.DoModal();
    std::vector<std::string> expected;
    // Numbers 41 to 60 are sent as 28 to 3B in hex. The releases come first because the script
    // clicks AUTO before ON.
    for (int n = 41; n <= 60; ++n)
        expected.push_back(Format("7304%02X", n - 1));
    for (int n = 41; n <= 60; ++n)
        expected.push_back(Format("24%02X0201", n - 1));
    EXPECT_EQ(Commands(), expected);
}

// Ticking the box writes 00 and clearing it writes FF. The unit box and the override buttons must
// follow each change at once. The third write is refused, so its byte is in the list, but the
// message reports an error.
TEST_F(OperatorPanel, TheLockBoxWritesTheByteAndSaysWhatItMeans) {
    desktop.AnswerMessageBox(IDOK,
                             "Override active. The outputs cannot be controlled via the communication port.");
    desktop.AnswerMessageBox(IDOK,
                             "Override released. The outputs can be controlled via the communication port.");
    desktop.AnswerMessageBox(IDOK, "Error modifying lock flag.");
    desktop.When(IDD_OPERAR)
        .Check(IDC_OPER_LOCK, true)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_UNIT_FIRST), BST_UNCHECKED);
            EXPECT_FALSE(Enabled(d, IDC_OPER_UNIT_FIRST));
        })
        .Check(IDC_OPER_LOCK, false)
        .Do([this](CDialog& d) {
            EXPECT_TRUE(Enabled(d, IDC_OPER_UNIT_FIRST));
            EXPECT_TRUE(Enabled(d, IDC_OPER_OVERRIDE_ON));
            FailCommand("2E6B");
        })
        .Check(IDC_OPER_LOCK, true)
        .Escape();
    COperar dialog;
    dialog.DoModal();
    EXPECT_EQ(LockBytesWritten(), (std::vector<std::string>{"00", "FF", "00"}));
}

TEST_F(OperatorPanel, ANumberOutOfRangeIsRefusedOnceAndCommandsKeepTheLastGoodOne) {
    // Three refusals are expected: one from the ticks, one from Next and one from the lock box. ON
    // and OFF do not check the field and use the last good number, 12, which is sent as 0B.
    for (int i = 0; i < 3; ++i)
        desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 60.");
    desktop.When(IDD_OPERAR)
        .SetText(IDC_OPER_NUMBER, "12")
        .Check(IDC_OPER_OPER)
        .After(1100)
        .SetText(IDC_OPER_NUMBER, "61")
        .After(3500) // three ticks, one message
        .Click(IDC_OPER_ON)
        .Click(IDC_OPER_NEXT) // refused again: the number stays 12
        .Click(IDC_OPER_OFF)
        .Click(IDC_OPER_LOCK) // refused: the box goes back and nothing is written
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_LOCK), BST_UNCHECKED); })
        .Escape();
    COperar dialog;
    dialog.DoModal();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"240B0201", "240B0200"}));
    // Without this count, a message repeated on each tick while the bad number stays in the field
    // might go unnoticed.
    EXPECT_EQ(desktop.MessageBoxes().size(), 3u);
}

// Draws two outputs of different kinds. Output 45 is the fifth lighting group, since the groups
// start after 40, and output 3 is a relay. The names and the pictures must follow that split.
TEST_F(OperatorPanel, TheDrawingShowsStateOverridesAndTheKindOfOutput) {
    SetLabel(0, 4, 45, "Hall");
    Device().Point(kSimBO, 44).value = 1;
    Device().Point(kSimBO, 2).overridden = true;
    Device().SetOutputSource(2, 4, true);
    // Opens a new panel for one output and waits for the tick that takes the typed number. The
    // canvas is returned as a copy, so the text pointers found in it stay valid after the next
    // panel has painted.
    auto drawn = [this](const char* number) {
        desktop.When(IDD_OPERAR).SetText(IDC_OPER_NUMBER, number).After(1100).Escape();
        COperar dialog;
        dialog.DoModal();
        return desktop.LastPaint(IDD_OPERAR, IDC_OPER_PANEL)->canvas;
    };
    const RecordingCanvas group = drawn("45");
    const TextOp* name = group.FindText("GPO.ILUM-05");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(At(name->at, 2, 2, 1.0f, IDD_OPERAR));
    EXPECT_EQ(name->style.color, RGB(255, 255, 255));
    EXPECT_EQ(name->style.background, RGB(0, 0, 255));
    ASSERT_NE(group.FindText("[Hall]"), nullptr);
    EXPECT_EQ(group.FindText("[Hall]")->style.color, RGB(255, 0, 255));
    ASSERT_NE(group.FindText(" ON  "), nullptr);
    EXPECT_EQ(group.FindText(" ON  ")->style.background, RGB(0, 128, 0));
    EXPECT_EQ(PictureIdsAt(group, 40, 50, 1.0f, IDD_OPERAR), std::vector<int>{IDB_OUTPUT_ON});
    EXPECT_TRUE(PictureIdsAt(group, 110, 40, 1.0f, IDD_OPERAR).empty());

    const RecordingCanvas relay = drawn("3");
    ASSERT_NE(relay.FindText("RELAY-3"), nullptr);
    EXPECT_EQ(relay.FindText("RELAY-3")->style.color, RGB(128, 128, 128));
    ASSERT_NE(relay.FindText(" OFF "), nullptr);
    EXPECT_EQ(relay.FindText(" OFF ")->style.background, RGB(255, 0, 0));
    // The order in the list is the drawing order, so the local padlock must come second to lie on
    // top.
    EXPECT_EQ(PictureIdsAt(relay, 110, 40, 1.0f, IDD_OPERAR),
              (std::vector<int>{IDB_PADLOCK_COMM_WORD, IDB_PADLOCK_LOCAL_WORD}))
        << "the local padlock drawn over the other";
}

// --- the priority pages ---

class Priorities : public PanelTest {};

// After the leading "A", the digits C5 are the status byte and 01 is the state. The "xx" in the
// place of the checksum is no hex number and the reply still decodes, so the decoder does not
// check it. A reply without a state byte gives an empty result, not a state of 0.
TEST(PriorityRows, TheStatusByteComesFirstAndTheStateSecond) {
    const std::optional<OutputStatus> read = DecodeOutputStatus("AC501xx\r");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->status, 0xC5);
    EXPECT_EQ(read->state, 1);
    EXPECT_FALSE(DecodeOutputStatus("AC5xx\r").has_value()); // no state byte
}

TEST(PriorityRows, TheRowTextOfAnOutput) {
    EXPECT_EQ(PriorityRowText(4, OutputStatus{0x03, 0}), "4\t-\t\t-\t\tSCHED.__ON_ (3)\tOFF (0)");
    // 0xC5 is 0x80 + 0x40 + 5: the two high bits give the "SI" columns for the local and the port
    // override, and the low part is the priority. A state other than 0 or 1 appears as question
    // marks with its number.
    EXPECT_EQ(PriorityRowText(2, OutputStatus{0xC5, 1}), "2\tSI\t\tSI\t\tCOMM_ON____ (5)\tON  (1)");
    EXPECT_EQ(PriorityRowText(60, OutputStatus{0x07, 3}), "60\t-\t\t-\t\tOPERATE_ON\t (7)\t??? (3)");
}

// The page reads a single output on each tick, so a row is filled only when its turn comes. After
// one second row 2 is there, and row 10 needs the longer wait.
TEST_F(Priorities, OneRowATickAndTheNamesOfThePage) {
    Device().SetOutputSource(3, 3, false);
    Device().Point(kSimBO, 1).overridden = true;
    Device().Point(kSimBO, 1).forced = 1;
    Device().SetOutputSource(1, 5, true);
    SetLabel(0, 4, 2, "Fan");
    desktop.When(IDD_PRIORITY)
        .After(1000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 1), "2\tSI\t\tSI\t\tCOMM_ON____ (5)\tON  (1)");
            EXPECT_EQ(TextOf(d, IDC_PRIO_NAME_FIRST + 1), "Fan");
        })
        .After(3000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 3), "4\t-\t\t-\t\tSCHED.__ON_ (3)\tOFF (0)");
            EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 9), "10\t-\t\t-\t\tLOGIC_OFF__ (0)\tOFF (0)");
            EXPECT_EQ(TextOf(d, IDC_PRIO_NAME_FIRST + 9), "    ");
        })
        .Escape();
    CPriority dialog;
    dialog.DoModal();
    const std::vector<std::string> reads = FramesOf("1E6F06");
    ASSERT_GE(reads.size(), 11u);
    // The eleventh read must be row 1 of the same page again, which the remainder by 10 expresses.
    // The size check above has to stop a short run before the loop indexes into it.
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(reads[i].substr(3, 10), Format("1E6F06%04X", static_cast<int>(i % 10)))
            << "row by row, then again";
}

// Sixty outputs make six pages of ten. Five clicks lead from the first to the last page, and the
// sixth must change nothing. A page change also restarts the row count, so the last page begins
// with index 50.
TEST_F(Priorities, PagesStopAtTheFirstAndTheLastAndStartAtTheirFirstRow) {
    desktop.When(IDD_PRIORITY)
        .After(700)
        .Click(IDC_PRIO_PREVIOUS) // page 0 stays
        .After(700);
    for (int i = 0; i < 6; ++i) // five pages on, and once more
        desktop.When(IDD_PRIORITY).Click(IDC_PRIO_NEXT).After(400);
    desktop.When(IDD_PRIORITY)
        .After(3500)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 9).substr(0, 3), "60\t"); })
        .Escape();
    CPriority dialog;
    dialog.DoModal();
    std::set<int> asked;
    // The index follows the three leading characters and the six of "1E6F06", so it starts at
    // position 9 of the frame.
    for (const std::string& frame : FramesOf("1E6F06"))
        asked.insert(HexToWord(9, frame));
    EXPECT_TRUE(asked.contains(50));
    EXPECT_TRUE(asked.contains(59));
    EXPECT_FALSE(asked.contains(60)) << "there is no output 61";
    EXPECT_EQ(*asked.rbegin(), 59);
}

// The script contains no Escape and no click. The dialog can therefore end only through its own
// reaction to the failed read, with the result of a cancelled dialog.
TEST_F(Priorities, AFailedReadEndsThePages) {
    desktop.When(IDD_PRIORITY).After(650).Do([this](CDialog&) { FailCommand("1E6F06"); });
    CPriority dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "ended by itself";
}

// --- the input override and the analog output ranges ---

TEST_F(PanelTest, AnInputOverrideForNoUniversalInputEndsWithoutOverriding) {
    // The two numbers just outside the range 1 to 40, which is five units of eight inputs. There
    // is no script because the dialog ends by itself after the message.
    for (int number : {0, 41}) {
        desktop.AnswerMessageBox(IDOK, "Wrong UI channel number");
        CUIoverride dialog;
        dialog.m_uiNumber = number;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

// The first OK is refused and the dialog must still be there with its caption unchanged. The
// second one passes, which also shows that negative values are allowed. The result comes back in
// the two members, and the caller sends the commands.
TEST_F(PanelTest, AnInputOverrideThatIsNoNumberStaysOpen) {
    desktop.AnswerMessageBox(IDOK, "Please enter a number.");
    desktop.When(IDD_UI_OVERRIDE)
        .SetText(IDC_UI_OVERRIDE_VALUE, "warm")
        .Click(IDOK)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetWindowText(), "UI-40 override"); })
        .SetText(IDC_UI_OVERRIDE_VALUE, "-3.5")
        .Select(IDC_UI_OVERRIDE_STATE, 1)
        .Click(IDOK);
    CUIoverride dialog;
    dialog.m_uiNumber = 40;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_aiOverrideValue, -3.5f);
    EXPECT_EQ(dialog.m_biOverrideState, 1);
}

class OutputRanges : public PanelTest {
protected:
    explicit OutputRanges(int firmware = 3100) : PanelTest(Firmware(firmware)) {
        // The ranges take four bytes from 0x7EAE on, one for each output. The third holds 7, which
        // is above the highest range code of 3, to test how a bad value is shown.
        for (int i = 0; i < 4; ++i)
            Device().SetEeprom(32430 + i,
                               std::array<std::uint8_t, 4>{1, 3, 7, 0}[static_cast<std::size_t>(i)]);
        // At this address, 0x7EC7, a cleared bit means inverted. 0xFA ends in 1010, so bits 0 and
        // 2 are clear.
        Device().SetEeprom(32455, 0xFA); // AO-1 and AO-3 inverted
    }
    static SimLinkOptions Firmware(int firmware) {
        SimLinkOptions options;
        options.controller.firmware = firmware;
        return options;
    }
    static int Range(CDialog& d, int i) {
        return static_cast<CComboBox*>(d.GetDlgItem(IDC_AO_RANGE_FIRST + i))->GetCurSel();
    }
};

TEST_F(OutputRanges, ThePanelOpensTheRangesAndOkWritesThemWithThePolarity) {
    desktop.When(IDD_TQ8).After(700).Click(IDC_TQ8_AO_SETTINGS);
    desktop.When(IDD_ANALOG_OUTPUT_SETTINGS)
        .Do([](CDialog& d) {
            EXPECT_EQ(Range(d, 0), 1);
            EXPECT_EQ(Range(d, 1), 3);
            EXPECT_EQ(Range(d, 2), 0) << "a code above 3 shows as the first range";
            EXPECT_EQ(Range(d, 3), 0);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AO_INVERT_FIRST), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AO_INVERT_FIRST + 1), BST_UNCHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_AO_INVERT_FIRST + 2), BST_CHECKED);
            EXPECT_TRUE(d.GetDlgItem(IDC_AO_INVERT_FIRST)->IsWindowEnabled()) << "firmware 3.10";
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_AO_RANGE_FIRST))->GetCount(), 4);
        })
        .Select(IDC_AO_RANGE_FIRST + 1, 2)
        .Check(IDC_AO_INVERT_FIRST + 3)
        .Click(IDOK)
        .When(IDD_TQ8)
        .After(1000)
        .Escape();
    CTQ8 dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("2E71").size(), 2u);
    // The frame has three leading characters and twelve of address and length, so the data starts
    // at position 15. Range 3 was changed to 2, and the invalid 7 is written back as 0, just as it
    // was shown.
    EXPECT_EQ(FramesOf("2E71007EAE04").at(0).substr(15, 8), "01020000");
    // AO-1, AO-3 and now AO-4 are inverted, so only the bit of AO-2 stays set, which gives 02.
    EXPECT_EQ(FramesOf("2E71007EC701").at(0).substr(15, 2), "02") << "bits 4..7 written as 0";
    EXPECT_EQ(Device().Eeprom(32431), 2);
    EXPECT_EQ(Device().Eeprom(32455), 0x02);
    EXPECT_GE(FramesOf("178D02").size(), 3u) << "the panel polls again afterwards";
}

class OldOutputRanges : public OutputRanges {
protected:
    OldOutputRanges() : OutputRanges(3050) {}
};

// The boxes cannot be changed on this firmware, yet OK still writes the polarity byte. It must
// hold what was read: 0xFA without its high half is 0A.
TEST_F(OldOutputRanges, BeforeFirmware3062TheInvertBoxesStayOffButArePreserved) {
    desktop.When(IDD_ANALOG_OUTPUT_SETTINGS)
        .Do([](CDialog& d) {
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE(d.GetDlgItem(IDC_AO_INVERT_FIRST + i)->IsWindowEnabled());
        })
        .Click(IDOK);
    CAnalogOutputSettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(FramesOf("2E71007EC701").at(0).substr(15, 2), "0A") << "the polarity read, without bits 4..7";
}

class UnsupportedOutputRanges : public OutputRanges {
protected:
    UnsupportedOutputRanges() : OutputRanges(3000) {}
};

// The version dialog opens in place of the settings and its OK only confirms the refusal. The two
// empty lists show that the check comes before the first read.
TEST_F(UnsupportedOutputRanges, TheGateRefusesAndNothingIsReadOrWritten) {
    desktop.When(IDD_VERSION_ID).Click(IDOK);
    CAnalogOutputSettings dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(FramesOf("1E6B").empty());
    EXPECT_TRUE(FramesOf("2E71").empty());
}

TEST_F(OutputRanges, SettingsThatCouldNotBeReadAreNotOverwritten) {
    // Only the read of the ranges is refused. The polarity at 0x7EC7 has its own read and stays
    // available, so the test can show that OK writes the one and leaves out the other. The repeat
    // flag keeps a further try at the same read failing too.
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "1E6B007EAE",
                          .kind = FaultKind::NReply,
                          .code = "10",
                          .repeat = true});
    desktop.AnswerMessageBox(IDOK, "COMM_ERR CAnalogOutputSettings::OnInitDialog(1)");
    desktop.When(IDD_ANALOG_OUTPUT_SETTINGS).Click(IDOK);
    CAnalogOutputSettings dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("2E71007EAE").empty()) << "unknown ranges are left as they are";
    EXPECT_EQ(FramesOf("2E71007EC7").size(), 1u);
    EXPECT_EQ(Device().Eeprom(32430), 1);
}

// --- the texts ---

TEST_F(PanelTest, CaptionsStatusTextsAndMessagesAreWindows1252InEveryLanguage) {
    std::vector<std::string> texts;
    auto collect = [&texts](int templateId) { return CollectDialogTexts(texts, templateId); };
    for (int language = 0; language < 6; ++language) {
        g_language = language;
        // Each round ends with a refused lock write, so that refusal has to be removed before the
        // next round starts. Otherwise the lock writes of the unit panel would fail and bring up
        // other messages.
        link.Site().With([](SimSite& site) { site.Faults().Clear(); });
        Device().SetEeprom(kLockAddress, 0xFF); // the refused write of the last round still took
        for (int i = 0; i < 5; ++i) // the lock messages of both panels and the operator panel's error
            desktop.AnswerMessageBox(IDOK);
        desktop.When(IDD_TQ8)
            .Do(collect(IDD_TQ8))
            .Check(IDC_TQ8_LOCK, true)
            .Check(IDC_TQ8_LOCK, false)
            .Escape();
        CTQ8 panel;
        panel.DoModal();

        auto operate = desktop.When(IDD_OPERAR);
        operate.Do(collect(IDD_OPERAR));
        // Collects after every click because each command leaves a different text in the status
        // field and the next one replaces it. The offset runs over the five buttons for all
        // outputs and the five for the lighting groups.
        for (int b = 0; b < 5; ++b)
            operate.Click(IDC_OPER_ALL_ON + b)
                .Do(collect(IDD_OPERAR))
                .Click(IDC_OPER_GROUPS_ON + b)
                .Do(collect(IDD_OPERAR));
        operate.Check(IDC_OPER_LOCK, true)
            .Check(IDC_OPER_LOCK, false)
            .Do([this](CDialog&) { FailCommand("2E6B"); })
            .Check(IDC_OPER_LOCK, true)
            .Escape();
        COperar operatorPanel;
        operatorPanel.DoModal();

        desktop.When(IDD_PRIORITY).After(400).Do(collect(IDD_PRIORITY)).Escape();
        CPriority priorities;
        priorities.DoModal();
    }
    // Five messages in each of six rounds. A smaller number would mean that some text was never
    // shown and so never checked.
    EXPECT_EQ(desktop.MessageBoxes().size(), 30u);
    for (const MessageBoxRecord& box : desktop.MessageBoxes())
        texts.push_back(box.text);
    for (const std::string& text : texts)
        EXPECT_FALSE(HoldsUtf8(text)) << Cp1252ToUtf8(text);
}

// --- the buttons that open them ---

TEST_F(UnitPanel, TheMainWindowAndViewPanelButtonsOpenTheUnitsAndTheOperatorPanels) {
    const struct {
        FeaturePanel panel;
        int control;
        int offset;
    } units[] = {{kMainWindowPanel, 1718, 0},  {kMainWindowPanel, 1568, 0},  {kMainWindowPanel, 1569, 8},
                 {kMainWindowPanel, 1570, 16}, {kMainWindowPanel, 1572, 24}, {kMainWindowPanel, 1573, 32}};
    for (const auto& u : units) {
        // Earlier panels have already sent frames, so only those from this point on belong to the
        // button being tested.
        const std::size_t before = link.Frames().size();
        const FeatureRow* row = FindFeature(u.panel, u.control);
        // Must stop the test when the row or its handler is missing, because the handler is called
        // a few lines below.
        ASSERT_TRUE(row && row->open) << u.control;
        desktop.When(IDD_TQ8).After(700).Escape();
        row->open(FeatureContext{});
        const std::vector<std::string> bodies = Bodies(before);
        // The first tick begins with the output states of the unit the panel was opened for. The
        // index in its first bank 6 read therefore tells which unit the button passed on, for
        // example 0018 for slave 102.
        const auto first = std::find_if(bodies.begin(), bodies.end(),
                                        [](const std::string& b) { return b.starts_with("1E6F06"); });
        ASSERT_NE(first, bodies.end()) << u.control;
        EXPECT_EQ(*first, Format("1E6F06%04X", u.offset)) << u.control;
    }
    // The operator and priority panels can be opened from the main window and from the view panel
    // under the same control numbers, so both tables need their entries. Escape closes each dialog
    // at once, as only its opening is checked.
    const struct {
        FeaturePanel panel;
        int control;
        int dialog;
    } panels[] = {{kMainWindowPanel, 1279, IDD_OPERAR},
                  {kViewPanel, 1279, IDD_OPERAR},
                  {kMainWindowPanel, 1385, IDD_PRIORITY},
                  {kViewPanel, 1385, IDD_PRIORITY}};
    for (const auto& p : panels) {
        const FeatureRow* row = FindFeature(p.panel, p.control);
        ASSERT_TRUE(row && row->open) << p.control;
        desktop.When(p.dialog).Escape();
        row->open(FeatureContext{});
        EXPECT_EQ(desktop.OpenedDialogs().back(), p.dialog);
    }
}

} // namespace
