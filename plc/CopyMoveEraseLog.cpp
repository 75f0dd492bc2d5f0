/*
 * Resolves the edit log's path, frames entries for it, and appends to, replaces or shows the file.
 * Appending, rewriting and viewing each ask CopyMoveEraseLogPath, so they agree on one file.
 */
#include "plc/CopyMoveEraseLog.h"

#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"

const Texts6 kClearLogQuestionText = {
    W("¿Seguro quiere borrar el historial?"),
    "Are you sure you want to delete the history?",
    W("Êtes-vous sûr de vouloir supprimer l'histoire?"),
    W("Sind Sie sicher, dass Sie die Geschichte zu löschen?"),
    "Sei sicuro di voler cancellare la storia?",
    "Bent u zeker dat u de geschiedenis wilt verwijderen?",
};

std::string CopyMoveEraseLogPath() {
    return MapWindowsPath(kCopyMoveEraseLogFile);
}

// Starts and ends with a line break, so a blank line separates an entry from whatever was logged
// before it.
std::string CopyMoveEraseLogEntry(std::string_view text) {
    return "\n-------------------------\n" + std::string(text) + "\n";
}

void AppendCopyMoveEraseLog(std::string_view text) {
    AppendTextFile(CopyMoveEraseLogPath(), CopyMoveEraseLogEntry(text));
}

void RewriteCopyMoveEraseLog(const char* line) {
    WriteTextFile(CopyMoveEraseLogPath(), line);
}

void ViewCopyMoveEraseLog() {
    ShowInTextViewer(CopyMoveEraseLogPath());
}

// Any answer but Yes leaves the log untouched.
void ClearCopyMoveEraseLog() {
    if (AfxMessageBox(Tr6(kClearLogQuestionText), MB_YESNO) != IDYES) return;
    RewriteCopyMoveEraseLog(kLogClearedLine);
}
