/*
 * Shows two status banks as rows of bits, one bank per timer tick. g_binaryBankToggle selects the
 * bank: 0 reads the inputs, anything else the outputs with the lighting groups behind them. It
 * flips after each exchange, answered or not, so a bank that fails does not keep the other from
 * being read. The toggle lives outside the dialog and survives closing it.
 */
#include "views/binarios.h"

#include "device/DeviceTexts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ViewsTemplates.h"
#include "views/LiveFormats.h"

namespace {

constexpr UINT kFirstPeriodMs = 250;
constexpr UINT kPeriodMs = 1000;
constexpr int kUnits = 5;           // master, #100..#103: one byte each
constexpr int kLightingBytes = 3;   // groups 1..8, 9..16, 17..20
// Has to equal kUnits + kLightingBytes, 5 + 3: the reply length is checked against it before the
// last lighting byte, at index 7, is read.
constexpr int kOutputBankBytes = 8; // outputs 1..40, then the lighting groups as outputs 41..60
constexpr char kBeatMark = '\xA9';

const Texts6 kTitle = {
    "Entradas y salidas binarias", "Binary inputs and outputs", W("Entrées et sorties binaires"),
    W("Binäre Ein- und Ausgänge"), "Ingressi e uscite binari",  "Binaire in- en uitgangen",
};
const Texts6 kInputs = {"Entradas binarias",  "Binary inputs",   W("Entrées binaires"),
                        W("Binäre Eingänge"), "Ingressi binari", "Binaire ingangen"};
const Texts6 kOutputs = {"Salidas binarias",   "Binary outputs", "Sorties binaires",
                         W("Binäre Ausgänge"), "Uscite binarie", "Binaire uitgangen"};
const Texts6 kLighting = {"Grupos de alumbrado", "Lighting groups",         W("Groupes d'éclairage"),
                          "Beleuchtungsgruppen", "Gruppi di illuminazione", "Verlichtingsgroepen"};

} // namespace

Cbinarios::Cbinarios() : CDeviceDialog(IDD_BINARIOS) {}

Cbinarios::~Cbinarios() {
    ClosePort();
}

BOOL Cbinarios::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_BI_GROUP, &kInputs},
                         {IDC_BO_GROUP, &kOutputs},
                         {IDC_LG_GROUP, &kLighting},
                         {IDOK, &kCaptionExit}});
    if (OpenPort()) StartTimer(kFirstPeriodMs);
    return TRUE;
}

void Cbinarios::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    const bool inputs = g_binaryBankToggle == 0;
    std::string reply;
    // The bank's data bytes from the first: one byte per unit, then (outputs) the lighting groups.
    const int sub = inputs ? kRamStatusBits1 : kRamStatusBits2;
    // The length check comes before any byte is decoded. An inputs reply needs 5 bytes and an
    // outputs reply 8; a shorter one is dropped whole and the rows keep their last text.
    if (SendAndWait(TableReadFrame(kTableRam, sub, 0), reply) == 0 &&
        ReplyHasBytes(reply, inputs ? kUnits : kOutputBankBytes)) {
        for (int unit = 0; unit < kUnits; ++unit)
            SetDlgItemText((inputs ? IDC_BI_ROW_FIRST : IDC_BO_ROW_FIRST) + unit,
                           BitGroupText(HexToByte(ReplyByteOffset(unit), reply)));
        // The lighting bytes follow the five unit bytes, at indexes 5 to 7. The last covers groups
        // 17 to 20, hence its limit of 4.
        if (!inputs)
            for (int group = 0; group < kLightingBytes; ++group)
                SetDlgItemText(IDC_LG_ROW_FIRST + group,
                               BitGroupText(HexToByte(ReplyByteOffset(kUnits + group), reply),
                                            group == kLightingBytes - 1 ? 4 : 9));
    }
    g_binaryBankToggle = inputs ? 1 : 0;
    // Built after the flip, so the status reflects the bank that the next tick will read.
    SetDlgItemText(IDC_BIN_STATUS, UpdatingText(g_binaryBankToggle, kBeatMark));
    RearmTimer(kPeriodMs);
}
