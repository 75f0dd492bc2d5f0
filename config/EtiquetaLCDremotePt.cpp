/*
 * Edits controller labels held in EEPROM, one at a time: m_number picks the label, a read fetches
 * its bytes in one frame, and a write sends one frame per byte. m_label holds the display form and
 * m_readBytes the bytes as read; saving and restoring work on bytes so that the display form never
 * reaches the file or the device. ReadLcdLabel and WriteLcdLabel first pull the controls into the
 * fields, so code that changes m_number or m_label must call UpdateData(FALSE) before them.
 * Refused writes add up in m_refusedWrites until ReportRefusedWrites ends the operation.
 */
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
constexpr const char* kListingFile = "LABELS_LCD.TXT";
constexpr const char* kRestoreTag = "EtiquetaLCDremotePt";
constexpr const char* kTimerFailure = "Error setting TIMER. ";

// Spanish whatever the language.
Texts6 Same(const std::string& text) {
    return {text, text, text, text, text, text};
}
// The constructor passes the addresses of these texts, so they live at namespace scope and outlast
// any one dialog.
const Texts6 kOverwrite = Same(W("¿ Sobreescribir archivo existente ?\n\n%s"));
const Texts6 kWriteFailure = Same("Error al escribir LCD_REMOTO.INI");
const Texts6 kRestoreQuestion =
    Same(W("¿Seguro quiere escribir el programa en el TQ8 con el del archivo?\n\n%s"));
const Texts6 kReadFailure = Same("Error al leer LCD_REMOTO.INI");

std::string Equals() {
    return std::string(kBannerRuleWidth, '=');
}

} // namespace

CEtiquetaLCDremotePt::CEtiquetaLCDremotePt() : CDeviceDialog(IDD_LCD_LABELS, kLcdLabelCodec) {
    MapStandardButtons(IDC_LCDL_READ, IDC_LCDL_SAVE, IDC_LCDL_SAVE_DISK, IDC_LCDL_RESTORE_DISK);
    UseSectionFileTexts({&kOverwrite, &kWriteFailure, nullptr, &kReadFailure, &kRestoreQuestion});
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

// The port must be open before the first read, and the timer starts last. A failed open still
// returns TRUE: the dialog stays up, without a first read or a timer.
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
    // SetTimer returns 0 on failure. By hand that costs only a message, but a project transfer is
    // driven by these ticks from OnTimer and would never run, so it is abandoned.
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

// The listing comes after the save and reads every label from the controller again.
void CEtiquetaLCDremotePt::TransferSave() {
    SaveToDisk();
    if (g_createDocumentation) DocumentLcdLabels();
}

void CEtiquetaLCDremotePt::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_LCDL_STATUS, text);
}

// Takes the label number from the control, not from whatever m_number held before; a number
// changed in code and not yet shown would be overwritten here.
bool CEtiquetaLCDremotePt::ReadLcdLabel() {
    if (!UpdateData(TRUE)) return false;
    BeginWaitCursor();
    std::string reply;
    // SendAndWait returns 0 on success. The length check runs only then, and a reply too short for
    // a whole label counts as not read.
    const bool read =
        SendAndWait(EepromReadFrame(LcdLabelAddress(m_number)), reply) == 0 && ReplyHasBytes(reply, kLcdLabelBytes);
    if (read) {
        // Reached only with a complete reply, so m_readBytes and m_label change together or not at
        // all.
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
    return WriteLcdImage(*image);
}

// Uses m_number as it stands, without reading the controls. The loop goes on after a refusal: if
// two of the eight bytes are refused, the other six are still sent, the label is left part old and
// part new, and the count grows by 2.
bool CEtiquetaLCDremotePt::WriteLcdImage(std::span<const std::uint8_t, kLcdLabelBytes> image) {
    BeginWaitCursor();
    int refused = 0;
    for (int i = 0; i < kLcdLabelBytes; ++i) {
        std::string reply;
        if (SendAndWait(EepromWriteFrame(LcdLabelAddress(m_number) + i, image[static_cast<std::size_t>(i)]),
                        reply) != 0)
            ++refused;
    }
    EndWaitCursor();
    if (refused == 0) return true;
    // Added, not assigned, so a restore over many labels ends in one message instead of one per
    // label.
    m_refusedWrites += refused;
    NoteProblem(Format("label %d: %d writes refused", m_number, refused));
    return false;
}

// Inside a project transfer no message box appears, since WriteLcdImage has already noted each
// label. The count is cleared either way, so it cannot carry over into the next operation.
void CEtiquetaLCDremotePt::ReportRefusedWrites() {
    if (m_refusedWrites != 0 && !InProjectTransfer()) Tell(Tr6(kTextWriteDevice));
    m_refusedWrites = 0;
}

void CEtiquetaLCDremotePt::WriteToDevice() {
    WriteLcdLabel();
    ReportRefusedWrites();
}

// Writes the shown label under its old number before stepping, whatever the auto-save box says.
// The new number is then pushed to the control, because ReadLcdLabel takes it from there. On label
// 1 nothing is written and the read replaces any unsaved text.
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

// Mirror of OnPrevious: on the last label it only reads again.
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

// Empties the control alone; m_label follows at the next UpdateData(TRUE), and the controller
// keeps its label until a write.
void CEtiquetaLCDremotePt::OnErase() {
    SetDlgItemText(IDC_LCDL_LABEL, "");
}

// Starts from the controller's copy, so unsaved typing is replaced. Without auto-save, copying
// label 12 shows its text under number 13 and sends nothing; with it, the text is incremented and
// written to 13. On the last label neither number nor text advances.
void CEtiquetaLCDremotePt::CopyLcdLabelNext() {
    ReadLcdLabel();
    if (m_number < kLcdLabelCount) {
        ++m_number;
        if (m_autoSave) m_label = IncrementLcdLabel(m_label);
    }
    // Must precede WriteLcdLabel, which reads number and text back from the controls.
    UpdateData(FALSE);
    if (m_autoSave) {
        WriteLcdLabel();
        ReportRefusedWrites();
    }
}

void CEtiquetaLCDremotePt::SaveToDisk() {
    RunSectionSave(
        [this](int i) -> std::optional<SectionBytes> {
            m_number = i + 1;
            UpdateData(FALSE);
            // An empty optional tells RunSectionSave that this label has no bytes, rather than
            // passing on those of the label before.
            if (!ReadLcdLabel()) return std::nullopt;
            ShowStatus(Format("Guardando: %d", m_number));
            // The bytes as held, not the display form: its blank marks would come back as 0xB7.
            const auto held = LcdLabelHeld(m_readBytes);
            return SectionBytes(held.begin(), held.end());
        },
        &m_progress);
}

void CEtiquetaLCDremotePt::RestoreFromDisk() {
    RunSectionRestore(
        kRestoreTag,
        [this](int i, const SectionBytes& image) {
            m_number = i + 1;
            // The fixed-size span does not check the length: image must hold at least
            // kLcdLabelBytes bytes.
            const std::span<const std::uint8_t, kLcdLabelBytes> bytes(image.data(), kLcdLabelBytes);
            m_label = LcdLabelDisplay(bytes);
            UpdateData(FALSE);
            // Sends the file's bytes directly, as WriteLcdLabel would rebuild them from the
            // display text. A refusal does not stop the remaining labels; it is counted for the
            // single report at the end.
            WriteLcdImage(bytes);
            ShowStatus(Format("Restaurando: %d de 50", m_number));
        },
        &m_progress);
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
        // Bus address 255 is listed as USB, any other value as a number.
        report.Row(g_busAddress == 255 ? W("  Dirección del controlador: [USB]")
                                       : Format(W("  Dirección del controlador: [%d]").c_str(), g_busAddress));
        report.Row(Equals());
        report.Row("");
        report.Banner({"  [ETIQUETAS PARA LCD 1-50 Y RMT-1..50 en BACNET]"});
        report.Row("");
        // When Pump returns false the listing stops early, but the closing rows are still written.
        // The dialog is left on the last label visited.
        for (int n = 1; n <= kLcdLabelCount && work.Pump(); ++n) {
            work.Position(n);
            m_number = n;
            UpdateData(FALSE);
            // After a failed read m_label still holds the previous label, so the row is marked as
            // not read instead of printing it.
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
