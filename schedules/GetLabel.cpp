/*
 * Brings the global label cache up to date from a modal dialog that works on its timer and closes
 * itself. The first ticks just animate; then one tick does the whole job: it leaves at once if the
 * cache is complete, tries the cache file, and otherwise reads the table label by label and
 * rewrites the file. Messages are pumped during the read so that the abort button works, which
 * also lets further ticks in; a global flag turns those away. Two results are kept apart
 * throughout: whether the views may stop asking, and whether the table was really read to its end.
 */
#include "schedules/GetLabel.h"

#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/LabelCache.h"
#include "schedules/LabelTexts.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr int kTimerPeriodMs = 200;
// At 200 ms a tick the work starts after about 600 ms.
constexpr int kWorkTick = 3; // the work starts on the third tick, once the window is drawn
constexpr int kAnimationSteps = 6;
constexpr int kSilentFailures = 3; // failed refreshes in a row before the message
// Counts names in a row that begin with three spaces; one other name starts the count again.
constexpr int kBlankNamesToStop = 5;
// Compared in command-line mode alone; a dialog opened by hand refreshes on any firmware.
constexpr float kFirmwareSkipsReindex = 3.0f;

// Six-language texts: Spanish, English, French, German, Italian, Dutch.

const Texts6 kCaption = {"Actualizando buffer de etiquetas", "Updating label buffer",
                            W("Mise à jour tampon de balises"), "Etikettenpuffer aktualisieren",
                            "Aggiornamento buffer etichetta",   "Label buffer bijwerken"};
const Texts6 kFileInfo = {"Info de archivo:",   "File information:",  "Informations sur l'image:",
                             "Datei-Information:", "Informazioni File:", "Bestandsinformatie:"};
const Texts6 kAbort = {
    W("Cancelar actualización de caché de etiquetas"),  "Abort tag cache updating",
    W("Abandonner la mise à jour du cache de balises"), "Tag-Cache-Aktualisierung abbrechen",
    "Annulla l'aggiornamento della cache dei tag",      "Bijwerken van tagcache afbreken"};
// Used as a format string with model text, index, last index and label name, so every language
// must keep the order %s, %d, %d, %s.
const Texts6 kProgress = {
    "Helvane:[ %s ]\nEtiqueta %d de %d: [%s]",     "Helvane:[ %s ]\nLabel %d from %d: [%s]",
    W("Helvane:[ %s ]\nÉtiquette %d du %d: [%s]"), "Helvane:[ %s ]\nLabel %d van %d: [%s]",
    "Helvane:[ %s ]\netichetta %d da %d: [%s]",    "Helvane:[ %s ]\nEtiket %d van %d: [%s]"};
const Texts6 kTimerFailure = {"Error setting TIMER. ",
                                 "Error setting timer.",
                                 W("Erreur de Réglage de la minuterie. "),
                                 "Fehler-Timer-Einstellung. ",
                                 "Errore de impostazione de timer. ",
                                 "Fout timerinstelling. "};

// The file name depends on the bus address, so controllers at different addresses in one project
// keep separate caches.
std::string CacheFilePath() {
    return ProjectFilePath(LabelCacheFileName(g_busAddress));
}

} // namespace

CGetLabel::CGetLabel() : CDialog(IDD_GET_LABEL) {
    // The cancel button is routed to OnAbort, which sets a flag and leaves the closing to the
    // running refresh. OnCancel closes the dialog directly.
    ON_BN_CLICKED(IDCANCEL, &CGetLabel::OnAbort);
}

void CGetLabel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABEL_PROGRESS, m_progress);
}

void CGetLabel::ReportCommandLineStart(bool skipped) {
    const char* status =
        skipped ? "=>Loading reindexing of labels (skipped)...\n" : "=>Loading reindexing of labels...\n";
    ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
    ConsoleWrite(std::string("\n") + status);
    ReportStatus(status, g_labelStatusPercent);
    // Moves the percentage on for the next start: 8 jumps to 35, any other value grows by 2, so
    // calls from 8 report 8, 35, 37, 39.
    g_labelStatusPercent = g_labelStatusPercent == 8 ? 35 : g_labelStatusPercent + 2;
}

BOOL CGetLabel::OnInitDialog() {
    CDialog::OnInitDialog();
    if (g_commandLineMode) {
        const bool skipped = g_firmwareVersion >= kFirmwareSkipsReindex;
        ReportCommandLineStart(skipped);
        ShowWindow(SW_MINIMIZE);
        // Closes before the timer is set, so neither the cache file nor the controller is touched.
        if (skipped) {
            OnCancel();
            return TRUE;
        }
    }
    m_abortRequested = 0;
    SetDlgItemText(IDC_LABEL_FILE_PATH, CacheFilePath());
    SetWindowText(Tr6(kCaption));
    SetDlgItemText(IDC_LABEL_FILE_INFO, Tr6(kFileInfo));
    SetDlgItemText(IDCANCEL, Tr6(kAbort));
    m_progress.SetRange32(1, kLabelCount);
    m_progress.SetPos(0);
    m_tickCount = 0;

    // Starting a second refresh here would clear the cache that the outer one is filling.
    if (g_labelRefreshActive) { // a refresh further down the stack is reading the controller
        OnCancel();
        return TRUE;
    }
    m_timerId = SetTimer(1, kTimerPeriodMs);
    if (m_timerId == 0) {
        AfxMessageBox(Tr6(kTimerFailure));
        // Without a timer nothing would ever end the dialog, and its caller waits for it.
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CGetLabel::OnCancel() {
    // Setting the flag also stops a read loop that is still running beneath this call; it looks at
    // the flag before each label.
    m_abortRequested = 1;
    CDialog::OnCancel();
}

void CGetLabel::OnAbort() {
    m_abortRequested = 1; // the refresh ends itself after the current label
}

void CGetLabel::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1) RefreshLabelCache();
}

void CGetLabel::AdvanceAnimation() {
    // Runs through one to six dots and back to one. The step is global, so the next dialog
    // continues where this one stopped.
    g_labelAnimationStep = (g_labelAnimationStep + 1) % kAnimationSteps;
    SetDlgItemText(IDC_LABEL_ACTIVITY,
                   "[" + std::string(static_cast<std::size_t>(g_labelAnimationStep + 1), '.') + "]");
}

void CGetLabel::RefreshLabelCache() {
    if (g_labelRefreshActive) return; // a tick pumped by the running read

    AdvanceAnimation();
    PumpMessage();
    if (++m_tickCount < kWorkTick) return;

    // A forced reload withdraws the completeness mark first, so an aborted read does not leave the
    // old mark standing.
    if (m_reloadFromDevice) {
        g_labelCacheComplete = 0;
    } else if (g_labelCacheComplete) {
        EndDialog(IDOK);
        return;
    }

    // Cleared before both sources, so entries beyond the point where a read stops are not left
    // over from an earlier table.
    ClearLabelCache();
    g_pointLabelText = "-" + std::string(17, ' ');

    const std::string path = CacheFilePath();
    // Read once, before the labels. The same value is compared with the file and later written
    // into it, so the file does not carry a stamp newer than the start of its own reading.
    const std::optional<unsigned> stamp = ReadLabelStamp();
    if (!m_reloadFromDevice) {
        SetDlgItemText(IDC_LABEL_FILE_PATH, path);
        if (LoadCacheFile(path, stamp)) {
            g_labelCacheComplete = 1;
            m_progress.SetPos(0);
            EndDialog(IDOK);
            return;
        }
    }

    // `genuine` decides what the file may claim, the return value what memory may claim. A skipped
    // read, for instance, completes the memory copy but not the file.
    bool genuine = false;
    if (ReadFromController(genuine)) g_labelCacheComplete = 1;

    // The file claims completeness ("[FIN]") only for a whole table read under a
    // known stamp; anything less would be taken as current by the next refresh.
    SetDlgItemText(IDC_LABEL_FILE_PATH, path);
    WriteLabelCacheFile(path, stamp.value_or(0), genuine && stamp.has_value());

    m_progress.SetPos(0);
    EndDialog(IDOK);
}

bool CGetLabel::LoadCacheFile(const std::string& path, std::optional<unsigned> stamp) {
    LabelCacheFileReader reader;
    if (!reader.Open(path)) return false;
    const std::optional<unsigned> fileStamp = reader.ReadHeader();
    if (!fileStamp) return false;
    // A failed stamp read cannot vouch for any file.
    SetDlgItemText(IDC_LABEL_FILE_INFO,
                   Format("Timestamp EE = %u, Archivo = %u", stamp.value_or(0), *fileStamp));
    BeginWaitCursor();
    // The order matters: the records are loaded into the cache only after the stamps match, so an
    // outdated file puts nothing into it.
    const bool current = stamp && *stamp == *fileStamp && reader.ReadRecords();
    EndWaitCursor();
    return current;
}

// The loop leaves by `break` or its condition, not by `return`, so the busy flag and wait cursor
// are reset in one place below.
bool CGetLabel::ReadFromController(bool& genuine) {
    genuine = false;
    BeginWaitCursor();
    g_labelRefreshActive = 1;

    bool complete = false;
    if (g_noAutoUpdate) {
        complete = true; // skipped by the user's choice: the views ask no more
    } else {
        int blankNames = 0;
        bool stopped = false;
        bool aborted = false;
        int index = 0;
        for (; index < kLabelCount && !stopped; ++index) {
            if (g_commandLineMode && !g_quietMode) ConsoleWrite(".");
            PumpMessage();
            AdvanceAnimation();
            PumpMessage();
            // Tested right after pumping, so a click on the button takes effect before another
            // label is requested.
            if (m_abortRequested) {
                aborted = true;
                break;
            }

            std::string reply;
            std::optional<LabelRecord> record;
            if (SendAndWait(TableReadFrame(kTableLabels, index, 0), reply) == 0)
                record = DecodeLabelRecord(reply);
            if (!record) {
                // The count is global and survives the dialog. Three failed refreshes stay silent
                // and bring it to 3; the fourth shows the message and marks the copy complete. One
                // good label sets it back to 0.
                if (g_labelReadFailures >= kSilentFailures) {
                    AfxMessageBox(Tr6(kLabelReadError));
                    complete = true; // the views stop asking
                }
                ++g_labelReadFailures;
                break;
            }
            g_labelReadFailures = 0;

            LabelCacheEntry& entry = g_labelCache[static_cast<std::size_t>(index)];
            entry.type = static_cast<std::uint8_t>(record->type);
            // The record counts points from 0, the cache from 1.
            entry.number = static_cast<std::uint8_t>(record->number + 1);
            entry.SetName(record->name);
            const int last = record->lastUsed;
            m_progress.SetRange32(1, last);
            m_progress.SetPos(index);
            SetDlgItemText(IDC_LABEL_STEP, Format(Tr6(kProgress).c_str(), g_controllerModelText.c_str(),
                                                  index, last, record->name.c_str()));

            // After five blank names in a row `at` is moved to the last used index, so the stop
            // rule below ends the read as if the end had been reached.
            blankNames = record->name.starts_with("   ") ? blankNames + 1 : 0;
            int at = index;
            if (blankNames >= kBlankNamesToStop) at = last;
            PumpMessage();

            // `last` is an index and is itself read: with last = 40 the loop stops after label 40,
            // the 41st record. An empty table ends on its first record.
            if (at >= last || (record->type == 0 && last == kNoLabelUsed)) {
                stopped = true;
                genuine = true;
            }
        }
        // Reaching the table's end without a stop also counts as a full read. A failed read breaks
        // off with index below kLabelCount and so does not qualify.
        if (!stopped && !aborted && index == kLabelCount) genuine = true;
        if (genuine) complete = true;
        if (g_commandLineMode) ConsoleWrite("done\n");
    }

    g_labelRefreshActive = 0;
    EndWaitCursor();
    return complete;
}
