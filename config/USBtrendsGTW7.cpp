/*
 * Edits the gateway's USB trend definitions one record at a time. The free functions turn a trend
 * number and its fields into table addresses and frames, and the dialog sends those frames and
 * decodes the replies. The trend number in the box decides which record is read, written or
 * cleared, so the methods transfer the controls before they use it. Moving to the previous or next
 * trend writes the current record first and then reads the new one.
 */
#include "config/USBtrendsGTW7.h"

#include <array>

#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/DatabaseTemplates.h"
#include "resources/celmora/UsbTrendsTemplates.h"
#include "state/Language.h"

namespace {

constexpr int kFirstRecord = 30536;
constexpr int kClearAddress = 68;
constexpr int kLastVariable = 2048;
// Shown for a stored period that the list does not offer.
constexpr int kOtherPeriodIndex = 7; // "15 min."
// Each entry is the minutes of the text at the same position in kPeriods, so the two lists must
// change together.
constexpr std::array<int, 11> kPeriodMinutes = {0, 1, 2, 3, 4, 5, 10, 15, 20, 30, 60};

const char* const kPeriods[] = {"Disabled", "1 min.",  "2 min.",  "3 min.",  "4 min.", "5 min.",
                                "10 min.",  "15 min.", "20 min.", "30 min.", "60 min."};

// The six texts stand in the order Spanish, English, French, German, Italian, Dutch, as in the
// tables below.
const Texts6 kTitle = {"Configurar tendencias en la memoria USB del GTW7", "Set trends on the USB memory of the GTW7",
                       W("Définir les tendances sur la mémoire USB du GTW7"), "Trends im USB-Speicher des GTW7 einstellen",
         "Impostare i trend sulla memoria USB del GTW7", "Trends instellen op het USB-geheugen van de GTW7"};
const DialogCaption kCaptions[] = {
    {IDT_USBT_NUMBER, {W("Tendencia nº"), "Trend #", "Tendance n°", "Trend Nr.", "Trend n.", "Trend nr."}},
    {IDT_USBT_TYPE, {"Tipo de variable", "Variable type", "Type de variable", "Variablentyp", "Tipo di variabile",
                     "Type variabele"}},
    {IDT_USBT_VARIABLE, {"Var. #", "Var. #", "Var. #", "Var. Nr.", "Var. n.", "Var. nr."}},
    {IDT_USBT_PERIOD, {"Periodo", "Period", W("Période"), "Periode", "Periodo", "Periode"}},
    {IDC_USBT_READ, {"Leer", "Read", "Lire", "Lesen", "Leggi", "Lezen"}},
    {IDC_USBT_SAVE, {"Guardar cambios", "Save changes", "Enregistrer", W("Änderungen speichern"),
                     "Salva modifiche", "Wijzigingen opslaan"}},
    {IDCANCEL, {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"}},
    {IDC_USBT_CLEAR, {"Borrar datos de la tendencia seleccionada", "Clear selected trend data",
                      W("Effacer les données de la tendance choisie"), "Daten des gewählten Trends löschen",
                      "Cancella i dati del trend selezionato", "Gegevens van gekozen trend wissen"}},
};

const Texts6 kCleared = {
    W("Los datos de la tendencia seleccionada se han borrado del archivo de la memoria USB."),
    "The data of the selected trend has been deleted from the file on the USB memory.",
    W("Les données de la tendance choisie ont été effacées du fichier de la mémoire USB."),
    W("Die Daten des gewählten Trends wurden aus der Datei im USB-Speicher gelöscht."),
    "I dati del trend selezionato sono stati cancellati dal file sulla memoria USB.",
    "De gegevens van de gekozen trend zijn gewist uit het bestand op het USB-geheugen.",
};

} // namespace

// 20 minutes gives index 8. An unlisted 7 gives index 7, "15 min.", and saving that record then
// stores 15.
int UsbTrendPeriodIndex(int minutes) {
    for (std::size_t i = 0; i < kPeriodMinutes.size(); ++i)
        if (kPeriodMinutes[i] == minutes) return static_cast<int>(i);
    return kOtherPeriodIndex;
}

// Index 0 and the -1 of an empty selection both give 0 minutes, the value of "Disabled".
int UsbTrendPeriodMinutes(int index) {
    return index > 0 && index < static_cast<int>(kPeriodMinutes.size()) ? kPeriodMinutes[static_cast<std::size_t>(index)]
                                                                         : 0;
}

// Trends count from 1 and the base is not adjusted for that, so trend 1 is at 30540 and trend 10
// at 30576.
int UsbTrendAddress(int trend) {
    return kFirstRecord + 4 * trend;
}

std::string UsbTrendWriteFrame(int trend, int periodIndex, int type, int variable) {
    // The device counts variables from 0 and takes the low byte first. Variable 300 is stored as
    // 299, sent as 43 and then 1. ReadUsbTrend decodes the same four-byte layout: minutes, type,
    // low byte, high byte.
    const int stored = variable - 1;
    const std::uint8_t bytes[] = {static_cast<std::uint8_t>(UsbTrendPeriodMinutes(periodIndex)),
                                  static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(stored % 256),
                                  static_cast<std::uint8_t>(stored / 256)};
    return ExtMemoryWriteFrame(kBankSystem, UsbTrendAddress(trend), bytes);
}

std::string UsbTrendClearFrame(int trend) {
    // The trend's own number, counted from 1, is the data byte; the address is the same for every
    // trend.
    const std::uint8_t byte[] = {static_cast<std::uint8_t>(trend)};
    return ExtMemoryWriteFrame(kBankSystem, kClearAddress, byte);
}

CUSBtrendsGTW7::CUSBtrendsGTW7() : CDeviceDialog(IDD_USB_TRENDS_GTW7) {
    ON_BN_CLICKED(IDC_USBT_READ, &CUSBtrendsGTW7::ReadUsbTrend);
    ON_BN_CLICKED(IDC_USBT_SAVE, &CUSBtrendsGTW7::OnSave);
    ON_BN_CLICKED(IDC_USBT_CLEAR, &CUSBtrendsGTW7::ClearUsbTrendData);
    ON_BN_CLICKED(IDC_USBT_PREVIOUS, &CUSBtrendsGTW7::OnPrevious);
    ON_BN_CLICKED(IDC_USBT_NEXT, &CUSBtrendsGTW7::OnNext);
}

void CUSBtrendsGTW7::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_USBT_NUMBER, m_usbTrendNumber);
    // These limits also guard the buttons: a number outside them makes UpdateData(TRUE) fail, and
    // the handlers send nothing.
    DDV_MinMaxInt(pDX, m_usbTrendNumber, 1, kUsbTrends);
    DDX_CBIndex(pDX, IDC_USBT_TYPE, m_usbTrendType);
    DDX_Text(pDX, IDC_USBT_VARIABLE, m_usbTrendVariable);
    DDV_MinMaxInt(pDX, m_usbTrendVariable, 1, kLastVariable);
    DDX_CBIndex(pDX, IDC_USBT_PERIOD, m_usbTrendPeriod);
}

BOOL CUSBtrendsGTW7::OnInitDialog() {
    auto fill = [this](int id, auto& items) {
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
            for (const auto& item : items)
                combo->AddString(item);
    };
    // Both lists are filled before the base call, so that the first transfer finds the items it
    // selects.
    fill(IDC_USBT_TYPE, ControllerObjectTypeItems());
    fill(IDC_USBT_PERIOD, kPeriods);
    CDeviceDialog::OnInitDialog();
    ReadUsbTrend();
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, kCaptions);
    return TRUE;
}

void CUSBtrendsGTW7::ReadUsbTrend() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    // The fields change only after an accepted reply with all four bytes; otherwise the previous
    // values stay on screen.
    if (SendAndWait(TableReadFrame(kTableExtMemory, kBankSystem, UsbTrendAddress(m_usbTrendNumber)), reply) == 0 &&
        ReplyHasBytes(reply, 4)) {
        auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
        m_usbTrendPeriod = UsbTrendPeriodIndex(b(0));
        // A type code past the end of the list has no item to select and falls back to the first
        // one.
        m_usbTrendType = b(1) < static_cast<int>(ControllerObjectTypeItems().size()) ? b(1) : 0;
        // Undoes the split made by UsbTrendWriteFrame: low byte 43 and high byte 1 give 256 + 43 +
        // 1 = 300. Two bytes of 0xFF give 65536, which the next line turns into 1.
        const int variable = b(3) * 256 + b(2) + 1;
        // A number the field cannot hold (erased memory) would lock every button behind its check.
        m_usbTrendVariable = variable <= kLastVariable ? variable : 1;
    }
    UpdateData(FALSE);
}

bool CUSBtrendsGTW7::WriteUsbTrend() {
    if (!UpdateData(TRUE)) return false;
    std::string reply;
    if (SendAndWait(UsbTrendWriteFrame(m_usbTrendNumber, m_usbTrendPeriod, m_usbTrendType, m_usbTrendVariable),
                    reply) == 0)
        return true;
    AfxMessageBox(Tr6(kTextWriteDevice));
    return false;
}

void CUSBtrendsGTW7::OnSave() {
    // The result is not needed here, since WriteUsbTrend reports a failed send itself.
    WriteUsbTrend();
}

void CUSBtrendsGTW7::OnOK() {
    WriteUsbTrend();
    EndDialog(IDOK);
}

void CUSBtrendsGTW7::ClearUsbTrendData() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    AfxMessageBox(Tr6(SendAndWait(UsbTrendClearFrame(m_usbTrendNumber), reply) == 0 ? kCleared : kTextWriteDevice));
}

void CUSBtrendsGTW7::OnPrevious() {
    if (!UpdateData(TRUE)) return;
    // The write comes before the number changes, so the edits go to the trend they were made for.
    WriteUsbTrend();
    if (m_usbTrendNumber > 1) --m_usbTrendNumber;
    // The new number must reach its box before ReadUsbTrend, which starts by reading the controls
    // and would otherwise bring the old number back. At trend 1 the number stays and the same
    // record is read again.
    UpdateData(FALSE);
    ReadUsbTrend();
}

void CUSBtrendsGTW7::OnNext() {
    if (!UpdateData(TRUE)) return;
    WriteUsbTrend();
    // At the last trend the number stays, so the record just written is read back.
    if (m_usbTrendNumber < kUsbTrends) ++m_usbTrendNumber;
    UpdateData(FALSE);
    ReadUsbTrend();
}
