// The HVAC application wizard as a person runs it: the dialogs of one run, the
// files it writes, the translation, the question that leads to the compiler and
// the text viewer, and what a cancelled dialog or an unwritable folder leaves.

#include <gtest/gtest.h>

#include "wizards/WizardHVACappGenerator.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "compiler/ConfigSys.h"
#include "compiler/Keywords.h"
#include "compiler/Operands.h"
#include "device/MemorySharingHook.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/AppWizardTemplates.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/CompilerTemplates.h"
#include "resources/celmora/WizardTemplates.h"
#include "state/CompileStatus.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"
#include "wizards/HvacAppScripts.h"
#include "wizards/ScriptCompiler.h"
#include "wizards/qaWizard.h"

namespace {

// Drives the application wizard from queued input. A test first tells the scripted desktop what to
// click, type or answer, then calls DoModal, and only then looks at the files, the globals and the
// viewer's log. Entries queued for one dialog are used in the order they were queued, so a second
// block for IDD_APP_WIZARD says what happens once control is back in the wizard. The question is
// asked in the user's language, and tests that leave g_language alone expect this English text.
constexpr const char* kQuestion = "Go to script compiler and controller loader?";
// Expected when g_language is 0; the language of the script itself does not decide the language of
// the question.
constexpr const char* kQuestionSpanish = "Ir al compilador de scripts";

// The user's text viewer: a script that notes each file it is started on, and
// stays open while held (ten seconds at most).
class ViewerLog {
public:
    // Both files live in the folder given, and everything is in place before the wizard can start
    // a viewer.
    explicit ViewerLog(const std::string& folder)
        : log_(folder + "/viewer.log"), hold_(folder + "/viewer.hold") {
        // previous_ stays empty when VISUAL was not set at all, so the destructor can tell "unset
        // it" from "put an empty value back".
        if (const char* visual = std::getenv("VISUAL")) previous_ = visual;
        const std::string script = folder + "/viewer.sh";
        // The path is logged before the loop starts, so a viewer that is held open already counts
        // as started. Each start appends one line, so two starts on the same file give two lines.
        // The loop makes at most 500 rounds of 0.02 s, which is the ten seconds.
        PutFileBytes(script, "#!/bin/sh\necho \"$1\" >> '" + log_ + "'\nn=0\nwhile [ -e '" + hold_ +
                                 "' ] && [ $n -lt 500 ]; do n=$((n + 1)); sleep 0.02; done\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("VISUAL", script.c_str(), 1);
    }
    // The script only tests that the file exists, so it can be empty. Call this before DoModal, or
    // the first viewer may already have ended.
    void Hold() const { PutFileBytes(hold_, ""); }
    ~ViewerLog() {
        // A viewer that is still waiting ends at its next round once the file is gone.
        std::remove(hold_.c_str());
        if (previous_)
            ::setenv("VISUAL", previous_->c_str(), 1);
        else
            ::unsetenv("VISUAL");
    }
    // The files shown, once `expected` starts were noted (or the wait ran out).
    std::vector<std::string> Shown(std::size_t expected) const {
        // If the wait runs out, the lines noted so far are returned and the caller's comparison
        // fails. With 0 expected the condition holds at once, and the pause below is what gives an
        // unwanted start time to show.
        WaitUntil([&] { return Lines().size() >= expected; });
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // one more would show by now
        return Lines();
    }

private:
    // Only text that ends in a line break counts, so an entry still being written is not returned
    // cut short.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string text = FileBytes(log_);
        // For "a\nb\n" the breaks are found at 1 and 3, giving "a" and "b"; the search from 4
        // finds nothing and ends the loop.
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
    std::string log_;
    std::string hold_;
    std::optional<std::string> previous_;
};

// Gives each test a fresh project folder, a simulated link and a logging viewer, and points the
// program's globals at them. The members are built before the constructor body runs, so their
// paths can be used there.
class AppWizard : public DialogTest {
protected:
    AppWizard() {
        RegisterCelmoraTemplates();
        // The trailing slash is needed because file names are appended directly to this value; the
        // status folder below is given without one.
        g_ProyectoTq8 = project.Path() + "/";
        g_statusFilesPath = project.Path();
        g_firmwareVersion = 3.17f;
        std::filesystem::create_directories(link.HelvaneFolder() + "/TQ8");
        g_runMemorySharing = nullptr;
    }
    // The globals outlive the fixture, since googletest runs the tests of a program in one
    // process. Whatever a run may have changed is therefore reset here, or the next test would
    // start from it.
    ~AppWizard() override {
        ResetQaWizardAnswers();
        ResetProject();
        ResetCompileStatus();
        ResetPlcEditorFacts();
        ResetScriptEditorSettings();
        ResetRunMode();
        ResetKeywordTable();
        ResetObjectTypeNames();
        g_configSys.ResetConfigDefaults();
        // g_configSys is global too, so it must not carry a compiler pointer over into the next
        // test.
        g_configSys.SetCompiler(nullptr);
    }

    std::string Text(const std::string& name) { return FileBytes(project / name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(project / name); }

    // Click the application and take the Q&A wizard's answers as they stand.
    void ClickApplication(int button) {
        // The click opens the Q&A wizard, whose OK is queued next. A test whose application asks
        // for more, such as a set point or names, queues those dialogs after this call.
        desktop.When(IDD_APP_WIZARD).Click(button);
        desktop.When(IDD_QA_WIZARD).Click(IDOK);
    }

    // Must stay the first member: the folder guard and the viewer are built from its path, and
    // members are destroyed in reverse order, so the folder goes last.
    TempFolder project;
    CurrentFolderGuard inProject{project.Path()};
    SimLink link;
    ViewerLog viewer{project.Path()};
};

// The English program, as the pure code writes it for the same answers and presets.
std::string ExpectedProgram(int button) {
    // The result is dereferenced at once, so button must belong to an application that
    // FindHvacApplication knows.
    const HvacApplication& app = *FindHvacApplication(button);
    // Default answers match the run, because ClickApplication accepts the Q&A wizard unchanged.
    QaWizardAnswers answers;
    HvacNames names = FreeNames();
    HvacSetPoint setPoint;
    // Only kinds that ask for a set point get its names preset; the other kinds pass the default
    // set point on.
    if (AsksSetPoint(app.kind)) PresetSetPointNames(setPoint);
    PresetNames(app.kind, names);
    std::string text = WizardProgram(app, answers, names, setPoint);
    std::string crlf;
    // The file is compared byte for byte and has CRLF line ends, while the pure code writes a lone
    // LF. "a\nb" becomes "a\r\nb".
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// After "No" the wizard is still open, so the second IDD_APP_WIZARD block has to cancel it, and
// that is why DoModal returns IDCANCEL. That block also checks the labels while the dialog exists.
TEST_F(AppWizard, AnsweringNoWritesBothFilesShowsTheTranslationOnceAndStaysOpen) {
    g_language = 0;
    ClickApplication(IDC_AW_RTU);
    desktop.AnswerMessageBox(IDNO, kQuestionSpanish);
    desktop.When(IDD_APP_WIZARD)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(IDC_AW_TRANSLATE)->IsWindowEnabled()) << "Spanish scripts are translated";
            EXPECT_EQ(d.GetDlgItemText(IDC_AW_RTU), "Aplicaciones de equipos de techo (RTU)");
        })
        .Click(IDCANCEL);
    CWizardHVACappGenerator wizard;
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);

    EXPECT_EQ(Text("script_autoRun.txt"), ExpectedProgram(IDC_AW_RTU));
    const std::string translated = Text("script_1.txt");
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(translated.rfind(W("ESPAÑOL\r\n// Archivo fué traducido"), 0), 0u) << translated;
    // The statement's keywords are translated, while the comment checked below stays in English.
    EXPECT_NE(translated.find("RUN_MODE = ENCENDIDO\r\n"), std::string::npos) << translated;
    EXPECT_NE(translated.find("// RUN mode selected 24/7 (always on).\r\n"), std::string::npos);
    EXPECT_EQ(g_language, 0);
    EXPECT_EQ(g_compileRequested, 0);
    EXPECT_EQ(viewer.Shown(1), std::vector<std::string>{project / "script_1.txt"});
    // The answer accepted with OK remains in the global Q&A state after the wizard has closed.
    EXPECT_EQ(g_qaWizard.m_trendMinutes, 15);
}

// The file is shown before the compiler and again after it, but never in two
// windows at once: while the first is open the second request opens nothing.
TEST_F(AppWizard, AnsweringYesShowsTheFileRunsTheCompilerClosesAndShowsItOnce) {
    // Keeps the first viewer running until the second request comes. Without it the first could
    // have ended by then, and a second window would be allowed.
    viewer.Hold();
    ClickApplication(IDC_AW_CHILLER);
    desktop.AnswerMessageBox(IDYES, kQuestion);
    // This question comes from the compiler dialog; "No" ends the run without a download.
    desktop.AnswerMessageBox(IDNO, "Do you want to compile and download the generated solution");
    desktop.When(IDD_SCRIPT_COMPILER).Click(IDCANCEL);
    CWizardHVACappGenerator wizard;
    EXPECT_EQ(wizard.DoModal(), IDOK) << "the wizard closes after the compiler";
    EXPECT_EQ(g_compileRequested, 0) << "the compiler took the request";
    EXPECT_EQ(g_autoRunScript, 0);
    // Waits for a second start that must not come, so the wait runs its full length before the
    // single entry is accepted.
    EXPECT_EQ(viewer.Shown(2), std::vector<std::string>{project / "script_1.txt"});
    EXPECT_EQ(Text("script_1.txt").rfind("ENGLISH\r\n", 0), 0u) << "English needs no translation";
}

// The check box decides the language of the script alone: the question still comes in German, and
// g_language is still 3 at the end.
TEST_F(AppWizard, AClearedTranslateBoxKeepsEnglishButAsksInTheUsersLanguage) {
    g_language = 3;
    // Queued before ClickApplication so that the box is cleared before the application button
    // starts the run.
    desktop.When(IDD_APP_WIZARD).Check(IDC_AW_TRANSLATE, false);
    ClickApplication(IDC_AW_VAV);
    desktop.When(IDD_QJ_SET_POINT).SetText(IDC_QJ_SET_POINT, "21.25").Click(IDC_QJ_SP_OK);
    desktop.When(IDD_QJ_NAME_IO).Click(IDC_QJ_NAMES_OK);
    desktop.AnswerMessageBox(IDNO, "Zum Skript-Compiler");
    desktop.When(IDD_APP_WIZARD).Click(IDCANCEL);
    CWizardHVACappGenerator wizard;
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    const std::string translated = Text("script_1.txt");
    EXPECT_EQ(translated.rfind("ENGLISH\r\n", 0), 0u);
    // The typed 21.25 is written with three decimals, and the band, which nobody touched, with
    // two.
    EXPECT_NE(translated.find("ACTUATOR = PROP_CTRL PV = TEMPERATURE EEPROM = ADF_1 SP = 21.250 PB = 1.50"),
              std::string::npos)
        << translated;
    EXPECT_EQ(g_language, 3);
    EXPECT_EQ(viewer.Shown(1).size(), 1u);
}

TEST_F(AppWizard, EnglishNeedsNoTranslateBox) {
    // 1 is English, and 7, which has no texts of its own, is treated in the same way.
    for (int language : {1, 7}) {
        g_language = language;
        desktop.When(IDD_APP_WIZARD)
            .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_AW_TRANSLATE)->IsWindowEnabled()); })
            .Click(IDCANCEL);
        CWizardHVACappGenerator wizard;
        EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    }
}

TEST_F(AppWizard, ACancelledDialogWritesNothing) {
    // One case for each dialog that can be cancelled on the way to the files.
    struct Case {
        int button;
        int cancelled; // the dialog cancelled
    } cases[] = {{IDC_AW_LIGHTING, IDD_QA_WIZARD}, {IDC_AW_AHU, IDD_QJ_SET_POINT}, {IDC_AW_GENERIC, IDD_QJ_NAME_IO}};
    for (const Case& c : cases) {
        desktop.When(IDD_APP_WIZARD).Click(c.button);
        // The Q&A wizard comes first, so it must be accepted before a later dialog can be
        // cancelled.
        if (c.cancelled != IDD_QA_WIZARD) desktop.When(IDD_QA_WIZARD).Click(IDOK);
        if (c.cancelled == IDD_QJ_NAME_IO) {
            desktop.When(IDD_QJ_NAME_IO).Click(IDCANCEL);
        } else {
            desktop.When(c.cancelled).Click(IDCANCEL);
        }
        // Cancelling an inner dialog leads back to the open wizard, which needs a Cancel of its
        // own.
        desktop.When(IDD_APP_WIZARD).Click(IDCANCEL);
        CWizardHVACappGenerator wizard;
        EXPECT_EQ(wizard.DoModal(), IDCANCEL) << c.button;
        EXPECT_FALSE(Exists("script_autoRun.txt")) << c.button;
        EXPECT_FALSE(Exists("script_1.txt")) << c.button;
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_TRUE(viewer.Shown(0).empty());
}

TEST_F(AppWizard, AnUnwritableFolderIsNamedAndNothingElseHappens) {
    // A file where the folder should be: no user can create anything in it.
    const std::string folder = project / "locked";
    PutFileBytes(folder, "");
    g_ProyectoTq8 = folder + "/";
    ClickApplication(IDC_AW_PUMPS);
    desktop.AnswerMessageBox(IDOK, "Error opening file\n\n" + folder + "/script_autoRun.txt");
    desktop.When(IDD_APP_WIZARD).Click(IDCANCEL);
    CWizardHVACappGenerator wizard;
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    // One box in all: the failed write ends the run before the translation and the question.
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u) << "no translation, no question";
    EXPECT_FALSE(Exists("script_1.txt"));
    EXPECT_TRUE(viewer.Shown(0).empty());
}

// TranslateWizardScript is called directly, with no application clicked, so there is no
// script_autoRun.txt to read. What remains is the language word, the credit line and an empty
// line, and no viewer is started.
TEST_F(AppWizard, AMissingEnglishProgramLeavesTheLanguageLinesAndAsksNothing) {
    g_language = 4;
    desktop.AnswerMessageBox(IDOK, "RD_ERR: There was a problem translating script_autoRun.txt");
    desktop.When(IDD_APP_WIZARD)
        .Do([](CDialog& d) { static_cast<CWizardHVACappGenerator&>(d).TranslateWizardScript(); })
        .Click(IDCANCEL);
    CWizardHVACappGenerator wizard;
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(Text("script_1.txt"),
              W("ITALIANO\r\n// Lo script è stato tradotto per gentile concessione di: qJ App Wizzard per Tarsek\r\n\r\n"));
    EXPECT_EQ(g_language, 4);
    EXPECT_TRUE(viewer.Shown(0).empty());
}

// Replaces the path that the fixture's ViewerLog put into VISUAL; its destructor still restores
// the value from before the test. The failure is reported after the question has been answered,
// and the files stay written.
TEST_F(AppWizard, AnUnstartableViewerIsReportedAndTheRunGoesOn) {
    ::setenv("VISUAL", "/nonexistent/viewer", 1);
    ClickApplication(IDC_AW_SMS);
    desktop.AnswerMessageBox(IDNO, kQuestion);
    desktop.AnswerMessageBox(IDOK, "Error loading NOTEPAD.");
    desktop.When(IDD_APP_WIZARD).Click(IDCANCEL);
    CWizardHVACappGenerator wizard;
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_TRUE(Exists("script_1.txt"));
}

} // namespace
