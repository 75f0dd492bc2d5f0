// The lighting and general schedules and the holidays against the simulated
// controller: project saves and restores byte for byte, a read that fails half
// way, files refused whole, the navigation's writes, copy and paste, and the
// refusals of the destination checks.

#include <gtest/gtest.h>

#include <tuple>

#include "platform/io/Encoding.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "schedules/Festivos.h"
#include "schedules/Horarios.h"
#include "schedules/HorariosGenerales.h"
#include "schedules/ScheduleRecord.h"
#include "tests/schedules/LabelTestSupport.h"

namespace {

class ScheduleTest : public LabelTest {
protected:
    ScheduleTest() {
        RegisterScheduleTemplates();
        RegisterSchedulePictures();
        g_createDocumentation = 0;
    }
    void PutSchedule(int index, const ScheduleBytes& bytes) {
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(ScheduleWriteFrame(index, bytes))), "A\r");
    }
    ScheduleBytes DeviceSchedule(int index) {
        return ScheduleFromReply(Device().HandleFrame(FinishedAt255(ScheduleReadFrame(index)))).value();
    }
    std::vector<int> WrittenSchedules() {
        std::vector<int> indexes;
        for (const WriteRecord& w : TableWrites(kTableSchedules))
            indexes.push_back(w.address);
        return indexes;
    }
    // A varied table: schedule index i gets bytes that name it (a RES_BIT destination
    // is its group's; blinking only on the group's BO).
    void FillLighting() {
        for (int i = 0; i < kLightingSchedules; ++i) {
            const bool bo = i % 3 == 0;
            int action = i % 4;
            if (action == kTurnOffBlink && !bo) action = kTurnOn;
            PutSchedule(i, {static_cast<std::uint8_t>(action * 16 + (bo ? 4 : 8) + (i % 7 == 0 ? 0x80 : 0)),
                            static_cast<std::uint8_t>((bo ? 40 : 0) + i / 10), static_cast<std::uint8_t>(i % 24),
                            static_cast<std::uint8_t>(i % 60),
                            static_cast<std::uint8_t>(i % 5 == 0 ? 0x81 : 3 + i % 20),
                            static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 13), 6, 30,
                            static_cast<std::uint8_t>(i % 2), 0});
        }
        Device().ClearWrites();
    }
    static std::string GeneralRecord(int number, int enabled, int action, int type, int nr, const char* value) {
        return Format("[HORARIO_GRAL-%03d]\r\n%d\r\n1\r\n%d\r\n6\r\n30\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                      "0\r\n0\r\n0\r\n0\r\n%d\r\n%d\r\n%s\r\n",
                      number, enabled, action, type, nr, value);
    }

    KeptStateGroups keptNames{g_scheduleNamesState};
};

// --- lighting schedules ---

TEST_F(ScheduleTest, LightingProjectSaveWritesAllRecordsAndAFailedReadKeepsTheFile) {
    FillLighting();
    Transfer(false);
    CHorarios save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    const std::string saved = Read("HOR_ILUM.INI");
    ExpectGoldenBytes("HOR_ILUM.INI", saved);
    EXPECT_TRUE(WrittenSchedules().empty()) << "a save writes nothing";
    EXPECT_EQ(FramesOf("1E66").size(), 200u);

    // Schedule 57 does not answer: the file stays as it was and the section fails.
    PutSchedule(0, {0x18, 0, 1, 2, 0x7F, 0, 0, 0, 0, 0});
    FailCommand("1E66000038");
    CHorarios failing;
    failing.DoModal();
    EXPECT_EQ(Read("HOR_ILUM.INI"), saved);
    EXPECT_FALSE(g_sectionTransfers.at(1).ok);
    EXPECT_EQ(g_sectionTransfers.at(1).problems,
              "not read: schedule 57; " + ProjectFile("HOR_ILUM.INI") + " was left as it was\n");
}

TEST_F(ScheduleTest, LightingRestoreWritesWhatTheFileHoldsUpToItsEnd) {
    FillLighting();
    Transfer(false);
    CHorarios save;
    save.DoModal();
    // The first 120 records, then "[FIN]": 121..200 stay as they are; schedule 6
    // blinks its RES_BIT, which the restore refuses.
    std::string whole = Read("HOR_ILUM.INI");
    std::size_t action = whole.find("[HORARIO_ILUMINACION-006");
    for (int line = 0; line < 3; ++line)
        action = whole.find("\r\n", action) + 2;
    whole.replace(action, whole.find("\r\n", action) - action, "2");
    const std::size_t cut = whole.find("[HORARIO_ILUMINACION-121");
    ASSERT_NE(cut, std::string::npos);
    Write("HOR_ILUM.INI", whole.substr(0, cut) + "[FIN]\r\n");
    std::vector<ScheduleBytes> before;
    const ScheduleBytes cleared{0x88, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < kLightingSchedules; ++i) {
        before.push_back(DeviceSchedule(i));
        PutSchedule(i, cleared);
    }
    Device().ClearWrites();
    Transfer(true);
    desktop.AnswerMessageBox(IDOK, "were not written:\nschedule 6 (it blinks a RES_BIT)");
    CHorarios restore;
    restore.DoModal();
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(DeviceSchedule(i), i == 5 ? cleared : before[static_cast<std::size_t>(i)]) << "schedule " << i + 1;
    for (int i = 120; i < kLightingSchedules; ++i)
        EXPECT_EQ(DeviceSchedule(i), cleared) << "schedule " << i + 1;
    EXPECT_EQ(WrittenSchedules().size(), 119u);
    EXPECT_FALSE(g_sectionTransfers.at(1).ok);
    EXPECT_EQ(g_sectionTransfers.at(1).problems, "not written: schedule 6 (it blinks a RES_BIT)\n");
}

// A record its restore would refuse is saved all the same, as the dialog shows it,
// and named (a blink on a RES_BIT, a destination past BO-60); the unused slots
// (disabled, weekly on no day, erased) are saved without a word.
TEST_F(ScheduleTest, LightingSaveNamesARecordItsRestoreRefusesAndWritesTheFile) {
    FillLighting();
    PutSchedule(9, ScheduleBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    PutSchedule(10, ScheduleBytes{});
    const std::pair<ScheduleBytes, const char*> cases[] = {
        {ScheduleBytes{0x28, 0, 1, 0, 0x7F, 0, 0, 0, 0, 0}, "schedule 6 (it blinks a RES_BIT)"},
        {ScheduleBytes{0x14, 60, 1, 0, 0x7F, 0, 0, 0, 0, 0}, "schedule 6 (destination 61)"},
    };
    for (const auto& [bytes, named] : cases) {
        PutSchedule(5, bytes);
        Write("HOR_ILUM.INI", "previous\r\n");
        Transfer(false);
        CHorarios save;
        save.DoModal();
        EXPECT_NE(Read("HOR_ILUM.INI"), "previous\r\n");
        EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
        // The lines carry it as read: it is the restore that passes it over.
        EXPECT_EQ(g_sectionTransfers.back().warnings,
                  std::string(named) + " is saved as read (" +
                      HexBytes(std::span<const std::uint8_t>(bytes.data(), bytes.size())) +
                      "); a restore passes it over\n");
    }
}

TEST_F(ScheduleTest, LightingFilesThatAreNotWholeAreRefusedBeforeAnyWrite) {
    FillLighting();
    Transfer(false);
    CHorarios save;
    save.DoModal();
    const std::string whole = Read("HOR_ILUM.INI");
    const std::size_t second = whole.find("[HORARIO_ILUMINACION-002");
    for (const std::string& file : {whole.substr(0, second + 60) + "[FIN]\r\n", // record 2 cut short
                                    whole.substr(0, second) + "[X]\r\n1\r\n41\r\nx\r\n" + whole.substr(second + 60),
                                    whole.substr(0, second) + "[X]\r\n1\r\n41\r\n9\r\n" + whole.substr(second + 60)}) {
        Write("HOR_ILUM.INI", file);
        Transfer(true);
        desktop.AnswerMessageBox(IDOK, "Error reading HOR_ILUM.INI");
        CHorarios restore;
        restore.DoModal();
        EXPECT_FALSE(g_sectionTransfers.back().ok);
    }
    EXPECT_TRUE(WrittenSchedules().empty());
}

TEST_F(ScheduleTest, LightingArrowsWriteOnlyWhatWasRead) {
    PutSchedule(0, {0x14, 44, 7, 0, 0x02, 0, 0, 0, 0, 0}); // turn on BO-45 at 07:00 on Mondays
    PutSchedule(1, {0x38, 0, 22, 0, 0x7F, 0, 6, 0, 1, 0});
    Device().ClearWrites();
    FailCommand("1E66000002"); // schedule 3 does not answer
    desktop.When(IDD_HORARIOS)
        .After(200)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_SCH_DESTINATION), "45");
            EXPECT_EQ(TextOf(d, IDC_SCH_START_HOUR), "7");
            EXPECT_EQ(TextOf(d, IDC_SCH_STATUS), "Schedule 1");
        })
        .SetText(IDC_SCH_START_HOUR, "8")
        .Click(IDC_SCH_NUMBER_NEXT) // writes schedule 1, reads 2
        .Click(IDC_SCH_NUMBER_NEXT) // writes 2 unchanged, reads 3: fails
        .Click(IDC_SCH_NUMBER_NEXT) // nothing read: only moves, reads 4
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_SCH_NUMBER), "4"); })
        .Click(IDC_SCH_GROUP_PREV) // at group 1: writes 4 and reads it again
        .Escape();
    CHorarios dialog;
    dialog.DoModal();
    EXPECT_EQ(WrittenSchedules(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(DeviceSchedule(0), (ScheduleBytes{0x14, 44, 8, 0, 0x02, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DeviceSchedule(1), (ScheduleBytes{0x38, 0, 22, 0, 0x7F, 0, 6, 0, 1, 0}));
}

TEST_F(ScheduleTest, LightingRefusalsAndTheNamesFileBeforeThem) {
    desktop.When(IDD_HORARIOS)
        .After(200)
        .Check(IDC_SCH_ENABLED)
        .Select(IDC_SCH_ACTION, kTurnOffBlink)
        .Click(IDC_SCH_RES_BIT)
        .Click(IDC_SCH_SAVE_CHANGES) // blink on RES_BIT: refused, nothing else
        .Click(IDC_SCH_BO)
        .SetText(IDC_SCH_NAME, "Corridor")
        .Click(IDC_SCH_SAVE_CHANGES) // BO-41 of group 1: written as 0x24
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_SCH_DESTINATION), "41"); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Blinking is for use only with lighting groups");
    CHorarios dialog;
    dialog.DoModal();
    EXPECT_EQ(WrittenSchedules(), (std::vector<int>{0}));
    EXPECT_EQ(DeviceSchedule(0)[0], 0x24);
    EXPECT_EQ(DeviceSchedule(0)[1], 40);
    EXPECT_TRUE(Read("HORARIOS_NOMBRES.INI").starts_with("[NOMBRE HORARIOS]\r\nCorridor\r\nName of the schedule 2\r\n"));
}

TEST_F(ScheduleTest, LightingPasteShowsTheCopyWithoutWritingIt) {
    PutSchedule(0, {0x14, 44, 7, 0, 0x02, 0, 0, 0, 0, 0});
    PutSchedule(1, {0x88, 1, 0, 0, 1, 5, 0, 0, 0, 0});
    Device().ClearWrites();
    desktop.When(IDD_HORARIOS)
        .After(200)
        .Click(IDC_SCH_COPY) // writes schedule 1 unchanged, keeps it
        .Click(IDC_SCH_NUMBER_NEXT)
        .Click(IDC_SCH_PASTE)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_SCH_START_HOUR), "7");
            EXPECT_EQ(TextOf(d, IDC_SCH_DESTINATION), "45");
        })
        .Click(IDC_SCH_READ)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_SCH_START_HOUR), "0"); })
        .Escape();
    CHorarios dialog;
    dialog.DoModal();
    EXPECT_EQ(WrittenSchedules(), (std::vector<int>{0, 0}));
    EXPECT_EQ(DeviceSchedule(1), (ScheduleBytes{0x88, 1, 0, 0, 1, 5, 0, 0, 0, 0}));
}

TEST_F(ScheduleTest, DisableCurrentGroupClearsEnabledOfItsTen) {
    for (int i = 0; i < 30; ++i)
        PutSchedule(i, {0x18, 0, 1, 0, 0x7F, 0, 0, 0, 0, 0});
    Device().ClearWrites();
    desktop.When(IDD_HORARIOS)
        .After(200)
        .SetText(IDC_SCH_GROUP, "2")
        .Check(IDC_SCH_ALLOW_DISABLE)
        .Click(IDC_SCH_DISABLE_GROUP)
        .After(kAfterWork)
        .Escape();
    CHorarios dialog;
    dialog.DoModal();
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(DeviceSchedule(i)[0], i >= 10 && i < 20 ? 0x98 : 0x18) << i;
}

TEST_F(ScheduleTest, LightingListingNamesTheRecordsItCouldNotRead) {
    TextViewerGuard viewer{folder.Path()};
    FillLighting();
    FailCommand("1E66000038");
    desktop.When(IDD_HORARIOS).After(200).Check(IDC_SCH_DOC_DISABLED).Click(IDC_SCH_DOCUMENT).After(kAfterWork).Escape();
    CHorarios dialog;
    dialog.DoModal();
    ExpectGoldenBytes("HORARIOS_ILUM.TXT", Read("HORARIOS_ILUM.TXT"));
    EXPECT_NE(Read("HORARIOS_ILUM.TXT").find(" #07\t(not read)"), std::string::npos);
    EXPECT_EQ(viewer.Opened(), ProjectFile("HORARIOS_ILUM.TXT"));
}

// --- general schedules ---

TEST_F(ScheduleTest, GeneralRestoreOfTheCompilersFileStopsAtItsEnd) {
    Write("HOR_GRLS.INI", "[INICIO HORARIOS_GENERALES]\r\n" + GeneralRecord(201, 1, 1, 4, 61, "0.000000") +
                              GeneralRecord(202, 1, 4, 5, 12, "21.500000") + GeneralRecord(203, 0, 1, 2, 3, "0.0") +
                              GeneralRecord(204, 255, 0, 4, 1, "0.000000") + "[FIN]\r\n" +
                              GeneralRecord(205, 1, 1, 8, 1, "0.0"));
    Transfer(true);
    CHorariosGenerales restore;
    restore.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    EXPECT_EQ(WrittenSchedules(), (std::vector<int>{200, 201, 202, 203}));
    // BO-61 is written: the checks do not run in a project transfer.
    EXPECT_EQ(DeviceSchedule(200), (ScheduleBytes{0x14, 60, 6, 30, 0x02, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DeviceSchedule(201), (ScheduleBytes{0x45, 11, 6, 30, 0x02, 0, 0x41, 0xAC, 0, 0}));
    EXPECT_EQ(DeviceSchedule(202)[0], 0x92);
    EXPECT_EQ(DeviceSchedule(203)[0], 0xFF);
}

TEST_F(ScheduleTest, GeneralChecksRefuseWhatTheControllerCannotCommand) {
    desktop.When(IDD_HORARIOS_GENERALES)
        .Check(IDC_SCH_ENABLED)
        .Select(IDC_SCH_ACTION, kTurnOn)
        .Select(IDC_SCH_OBJECT_TYPE, 4)
        .SetText(IDC_SCH_POINT_NUMBER, "61")
        .Click(IDC_SCH_SAVE_CHANGES)
        .Select(IDC_SCH_OBJECT_TYPE, 5)
        .Click(IDC_SCH_SAVE_CHANGES)
        .Select(IDC_SCH_ACTION, kSetValue)
        .Select(IDC_SCH_OBJECT_TYPE, 6)
        .SetText(IDC_SCH_POINT_NUMBER, "101")
        .SetText(IDC_SCH_VALUE, "70000")
        .Click(IDC_SCH_SAVE_CHANGES) // the value is tested before the number
        .Select(IDC_SCH_ACTION, kTurnOffBlink)
        .Do([](CDialog& d) { EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_SCH_ACTION))->GetCurSel(), 0); })
        .Select(IDC_SCH_OBJECT_TYPE, 8)
        .SetText(IDC_SCH_POINT_NUMBER, "200")
        .Click(IDC_SCH_SAVE_CHANGES) // turn off RES_BIT-200: accepted
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Binary outputs should be BO-1..60");
    desktop.AnswerMessageBox(IDOK, "For this command the value must be");
    desktop.AnswerMessageBox(IDOK, "For ADI-1..100 Byte Register the value must be 0 to 65535");
    desktop.AnswerMessageBox(IDOK, "Type not valid for general schedules.");
    CHorariosGenerales dialog;
    dialog.DoModal();
    EXPECT_EQ(WrittenSchedules(), (std::vector<int>{200}));
    EXPECT_EQ(DeviceSchedule(200)[0], 0x08);
    EXPECT_EQ(DeviceSchedule(200)[1], 199);
}

TEST_F(ScheduleTest, GeneralSaveAndListingEndAtTheLastActiveSchedule) {
    TextViewerGuard viewer{folder.Path()};
    PutSchedule(200, {0x45, 11, 6, 30, 0x02, 0, 0x41, 0xAC, 0, 0});
    PutSchedule(201, {0x34, 2, 22, 0, 0x7F, 0, 6, 0, 1, 0});
    for (int i = 202; i < kScheduleCount; ++i)
        PutSchedule(i, {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Device().ClearWrites();
    g_createDocumentation = 1;
    Transfer(false);
    CHorariosGenerales save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    ExpectGoldenBytes("HOR_GRLS.INI", Read("HOR_GRLS.INI"));
    ExpectGoldenBytes("HORARIOS_GRLS.TXT", Read("HORARIOS_GRLS.TXT"));
    EXPECT_NE(Read("HORARIOS_GRLS.TXT").find("*** Last active general schedule [202] ***"), std::string::npos);
    EXPECT_TRUE(WrittenSchedules().empty());
}

// A general schedule is saved as the controller holds it, each byte a value of
// the file (times a read would show as 0, "Nr." 255, month 13, a blink, a value
// six decimals cannot hold), and the list ends with its end as the compiler ends
// it: a project restore writes every record back byte for byte and the end
// again, and leaves what lies behind the end as it is.
TEST_F(ScheduleTest, GeneralRecordsComeBackByteForByteUpToTheListsEnd) {
    const std::vector<ScheduleBytes> held = {
        {0x45, 11, 6, 30, 0x02, 0, 0x3F, 0x9E, 0x06, 0x51}, // ADF-12 := 1.2345678
        {0x18, 0xFE, 24, 60, 31, 13, 24, 61, 7, 0},
        {0xA8, 4, 23, 59, 0xFF, 0, 23, 59, 255, 0},
        {0x28, 4, 5, 5, 0x7F, 0, 0, 0, 0, 0},
    };
    for (std::size_t i = 0; i < held.size(); ++i)
        PutSchedule(200 + static_cast<int>(i), held[i]);
    const ScheduleBytes erased{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const ScheduleBytes behind{0x18, 9, 6, 0, 0x7F, 0, 0, 0, 0, 0};
    PutSchedule(204, erased);
    PutSchedule(205, behind);
    Device().ClearWrites();
    Transfer(false);
    CHorariosGenerales save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    EXPECT_EQ(g_sectionTransfers.back().warnings, "") << "the list's end is no warning";
    const std::string file = Read("HOR_GRLS.INI");
    EXPECT_NE(file.find("[HORARIO_GRAL-201]\r\n1\r\n1\r\n4\r\n6\r\n30\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0"
                        "\r\n0\r\n0\r\n0\r\n0\r\n6\r\n5\r\n12\r\n1.2345678\r\n"),
              std::string::npos) << file;
    EXPECT_TRUE(file.ends_with("[HORARIO_GRAL-205]\r\n255\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0"
                               "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n4\r\n1\r\n0.000000\r\n[FIN]\r\n"));
    for (const std::string& frame : FramesOf("1E66"))
        EXPECT_EQ(frame.find("1E660000CD"), std::string::npos) << "the list is read up to its end: " << frame;

    for (int i = 200; i <= 204; ++i)
        PutSchedule(i, ScheduleBytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Device().ClearWrites();
    Transfer(true);
    CHorariosGenerales restore;
    restore.DoModal();
    EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(DeviceSchedule(200 + static_cast<int>(i)), held[i]) << "schedule " << 201 + i;
    EXPECT_EQ(DeviceSchedule(204)[0], kEndOfGeneralList);
    EXPECT_EQ(DeviceSchedule(205), behind) << "behind the end nothing is written";
    EXPECT_EQ(WrittenSchedules(), (std::vector<int>{200, 201, 202, 203, 204}));

    // A reserved byte 9 the lines cannot carry: the file is written all the same and
    // the record named; "Nr." 256 comes back as it is.
    PutSchedule(201, ScheduleBytes{0x18, 4, 0, 0, 0, 0, 0, 0, 0, 1});
    PutSchedule(202, ScheduleBytes{0x18, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
    Write("HOR_GRLS.INI", "previous\r\n");
    Transfer(false);
    CHorariosGenerales lossy;
    lossy.DoModal();
    EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    EXPECT_EQ(g_sectionTransfers.back().warnings,
              "schedule 202 holds bytes its lines cannot carry exactly (18 04 00 00 00 00 00 00 00 01)\n");
    for (int i = 200; i <= 204; ++i)
        PutSchedule(i, ScheduleBytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Transfer(true);
    CHorariosGenerales lossyBack;
    lossyBack.DoModal();
    EXPECT_EQ(DeviceSchedule(201), (ScheduleBytes{0x18, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DeviceSchedule(202), (ScheduleBytes{0x18, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Set values whose bytes are a NaN with a payload, as memory never written as a
// value may hold: the value line carries no payload, so the period type line (the
// value's byte 8) shows what the restore writes, and saving again what the
// restore wrote gives the same file. Only the schedule in use is named.
TEST_F(ScheduleTest, GeneralNanSetValuesSaveAsTheirRestoreWritesThem) {
    PutSchedule(200, {0xCA, 0xFF, 8, 0xCA, 0xEF, 0x3B, 0xFF, 0xC2, 0x62, 0x92});
    PutSchedule(201, {0x45, 11, 6, 30, 0x02, 0, 0x7F, 0xC0, 0x62, 0x92});
    PutSchedule(202, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Transfer(false);
    CHorariosGenerales save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    EXPECT_EQ(g_sectionTransfers.back().warnings,
              "schedule 202 holds bytes its lines cannot carry exactly (45 0B 06 1E 02 00 7F C0 62 92)\n");
    const std::string saved = Read("HOR_GRLS.INI");
    for (int i = 200; i <= 202; ++i)
        PutSchedule(i, ScheduleBytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Transfer(true);
    CHorariosGenerales restore;
    restore.DoModal();
    ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    EXPECT_EQ(DeviceSchedule(200), (ScheduleBytes{0xCA, 0xFF, 8, 0xCA, 0xEF, 0x3B, 0xFF, 0xC0, 0, 0}));
    EXPECT_EQ(DeviceSchedule(201), (ScheduleBytes{0x45, 11, 6, 30, 0x02, 0, 0x7F, 0xC0, 0, 0}));
    Transfer(false);
    CHorariosGenerales again;
    again.DoModal();
    EXPECT_EQ(g_sectionTransfers.back().warnings, "");
    EXPECT_EQ(Read("HOR_GRLS.INI"), saved);
}

// A save that writes the dialog's fields for all 200 schedules gives an erased
// slot as "disabled, type 15, Nr. 256, period type 255": such a file restores, LF
// or CR LF, its erased slots written back erased, so the list ends where it ended.
TEST_F(ScheduleTest, GeneralRestoreTakesTheErasedSlotsOfAWholeTableSave) {
    const ScheduleBytes erasedBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::string erased = "0\n1\n0\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n0\n0\n255\n15\n256\n0.000000\n";
    std::string file = "[INICIO HORARIOS_GENERALES]\n" + GeneralRecord(201, 1, 4, 5, 12, "21.500000");
    for (int number = 202; number <= kScheduleCount; ++number)
        file += Format("[HORARIO_GRAL-%03d]\n", number) + erased;
    file += "[FIN]\n";
    for (const bool crlf : {false, true}) {
        std::string text = file;
        if (crlf)
            for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
                text.replace(at, 1, "\r\n");
        Write("HOR_GRLS.INI", text);
        for (int i = 200; i < kScheduleCount; ++i)
            PutSchedule(i, ScheduleBytes{0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Device().ClearWrites();
        Transfer(true);
        CHorariosGenerales restore;
        restore.DoModal();
        ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
        EXPECT_EQ(WrittenSchedules().size(), 200u);
        EXPECT_EQ(DeviceSchedule(200), (ScheduleBytes{0x45, 11, 6, 30, 0x02, 0, 0x41, 0xAC, 0, 0}));
        for (int i = 201; i < kScheduleCount; ++i)
            EXPECT_EQ(DeviceSchedule(i), erasedBytes) << "schedule " << i + 1;
    }
    // Saved again, the list ends at its end: schedule 202 closes the file.
    Transfer(false);
    CHorariosGenerales save;
    save.DoModal();
    EXPECT_EQ(g_sectionTransfers.back().warnings, "");
    EXPECT_TRUE(Read("HOR_GRLS.INI").ends_with("[HORARIO_GRAL-202]\r\n255\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0"
                                              "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n4\r\n1\r\n0.000000\r\n[FIN]\r\n"));
}

// --- holidays ---

TEST_F(ScheduleTest, HolidaysSaveRestoreAndTheirLimits) {
    for (int i = 0; i < kHolidayCount; ++i)
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(HolidayWriteFrame(i, i + 1, i % 13))), "A\r");
    Device().ClearWrites();
    Transfer(false);
    CFestivos save;
    save.DoModal();
    ASSERT_TRUE(g_sectionTransfers.at(0).ok) << g_sectionTransfers.at(0).problems;
    const std::string saved = Read("FESTIVOS.INI");
    ExpectGoldenBytes("FESTIVOS.INI", saved);
    EXPECT_TRUE(TableWrites(kTableHolidays).empty());

    // A holiday on no date (day 40 and month 13 read as 0/0, an erased one) is
    // saved as 0/0 without a word; one in use on a day its month lacks (31 April)
    // is saved and named, for its restore writes 30 April.
    for (const auto& [day, month, warning] :
         {std::tuple{40, 13, ""}, std::tuple{0xFF, 0xFF, ""},
          std::tuple{31, 4, "holiday 4 holds bytes its lines cannot carry exactly (1F 04)\n"}}) {
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(HolidayWriteFrame(3, day, month))), "A\r");
        CFestivos lossy;
        lossy.DoModal();
        EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
        EXPECT_EQ(g_sectionTransfers.back().warnings, warning);
        const std::string fourth = Format("[FESTIVO 004]\r\n%d\r\n%d\r\n", day > 31 ? 0 : day, month > 12 ? 0 : month);
        EXPECT_NE(Read("FESTIVOS.INI").find(fourth), std::string::npos) << Read("FESTIVOS.INI");
    }
    Device().ClearWrites();
    std::string file = "[INICIO FESTIVOS]\r\n";
    const int days[10][2] = {{31, 4}, {30, 2}, {29, 2}, {31, 6}, {0, 0}, {1, 1}, {31, 12}, {31, 9}, {15, 8}, {31, 11}};
    for (int n = 1; n <= 10; ++n)
        file += Format("[FESTIVO %03d]\r\n%d\r\n%d\r\n", n, days[n - 1][0], days[n - 1][1]);
    Write("FESTIVOS.INI", file + "[FIN]\r\n");
    Transfer(true);
    CFestivos restore;
    restore.DoModal();
    ASSERT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    const std::vector<WriteRecord> writes = TableWrites(kTableHolidays);
    ASSERT_EQ(writes.size(), 10u);
    const int written[10][2] = {{30, 4}, {29, 2}, {29, 2}, {30, 6}, {0, 0}, {1, 1}, {31, 12}, {30, 9}, {15, 8}, {30, 11}};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(writes[i].sub, static_cast<int>(i));
        EXPECT_EQ(writes[i].data, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(written[i][0]),
                                                             static_cast<std::uint8_t>(written[i][1])}));
    }

    Write("FESTIVOS.INI", "[INICIO FESTIVOS]\r\n[FESTIVO 001]\r\n4\r\n13\r\n[FIN]\r\n");
    desktop.AnswerMessageBox(IDOK, "Error reading FESTIVOS.INI");
    CFestivos refusedFile;
    refusedFile.DoModal();
    EXPECT_FALSE(g_sectionTransfers.back().ok);
    EXPECT_EQ(TableWrites(kTableHolidays).size(), 10u);
}

// The restore's question in the user's language, as the label editor asks it;
// No writes nothing.
TEST_F(ScheduleTest, RestoreAsksTheReplaceQuestionInTheUsersLanguage) {
    const int language = g_language;
    g_language = 0;
    Write("FESTIVOS.INI", "[INICIO FESTIVOS]\r\n[FESTIVO 001]\r\n4\r\n5\r\n[FIN]\r\n");
    Write("HOR_GRLS.INI", "[INICIO HORARIOS_GENERALES]\r\n" + GeneralRecord(201, 1, 1, 4, 1, "0.000000") + "[FIN]\r\n");
    Device().ClearWrites();
    const std::string question = W("¿Seguro quiere escribir los datos con los del disco?\n\n");
    desktop.When(IDD_FESTIVOS).Click(IDC_HOL_RESTORE_FROM_DISK).Escape();
    desktop.AnswerMessageBox(IDNO, question);
    CFestivos holidays;
    holidays.DoModal();
    desktop.When(IDD_HORARIOS_GENERALES).Click(IDC_SCH_RESTORE_FROM_DISK).Escape();
    desktop.AnswerMessageBox(IDNO, question);
    CHorariosGenerales general;
    general.DoModal();
    g_language = language;
    const std::vector<MessageBoxRecord> asked = desktop.MessageBoxes();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].text.ends_with("FESTIVOS.INI")) << asked[0].text;
    EXPECT_TRUE(asked[1].text.ends_with("HOR_GRLS.INI")) << asked[1].text;
    EXPECT_TRUE(TableWrites(kTableHolidays).empty());
    EXPECT_TRUE(WrittenSchedules().empty());
}

TEST_F(ScheduleTest, HolidayArrowsWriteOnlyAChangedHoliday) {
    ASSERT_EQ(Device().HandleFrame(FinishedAt255(HolidayWriteFrame(0, 6, 1))), "A\r");
    Device().ClearWrites();
    desktop.When(IDD_FESTIVOS)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_HOL_DAY), "6"); })
        .Click(IDC_HOL_NEXT)
        .Click(IDC_HOL_PREV)
        .Select(IDC_HOL_MONTH, 4)
        .SetText(IDC_HOL_DAY, "31")
        .Click(IDC_HOL_NEXT)
        .Escape();
    CFestivos dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = TableWrites(kTableHolidays);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data, (std::vector<std::uint8_t>{30, 4}));
}

} // namespace
