/*
 * Gives each shell test its own current folder, simulated link and fresh shell state, and undoes
 * this afterwards. The constructor enters the temporary folder before it makes the link and resets
 * the state; the destructor resets the state while the link still exists.
 */
#include "tests/shell/ShellTestSupport.h"

#include <filesystem>

#include "platform/io/TextFile.h"

ShellTest::ShellTest() {
    RegisterCelmoraTemplates();
    previousFolder_ = std::filesystem::current_path().string();
    std::filesystem::current_path(cwd.Path());
    link = std::make_unique<SimLink>();
    ResetShellStateForTest();
}

ShellTest::~ShellTest() {
    ResetShellStateForTest();
    link.reset();
    // cwd is a member and outlives this body, so the process has left the folder before its object
    // is destroyed.
    std::filesystem::current_path(previousFolder_);
}

void ShellTest::Relink(SimLinkOptions options) {
    // The old link goes first, so two never exist at once.
    link.reset();
    link = std::make_unique<SimLink>(std::move(options));
    ResetShellStateForTest();
}

void ShellTest::MakeExampleProject() {
    const std::string folder = JoinPath(link->HelvaneFolder(), "Projects/Example");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(JoinPath(link->HelvaneFolder(), "TQ8"));
    WriteTextFile(JoinPath(folder, "project.TQ8"), "C:\\Helvane\\Projects\\Example\\\n");
    WriteTextFile(Tq8("project.TQ8"), "C:\\Helvane\\Projects\\Example\\\n");
}

void ShellTest::RunMainWindow(TestMainWindow& window, int afterMs,
                              std::function<void(TestMainWindow&)> step) {
    // One step: a handler the test runs may pump, and the end must not be played inside it.
    desktop.When(IDD_CELMORA_DIALOG).After(afterMs).Do([step = std::move(step)](CDialog& d) {
        step(static_cast<TestMainWindow&>(d));
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(window.DoModal(), IDOK);
}
