// CGraficas: the CSV export of a trend's samples ("Generate Excel file") and of
// a range of trends ("==>"), then the spreadsheet program on the file.

#include "device/DeviceTexts.h"
#include "device/ExternalPrograms.h"
#include "device/ReportWriter.h"
#include "device/VersionID.h"
#include "link/SendAndWait.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/TrendTemplates.h"
#include "schedules/Graficas.h"
#include "state/Identity.h"
#include "state/Project.h"

namespace {

// Reads one trend's samples from the controller, writes them as CSV text and offers the file to a
// spreadsheet program. ExportTrendCsv opens the file and picks one of three readers: 3K, expanded
// or standard. Each reader sends frames with SendAndWait, where 0 means a usable reply, decodes
// them and writes to the ReportWriter it is given. A reader's false ends the export with nothing
// opened; true leads on to the spreadsheet question. ExportTrendRange repeats ExportTrendCsv over
// a span of trends with g_trendBatchExport set, which holds that question back.
constexpr float kFastFrameFirmware = 2.72f;
// Both the step from one fast frame to the next and the size of a full frame; a frame with any
// other count ends the standard export.
constexpr int kFastFrameSamples = 8;

// The entries run Spanish, English, French, German, Italian, Dutch, and the other Texts6 tables
// here keep that order. Accented letters either go through W or are written as byte escapes such
// as \xE4. A hex escape takes in every hex digit that follows it, so a letter a to f right after
// one needs a split literal.
const Texts6 kBlankInPath = {
    W("Atención: \n\nEl nombre del proyecto contiene espacios por lo que los archivos con los datos de las gráficas "
      "se generarán en el directorio que se está ejecutando el programa TQ8WIN.EXE\n\nPara evitar esto, el nombre del "
      "directorio que contiene el proyecto TQ8 no deberá contener espacios."),
    "Attention: \n\nThe project name contains spaces so the files with the data of the graphs will be generated in "
    "the directory that the program is running. \n\nTo avoid this, the directory name containing the project should "
    "not contain spaces.",
    W("Attention: \n\nLe nom du projet contient des espaces afin que les fichiers contenant des données graphiques "
      "seront générés dans le répertoire qui exécute le programme. \n\nPour éviter cela, le nom du répertoire "
      "contenant le projet ne devrait pas contenir d'espaces."),
    "Achtung: \n\nDer Projektname Leerzeichen enth\xE4lt, so dass Dateien mit Grafikdaten werden in dem Verzeichnis "
    "erzeugt werden, der das Programm ausgef\xFChrt wird. \n\nUm dies zu vermeiden, wird der Name des Verzeichnisses, "
    "das Projekt enth\xE4lt, sollte keine Leerzeichen enthalten.",
    "Attenzione: \n\nIl nome del progetto contiene spazi in modo che i file con i dati grafici saranno generati nella "
    "directory che esegue il programma. \n\nPer evitare questo, il nome della directory che contiene il progetto non "
    "dovrebbe contenere spazi.",
    "Let op: \n\nDe naam van het project spaties bevat, zodat bestanden met grafische data wordt gegenereerd in de "
    "directory waarop het programma. \n\nOm dit te voorkomen, de naam van de map met het project mogen geen spaties "
    "bevatten."};
const Texts6 kFileError = {W("Error al generar archivo con gráfica."), "Error generating graphic file.",
                           W("Impossible de générer un fichier graphique."),
                           "Fehlgeschlagen grafische Datei generieren.", "Impossibile generare file grafico.",
                           "Mislukt grafische bestand te genereren."};
// Each language needs exactly one %d, since ExportStandard passes the text to Format with the
// trend number alone.
const Texts6 kStandardHeading = {W("Grafica estándard número: %d\n"), "Standard graph number: %d\n",
                                 "Graphique standard: %d\n",          "Standardgrafik: %d\n",
                                 "Numero di grafico: %d\n",           "Grafiek standaard #: %d\n"};
const Texts6 kColumns = {"Valor, Hora, Fecha\n", "Value, Time, Date\n", "Valeur, heure, date\n",
                         "Wert, Zeit, Datum\n",  "Valore, ora, data\n", "Value, tijd, datum\n"};
const Texts6 kCancelGraphic = {W("¿Cancelar la gráfica?"), "Cancel the graphic?",   "Annuler le graphique?",
                               "Die Grafik abbrechen?",    "Annullare la grafica?", "Annuleer de afbeelding?"};
// Trend number as %d, then the counter as %u. kExpandedHeadingFull must keep the same placeholders
// in the same order, because one Format call serves whichever of the two is chosen.
const Texts6 kExpandedHeading = {
    W("Grafica expandida número %d\n(%u) muestras desde el último borrado de registros.\n"),
    "Expanded graph number %d\n(%u) samples since the last erasure of records.\n",
    W("Numéro graphique développé %d\n(%u) échantillons depuis la dernière suppression des enregistrements.\n"),
    W("Grafik erweitert Nummer %d\n(%u) Proben seit dem letzten Löschen von Datensätzen.\n"),
    "Graphic numero ampliato %d\n(%u) campioni dall'ultima cancellazione di record.\n",
    "Grafische uitgebreid nummer %d\n(%u) monsters sinds de laatste verwijdering van records.\n"};
const Texts6 kExpandedHeadingFull = {
    W("Grafica expandida número %d\n(%u) muestras desde el último borrado de registros, sólo se almacenan las "
      "últimas 1,000 lecturas.\n"),
    "Expanded graph number %d\n(%u) samples since the last erasure of records, only the last 1,000 readings are "
    "stored.\n",
    W("Numéro graphique développé %d\n(%u) échantillons depuis la dernière suppression des enregistrements, seuls "
      "les 1000 dernières lectures sont stockées.\n"),
    W("Grafik erweitert Nummer %d\n(%u) Proben seit dem letzten Löschen von Datensätzen, werden nur die letzten 1000 "
      "Messwerte werden gespeich.\n"),
    "Graphic numero ampliato %d\n(%u) campioni dall'ultima cancellazione di record, solo le ultime 1000 letture "
    "vengono memorizzati.\n",
    "Grafische uitgebreid nummer %d\n(%u) monsters sinds de laatste verwijdering van records, zijn enkel de laatste "
    "1000 metingen opgeslagen.\n"};
const Texts6 kNoExpandedMemory = {"Memoria expandida no instalada en el TQ8.",
                                  "Expanded memory not installed on the controller.",
                                  W("Mémoire étendue pas installé sur le contrôleur."),
                                  "Erweiterter Speicher nicht auf dem Controller installiert.",
                                  "Memoria espansa non installato sul controller.",
                                  W("Expanded memory niet geïnstalleerd op de controller.")};
const Texts6 kOpenQuestion = {W("¿Desea abrir Excel?"),     "Do you want to open Excel?", "Voulez-vous ouvrir Excel?",
                              W("Wollen Sie Excel öffnen?"), "Vuoi aprire Excel?",         "Wilt u Excel openen?"};
// The single %s takes the configured program path, m_excelPath, not the path of the CSV file.
const Texts6 kSpreadsheetError = {
    W("El archivo *.CSV fué creado correctamente.\n\nPero hubo un error al cargar EXCEL, verifique que la ruta sea "
      "correcta:\n[ \"%s\" ]\n\nNOTA IMPORTANTE:\nEs importante verificar que no existan espacios en los nombres de "
      "los directorios, reemplazar si existen por '_' (guión bajo)."),
    "The *.CSV file was created correctly. But there was an error loading EXCEL, verify that the path is correct: "
    "\n[ \"%s\" ] \n\nIMPORTANT NOTE: Verify that there are no spaces in the directory names, replace if they exist "
    "by '_' (underscore).",
    W("Le fichier *.csv a été créé correctement. Mais il'y a une erreur de chargement EXCEL, vérifiez que le chemin "
      "est correct: \n[ \"%s\" ] \n\nNOTE IMPORTANTE: verifier il n'y a pas d'espaces dans les noms de répertoire, "
      "remplacer si elles existent '_' (souligner)."),
    W("*.CSV-Datei erstellt wurde erfolgreich erstellt. Aber ein Fehler in EXCEL Laden, überprüfen, ob der Pfad "
      "korrekt ist: \n[ \"%s\" ] \n\nWICHTIGER HINWEIS: kontroler keine Leerzeichen in den Verzeichnisnamen sind, "
      "ersetzen, wenn vorhanden ‚_‘ (Unterstrich )."),
    W("File *.CSV è stato creato con successo. Ma stato un errore durante il caricamento EXCEL, verificare che il "
      "percorso sia corretto: \n[ \"%s\" ] \n\nNota importante, Assegno non ci sono spazi nei nomi delle directory, "
      "sostituire se esiste '_' (sottolineare)."),
    "De *.CSV-bestand werd correct. Maar er is een fout opgetreden het laden van Excel, controleren of het pad juist "
    "is: \n[ \"%s\" ] \n\nIMPORTANT OPMERKING: Controleer of er geen spaties in de directory namen, te vervangen als "
    "ze bestaan door '_' (laag streepje)."};
// A single text rather than a Texts6, so this message does not follow the selected language.
inline constexpr const char* k3kMissing = "Dispositivo no tieme memoria 3K";

// Set while an export reads samples, on every way out.
class ExportBusy {
public:
    // The flag is a plain 0 or 1, not a count: with two of these objects nested, the inner one's
    // end would clear it while the outer export is still reading.
    ExportBusy() { g_trendExportBusy = 1; }
    ~ExportBusy() { g_trendExportBusy = 0; }
    // A copy would bring a second destructor, which would clear the flag early.
    ExportBusy(const ExportBusy&) = delete;
    ExportBusy& operator=(const ExportBusy&) = delete;
};

} // namespace

// Asked after a failed read. Yes makes the reader return false; No skips the samples of that read
// and goes on with the next, without a retry.
bool CGraficas::AskCancelGraphic() {
    return AskYesNo(Tr6(kCancelGraphic));
}

void CGraficas::ExportTrendCsv() {
    if (!UpdateData(TRUE)) return;
    const std::string name = Format(m_expandedGraph ? "grafica_%d_XP.csv" : "grafica_%d.csv", m_trend);
    std::string path = ProjectFilePath(name);
    // The test is on the project name, not on the finished path. With a blank in it the bare file
    // name is used, which Windows resolves against the process's current directory.
    if (g_ProyectoTq8.find(' ') != std::string::npos) {
        Tell(Tr6(kBlankInPath));
        path = name;
    }
    ReportWriter file(path, {.failureText = Tr6(kFileError)});
    if (!file.Open()) return;
    // Stays true for the 3K branch, which leaves the function itself when its reader returns
    // false.
    bool finished = true;
    {
        // The inner block limits the busy flag to the reading; it is already 0 when the file is
        // closed and the question is asked.
        ExportBusy busy;
        // The 3K test comes first, so trend 3 with m_use3kSamples set reads the 3K samples even if
        // m_expandedGraph is set too.
        if (m_trend == 3 && m_use3kSamples) {
            if (!Export3k(file)) return; // missing memory or cancelled: nothing more happens
        } else if (m_expandedGraph) {
            finished = ExportExpanded(file);
        } else {
            finished = ExportStandard(file);
        }
    }
    file.Close();
    // The dialog may have ended during the reads, so this is checked before its controls are used
    // again.
    if (!finished || IsEnded()) return;
    // A batch run only suppresses the question: with m_openExcel already set, each exported trend
    // still opens the program. A yes sets m_openExcel and the check box, so the next export does
    // not ask.
    if (!m_openExcel && !g_trendBatchExport) {
        if (AfxMessageBox(Tr6(kOpenQuestion), MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
        m_openExcel = 1;
        CheckDlgButton(IDC_TRD_OPEN_EXCEL, 1);
    }
    if (m_openExcel) OpenSpreadsheet(path);
    // Reached whether or not the program was opened, but not after a No to the question.
    WritePathFile(kExcelPathFile, m_excelPath);
}

void CGraficas::OpenSpreadsheet(const std::string& path) {
    // If the program does not start, the user is told the configured path and the CSV is shown in
    // the text viewer instead.
    if (StartConfiguredProgram(m_excelPath, path).started) return;
    Tell(Format(Tr6(kSpreadsheetError).c_str(), m_excelPath.c_str()));
    ShowInTextViewer(path, kNotepadError);
}

bool CGraficas::Export3k(ReportWriter& file) {
    std::string reply;
    // A failed read leaves a default-constructed header, which then goes through the same fitted
    // test as a decoded one.
    const ThreeKHeader header =
        SendAndWait(ThreeKHeaderFrame(), reply) == 0 ? DecodeThreeKHeader(reply) : ThreeKHeader{};
    if (!header.fitted) {
        file.Close();
        // Cleared by hand because the message box runs its own message loop while the caller's
        // ExportBusy is still alive; that object's destructor then sets 0 once more.
        g_trendExportBusy = 0;
        AfxMessageBox(k3kMissing, MB_OK | MB_ICONERROR);
        return false;
    }
    file.Text(Format("Grafica nr. %d, muestras = %d\n", m_trend, header.count));
    file.Text("Muestra#,Hora, Amperes, Vac\n");
    // A count outside 1..k3kSamplesMost is not clamped: the file keeps its two heading lines, and
    // the export counts as finished.
    if (header.count < 1 || header.count > k3kSamplesMost) return true;
    LongOperation work(*this, nullptr);
    for (int i = 0; i < header.count; ++i) {
        if (!work.Pump()) return false;
        if (SendAndWait(ThreeKSampleFrame(i), reply) != 0) {
            if (AskCancelGraphic()) return false;
            continue;
        }
        // A reply that yields no line adds no row, yet the status text still moves on.
        if (const std::optional<std::string> line = ThreeKSampleLine(i, reply)) file.Text(*line);
        SetDlgItemText(IDC_TRD_STATUS, Format("[3K] ==> Gr. %d reg. %d de %d", m_trend, i, header.count));
    }
    return true;
}

bool CGraficas::ExportExpanded(ReportWriter& file) {
    std::string reply;
    if (SendAndWait(ExpandedPresenceFrame(), reply) != 0 || !ExpandedPresent(reply)) {
        Tell(Tr6(kNoExpandedMemory));
        return true; // the file stays empty; the open question follows
    }
    // A counter that was not read exports no samples.
    const unsigned counter = SendAndWait(ExpandedCounterFrame(m_trend), reply) == 0
                                 ? static_cast<unsigned>(DecodeExpandedCounter(reply).value_or(0))
                                 : 0u;
    // Only the number of samples read is limited; the heading prints the counter as it was read.
    const int samples = static_cast<int>(std::min<unsigned>(counter, kExpandedSamplesMost));
    const Texts6& heading = counter <= kExpandedSamplesMost ? kExpandedHeading : kExpandedHeadingFull;
    file.Text(Format(Tr6(heading).c_str(), m_trend, counter));
    // Trends count from 1 and the array from 0, so trend 3 takes element 2; m_trend must be at
    // least 1 here.
    file.Text(m_trendPreamble[static_cast<std::size_t>(m_trend - 1)] + "\n");
    file.Text(Tr6(kColumns));
    auto* progress = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_TRD_PROGRESS));
    // The upper bound is kept at 1 or more so that the range is not reversed when there are no
    // samples.
    LongOperation work(*this, progress, 1, std::max(samples, 1));
    bool pairRead = false;
    for (int k = 0; k < samples; ++k) {
        work.Position(k);
        if (!work.Pump()) return false;
        // One reply holds two samples, so only an even k sends a frame and the odd k after it
        // decodes the same reply. With 5 samples, frames go out for k = 0, 2 and 4. This is why
        // reply and pairRead live outside the loop.
        if (k % 2 == 0) {
            pairRead = SendAndWait(ExpandedSamplesFrame(m_trend, k), reply) == 0;
            if (!pairRead && AskCancelGraphic()) return false;
        }
        // After a failed read both samples of the pair are skipped, and the cancel question comes
        // once, at the even k.
        if (!pairRead) continue;
        if (const std::optional<std::string> line = ExpandedSampleLine(reply, k % 2)) file.Text(*line);
        SetDlgItemText(IDC_TRD_STATUS, Format("GrXP. %d reg. %d de %d", m_trend, k, samples));
    }
    return true;
}

bool CGraficas::ExportStandard(ReportWriter& file) {
    file.Text(Format(Tr6(kStandardHeading).c_str(), m_trend));
    file.Text(m_trendPreamble[static_cast<std::size_t>(m_trend - 1)] + "\n");
    file.Text("=====,=====,=====\n");
    file.Text(Tr6(kColumns));
    // Firmware below kFastFrameFirmware gets the version dialog, whose result is not used; the
    // export then goes on with single-sample reads, and the check box is cleared to match.
    if (m_use8xBatch && g_firmwareVersion < kFastFrameFirmware) {
        CVersionID gate;
        gate.m_requiredVersion = kFastFrameFirmware;
        gate.DoModal();
        m_use8xBatch = 0;
        CheckDlgButton(IDC_TRD_FAST_FRAMES, 0);
    }
    auto* progress = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_TRD_PROGRESS));
    LongOperation work(*this, progress, 1, kTrendLastWord + 1);
    std::string reply;
    // The loop header has no step because each path advances j itself: by 1 for single samples, by
    // 8 for fast frames (1, 9, 17). A new path that continues without advancing j would repeat the
    // same read.
    for (int j = 1; j <= kTrendLastWord;) {
        work.Position(j);
        if (!work.Pump()) return false;
        if (m_use8xBatch) {
            const std::optional<FastFrame> frame =
                SendAndWait(FastFrameReadFrame(m_trend, j), reply) == 0 ? DecodeFastFrame(reply) : std::nullopt;
            if (!frame) {
                if (AskCancelGraphic()) return false;
                // Skips the whole failed frame, so its eight samples are missing from the file.
                j += kFastFrameSamples;
                continue;
            }
            if (frame->count == 0) break;
            file.Text(FastFrameLines(*frame));
            // A short frame is the last one: a count of 5 writes its lines and stops, while a
            // count of 0 has already stopped above without writing.
            if (frame->count != kFastFrameSamples) break;
            j += kFastFrameSamples;
            continue;
        }
        const std::optional<StandardSample> sample =
            SendAndWait(TrendSampleReadFrame(m_trend, j), reply) == 0 ? DecodeStandardSample(reply) : std::nullopt;
        if (!sample) {
            if (AskCancelGraphic()) return false;
            ++j;
            continue;
        }
        // Tested before the write, so the end mark adds no row. A sample of kind 0 is still
        // written; only the status text is left alone.
        if (sample->kind == kTrendSampleEnd) break;
        if (sample->kind != 0) SetDlgItemText(IDC_TRD_STATUS, Format("Gr. %d reg. %d", m_trend, j));
        file.Text(sample->line);
        ++j;
    }
    // Running into the end of the data also arrives here and counts as finished; only a cancel or
    // a stopped Pump returns false.
    return true;
}

void CGraficas::ExportTrendRange() {
    if (!UpdateData(TRUE)) {
        // When the dialog's input is not accepted, both ends of the range go back to 1 and nothing
        // is exported.
        m_exportFrom = 1;
        m_exportTo = 1;
        UpdateData(FALSE);
        return;
    }
    // Limits in reverse order are accepted: 9 to 4 becomes 4 to 9, and with a LastTrend of 6 then
    // 4 to 6. If the cut end falls below the start, the loop does not run.
    if (m_exportTo < m_exportFrom) std::swap(m_exportFrom, m_exportTo);
    m_exportTo = std::min(m_exportTo, m_email.LastTrend());
    g_trendBatchExport = 1;
    for (int t = m_exportFrom; t <= m_exportTo && !IsEnded(); ++t) {
        if (GroupReserved(t)) continue;
        m_trend = t;
        // ExportTrendCsv begins by reading the dialog back into the members, so the new trend
        // number has to be on the screen first.
        UpdateData(FALSE);
        // No result comes back, so cancelling one trend moves on to the next; the loop stops early
        // only when the dialog has ended.
        ExportTrendCsv();
    }
    // Reset before the IsEnded test, so that the global does not stay set after the dialog is gone
    // and silence the question in later exports.
    g_trendBatchExport = 0;
    if (IsEnded()) return;
    m_trend = 1;
    UpdateData(FALSE);
}
