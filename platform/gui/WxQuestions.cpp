/*
 * Turns a framework question into the style flags, texts and button ids a wx dialog takes, without
 * opening a dialog. NativeMessageBoxFor pairs wx ids with framework answers, and the same box goes
 * back to AnswerFromNative with the id that was returned. The order of the pairs matters: the
 * first is the button wx makes the default by itself, the last stands for an id that is not in the
 * list. NativeFileDialogFor splits the initial name into folder and name, then builds the filter
 * list, with each pattern widened by CaseVariants.
 */
#include "platform/gui/WxQuestions.h"

#include <algorithm>
#include <cctype>

#include <wx/defs.h>
#include <wx/filedlg.h>

#include "platform/gui/WxConvert.h"

namespace {

// A type without an icon still needs wxICON_NONE: with no icon flag at all wx picks an icon itself
// from the buttons.
long IconStyle(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return wxICON_ERROR;
    case MB_ICONQUESTION:
        return wxICON_QUESTION;
    case MB_ICONEXCLAMATION:
        return wxICON_WARNING;
    case MB_ICONASTERISK:
        return wxICON_INFORMATION;
    default:
        return wxICON_NONE;
    }
}

// GTK matches file patterns case-sensitively, Windows does not: "*.TQ8" also
// offers "*.tq8" (names in mixed case stay hidden, as few are).
std::string CaseVariants(const std::string& patterns) {
    std::vector<std::string> out;
    auto add = [&](const std::string& p) {
        if (!p.empty() && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    // Splits at ';' and keeps first-seen order without duplicates: "*.txt; *.Doc" gives
    // "*.txt;*.TXT;*.Doc;*.doc;*.DOC".
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        // A piece of blanks only is erased whole here (npos as the length), the next line then
        // erases from 0, and add drops the empty result.
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        std::string lower = p, upper = p;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        add(p);
        add(lower);
        add(upper);
        start = end + 1;
    }
    std::string joined;
    for (const std::string& p : out)
        joined += (joined.empty() ? "" : ";") + p;
    return joined;
}

bool IsPattern(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

} // namespace

NativeMessageBox NativeMessageBoxFor(UINT type) {
    NativeMessageBox box;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        box.style = wxOK | wxCANCEL;
        box.answers = {{wxID_OK, IDOK}, {wxID_CANCEL, IDCANCEL}};
        break;
    // Three answers need wx's three-button form, so Retry sits on the No button and Ignore on
    // Cancel; the labels hide this from the person.
    case MB_ABORTRETRYIGNORE:
        box.style = wxYES_NO | wxCANCEL;
        box.answers = {{wxID_YES, IDABORT}, {wxID_NO, IDRETRY}, {wxID_CANCEL, IDIGNORE}};
        box.labels = {{wxID_YES, "Abort"}, {wxID_NO, "Retry"}, {wxID_CANCEL, "Ignore"}};
        break;
    case MB_YESNOCANCEL:
        box.style = wxYES_NO | wxCANCEL;
        box.answers = {{wxID_YES, IDYES}, {wxID_NO, IDNO}, {wxID_CANCEL, IDCANCEL}};
        break;
    case MB_YESNO:
        box.style = wxYES_NO;
        box.answers = {{wxID_YES, IDYES}, {wxID_NO, IDNO}};
        break;
    case MB_RETRYCANCEL:
        box.style = wxOK | wxCANCEL;
        box.answers = {{wxID_OK, IDRETRY}, {wxID_CANCEL, IDCANCEL}};
        box.labels = {{wxID_OK, "Retry"}};
        break;
    default:
        box.style = wxOK;
        box.answers = {{wxID_OK, IDOK}};
        break;
    }
    box.style |= IconStyle(type);
    // wx names the default by the button that takes it: No for the second of
    // Yes/No, Cancel for the last button of the others.
    const int answer = MessageBoxDefaultAnswer(type);
    // Starts at 1 because the first button is the default without a flag. In Abort/Retry/Ignore,
    // IDRETRY sits on wxID_NO and gives wxNO_DEFAULT, IDIGNORE gives wxCANCEL_DEFAULT.
    for (std::size_t i = 1; i < box.answers.size(); ++i) {
        if (box.answers[i].second != answer) continue;
        box.style |= box.answers[i].first == wxID_NO ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    }
    return box;
}

// The box needs at least one answer, as back() is read when no id matches: wxID_CANCEL from a
// Yes/No box gives IDNO.
int AnswerFromNative(const NativeMessageBox& box, int wxId) {
    for (const auto& [id, answer] : box.answers)
        if (id == wxId) return answer;
    return box.answers.back().second;
}

NativeFileDialog NativeFileDialogFor(const FileDialogRequest& request) {
    NativeFileDialog d;
    if (request.open) {
        d.style = wxFD_OPEN;
        if (request.flags & OFN_FILEMUSTEXIST) d.style |= wxFD_FILE_MUST_EXIST;
    } else {
        d.style = wxFD_SAVE;
        if (request.flags & OFN_OVERWRITEPROMPT) d.style |= wxFD_OVERWRITE_PROMPT;
    }
    std::string name = request.fileName;
    std::string folder = request.initialFolder;
    // Either kind of slash separates: "/data/A.TQ8" gives the folder "/data" and the name "A.TQ8".
    // The folder in the name counts only if the request has none of its own.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        if (folder.empty()) folder = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    // A pattern given as the name ("*.TQ8") is what the system's dialog lists
    // first: the chooser's first filter.
    auto filters = request.filters;
    // Only the first filter is compared, since the first is the one the chooser starts with.
    if (IsPattern(name) && (filters.empty() || filters.front().second != name))
        filters.insert(filters.begin(), {name, name});
    std::string wildcard;
    for (const auto& [description, patterns] : filters) {
        if (!wildcard.empty()) wildcard += '|';
        wildcard += description + '|' + CaseVariants(patterns);
    }
    d.wildcard = ToScreen(wildcard.empty() ? std::string("All files (*.*)|*") : wildcard);
    d.defaultDir = wxString::FromUTF8(folder);
    d.defaultFile = IsPattern(name) ? wxString() : wxString::FromUTF8(name);
    d.title = ToScreen(request.title);
    return d;
}
