// The text reports of the views, whole: the limits report, the calibration
// listing, the object API report and the multi-block query's sample logs are
// compared byte for byte with the files under data/ (the event log's export is
// compared in full where its dialog is tested). Then what each report does
// when its file cannot be written.

#include <gtest/gtest.h>

#include "views/CalibAI.h"
#include "views/CalibAITables.h"
#include "views/Limites.h"
#include "views/Log.h"
#include "views/TQdbAPI.h"
#include "views/TQddx.h"

#include <filesystem>

#include "link/ControllerFacts.h"
#include "link/Tables.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "resources/celmora/LiveDataTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "state/Identity.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/StateGroups.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

std::string Golden(const std::string& name) {
    return FileBytes(std::string(VIEWS_TEST_DATA) + "/" + name);
}

class Reports : public ViewTest {
protected:
    Reports() : here(folder.Path()), viewer(folder.Path()) {
        RegisterCelmoraTemplates();
        g_firmwareVersion = static_cast<float>(Device().Config().firmware) / 1000.0f;
    }

    void PutLimit(int n, const LimitRecord& r) {
        ASSERT_EQ(Device().HandleFrame(FinishedAt255(LimitWriteFrame(n, r))), "A\r");
    }
    void PutInput(int n, int type, float value) {
        Device().Point(kSimADI, CalibTypeObject(n)).value = static_cast<float>(type);
        Device().Point(kSimADF, CalibValueObject(n)).value = value;
    }
    std::string LocalFile(const std::string& name) const { return FileBytes(folder / name); }

    CurrentFolderGuard here;
    TextViewerGuard viewer;

private:
    // The model text comes back with the link's kept groups; the dual-core flag here.
    KeptStateGroups keptFacts_{g_controllerFacts};
};

TEST_F(Reports, LimitsReportWithAnUnreadRecord) {
    PutLimit(1, {3, 5, 1, 100, -10, 50.5f});
    PutLimit(16, {2, 11, 51, 255, 0, 7});
    FailCommand("1E6F0E0002"); // record 3
    desktop.When(IDD_LIMITES).Click(IDC_LIMIT_REPORT).After(kAfterWork).Escape();
    CLimites dialog;
    dialog.DoModal();
    EXPECT_EQ(Read("LIMITES.TXT"), Golden("LIMITES.TXT"));
    EXPECT_EQ(viewer.Opened(), ProjectFile("LIMITES.TXT"));
}

TEST_F(Reports, CalibrationListingWithAnUnreadInput) {
    PutInput(1, 1, -1.25f);
    PutInput(2, 4, 20.0f);
    PutInput(40, 23, 0.5f);
    FailCommand(Format("16%02X", CalibTypeObject(6)));
    g_controllerModelText = "TQ8-RZ";
    desktop.When(IDD_CALIB_AI).Click(IDC_CALIB_DOCUMENT).After(kAfterWork).Escape();
    CCalibAI dialog;
    dialog.DoModal();
    EXPECT_EQ(Read("CALIB_AI.TXT"), Golden("CALIB_AI.TXT"));
    EXPECT_EQ(viewer.Opened(), ProjectFile("CALIB_AI.TXT"));
}

TEST_F(Reports, ApiReportStopsAtTheFirstObjectItCannotDecode) {
    Device().Point(kSimAI, 0).value = 21.5f;
    FailCommand("11020F"); // AI 3
    desktop.When(IDD_TQ_DB_API)
        .Check(IDC_API_MANUAL_RANGE)
        .SetText(IDC_API_RANGE_FROM, "1")
        .SetText(IDC_API_RANGE_TO, "5")
        .Click(IDC_API_REPORT)
        .After(kAfterWork)
        .Escape();
    CTQdbAPI dialog;
    dialog.DoModal();
    EXPECT_EQ(LocalFile("TQ_db_API_log-AI.TXT"), Golden("TQ_db_API_log-AI.TXT"));
    EXPECT_EQ(viewer.Opened(), "TQ_db_API_log-AI.TXT");
}

TEST_F(Reports, DdxSampleLogsInBothFloatModes) {
    Device().Point(kSimBI, 2).value = 1;
    Device().Point(kSimAI, 1).value = 1000.3f;
    Device().Point(kSimAO, 0).value = -3.5f;
    desktop.When(IDD_TQ_DDX).Click(IDC_DDX_TEST).Check(IDC_DDX_FLOAT24).Click(IDC_DDX_TEST).Escape();
    CTQddx dialog;
    dialog.DoModal();
    EXPECT_EQ(LocalFile("TqDDX data log.CSV"), Golden("TqDDX data log.CSV"));
    EXPECT_EQ(LocalFile("TqDDX data log.TXT"), Golden("TqDDX data log.TXT"));
}

// --- files that cannot be written ---

// The limits report and the calibration listing go to the project folder: when
// it is missing they say so and the viewer is started all the same.
TEST_F(Reports, ProjectReportsThatCannotBeCreatedSaySoAndStillShowTheFile) {
    const std::string missing = folder / "missing/";
    g_ProyectoTq8 = missing;
    desktop.When(IDD_LIMITES).Click(IDC_LIMIT_REPORT).After(kAfterWork).Escape();
    desktop.When(IDD_CALIB_AI).Click(IDC_CALIB_DOCUMENT).After(kAfterWork).Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    {
        CLimites dialog;
        dialog.DoModal();
        EXPECT_EQ(viewer.Opened(), missing + "LIMITES.TXT");
    }
    PutFileBytes(folder / "viewer-opened.txt", "");
    {
        CCalibAI dialog;
        dialog.DoModal();
        EXPECT_EQ(viewer.Opened(), missing + "CALIB_AI.TXT");
    }
    EXPECT_EQ(desktop.MessageBoxes().size(), 2u);
}

// The object API report goes to the current folder: one that cannot be created
// ends the report with the English message, shows nothing and gives the
// button back.
TEST_F(Reports, AnApiReportThatCannotBeCreatedEndsTheReport) {
    const std::string gone = folder / "gone";
    std::filesystem::create_directory(gone);
    CurrentFolderGuard inside(gone);
    std::filesystem::remove(gone);
    desktop.When(IDD_TQ_DB_API)
        .Check(IDC_API_ALL_TYPES)
        .Click(IDC_API_REPORT)
        .After(kAfterWork)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_API_REPORT)->IsWindowEnabled()); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    CTQdbAPI dialog;
    dialog.DoModal();
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "one type tried";
    EXPECT_TRUE(FramesOf("F").empty()) << "no link check without a file";
    EXPECT_TRUE(FileBytes(folder / "viewer-opened.txt").empty()) << "nothing shown";
}

// The event log's export says nothing when "LOG.INI" cannot be created and
// shows the file all the same.
TEST_F(Reports, AnEventLogExportThatCannotBeCreatedStillShowsTheFile) {
    Device().AddLogEvent({8, 5, 14, 3, 2, 0, 0, 0});
    const std::string gone = folder / "gone";
    std::filesystem::create_directory(gone);
    CurrentFolderGuard inside(gone);
    std::filesystem::remove(gone);
    desktop.When(IDD_LOG).Click(IDC_LOG_EXPORT).After(kAfterWork).Escape();
    CLog dialog;
    dialog.DoModal();
    EXPECT_EQ(viewer.Opened(), "LOG.INI");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// A text log that cannot be opened ends the logging; a CSV log that cannot be
// opened only skips the sample.
TEST_F(Reports, DdxLogsThatCannotBeOpened) {
    std::filesystem::create_directory(folder / "TqDDX data log.TXT");
    desktop.When(IDD_TQ_DDX)
        .Click(IDC_DDX_TEST)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_LOG), BST_UNCHECKED); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    {
        CTQddx dialog;
        dialog.DoModal();
    }
    EXPECT_TRUE(LocalFile("TqDDX data log.CSV").empty()) << "nothing written when the text log fails";

    std::filesystem::remove(folder / "TqDDX data log.TXT");
    std::filesystem::remove(folder / "TqDDX data log.CSV");
    std::filesystem::create_directory(folder / "TqDDX data log.CSV");
    desktop.When(IDD_TQ_DDX)
        .Click(IDC_DDX_TEST)
        .Click(IDC_DDX_TEST)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_DDX_LOG), BST_CHECKED); })
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    desktop.AnswerMessageBox(IDOK, "Error writing to disc");
    {
        CTQddx dialog;
        dialog.DoModal();
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "TqDDX data log.TXT")) << "the sample is skipped whole";
    EXPECT_EQ(desktop.MessageBoxes().size(), 3u);
}

} // namespace
