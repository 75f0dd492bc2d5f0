#pragma once
// The text reports the dialogs write and then show in the user's text viewer
// ("Notepad"): the file opened with its failure message, banners, rows checked
// against the report's width, "(not read)" rows for what the controller did not
// answer, the close, and the viewer with its own failure message. The dialog
// keeps its loop (and its long-operation cursor); the writer keeps the file:
//
//   ReportWriter report = ReportWriter::InProject("LIMITES.TXT"); // {.width = 107} for fixed rows
//   if (report.Open()) {                      // else "Error writing to disc" was said
//       report.Banner({Tr6(kReportTitle)});   // 53 "=", the title, 53 "="
//       report.Row("");
//       for (int n = 1; n <= 16; ++n) {
//           if (read) report.Row(LimitReportLine(n, record));  // "\n" added unless it has one
//           else report.NotRead(Format("[LIMIT  %d]", n));     // "[LIMIT  3]\t(not read)"
//       }
//       report.Close();                       // "Error writing to disc" when it did not reach the disc
//   }
//   report.Show();                            // the viewer, also on the previous file
//
// Text is cp1252 and "\n" ends a row; the file gets CR LF as every text file.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/TextFile.h"

// Reports whose rows may be of any width.
inline constexpr std::size_t kAnyWidth = 0;

// The rule above and below a banner's lines.
inline constexpr std::size_t kBannerRuleWidth = 53;

struct ReportOptions {
    // Write replaces the file whole once it is closed; Append adds to it.
    TextMode mode = TextMode::Write;
    // The widest row the report's layout allows, without its line end
    // (kAnyWidth: no limit). A wider row is still written whole, as composed,
    // and noted in OverlongRows.
    std::size_t width = kAnyWidth;
    // Said when the file cannot be opened or what was written did not reach the
    // disc: unset, "Error writing to disc" in the language of the moment; "",
    // nothing is said.
    std::optional<std::string> failureText;
};

class ReportWriter {
public:
    // A row wider than the report's width.
    struct OverlongRow {
        int row; // 1 for the first row of the file as written by this writer
        std::size_t length;
    };

    explicit ReportWriter(std::string path, ReportOptions options = {});
    // A report in the project folder.
    static ReportWriter InProject(const std::string& name, ReportOptions options = {});
    // An open report is closed as Close does, but quietly (a dialog that ended
    // meanwhile keeps what was written).
    ~ReportWriter() = default;
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Opens the file; when it cannot be, says the failure text and answers false.
    bool Open();
    // Opens the file and says nothing when it cannot be (the caller has its own
    // steps first, then TellFailure).
    bool TryOpen();
    void TellFailure() const;
    bool IsOpen() const { return file_.IsOpen(); }

    // One row; its line end is added unless the text ends with one. Text with
    // more line ends is several rows, each checked.
    void Row(std::string_view text);
    // Text as composed: rows end where its "\n" are, and a row may be built by
    // several calls.
    void Text(std::string_view text);
    // A rule of 53 "=", each line as a row, and the rule again.
    void Banner(std::initializer_list<std::string_view> lines);
    // The row of an item that could not be read: label, a tab and "(not read)".
    void NotRead(std::string_view label);

    // Closes the file, which then replaces the previous one (Write); a last row
    // without its line end is checked here. False, and the failure text said,
    // when what was written did not reach the disc: the previous file stays.
    bool Close();
    // Drops what was written: the previous file stays, and nothing is said.
    void Abandon();
    // Starts the user's text viewer on the report, whether or not it was written
    // ("Error loading NOTEPAD." when it cannot start, or the dialog's own
    // failure text). An unattended run has nobody to show it to: nothing is
    // started there.
    void Show() const;
    void Show(const std::string& failureText) const;

    const std::string& Path() const { return path_; }
    const std::vector<OverlongRow>& OverlongRows() const { return overlong_; }

private:
    void Put(std::string_view text);
    void CheckRows(std::string_view text);
    void NoteIfOverlong();

    std::string path_;
    ReportOptions options_;
    TextFile file_;
    bool failed_ = false;    // a write did not go through
    std::size_t column_ = 0; // characters of the row being written
    int row_ = 1;            // the row being written, from 1
    std::vector<OverlongRow> overlong_;
};

// Starts the user's text viewer on a file, as a report's Show does. When none
// starts, "Error loading NOTEPAD." (or the caller's failure text) names the file. A project save or restore
// opens its documents only when "Open created documents" is ticked, and goes on
// without a question when the viewer fails (the message becomes a trace line).
void ShowInTextViewer(const std::string& path);
void ShowInTextViewer(const std::string& path, const std::string& failureText);
