/*
 * Configures the controller's 16 trends and keeps a live list of them, with save to and restore
 * from a section file. One timer drives the list: a tick stops the timer, reads one trend's
 * header, writes its line and arms the timer again, so slow replies cannot pile up ticks. The
 * fields show one selected trend, and ReadTrendConfig is the common path that fills them from its
 * header. Reservations for e-mail or shared memory are read when the dialog starts, since they
 * decide which trends can be chosen, written or cleared. Because messages are pumped while a tick
 * works, a global busy flag and checks for an ended dialog guard the steps that follow.
 */
#include "schedules/Graficas.h"

#include <utility>

#include "device/DeviceTexts.h"
#include "device/Directorios.h"
#include "device/DrawnPanels.h"
#include "device/ExternalPrograms.h"
#include "device/MemorySharingHook.h"
#include "device/SectionFile.h"
#include "device/VersionID.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "resources/celmora/TrendTemplates.h"
#include "schedules/LabelTexts.h"
#include "schedules/PointLabels.h"
#include "schedules/ScheduleDialog.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Decides two things: whether the memory map is read at the start, and whether the memory-sharing
// button first asks for a version check.
constexpr float kMemorySharingFirmware = 2.74f;
// One fast tick per trend, so the list fills quickly once and then slows down.
constexpr int kFastTickCount = 16;

const Texts6 kWriteFileError = EveryLanguage("Error writing GRAFICAS.INI");
const Texts6 kReadFileError = EveryLanguage("Error reading GRAFICAS.INI");
constexpr const char* kRestoreTag = "Graficas(1243)";
const Texts6 kEmailRecordError = EveryLanguage(W("Error al leer configuración e-mail."));

const Texts6 kTitle = {"Tendencias 1 a 16", "Trending 1 to 16", W("Tendances 1 à 16"),
                       "Tendenz 1 bis 16",  "Trend 1 a 16",     "Trending 1-16"};
const Texts6 kViewCaption = {"Ver tendencia", "View trend", "Regarder la tendance",
                             "Trend anzeigen", "Vista tendenza", "Bekijk trend"};
const Texts6 kStorageCaption = {"Modo almacenamiento", "Storage mode",  "Mode de stockage",
                                "Speichermodus",       W("Modalità memorizzazione"), "Storage mode"};
const Texts6 kIntervalCaption = {"Intervalo", "Interval", "Intervalle", "Intervall", "Intervallo", "Interval"};
const Texts6 kTypeCaption = {"Tipo de variable", "Variable type",     "Type de variable",
                             "Variable Typ",     "Tipo di variabile", "Type variabele"};
const Texts6 kClearCaption = {"Borrar tendencia",     "Clear trend",         "Effacer tendance",
                              W("Trend Löschen"), "Cancellare tendenza", "Schakel de trend"};
const Texts6 kCopyCaption = {"Copiar ++", "Copy ++", "Copie ++", "Kopieren ++", "Copia ++", "Copy ++"};
const Texts6 kReadCaption = {"Leer", "Read", "Lire", "Lesen", "Leggere", "Lees"};
const Texts6 kWriteCaption = {"Escribir", "Write", "Enregistrer", "Speichern", "Salvare", "Opslaan"};
const Texts6 kExportCaption = {"Generar archivo Excel", "Generate Excel file",     W("Générer fichier Excel"),
                               "Excel-Datei generieren", "Generare file Excel", "Genereer Excel-bestand"};
const Texts6 kExpandedCaption = {W("Usar gráficas extendidas"),   "Use extended graphs",
                                 W("Utiliser graphiques étendus"), "Verwenden erweiterte Graphen",
                                 "Utilizzare i grafici estesi",    "Gebruik uitgebreide grafieken"};
const Texts6 kOpenExcelCaption = {"Abrir Excel al terminar", "Open Excel at end",       W("Ouvrir Excel à la fin"),
                                  W("Öffnen Excel am Ende"), "Aprire Excel alla fine", "Open Excel aan het einde"};
const Texts6 kPathCaption = {"Ruta a programa Excel",   "Path to Excel program",          "Programme Path to Excel",
                             "Pfad zum Excel-Programm", "Percorso al programma di Excel", "Path to Excel-programma"};
const Texts6 kSamplesCaption = {W("Max. número de muestras"),    "Max. number of samples",
                                W("Max. nombre d'échantillons"), "Max. Anzahl von Beispielen",
                                "Max. numero di campioni",       "Max. aantal monsters"};
const Texts6 kBrowseCaption = {"Examinar carpetas",  "Browse folders",      "Parcourir les dossiers",
                               "Ordner durchsuchen", "Sfoglia le cartelle", "Door mappen bladeren"};
const Texts6 kSaveCaption = {"Salvar a disco",    "Save to disk",           "Enregistrer sur le disque",
                             "Speichern auf der Festplatte", "Salva su disco", "Opslaan op schijf"};
const Texts6 kRestoreCaption = {"Restaurar del disco", "Restore from disk",
                                W("Restaurer à partir du disque"), "Wiederherstellung von der Festplatte",
                                "Ripristino da disco", "Herstel van schijf"};
const Texts6 kExitCaption = {"Salir", "Exit", "Quitter", "Verlassen", "Lasciare", "Vertrekken"};

// The list heading, standard and expanded.
const Texts6 kHeading = {"#\tTipo/Nr.\tMin.\tModo\t\tInicio/Fin\tNombre",
                         "#\tType/Nr.\tMin.\tMode\t\tHead/Tail\tName",
                         W("#\tType/Nr.\tMin.\tMode\t\tTête/Fin \tNom"),
                         "#\tTyp/Nr. \tMin.\tModus\t\tKopf/Ende\tName",
                         W("#\tTipo/Nr.\tMin.\tModalità\tTesta/Fine\tNome"),
                         "#\tType/Nr.\tMin.\tMode\t\tKop/End\tNaam"};
const Texts6 kExpandedHeading = {"#\tTipo/Nr.\tMin.\tModo\t\tMuestrasXP\tNombre",
                                 "#\tType/Nr.\tMin.\tMode\t\tSamplesXP\tName",
                                 W("#\tType/Nr.\tMin.\tMode\t\tÉchantillonsXP\tNom"),
                                 "#\tTyp/Nr. \tMin.\tModus\t\tProbenXP\tName",
                                 W("#\tTipo/Nr.\tMin.\tModalità\t\tCampioniXP\tNome"),
                                 "#\tType/Nr.\tMin.\tMode\t\tMonstersXP\tNaam"};

// Holds the list off for the length of a tick or a plot reading.
class TimerBusy {
public:
    // The flag is a plain 0 or 1, not a count: if two of these overlapped, the end of the inner
    // one would release the outer one too.
    TimerBusy() { g_trendTimerBusy = 1; }
    ~TimerBusy() { g_trendTimerBusy = 0; }
    TimerBusy(const TimerBusy&) = delete;
    TimerBusy& operator=(const TimerBusy&) = delete;
};

// Nothing comes back both when the link fails and when the reply cannot be decoded. A header that
// reports a nonzero status is still returned, and callers test it themselves.
std::optional<TrendHeader> ReadHeader(int trend) {
    std::string reply;
    if (SendAndWait(TrendHeaderReadFrame(trend), reply) != 0) return std::nullopt;
    return DecodeTrendHeader(reply);
}

} // namespace

CGraficas::CGraficas() : CDeviceDialog(IDD_GRAFICAS, kTrendCodec) {
    UseSectionFileTexts({&kLabelOverwrite, &kWriteFileError, nullptr, &kReadFileError, nullptr, false});
    // Gives each trend a usable text before the list has reached its row.
    for (int n = 0; n < kTrendCount; ++n)
        m_trendPreamble[static_cast<std::size_t>(n)] = DefaultTrendPreamble(n + 1);
    ON_BN_CLICKED(IDC_TRD_READ, &CGraficas::OnRead);
    ON_BN_CLICKED(IDC_TRD_WRITE, &CGraficas::OnWrite);
    ON_BN_CLICKED(IDC_TRD_CLEAR, &CGraficas::OnClear);
    ON_BN_CLICKED(IDC_TRD_PREVIOUS, &CGraficas::OnPrevious);
    ON_BN_CLICKED(IDC_TRD_NEXT, &CGraficas::OnNext);
    ON_BN_CLICKED(IDC_TRD_COPY, &CGraficas::OnCopy);
    // Relies on 16 consecutive radio ids in trend order; OnRadio works the trend out from the id.
    ON_COMMAND_RANGE(IDC_TRD_RADIO_FIRST, IDC_TRD_RADIO_FIRST + kTrendCount - 1, &CGraficas::OnRadio);
    ON_BN_CLICKED(IDC_TRD_SAVE_TO_DISK, &CGraficas::OnSaveToDisk);
    ON_BN_CLICKED(IDC_TRD_RESTORE_FROM_DISK, &CGraficas::OnRestoreFromDisk);
    ON_BN_CLICKED(IDC_TRD_EXPORT, &CGraficas::OnExport);
    ON_BN_CLICKED(IDC_TRD_EXPORT_RANGE, &CGraficas::OnExportRange);
    ON_BN_CLICKED(IDC_TRD_EXPANDED, &CGraficas::OnExpanded);
    ON_BN_CLICKED(IDC_TRD_BROWSE, &CGraficas::OnBrowse);
    ON_BN_CLICKED(IDC_TRD_VIEW, &CGraficas::OnView);
    ON_BN_CLICKED(IDC_TRD_MEMORY_SHARING, &CGraficas::OnMemorySharing);
    ON_BN_CLICKED(IDCANCEL, &CGraficas::OnExit);
}

CGraficas::~CGraficas() {
    // However the dialog ended, other panels are no longer drawn at full scale.
    g_fullScaleDrawing = 0;
}

// One field out of range makes the whole exchange fail, even a field the caller does not use, such
// as the export range. Callers that take the fields therefore stop before they send anything.
void CGraficas::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TRD_NUMBER, m_trend);
    DDV_MinMaxInt(pDX, m_trend, 1, kTrendCount);
    DDX_ListValue(pDX, IDC_TRD_TYPE, m_pointType);
    DDX_Text(pDX, IDC_TRD_POINT, m_pointNumber);
    DDV_MinMaxInt(pDX, m_pointNumber, 1, 255);
    DDX_CBIndex(pDX, IDC_TRD_INTERVAL, m_intervalIndex);
    DDX_CBIndex(pDX, IDC_TRD_STORAGE, m_storageModeIndex);
    DDX_Text(pDX, IDC_TRD_EXCEL_PATH, m_excelPath);
    DDV_MaxChars(pDX, m_excelPath, 400);
    DDX_Check(pDX, IDC_TRD_EXPANDED, m_expandedGraph);
    DDX_Check(pDX, IDC_TRD_OPEN_EXCEL, m_openExcel);
    DDX_Text(pDX, IDC_TRD_EXPORT_FROM, m_exportFrom);
    DDV_MinMaxInt(pDX, m_exportFrom, 1, kTrendCount);
    DDX_Text(pDX, IDC_TRD_EXPORT_TO, m_exportTo);
    DDV_MinMaxInt(pDX, m_exportTo, 1, kTrendCount);
    DDX_Radio(pDX, IDC_TRD_RADIO_FIRST, m_trendRadio);
    DDX_Check(pDX, IDC_TRD_FAST_FRAMES, m_use8xBatch);
    DDX_Check(pDX, IDC_TRD_3K_SAMPLES, m_use3kSamples);
}

// An id without a control is ignored, so callers can loop over ids without testing each one.
void CGraficas::EnableControl(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CGraficas::OnInitDialog() {
    // This method runs again after the memory-sharing dialog, and without the guard the lists
    // would get their items twice.
    if (!m_listsFilled) {
        auto fill = [this](int id, const char* const* items, int count) {
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id)))
                for (int i = 0; i < count; ++i)
                    list->AddString(items[i]);
        };
        if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TRD_TYPE)))
            for (const std::string& item : ControllerObjectTypeItems())
                list->AddString(item);
        fill(IDC_TRD_INTERVAL, kTrendIntervalItems, kTrendIntervalCount);
        fill(IDC_TRD_STORAGE, kTrendStorageItems, kTrendStorageCount);
        m_listsFilled = true;
    }
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("trend logs (graphs)", 30);
    g_trendExportBusy = 0;
    g_fullScaleDrawing = 1;
    // These stay off until the list has been round once; RearmList switches them on.
    for (int id : {IDC_TRD_EXPORT, IDC_TRD_EXPORT_RANGE, IDC_TRD_VIEW})
        EnableControl(id, false);
    SetCaptions(kTitle, {{IDCANCEL, &kExitCaption},
                         {IDC_TRD_SAVE_TO_DISK, &kSaveCaption},
                         {IDC_TRD_RESTORE_FROM_DISK, &kRestoreCaption},
                         {IDC_TRD_VIEW, &kViewCaption},
                         {IDC_TRD_STORAGE_CAPTION, &kStorageCaption},
                         {IDC_TRD_INTERVAL_CAPTION, &kIntervalCaption},
                         {IDC_TRD_TYPE_CAPTION, &kTypeCaption},
                         {IDC_TRD_CLEAR, &kClearCaption},
                         {IDC_TRD_COPY, &kCopyCaption},
                         {IDC_TRD_READ, &kReadCaption},
                         {IDC_TRD_WRITE, &kWriteCaption},
                         {IDC_TRD_EXPORT, &kExportCaption},
                         {IDC_TRD_EXPANDED, &kExpandedCaption},
                         {IDC_TRD_OPEN_EXCEL, &kOpenExcelCaption},
                         {IDC_TRD_PATH_CAPTION, &kPathCaption},
                         {IDC_TRD_SAMPLES_CAPTION, &kSamplesCaption},
                         {IDC_TRD_BROWSE, &kBrowseCaption}});
    if (!OpenPort()) {
        // Without the port no tick would come to do a transfer: it ends here.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    // Comes before ReadTrendConfig, which sets the write, clear and copy buttons by the group
    // reservations.
    ReadReservations();
    m_plot = {};
    m_pollRow = 0;
    m_fastTicks = 0;
    m_excelPath = ReadPathFile(kExcelPathFile).value_or(kDefaultExcel);
    // Puts the Excel path into its control now, because ReadTrendConfig starts by taking the
    // fields back and would replace the member with the old text.
    UpdateData(FALSE);
    ReadTrendConfig();
    m_refreshRequest = true;
    GetPointLabel(kObjAI, 1, 0); // the label cache is loaded before the list needs it
    Sleep(300);
    // Needed beside the constructor's loop because a second run of this method must drop the texts
    // of the previous list.
    for (int n = 0; n < kTrendCount; ++n)
        m_trendPreamble[static_cast<std::size_t>(n)] = DefaultTrendPreamble(n + 1);
    const UINT period = g_useIp ? 1000 : g_busAddress == 255 ? 100 : 500;
    m_timerRunning = StartTimer(period);
    return TRUE;
}

// Reads two separate reservations, each cleared beforehand, so a controller that lacks the feature
// or does not answer leaves nothing reserved.
void CGraficas::ReadReservations() {
    std::string reply;
    m_email = {};
    if (EmailRecordApplies(g_identityText, g_firmwareVersion) && SendAndWait(EmailRecordFrame(), reply) == 0) {
        if (const std::optional<EmailReservation> email = DecodeEmailRecord(reply)) {
            m_email = *email;
            // The e-mail record is applied to the buttons of trends 13 to 16, which are switched
            // on or off to match it.
            for (int trend = 13; trend <= kTrendCount; ++trend)
                EnableControl(IDC_TRD_RADIO_FIRST + trend - 1, !m_email.Reserves(trend));
        } else {
            Tell(Tr6(kEmailRecordError));
        }
    }
    m_trendGroupReserve = {};
    m_mapInForce = false;
    if (g_firmwareVersion >= kMemorySharingFirmware && SendAndWait(TrendMemoryMapFrame(), reply) == 0) {
        if (const std::optional<TrendGroupReserve> reserve = GroupReservesFromMap(reply)) {
            m_trendGroupReserve = *reserve;
            // With a map in force the trend is picked by radio button, where reserved trends can
            // be disabled one by one; previous and next step blindly and are switched off.
            m_mapInForce = true;
            EnableControl(IDC_TRD_PREVIOUS, false);
            EnableControl(IDC_TRD_NEXT, false);
            for (int trend = 1; trend <= kTrendCount; ++trend)
                if (GroupReserved(trend)) EnableControl(IDC_TRD_RADIO_FIRST + trend - 1, false);
        }
    }
}

// Also called by the list when the controller stops answering. The timer is stopped before the
// dialog closes, so no further tick is queued for it.
void CGraficas::OnCancel() {
    g_fullScaleDrawing = 0;
    KillTimer(1);
    m_timerRunning = false;
    CloseDeviceDialog(*this);
}

void CGraficas::OnExit() {
    g_fullScaleDrawing = 0;
    EndDialog(IDCANCEL);
}

// Groups count from 1, the array from 0. Any nonzero code means the group's memory is taken; the
// code itself matters only for the text in the list.
bool CGraficas::GroupReserved(int trend) const {
    return m_trendGroupReserve[static_cast<std::size_t>(TrendGroup(trend) - 1)] != 0;
}

// --- one trend ---

bool CGraficas::ReadTrendConfig() {
    // Dropped first, so a refused exchange or failed read leaves no header of another trend for
    // SaveToDisk to pick up.
    m_lastHeader.reset();
    // A project transfer sets the trend itself; a header's "Nr." 256 would not pass the field's check.
    if (!InProjectTransfer() && !UpdateData(TRUE)) return false;
    EnableControl(IDC_TRD_3K_SAMPLES, m_trend == 3);
    m_lastHeader = ReadHeader(m_trend);
    // With a nonzero status the fields keep their values, yet the method still returns true
    // because the controller did answer.
    if (m_lastHeader && m_lastHeader->status == 0) {
        // A type beyond the list becomes 0 so that it can be selected. The header's number byte
        // counts from 0, the field from 1: byte 6 shows as 7.
        m_pointType = m_lastHeader->type > kTrendTypeLast ? 0 : m_lastHeader->type;
        m_pointNumber = m_lastHeader->numberByte + 1;
        m_intervalIndex = IntervalIndex(m_lastHeader->minutes);
        m_storageModeIndex = StorageIndex(m_lastHeader->bytesPerSample);
        UpdateData(FALSE);
    }
    EnableTrendButtons();
    // True guarantees that m_lastHeader holds a value, which save and restore rely on when they
    // dereference it.
    return m_lastHeader.has_value();
}

void CGraficas::EnableTrendButtons() {
    // Called after each read, so the buttons follow the selected trend from a free group to a
    // reserved one and back.
    const bool free = !GroupReserved(m_trend);
    for (int id : {IDC_TRD_WRITE, IDC_TRD_CLEAR, IDC_TRD_COPY})
        EnableControl(id, free);
    // The export waits for the list's first round.
    EnableControl(IDC_TRD_EXPORT, free && m_fastTicks >= kFastTickCount);
}

// Sends the fields and then reads the trend again, so what is shown afterwards is what the
// controller holds, whether or not it took the write. A reserved group is not written.
void CGraficas::WriteTrendConfig() {
    if (!UpdateData(TRUE) || GroupReserved(m_trend)) return;
    // Interval and storage go in as list positions here, whereas RestoreFromDisk sends the
    // header's own bytes.
    const TrendFileRecord record{static_cast<unsigned>(m_pointType), static_cast<unsigned>(m_pointNumber),
                                 static_cast<unsigned>(m_intervalIndex), static_cast<unsigned>(m_storageModeIndex)};
    std::string reply;
    SendAndWait(TrendRestoreFrame(m_trend, record), reply);
    // The next tick lists this trend first, so its line changes without waiting for a full round.
    m_pollRow = m_trend - 1;
    UpdateData(FALSE);
    ReadTrendConfig();
}

// False can mean "not fitted" or "no answer"; `known` tells them apart. All bits of the mask must
// be set, so a partly matching byte counts as not fitted.
bool CGraficas::ExpandedMemoryFitted(bool& known) {
    std::string reply;
    known = SendAndWait(EepromReadFrame(kEepromInstalledMemory), reply) == 0 && ReplyHasBytes(reply, 1);
    return known && (HexToByte(ReplyByteOffset(0), reply) & kMemExtendedTrends) == kMemExtendedTrends;
}

void CGraficas::ClearTrend() {
    // The trend shown is the trend cleared: the fields are taken first.
    if (!UpdateData(TRUE)) return;
    std::string reply;
    SendAndWait(TrendClearFrame(m_trend), reply);
    // The larger sample store belongs to trend 3 alone, as the option's enabling in
    // ReadTrendConfig shows. Its counters take several frames.
    if (m_trend == 3 && m_use3kSamples)
        for (const std::string& frame : ThreeKCounterClearFrames())
            SendAndWait(frame, reply);
    bool known = false;
    // Without an answer about the memory the expanded counter is left as it is.
    if (ExpandedMemoryFitted(known)) SendAndWait(ExpandedCounterClearFrame(m_trend), reply);
    m_pollRow = m_trend - 1;
    UpdateData(FALSE);
    ReadTrendConfig();
}

void CGraficas::SelectTrend(int trend) {
    m_trend = trend;
    m_trendRadio = trend - 1;
    // The new number must reach its control before the read, because ReadTrendConfig takes the
    // trend from there. The radio index counts from 0, so trend 5 sets 4.
    UpdateData(FALSE);
    ReadTrendConfig();
}

void CGraficas::OnPrevious() {
    if (m_trend > 1) SelectTrend(m_trend - 1);
}

void CGraficas::OnNext() {
    // The upper end comes from the e-mail reservation, so stepping does not enter trends it has
    // taken.
    if (m_trend < m_email.LastTrend()) SelectTrend(m_trend + 1);
}

void CGraficas::OnRadio(UINT id) {
    SelectTrend(static_cast<int>(id) - IDC_TRD_RADIO_FIRST + 1);
}

// Prepares the next trend without writing it: trend 4 with point 7 becomes trend 5 with point 8,
// same type, interval and storage. The read at the start discards unsaved edits of the current
// trend, and at trend 16 nothing moves.
void CGraficas::OnCopy() {
    ReadTrendConfig();
    if (m_trend < kTrendCount) {
        ++m_pointNumber;
        ++m_trend;
        UpdateData(FALSE);
    }
}

void CGraficas::OnExpanded() {
    // When a field fails its check, the point number and the export range go back to 1, a value
    // their checks accept.
    if (!UpdateData(TRUE)) {
        m_pointNumber = 1;
        m_exportFrom = 1;
        m_exportTo = 1;
    }
    UpdateData(FALSE);
}

void CGraficas::OnBrowse() {
    CDirectorios folders;
    folders.DoModal();
}

void CGraficas::OnMemorySharing() {
    if (g_firmwareVersion < kMemorySharingFirmware) {
        CVersionID gate;
        gate.m_requiredVersion = kMemorySharingFirmware;
        gate.DoModal();
        // A version that is still too low ends it here, before the memory-sharing dialog opens.
        if (!gate.m_versionOk) return;
    }
    if (!RunMemorySharingDialog(PlcMemoryFlags{})) return;
    // Runs the start again because the sharing may have changed which groups are reserved: the map
    // is read anew, the list begins at trend 1 and its fast first round is repeated.
    OnInitDialog();
}

// --- the list ---

void CGraficas::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1) PollTrendList();
}

void CGraficas::PollTrendList() {
    PumpMessage();
    // The pump above can deliver another tick or close the dialog, so both are tested after it and
    // before anything is sent.
    if (g_trendTimerBusy || IsEnded()) return;
    TimerBusy busy;
    // Stopped for the length of the work; on the listing path RearmList sets it again at the end.
    KillTimer(1);
    // Leaves only the selected trend's line enabled, which sets it off from the greyed others.
    for (int n = 1; n <= kTrendCount; ++n)
        EnableControl(IDC_TRD_LIST_FIRST + n - 1, n == m_trend);
    if (InProjectTransfer()) {
        if (TakeTransferTick()) RunProjectTransfer();
        return;
    }
    if (m_refreshRequest) {
        m_refreshRequest = false;
        ReadTrendConfig();
    }
    // During an export the list sends nothing, so the link is free for it, but the timer keeps
    // running and the list resumes afterwards.
    if (g_trendExportBusy) {
        RearmList(true);
        return;
    }
    bool known = false;
    // The option is withdrawn only on a clear answer that the memory is missing; a lost reply
    // leaves the user's choice alone.
    if (!ExpandedMemoryFitted(known) && known) {
        m_expandedGraph = 0;
        CheckDlgButton(IDC_TRD_EXPANDED, 0);
        EnableControl(IDC_TRD_EXPANDED, false);
    }
    if (!ListTrend(m_pollRow)) {
        OnCancel(); // a controller that stops answering ends the dialog, without a message
        return;
    }
    // Progress of the round: row 0 shows one plus sign, row 15 shows sixteen.
    SetDlgItemText(IDC_TRD_STATUS, std::string(static_cast<std::size_t>(m_pollRow + 1), '+'));
    m_pollRow = (m_pollRow + 1) % kTrendCount;
    PumpMessage();
    if (!g_trendFlagsState.firstRefreshWaited) {
        g_trendFlagsState.firstRefreshWaited = true;
        Sleep(10); // once a program run, between the two messages
    }
    PumpMessage();
    // The dialog may have closed while messages were pumped, and then the timer must not be armed
    // again.
    if (IsEnded()) return;
    RearmList(false);
}

// Returns false only when the header cannot be read, which ends the dialog. A missing expanded
// counter is shown as 0 instead.
bool CGraficas::ListTrend(int row) {
    const bool expanded = m_expandedGraph != 0;
    SetDlgItemText(IDC_TRD_HEADING, Tr6(expanded ? kExpandedHeading : kHeading));
    TrendListValues v;
    v.trend = row + 1;
    std::string reply;
    if (expanded && SendAndWait(ExpandedCounterFrame(v.trend), reply) == 0)
        v.expandedCount = DecodeExpandedCounter(reply).value_or(0);
    const std::optional<TrendHeader> header = ReadHeader(v.trend);
    if (!header) return false;
    if (header->status != 0) return true; // the line stays as it was
    v.type = header->type > kTrendTypeLast ? 0 : header->type;
    v.number = header->numberByte + 1;
    v.minutes = header->minutes;
    v.bytesPerSample = header->bytesPerSample;
    v.head = header->head;
    v.tail = header->tail;
    v.label = GetPointLabel(static_cast<std::uint8_t>(v.type), static_cast<std::uint8_t>(v.number), 0);
    std::string line = TrendListLine(v, expanded);
    // Taken from the trend's own values before the line may be replaced below, so it describes the
    // trend even where the list shows a reservation.
    m_trendPreamble[static_cast<std::size_t>(row)] = TrendPreamble(v, expanded);
    if (m_email.Reserves(v.trend)) line = kEmailReservedLine;
    const int group = TrendGroup(v.trend);
    // Applied last, so a group reservation takes the place of the e-mail text when both hold for
    // one trend.
    if (const int code = m_trendGroupReserve[static_cast<std::size_t>(group - 1)]) line = GroupReserveText(group, code);
    SetDlgItemText(IDC_TRD_LIST_FIRST + row, line);
    return true;
}

// Chooses the next period and counts the fast ticks. The first 16 calls use the short periods;
// from the 17th on the slow ones apply and, unless an export is running, the export and view
// buttons come on.
void CGraficas::RearmList(bool exporting) {
    UINT period;
    if (m_fastTicks < kFastTickCount) {
        ++m_fastTicks;
        // Over IP 1000 ms; otherwise 250 ms during an export on an address other than 255, else
        // 100 ms.
        period = g_useIp ? 1000 : exporting && g_busAddress != 255 ? 250 : 100;
    } else {
        period = g_useIp ? 2000 : exporting && g_busAddress != 255 ? 750 : 500;
        if (!exporting) {
            for (int id : {IDC_TRD_EXPORT_RANGE, IDC_TRD_VIEW})
                EnableControl(id, true);
            EnableControl(IDC_TRD_EXPORT, !GroupReserved(m_trend));
        }
    }
    m_timerRunning = RearmTimer(period);
}

// --- "GRAFICAS.INI" ---

void CGraficas::SaveToDisk() {
    RunSectionSave([this](int i) -> std::optional<SectionBytes> {
        m_trend = i + 1;
        // The trend number goes to its control first, because outside a project transfer
        // ReadTrendConfig reads it back from there.
        UpdateData(FALSE);
        if (!ReadTrendConfig()) return std::nullopt;
        SetDlgItemText(IDC_TRD_STATUS, Format("Save: %d", m_trend));
        // The header's own bytes are saved, not the fields, so a type or interval that the lists
        // cannot show is not altered on its way to the codec.
        return TrendHeaderBytes(*m_lastHeader);
    });
    if (IsEnded()) return;
    m_trend = 1;
    UpdateData(FALSE);
}

void CGraficas::RestoreFromDisk() {
    RunSectionRestore(kRestoreTag, [this](int i, const SectionBytes& record) {
        m_trend = i + 1;
        // By position the record holds type, point number counted from 0, minutes and bytes per
        // sample in bytes 1 to 4. For the fields they are turned into list positions and a number
        // from 1.
        m_pointType = record[1];
        m_pointNumber = record[2] + 1;
        m_intervalIndex = IntervalIndex(record[3]);
        m_storageModeIndex = StorageIndex(record[4]);
        UpdateData(FALSE);
        // A reserved trend is shown, not written.
        if (!GroupReserved(m_trend)) {
            std::string reply;
            // The record's bytes are sent unchanged, past the lists, so a value without a list
            // entry still goes back as it was saved.
            SendAndWait(TrendHeaderWriteFrame(m_trend, record[1], record[2], record[3], record[4]), reply);
            m_pollRow = m_trend - 1;
            // The reply to the write is not relied on: the header is read back and compared whole.
            // A failed read counts as a mismatch, and the `||` keeps the missing header from being
            // dereferenced.
            if (!ReadTrendConfig() || TrendHeaderBytes(*m_lastHeader) != record)
                NoteProblem(Format("trend %d: the controller does not hold what was written", m_trend));
        }
        SetDlgItemText(IDC_TRD_STATUS, Format("Restore %d", m_trend));
    });
    // The fields are reset to trend 1 only while the dialog still exists; no read follows.
    if (IsEnded()) return;
    m_trend = 1;
    UpdateData(FALSE);
}
