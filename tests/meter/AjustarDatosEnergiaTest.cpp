// The energy-data adjustment against the simulated Pw29 (the older map): every
// value read and written in one go, and "ConfigPW31.ini" saved and restored.

#include <gtest/gtest.h>

#include "meter/AjustarDatosEnergia.h"
#include "meter/MeterMap.h"
#include "meter/SetupFrames.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Controls.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "resources/kwatrix/SetupTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;
using Frames = std::vector<std::string>;

// Runs the energy dialog from a queued script of clicks, then checks the controls, the frames on
// the line, the simulated meter and the saved file. DoModal returns only when the script's Escape
// closes the dialog, so clicks, faults and message box answers are all queued before it. Checks of
// the controls run inside the script while the dialog is open; checks of frames and files come
// after. Refuse builds the fault the failure tests share: a command matching the given text gets
// an N reply with code EE, so "2E0603" hits one holiday's write and no other.
FaultRule Refuse(std::string command) {
    return {
        .match = FaultMatch::Command, .text = std::move(command), .kind = FaultKind::NReply, .code = "EE"};
}

class EnergyData : public DialogTest {
protected:
    EnergyData() { RegisterKwatrixTemplates(); }

    // One meter at the direct address, 255, which is why the raw frames below begin with ">FF".
    MeterLink link{{.meters = {PowerMeterConfig{.model = PowerMeterModel::Pw29, .direct = true}}}};
};

TEST_F(EnergyData, ReadsEverythingThenWritesItBack) {
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA)
        .Click(IDC_READ_PW29)
        .After(60000) // the transfer dispatches pending input between its steps: wait past its end
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_STATUS), "Listo.");
            EXPECT_EQ(d.GetDlgItemText(IDC_CURRENT_ENERGY), "1520.25");
            // Control ids run on from the first of a group, so + 8 is the ninth and last of the
            // last-period energies.
            EXPECT_EQ(d.GetDlgItemText(IDC_LAST_ENERGY + 8), "106.25");
            EXPECT_EQ(d.GetDlgItemText(IDC_CURRENT_START_MONTH), "3");
            EXPECT_EQ(d.GetDlgItemText(IDC_LAST_START_MONTH), "2");
            EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_CT_A + 2), "150"); // words, not floats
            EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_VAC), "1");
            EXPECT_EQ(d.GetDlgItemText(IDC_CHANGE_DAY), "1");
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(2)), "25");
            // The region is a list index; the same 2 ends the schedule frame checked in
            // writes[51].
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_ENERGY_REGION))->GetCurSel(), 2);
            EXPECT_EQ(d.GetDlgItemText(IDC_SUMMER_TARIFF + 3), "10");
            EXPECT_EQ(static_cast<CProgressCtrl*>(d.GetDlgItem(IDC_ENERGY_PROGRESS))->GetPos(),
                      1); // back to the bottom
        })
        .SetText(IDC_CURRENT_ENERGY + 1, "10")
        .SetText(IDC_ENERGY_CT_A, "200")
        .Click(IDC_WRITE_PW29)
        .After(60000)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_STATUS), "Listo."); })
        .Escape();
    CAjustarDatosEnergia dialog;
    dialog.DoModal();
    const Frames frames = link.Frames();
    // 61 reads, then 61 writes: 9 current and 9 last energies, 8 period start values, 1 CT frame,
    // 4 period change values, 20 holidays, 6 day types and 4 summer tariff values.
    ASSERT_EQ(frames.size(), 2u * 61u);
    EXPECT_EQ(frames[0], Finished(ReadPointFrame(255, 5, 0)));
    EXPECT_EQ(frames[9], Finished(ReadPointFrame(255, 5, 14)));
    EXPECT_EQ(frames[18], Finished(ReadPointFrame(255, 5, 10)));
    EXPECT_EQ(frames[26], Finished(">FF1E1600cc\r"));
    EXPECT_EQ(frames[27], Finished(ReadPointFrame(255, 5, 122)));
    EXPECT_EQ(frames[31], Finished(">FF1E0600cc\r"));
    EXPECT_EQ(frames[51], Finished(">FF1E1500cc\r"));
    EXPECT_EQ(frames[57], Finished(ReadPointFrame(255, 5, 117)));
    const Frames& writes = link.Meter().Writes();
    // Writes go out in the order of the reads, so an index here names the same item as in frames:
    // 26 is the CT data in both.
    ASSERT_EQ(writes.size(), 61u);
    EXPECT_EQ(writes[1], Finished(WriteFloatPointFrame(255, 1, 10.0f)));
    EXPECT_EQ(writes[21], Finished(WriteFloatPointFrame(255, 13, 3.0f))); // an integer as a float
    // Ratios are 16-bit hex words: 00C8 is the 200 typed above, 0096 the 150 read for the other
    // two. 3F800000 is the float 1.0.
    EXPECT_EQ(writes[26], Finished(">FF2E160000C8009600963F800000cc\r"));
    // Holiday index 2 in hex: 19 is day 25, 0C is month 12.
    EXPECT_EQ(writes[33], Finished(">FF2E0602190Ccc\r"));
    // Day type 0: six schedule bytes, 00 05 55 55 55 A5, then region 02.
    EXPECT_EQ(writes[51], Finished(">FF2E15000005555555A502cc\r"));
    EXPECT_EQ(writes[60], Finished(WriteFloatPointFrame(255, 120, 10.0f)));
    EXPECT_EQ(link.Meter().Point(5, 1), 10.0f);
}

// The meter's first refusal is named, and there is no "Listo.".
TEST_F(EnergyData, AWriteNotTakenIsNamed) {
    // Holiday indexes in frames start at 0, so 03 is the one the status calls Holiday[4].
    link.Site().AddFault(Refuse("2E0603"));
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA)
        .Click(IDC_READ_PW29)
        .After(60000)
        .Click(IDC_WRITE_PW29)
        .After(60000)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_STATUS), "Error writing. Holiday[4]"); })
        .Escape();
    CAjustarDatosEnergia dialog;
    dialog.DoModal();
    // The refusal ends only the holiday group: 31 writes before it, 4 holidays counting the
    // refused one, then the 10 schedule and summer tariff writes still go out, 45 in all.
    EXPECT_EQ(link.Meter().Writes().size(), 61u - 16u); // holidays 5..20 not sent
}

TEST_F(EnergyData, ItemsNotReadAreNamed) {
    link.Site().AddFault(Refuse("1E0605"));
    // Added second but met first, since the CT data is read before the holidays; the message box
    // answers below follow the order of the reads.
    link.Site().AddFault(Refuse("1E1600"));
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.AnswerMessageBox(IDOK, "Error reading paramaters.");
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA)
        .Click(IDC_READ_PW29)
        .After(60000) // the transfer dispatches pending input between its steps: wait past its end
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_STATUS), "Listo. Not read: CT data, holidays from 6");
            EXPECT_EQ(d.GetDlgItemText(IDC_ENERGY_CT_A), "0");
            // Holidays read before the refused sixth stay on show.
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(2)), "25");
        })
        .Escape();
    CAjustarDatosEnergia dialog;
    dialog.DoModal();
}

// Saved after a read, changed on disk and restored: the dialog shows the file,
// and saving again gives the file back.
TEST_F(EnergyData, SaveAndRestoreRoundTrip) {
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA).Click(IDC_READ_PW29).After(60000).Click(IDC_SAVE_TO_PC).Escape();
    {
        CAjustarDatosEnergia dialog;
        dialog.DoModal();
    }
    std::string saved = link.File("ConfigPW31.ini");
    ASSERT_TRUE(saved.starts_with("[CONFIG PW31]\r\n1520.250000\r\n")) << saved.substr(0, 40);
    EXPECT_NE(saved.find("\r\n[CT\xB4s]\r\n150\r\n150\r\n150\r\n1.000000\r\n"), std::string::npos);
    const std::string changed = "[HOLIDAY]\r\n9\r\n";
    const std::size_t holidays = saved.find("[HOLIDAY]\r\n1\r\n");
    ASSERT_NE(holidays, std::string::npos);
    // The new text is as long as the old, so only the first holiday's day changes and every later
    // line stays in place.
    saved.replace(holidays, changed.size(), changed);
    PutFileBytes(link.Folder() + "/ConfigPW31.ini", saved);

    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA)
        .Click(IDC_RESTORE_FROM_PC)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(HolidayDayEdit(0)), "9");
            EXPECT_EQ(d.GetDlgItemText(IDC_LAST_ENERGY), "1490");
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_ENERGY_REGION))->GetCurSel(), 2);
        })
        .Click(IDC_SAVE_TO_PC)
        .Escape();
    CAjustarDatosEnergia dialog;
    dialog.DoModal();
    // This dialog never read the meter, so each value it saves came from the restored file.
    EXPECT_EQ(link.File("ConfigPW31.ini"), saved);
    EXPECT_EQ(dialog.m_values.tariff[0], 0x00);
    EXPECT_EQ(dialog.m_values.tariff[5], 0xA5);
    EXPECT_TRUE(link.Meter().Writes().empty());
}

// A file cut short changes nothing in the dialog; a failed save keeps the backup.
TEST_F(EnergyData, ARefusedFileChangesNothing) {
    PutFileBytes(link.Folder() + "/ConfigPW31.ini", "[CONFIG PW31]\r\n5\r\n");
    desktop.AnswerMessageBox(IDOK, "Error al leer de disco.");
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA)
        .Click(IDC_READ_PW29)
        .After(60000)
        .Click(IDC_RESTORE_FROM_PC)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_CURRENT_ENERGY), "1520.25"); })
        .Escape();
    CAjustarDatosEnergia dialog;
    dialog.DoModal();
    EXPECT_EQ(link.File("ConfigPW31.ini"), "[CONFIG PW31]\r\n5\r\n");
}

TEST_F(EnergyData, AFailedSaveSaysSo) {
    // A folder holding the file's name makes the save fail, as it cannot be opened for writing.
    ASSERT_TRUE(CreateFolder(link.Folder() + "/ConfigPW31.ini"));
    desktop.AnswerMessageBox(IDOK, "Error sving to disk.");
    desktop.When(IDD_AJUSTAR_DATOS_ENERGIA).Click(IDC_READ_PW29).After(60000).Click(IDC_SAVE_TO_PC).Escape();
    CAjustarDatosEnergia dialog;
    dialog.DoModal();
    EXPECT_TRUE(FolderExists(link.Folder() + "/ConfigPW31.ini"));
}

} // namespace
