/*
 * Writes a report through a text file and shows it in the viewer. Row, Text, Banner and NotRead
 * all pass through Put, which measures the rows and remembers a failed write until Close reports
 * it. Open or TryOpen has to succeed first, since Put drops text, unmeasured, while the file is
 * not open. Show works from the path alone and does not depend on the writing.
 */
#include "device/ReportWriter.h"

#include <utility>

#include "device/DeviceTexts.h"
#include "platform/io/Console.h"
#include "platform/io/Process.h"
#include "platform/ui/MessageBox.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"

ReportWriter::ReportWriter(std::string path, ReportOptions options)
    : path_(std::move(path)), options_(std::move(options)) {}

ReportWriter ReportWriter::InProject(const std::string& name, ReportOptions options) {
    return ReportWriter(ProjectFilePath(name), std::move(options));
}

bool ReportWriter::Open() {
    if (TryOpen()) return true;
    TellFailure();
    return false;
}

bool ReportWriter::TryOpen() {
    return file_.Open(path_, options_.mode);
}

void ReportWriter::TellFailure() const {
    const std::string& text = options_.failureText ? *options_.failureText : Tr6(kTextWriteDisc);
    if (!text.empty()) AfxMessageBox(text);
}

void ReportWriter::Row(std::string_view text) {
    Put(text);
    // Empty text has no line end either, so Row("") writes a blank row.
    if (!text.ends_with('\n')) Put("\n");
}

void ReportWriter::Text(std::string_view text) {
    Put(text);
}

void ReportWriter::Banner(std::initializer_list<std::string_view> lines) {
    const std::string rule(kBannerRuleWidth, '=');
    Row(rule);
    for (std::string_view line : lines)
        Row(line);
    Row(rule);
}

void ReportWriter::NotRead(std::string_view label) {
    Row(std::string(label) + "\t(not read)");
}

bool ReportWriter::Close() {
    if (!file_.IsOpen()) return false;
    NoteIfOverlong(); // a last row without its line end
    // The file's Close stands first in the condition so that it runs even after a failed write.
    const bool written = file_.Close() && !failed_;
    if (!written) TellFailure();
    return written;
}

void ReportWriter::Abandon() {
    file_.Abandon();
}

void ReportWriter::Show() const {
    ShowInTextViewer(path_);
}

void ReportWriter::Show(const std::string& failureText) const {
    ShowInTextViewer(path_, failureText);
}

void ReportWriter::Put(std::string_view text) {
    if (!file_.IsOpen()) return;
    CheckRows(text);
    if (!file_.Puts(text)) failed_ = true;
}

void ReportWriter::CheckRows(std::string_view text) {
    for (char c : text) {
        if (c != '\n') {
            ++column_;
            continue;
        }
        // Must come before the reset, while column_ and row_ still describe the row that ended.
        // Text("abc") followed by Text("de\n") is measured as 5, because column_ carries over
        // between calls.
        NoteIfOverlong();
        column_ = 0;
        ++row_;
    }
}

void ReportWriter::NoteIfOverlong() {
    // With a width of 107, a row of 107 characters passes and one of 108 is noted.
    if (options_.width != kAnyWidth && column_ > options_.width) overlong_.push_back({row_, column_});
}

void ShowInTextViewer(const std::string& path) {
    ShowInTextViewer(path, kNotepadError);
}

void ShowInTextViewer(const std::string& path, const std::string& failureText) {
    if (g_commandLineMode) return;
    // A project save or restore opens what it created only when asked to.
    if (g_projectTransferActive && g_openCreatedDocuments != 1) return;
    if (OpenTextViewer(path).started) return;
    // Where the file is, so that it can be opened by hand.
    const std::string text = failureText + "\n\n" + path;
    // A transfer step goes on: nobody may be there to answer.
    if (g_projectTransferActive) {
        ConsoleWrite(text + "\n");
        return;
    }
    AfxMessageBox(text);
}
