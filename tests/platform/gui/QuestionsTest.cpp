// What needs no display: the native questions' buttons, answers and filters,
// text conversion, and the grid layout.

#include <gtest/gtest.h>

#include "platform/gui/WxConvert.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/gui/WxQuestions.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

// One row of the table: type goes in, buttons, icon and defaultFlag are each compared with their
// own part of the resulting style, and pressed is turned back into answer through that same box.
struct BoxCase {
    UINT type;
    long buttons;     // wxOK, wxCANCEL, wxYES_NO
    long icon;        // wxICON_*
    long defaultFlag; // wxNO_DEFAULT, wxCANCEL_DEFAULT or 0
    int pressed;      // wx button id
    int answer;       // what the framework returns for it
};

TEST(NativeMessageBox, ButtonsIconsDefaultsAndAnswers) {
    // The default flag follows the button's place in the set: MB_DEFBUTTON2 means wxCANCEL_DEFAULT
    // for OK and Cancel, but wxNO_DEFAULT where No is second. Abort, Retry and Ignore borrow Yes,
    // No and Cancel, so a pressed wxID_NO must come back as IDRETRY there and as IDNO in the other
    // rows.
    const BoxCase cases[] = {
        {MB_OK, wxOK, wxICON_NONE, 0, wxID_OK, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, wxOK | wxCANCEL, wxICON_WARNING, 0, wxID_CANCEL, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, wxOK | wxCANCEL, wxICON_NONE, wxCANCEL_DEFAULT, wxID_OK, IDOK},
        {MB_YESNO | MB_ICONQUESTION, wxYES_NO, wxICON_QUESTION, 0, wxID_YES, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, wxYES_NO, wxICON_NONE, wxNO_DEFAULT, wxID_NO, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONHAND, wxYES_NO | wxCANCEL, wxICON_ERROR, wxCANCEL_DEFAULT,
         wxID_CANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, wxYES_NO | wxCANCEL, wxICON_NONE, wxNO_DEFAULT, wxID_NO, IDNO},
        {MB_RETRYCANCEL | MB_ICONASTERISK, wxOK | wxCANCEL, wxICON_INFORMATION, 0, wxID_OK, IDRETRY},
        {MB_ABORTRETRYIGNORE, wxYES_NO | wxCANCEL, wxICON_NONE, 0, wxID_NO, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, wxYES_NO | wxCANCEL, wxICON_NONE, wxCANCEL_DEFAULT, wxID_CANCEL,
         IDIGNORE},
    };
    // The masks split the style into groups, so a failure tells which one is wrong. wxICON_NONE is
    // a bit of its own in wx, so a box without an icon has to carry it.
    const long kButtons = wxOK | wxCANCEL | wxYES_NO;
    const long kIcons = wxICON_NONE | wxICON_WARNING | wxICON_ERROR | wxICON_QUESTION | wxICON_INFORMATION;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE("type 0x" + std::to_string(c.type));
        const NativeMessageBox box = NativeMessageBoxFor(c.type);
        EXPECT_EQ(box.style & kButtons, c.buttons);
        EXPECT_EQ(box.style & kIcons, c.icon);
        // 0 here means that neither flag is set, which leaves the first button as the default.
        EXPECT_EQ(box.style & (wxNO_DEFAULT | wxCANCEL_DEFAULT), c.defaultFlag);
        EXPECT_EQ(AnswerFromNative(box, c.pressed), c.answer);
    }
}

TEST(NativeMessageBox, ForeignButtonsCarryTheirOwnLabels) {
    const NativeMessageBox retry = NativeMessageBoxFor(MB_RETRYCANCEL);
    // Only OK needs another label, since Cancel already says what it means; the assertion also
    // guards the access to labels[0] below.
    ASSERT_EQ(retry.labels.size(), 1u);
    EXPECT_EQ(retry.labels[0], (std::pair<int, std::string>{wxID_OK, "Retry"}));
    const NativeMessageBox abort = NativeMessageBoxFor(MB_ABORTRETRYIGNORE);
    EXPECT_EQ(abort.labels, (std::vector<std::pair<int, std::string>>{
                                {wxID_YES, "Abort"}, {wxID_NO, "Retry"}, {wxID_CANCEL, "Ignore"}}));
}

TEST(NativeMessageBox, ClosedWithoutAButtonAnswersWithTheLastButton) {
    // wxID_CANCEL arrives here although the box has no Cancel button, so it must fall back to the
    // last one: No for Yes and No, OK when that stands alone.
    EXPECT_EQ(AnswerFromNative(NativeMessageBoxFor(MB_YESNO), wxID_CANCEL), IDNO);
    EXPECT_EQ(AnswerFromNative(NativeMessageBoxFor(MB_OK), wxID_CANCEL), IDOK);
    EXPECT_EQ(AnswerFromNative(NativeMessageBoxFor(MB_YESNOCANCEL), wxID_NONE), IDCANCEL);
}

TEST(NativeFileDialog, FilterNameFolderAndStyle) {
    FileDialogRequest save;
    save.open = false;
    save.flags = OFN_OVERWRITEPROMPT;
    save.fileName = "/home/op/projects/report.TXT";
    // Each pattern is followed by its lower-case and upper-case forms, without those already
    // listed: *.INI gains only *.ini, while *.Tq8 gains both *.tq8 and *.TQ8. The blank after the
    // semicolon is dropped, and so is nothing of the label.
    save.filters = {{"Text (*.txt)", "*.txt"}, {"Sections", "*.INI; *.Tq8"}};
    const NativeFileDialog s = NativeFileDialogFor(save);
    EXPECT_EQ(s.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(s.wildcard, "Text (*.txt)|*.txt;*.TXT|Sections|*.INI;*.ini;*.Tq8;*.tq8;*.TQ8");
    EXPECT_EQ(s.defaultDir, "/home/op/projects");
    EXPECT_EQ(s.defaultFile, "report.TXT");

    FileDialogRequest open;
    // The overwrite prompt belongs to saving, so the style expected for opening leaves it out.
    open.flags = OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT;
    open.fileName = "*.TQ8";
    open.initialFolder =
        "/srv/helvane/TQ8/a\xC3\xB1o"; // the file system's UTF-8 bytes, passed on as they are
    const NativeFileDialog o = NativeFileDialogFor(open);
    EXPECT_EQ(o.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(o.defaultFile, ""); // a pattern is no name to offer
    // The two bytes C3 B1 must arrive as the single letter ñ; read as Windows-1252 they would
    // become two characters and name another folder.
    EXPECT_EQ(o.defaultDir, wxString::FromUTF8("/srv/helvane/TQ8/año"));
    EXPECT_EQ(o.wildcard, "*.TQ8|*.TQ8;*.tq8"); // the files the system's dialog lists
}

// A pattern given as the name is the chooser's first filter, ahead of the
// filters given, once; with neither the chooser lists every file.
TEST(NativeFileDialog, APatternNameFiltersTheFilesListed) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> filters;
        const char* wildcard;
    };
    // A folder before the pattern is cut off, a filter equal to the pattern is not listed twice,
    // and a name without a wildcard, such as project.TQ8, adds no filter.
    const Case cases[] = {
        {"*.LIB", {}, "*.LIB|*.LIB;*.lib"},
        {"BACNET_DISC_*.TXT", {{"Text (*.TXT)", "*.TXT"}},
         "BACNET_DISC_*.TXT|BACNET_DISC_*.TXT;bacnet_disc_*.txt|Text (*.TXT)|*.TXT;*.txt"},
        {"/srv/helvane/TQ8/script*.TXT", {}, "script*.TXT|script*.TXT;script*.txt;SCRIPT*.TXT"},
        {"*.DDX", {{"*.DDX", "*.DDX"}}, "*.DDX|*.DDX;*.ddx"},
        {"", {}, "All files (*.*)|*"},
        {"project.TQ8", {}, "All files (*.*)|*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialogRequest open;
        open.fileName = c.name;
        open.filters = c.filters;
        EXPECT_EQ(NativeFileDialogFor(open).wildcard, c.wildcard);
    }
}

TEST(ScreenText, Windows1252RoundTripsThroughTheScreen) {
    // The bytes 80 and 96 are the euro sign and the dash only in Windows-1252; Latin-1 has control
    // characters there, so they tell the two conversions apart.
    const std::string cp1252 = "Revisi\xF3n \x80 \x96 100\xB0";
    const wxString shown = ToScreen(cp1252);
    EXPECT_EQ(shown, wxString::FromUTF8("Revisión € – 100°"));
    EXPECT_EQ(FromScreen(shown), cp1252);
    EXPECT_EQ(FromScreen(wxString::FromUTF8("日本")), "??"); // no cp1252 form
    // The screen's lines end in a bare \n and the framework's in \r\n; a break at the end of the
    // text is kept.
    EXPECT_EQ(ToScreenLines("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(FromScreenLines("a\nb"), "a\r\nb");
}

} // namespace
