#include "config/EtiquetaLCDremotePt.h"

#include <array>
#include <vector>

#include "config/LcdLabels.h"
#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/SystemConfigTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr UINT kTransferTickMs = 300;
constexpr const char* kSectionHeader = "[LCD REMOTO]";
constexpr const char* kListingFile = "LABELS_LCD.TXT";
constexpr const char* kRestoreTag = "EtiquetaLCDremotePt";
constexpr const char* kTimerFailure = "Error setting TIMER. ";

// Spanish whatever the language.
Texts6 Same(const std::string& text) {
    return {text, text, text, text, text, text};
}
const Texts6 kOverwrite = Same(W("¿ Sobreescribir archivo existente ?\n\n%s"));
const Texts6 kWriteFailure = Same("Error al escribir LCD_REMOTO.INI");
const std::string kRestoreQuestion = W("¿Seguro quiere escribir el programa en el TQ8 con el del archivo?\n\n%s");
constexpr const char* kReadFailure = "Error al leer LCD_REMOTO.INI";

std::string Equals() {
    return std::string(kBannerRuleWidth, '=');
}

} // namespace

CEtiquetaLCDremotePt::CEtiquetaLCDremotePt() : CDeviceDialog(IDD_LCD_LABELS, "LCD_REMOTO.INI") {
    MapStandardButtons(IDC_LCDL_READ, IDC_LCDL_SAVE, IDC_LCDL_SAVE_DISK, IDC_LCDL_RESTORE_DISK);
    UseSectionFileTexts({&kOverwrite, &kWriteFailure, kSectionEnd, nullptr});
    ON_BN_CLICKED(IDC_LCDL_PREVIOUS, &CEtiquetaLCDremotePt::OnPrevious);
    ON_BN_CLICKED(IDC_LCDL_NEXT, &CEtiquetaLCDremotePt::OnNext);
    ON_BN_CLICKED(IDC_LCDL_ERASE, &CEtiquetaLCDremotePt::OnErase);
    ON_BN_CLICKED(IDC_LCDL_COPY, &CEtiquetaLCDremotePt::CopyLcdLabelNext);
    ON_BN_CLICKED(IDC_LCDL_DOCUMENT, &CEtiquetaLCDremotePt::DocumentLcdLabels);
}

void CEtiquetaLCDremotePt::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCDL_PROGRESS, m_progress);
    DDX_Text(pDX, IDC_LCDL_LABEL, m_label);
    DDV_MaxChars(pDX, m_label, kLcdLabelBytes);
    DDX_Text(pDX, IDC_LCDL_NUMBER, m_number);
    DDV_MinMaxInt(pDX, m_number, 1, kLcdLabelCount);
    DDX_Check(pDX, IDC_LCDL_AUTO_SAVE, m_autoSave);
}

BOOL CEtiquetaLCDremotePt::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("LCD remote labels", 70);
    m_portOpen = OpenPort();
    if (!m_portOpen) {
        // A project transfer never waits for a person: the section fails at once.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    ReadLcdLabel();
    if (SetTimer(1, kTransferTickMs) == 0) {
        Tell(kTimerFailure);
        if (InProjectTransfer()) {
            NoteProblem("timer 1 cannot be started");
            AbandonProjectTransfer();
        }
    }
    return TRUE;
}

void CEtiquetaLCDremotePt::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1 && TakeTransferTick()) RunProjectTransfer();
}

void CEtiquetaLCDremotePt::OnCancel() {
    m_portOpen = false;
    CloseDeviceDialog(*this);
}

void CEtiquetaLCDremotePt::TransferSave() {
    SaveToDisk();
    if (g_createDocumentation) DocumentLcdLabels();
}

void CEtiquetaLCDremotePt::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_LCDL_STATUS, text);
}

bool CEtiquetaLCDremotePt::ReadLcdLabel() {
    if (!UpdateData(TRUE)) return false;
    BeginWaitCursor();
    std::string reply;
    const bool read =
        SendAndWait(EepromReadFrame(LcdLabelAddress(m_number)), reply) == 0 && ReplyHasBytes(reply, kLcdLabelBytes);
    if (read) {
        for (int i = 0; i < kLcdLabelBytes; ++i)
            m_readBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexToByte(ReplyByteOffset(i), reply));
        m_label = LcdLabelDisplay(m_readBytes);
        UpdateData(FALSE);
    }
    EndWaitCursor();
    return read;
}

bool CEtiquetaLCDremotePt::WriteLcdLabel() {
    if (!UpdateData(TRUE)) {
        NoteProblem(Format("label %d not written: the fields refused it", m_number));
        return false;
    }
    const auto image = LcdLabelImage(m_label);
    if (!image) return false;
    BeginWaitCursor();
    int refused = 0;
    for (int i = 0; i < kLcdLabelBytes; ++i) {
        std::string reply;
        if (SendAndWait(EepromWriteFrame(LcdLabelAddress(m_number) + i, (*image)[static_cast<std::size_t>(i)]),
                        reply) != 0)
            ++refused;
    }
    EndWaitCursor();
    if (refused == 0) return true;
    m_refusedWrites += refused;
    NoteProblem(Format("label %d: %d writes refused", m_number, refused));
    return false;
}

void CEtiquetaLCDremotePt::ReportRefusedWrites() {
    if (m_refusedWrites != 0 && !InProjectTransfer()) Tell(Tr6(kTextWriteDevice));
    m_refusedWrites = 0;
}

void CEtiquetaLCDremotePt::WriteToDevice() {
    WriteLcdLabel();
    ReportRefusedWrites();
}

void CEtiquetaLCDremotePt::OnPrevious() {
    if (!UpdateData(TRUE)) return;
    if (m_number > 1) {
        WriteLcdLabel();
        --m_number;
    }
    ReportRefusedWrites();
    UpdateData(FALSE);
    ReadLcdLabel();
}

void CEtiquetaLCDremotePt::OnNext() {
    if (!UpdateData(TRUE)) return;
    if (m_number < kLcdLabelCount) {
        WriteLcdLabel();
        ++m_number;
    }
    ReportRefusedWrites();
    UpdateData(FALSE);
    ReadLcdLabel();
}

void CEtiquetaLCDremotePt::OnErase() {
    SetDlgItemText(IDC_LCDL_LABEL, "");
}

void CEtiquetaLCDremotePt::CopyLcdLabelNext() {
    ReadLcdLabel();
    if (m_number < kLcdLabelCount) {
        ++m_number;
        if (m_autoSave) m_label = IncrementLcdLabel(m_label);
    }
    UpdateData(FALSE);
    if (m_autoSave) {
        WriteLcdLabel();
        ReportRefusedWrites();
    }
}

void CEtiquetaLCDremotePt::SaveToDisk() {
    SectionFileWriter file;
    if (!BeginSectionSave(file)) return;
    std::vector<std::string> unread;
    std::vector<std::string> uncarried;
    {
        LongOperation work(*this, &m_progress, 1, kLcdLabelCount);
        file.Line(kSectionHeader);
        for (int n = 1; n <= kLcdLabelCount && work.Pump(); ++n) {
            m_number = n;
            UpdateData(FALSE);
            if (!ReadLcdLabel()) {
                unread.push_back(Format("label %d", n));
                continue;
            }
            // The bytes as held, not the display form: its blank marks would come back as 0xB7.
            const LcdLabelLine saved = LcdLabelSectionLine(n, m_readBytes);
            if (!saved.refusal.empty()) uncarried.push_back(saved.refusal);
            file.Line(saved.line);
            work.Position(n);
            ShowStatus(Format("Guardando: %d", n));
        }
        if (!unread.empty()) {
            // Nothing stale is saved: the previous file stays.
            file.Abandon();
            NoteProblem("not read: " + JoinNames(unread) + "; " + SectionPath() + " was left as it was");
            return;
        }
        FinishSectionSave(file, work, uncarried);
    }
}

void CEtiquetaLCDremotePt::RestoreFromDisk() {
    const std::string path = SectionPath();
    if (!InProjectTransfer() && !AskYesNo(Format(kRestoreQuestion.c_str(), path.c_str()))) return;
    SectionFileReader file;
    file.ReadThroughEndMarks();
    std::vector<std::string> labels;
    std::string why;
    if (!file.Open(path, 256)) {
        why = file.LastError().empty() ? path + " cannot be read" : file.LastError();
    } else {
        std::string line;
        while (labels.size() < kLcdLabelCount && file.Next(line)) {
            if (file.Refused()) {
                why = Format("line %d of %s is no label", file.LineNumber(), path.c_str());
                break;
            }
            labels.push_back(LcdLabelFromLine(line));
        }
        if (why.empty() && labels.size() < kLcdLabelCount)
            why = Format("%s holds %zu labels of 50", path.c_str(), labels.size());
        else if (why.empty() && !file.EndsHere())
            why = Format("line %d of %s is not its end \"[FIN]\"", file.LineNumber() + 1, path.c_str());
    }
    if (!why.empty()) {
        // Refused whole before the first write, like a file that cannot be read.
        NoteProblem(why);
        CliFileOpenError(path, kRestoreTag, why);
        Tell(kReadFailure);
        return;
    }
    {
        LongOperation work(*this, &m_progress, 1, kLcdLabelCount);
        for (int n = 1; n <= kLcdLabelCount && work.Pump(); ++n) {
            MarkRecord();
            m_number = n;
            m_label = labels[static_cast<std::size_t>(n - 1)];
            UpdateData(FALSE);
            WriteLcdLabel();
            work.Position(n);
            ShowStatus(Format("Restaurando: %d de 50", n));
        }
        MarkRestoreDone();
    }
    ReportRefusedWrites();
}

void CEtiquetaLCDremotePt::DocumentLcdLabels() {
    if (!UpdateData(TRUE)) return;
    // A project save writes nothing: the shown label is the last one read, in its
    // display form, whose blank marks would be written as 0xB7 bytes.
    if (!InProjectTransfer()) {
        WriteLcdLabel();
        ReportRefusedWrites();
    }
    GetPointLabel(kObjADB, 1, 1); // reloads the point-label cache
    ReportWriter report = ReportWriter::InProject(kListingFile, {.failureText = "Error writing LABELS_LCD.TXT"});
    if (report.Open()) {
        LongOperation work(*this, &m_progress, 1, kLcdLabelCount);
        report.Row(Equals());
        report.Row(Format("  Nombre del controlador     [%s]", g_controllerModelText.c_str()));
        report.Row(g_busAddress == 255 ? W("  Dirección del controlador: [USB]")
                                       : Format(W("  Dirección del controlador: [%d]").c_str(), g_busAddress));
        report.Row(Equals());
        report.Row("");
        report.Banner({"  [ETIQUETAS PARA LCD 1-50 Y RMT-1..50 en BACNET]"});
        report.Row("");
        for (int n = 1; n <= kLcdLabelCount && work.Pump(); ++n) {
            work.Position(n);
            m_number = n;
            UpdateData(FALSE);
            if (ReadLcdLabel())
                report.Row(Format("ETIQUETA_LCD-%d/BACnet_RMT-%d,\t[%s]", n, n, m_label.c_str()));
            else
                report.NotRead(Format("ETIQUETA_LCD-%d/BACnet_RMT-%d,", n, n));
            ShowStatus(Format("Documentando: %d", n));
        }
        report.Row("");
        report.Row(kSectionEnd);
        report.Row("");
        if (!report.Close()) NoteProblem(report.Path() + " cannot be written");
    }
    report.Show();
}
