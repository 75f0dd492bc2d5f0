// The tariff editor against the simulated Pw31: the schedule read, shown a day
// type at a time, a region applied and everything written.

#include <gtest/gtest.h>

#include "meter/Tarifas.h"
#include "platform/ui/Controls.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;
using Frames = std::vector<std::string>;

// The hour letters the radio groups show ("-" where none is checked).
std::string ShownHours(CDialog& d) {
    std::string letters;
    for (int hour = 0; hour < 24; ++hour) {
        char shown = '-';
        // The three buttons of an hour have consecutive ids in the order B, I, P, the same order
        // as the packed codes 0, 1 and 2. If two were checked, the later letter would win.
        for (int i = 0; i < 3; ++i)
            if (d.IsDlgButtonChecked(HourGroupFirst(hour) + i)) shown = "BIP"[i];
        letters.push_back(shown);
    }
    return letters;
}

// GetCurSel gives -1 when the list has no selection, which is how the tests see a meter without a
// region.
int Region(CDialog& d) {
    return static_cast<CComboBox*>(d.GetDlgItem(IDC_REGION))->GetCurSel();
}

class TariffEditor : public DialogTest {
protected:
    TariffEditor() { RegisterKwatrixTemplates(); }

    // Copies the recorded writes from index first on; first must not exceed the number recorded. A
    // test that preloads the meter through HandleFrame passes 1, because that preload is itself
    // recorded as write 0.
    Frames WritesFrom(std::size_t first) {
        const Frames& all = link.Meter().Writes();
        return Frames(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    }

    MeterLink link;
};

TEST_F(TariffEditor, ReadsAppliesARegionAndWritesEverything) {
    // The steps are queued before DoModal, which blocks until Escape ends the dialog; the frames
    // are examined only after that.
    desktop.When(IDD_TARIFAS)
        .Do([](CDialog& d) {
            EXPECT_EQ(Region(d), 2); // the meter's region
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_DAY_TYPE));
            // These are the hours of region 2, day type 0: six base, fourteen intermediate, two
            // peak and two intermediate.
            EXPECT_EQ(ShownHours(d), "BBBBBBIIIIIIIIIIIIIIPPII");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_SUMMER_DAY), "2");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_SUMMER_MONTH), "4");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_WINTER_DAY), "29");
        })
        .Click(IDC_DAY_TYPE + 3)
        .Do([](CDialog& d) {
            // Day type 3 of the same region has four peak hours, 18 to 21, so the display must
            // have changed with the click.
            EXPECT_EQ(ShownHours(d), "BBBBBBIIIIIIIIIIIIPPPPII");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_STATUS), "Update screen.");
        })
        .Select(IDC_REGION, 4)
        .Click(IDC_APPLY_REGION)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_STATUS), "Region selected loaded.");
            // Applying the region leaves day type 3 chosen, so the hours shown are region 4's row
            // for day type 3, not for day type 0.
            EXPECT_EQ(ShownHours(d), "BBBBBBBBBIIIIIIIIIPPPIIB");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_SUMMER_DAY), "7");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_WINTER_DAY), "30");
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_WINTER_MONTH), "10");
            EXPECT_EQ(d.GetDlgItemText(IDC_SUMMER_RULE), "First Sunday of April.");
            // The literal is split after \xE1 because a hex escape takes every hex digit that
            // follows: the "bad" of "bado" would become part of it. After \xFA comes an "l", which
            // ends the escape by itself.
            EXPECT_EQ(d.GetDlgItemText(IDC_WINTER_RULE), "S\xE1"
                                                         "bado anterior al \xFAltimo Domingo de Octubre.");
        })
        .Click(IDC_TARIFF_WRITE)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_STATUS), "Data written to eeprom."); })
        .Escape();
    CTarifas dialog;
    dialog.DoModal();
    const Frames frames = link.Frames();
    // Guards the indexes below. Frames 0 to 5 read the six day types and frame 6 the switch dates;
    // the writes follow, hence "at least".
    ASSERT_GE(frames.size(), 7u);
    EXPECT_EQ(frames[0], Finished(">FF1E1500cc\r"));
    EXPECT_EQ(frames[5], Finished(">FF1E1505cc\r"));
    EXPECT_EQ(frames[6], Finished(">FF1E05cc\r"));
    // The switch dates carry the hours 1 and 2, whatever the meter held (2 and 2).
    EXPECT_EQ(WritesFrom(0), (Frames{
                                 Finished(">FF2E05010704021E0Acc\r"),
                                 Finished(">FF2E15000000555556A504cc\r"),
                                 Finished(">FF2E150100001555555504cc\r"),
                                 Finished(">FF2E150200000000055504cc\r"),
                                 Finished(">FF2E1503000015555A9404cc\r"),
                                 Finished(">FF2E150400000000155504cc\r"),
                                 Finished(">FF2E150500000000055404cc\r"),
                             }));
    // The last byte of day type 3 holds hours 20 to 23, "PIIB": 10 01 01 00 is 0x94.
    EXPECT_EQ(link.Meter().Tariffs()[3][5], 0x94);
    EXPECT_EQ(link.Meter().DstDates()[0], 1);
    EXPECT_EQ(link.Meter().DstDates()[3], 2);
}

// A code 11 shows as intermediate and goes back as 01; hour changes are lost when
// another day type is chosen before writing.
TEST_F(TariffEditor, ChangesOfADayTypeGoUnlessWrittenAndCodeElevenGoesBackAsOne) {
    // Loads day type 0 with FF 05 in front. FF is four codes 11, shown as "IIII"; 05 is 00 00 01
    // 01, shown as "BBII".
    link.Meter().HandleFrame(Finished(">nn2E1500FF05555555A502cc\r"));
    desktop.When(IDD_TARIFAS)
        .Do([](CDialog& d) { EXPECT_EQ(ShownHours(d), "IIIIBBIIIIIIIIIIIIIIPPII"); })
        .Click(HourGroupFirst(0) + 2) // hour 0 to peak
        .Do([](CDialog& d) { EXPECT_EQ(ShownHours(d)[0], 'P'); })
        .Click(IDC_DAY_TYPE + 1)
        .Click(IDC_DAY_TYPE)
        .Do([](CDialog& d) { EXPECT_EQ(ShownHours(d)[0], 'I'); })
        .Click(IDC_TARIFF_WRITE)
        .Escape();
    CTarifas dialog;
    dialog.DoModal();
    const Frames writes = WritesFrom(1);
    ASSERT_EQ(writes.size(), 7u);
    // FF comes back as 55, four codes 01. Had the discarded click on hour 0 survived, the first
    // byte would be 95 (10 01 01 01).
    EXPECT_EQ(writes[1], Finished(">FF2E15005505555555A502cc\r"));
}

// With no region the meter's schedule stays; the region goes out as FF.
TEST_F(TariffEditor, NoRegionChangesNothingAndGoesAsFF) {
    // Only the region byte matters here: the last day type is stored with FF in its place.
    link.Meter().HandleFrame(Finished(">nn2E1505000000000555FFcc\r"));
    desktop.When(IDD_TARIFAS)
        .Do([](CDialog& d) { EXPECT_EQ(Region(d), -1); })
        .Click(IDC_APPLY_REGION)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_STATUS), "Region selected loaded.");
            EXPECT_EQ(ShownHours(d), "BBBBBBIIIIIIIIIIIIIIPPII");
            EXPECT_EQ(d.GetDlgItemText(IDC_SUMMER_RULE), "");
        })
        .Click(IDC_TARIFF_WRITE)
        .Escape();
    CTarifas dialog;
    dialog.DoModal();
    const Frames writes = WritesFrom(1);
    ASSERT_EQ(writes.size(), 7u);
    // The first and last day type frames are both checked, since the region byte is repeated in
    // each of them.
    EXPECT_EQ(writes[1], Finished(">FF2E15000005555555A5FFcc\r"));
    EXPECT_EQ(writes[6], Finished(">FF2E1505000000000555FFcc\r"));
}

TEST_F(TariffEditor, AWriteNotTakenIsNamedInPlaceOfSuccess) {
    // Only the write of day type 2 is refused; the other frames do not contain this text.
    link.Site().AddFault(
        {.match = FaultMatch::Command, .text = "2E1502", .kind = FaultKind::NReply, .code = "EE"});
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.When(IDD_TARIFAS)
        .Click(IDC_TARIFF_WRITE)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_TARIFF_STATUS), "Error writing. Day type 2"); })
        .Escape();
    CTarifas dialog;
    dialog.DoModal();
    // One switch date frame and six day types make 7, so the refused frame is counted as well. The
    // later successes must not replace the error in the status line.
    EXPECT_EQ(link.Meter().Writes().size(), 7u); // the others still went
}

} // namespace
