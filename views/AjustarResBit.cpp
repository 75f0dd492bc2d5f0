/*
 * Moves a single 0/1 value between the dialog's controls and a controller register. Reading and
 * writing both begin with UpdateData(TRUE), so the controls, not the fields, decide which register
 * and core are addressed. m_valueKnown tells whether m_value can be used: a failed read clears it,
 * and a write is refused without it. Outside a clearing run, a write attempt that reached the link
 * is followed by a read, so the screen shows the controller's state.
 */
#include "views/AjustarResBit.h"

#include "device/DeviceTexts.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ViewsTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"

namespace {

constexpr int kResBitCount = 255;
// Core 1 uses wire addresses 0 to 254 and core 2 uses 256 to 510, so the two never overlap.
constexpr int kCore2Offset = 256;
constexpr float kDualCoreFirmware = 2.49f;
// The LEDs are ordinary registers at the top of the range, outside the protected numbers, so the
// filter for clearing lets them through too.
constexpr int kGreenLed = 254;
constexpr int kRedLed = 255;

// Language order: Spanish, English, French, German, Italian, Dutch. The caption tables below
// follow it.
const Texts6 kTitle = {
    W("Modificar registros RES_BIT y RES_BIT2 de doble núcleo"),
    "Modify RES_BIT registers and RES_BIT2 from dual core",
    W("Modifier les registres RES_BIT et RES_BIT2 du double cœur"),
    "RES_BIT-Register und RES_BIT2 des Doppelkerns ändern",
    "Modifica registri RES_BIT e RES_BIT2 del doppio core",
    "RES_BIT-registers en RES_BIT2 van dubbele kern wijzigen",
};
const Texts6 kCurrentValue = {"Valor actual 1/0",   "Current value 1/0",  "Valeur actuelle 1/0",
                              "Aktueller Wert 1/0", "Valore attuale 1/0", "Huidige waarde 1/0"};
const Texts6 kGreenLedCaption = {"LED verde",    "Green LED", "LED verte",
                                 W("Grüne LED"), "LED verde", "Groene LED"};
const Texts6 kRedLedCaption = {"LED rojo", "Red LED", "LED rouge", "Rote LED", "LED rossa", "Rode LED"};
const Texts6 kName = {"Nombre:", "Name:", "Nom :", "Name:", "Nome:", "Naam:"};
const Texts6 kCore2 = {W("RES_BIT2 Núcleo 2"), "RES_BIT2 Core 2", W("RES_BIT2 Cœur 2"),
                       "RES_BIT2 Kern 2",      "RES_BIT2 Core 2", "RES_BIT2 Kern 2"};

const char* const kFixedTimers = "RES_BIT-37..39 son timers fijos 1, 2, 4 segundos\nno es recomendable que "
                                 "sean modificados por el usuario.";
const char* const kPowerOnTimers =
    "RES_BIT-251..253 son bits de reset +1, +5, +10 segundos\nno es recomendable que "
    "sean modificados por el usuario.";
const char* const kWriteFailed = "Error al escribir valor";

} // namespace

// Both ranges include their ends: 39 is refused, 40 is allowed. The result is never null, so
// callers may look at its first character or build a string from it.
const char* ResBitProtection(int number) {
    if (number >= 37 && number <= 39) return kFixedTimers;
    if (number >= 251 && number <= 253) return kPowerOnTimers;
    return "";
}

CAjustarResBit::CAjustarResBit() : CRegisterAdjuster(IDD_AJUSTAR_RES_BIT, kResBitCount) {
    // Both range entries rely on consecutive control ids. The second must span all four LED
    // buttons, so renumbering the resource can drop a button or catch a foreign one.
    ON_COMMAND_RANGE(IDC_REG_VALUE_0, IDC_REG_VALUE_1, &CAjustarResBit::OnValueButton);
    ON_COMMAND_RANGE(IDC_REG_GREEN_0, IDC_REG_RED_1, &CAjustarResBit::OnValueButton);
    ON_BN_CLICKED(IDC_REG_CORE2, &CAjustarResBit::OnCore2);
}

void CAjustarResBit::ExchangeValue(CDataExchange* pDX) {
    DDX_KnownText(pDX, IDC_REG_VALUE, m_value, m_valueKnown);
    // Checked only for a known value, so that an unknown one does not block the UpdateData with
    // which a read starts.
    if (m_valueKnown) DDV_MinMaxInt(pDX, m_value, 0, 1);
    DDX_Check(pDX, IDC_REG_CORE2, m_core2);
}

BOOL CAjustarResBit::OnInitDialog() {
    CRegisterAdjuster::OnInitDialog();
    SetCaptions(kTitle, {
                            {IDC_REG_VALUE_LABEL, &kCurrentValue},
                            {IDC_REG_GREEN_LABEL, &kGreenLedCaption},
                            {IDC_REG_RED_LABEL, &kRedLedCaption},
                            {IDC_REG_NAME_LABEL, &kName},
                            {IDC_REG_CORE2, &kCore2},
                        });
    for (int i = 0; i < static_cast<int>(kResBitLegend.size()); ++i)
        SetDlgItemText(ResBitLegendId(i), Tr6(kResBitLegend[static_cast<std::size_t>(i)]));
    m_clearing = false;
    ReadRegister();
    // The firmware test comes first, so older controllers are not probed for a second core.
    if (g_firmwareVersion >= kDualCoreFirmware && DetectDualCore())
        if (CWnd* box = GetDlgItem(IDC_REG_CORE2)) box->EnableWindow(TRUE);
    return TRUE;
}

// RES_BIT-10 goes to address 9, and RES_BIT2-10 to 9 + 256 = 265.
int CAjustarResBit::WireAddress() const {
    return m_number - 1 + (m_core2 ? kCore2Offset : 0);
}

void CAjustarResBit::ReadRegister() {
    if (!UpdateData(TRUE)) return;
    OperationPort port(*this);
    if (!port) return;
    std::string reply;
    // The value is the second byte of the reply, so a successful exchange with fewer than two
    // bytes still counts as unknown.
    m_valueKnown = SendAndWait(TableReadFrame(kTableResBits, m_number - 1, WireAddress()), reply) == 0 &&
                   ReplyHasBytes(reply, 2);
    if (m_valueKnown) m_value = HexToByte(ReplyByteOffset(1), reply);
    // The label lookup takes only the register number, not the core, so RES_BIT2 gets a fixed text
    // instead.
    SetDlgItemText(IDC_REG_NAME, m_core2 ? W("RES_BIT2 dobleNúcleo")
                                         : GetPointLabel(kObjResBit, static_cast<std::uint8_t>(m_number), 0));
    UpdateData(FALSE);
}

bool CAjustarResBit::WriteRegister() {
    if (!UpdateData(TRUE) || !m_valueKnown) return false;
    // Checked before the port is opened, so a protected timer causes no traffic.
    if (const std::string refusal = ResBitProtection(m_number); !refusal.empty()) {
        Tell(refusal);
        return false;
    }
    bool written = false;
    {
        // The inner block releases this port before ReadRegister below opens its own.
        OperationPort port(*this);
        if (!port) return false;
        const std::uint8_t value = static_cast<std::uint8_t>(m_value);
        std::string reply;
        written =
            SendAndWait(TableWriteFrame(kTableRam, kRamResBitGroups, WireAddress(), {&value, 1}), reply) == 0;
        if (!written) Tell(kWriteFailed);
    }
    // Also runs after a failed write, replacing the value that was not accepted. A clearing run
    // skips it to save one exchange per register.
    if (!m_clearing) ReadRegister();
    return written;
}

void CAjustarResBit::OnValueButton(UINT id) {
    // Value buttons keep the register; the LED buttons name theirs.
    if (id == IDC_REG_GREEN_0 || id == IDC_REG_GREEN_1) m_number = kGreenLed;
    if (id == IDC_REG_RED_0 || id == IDC_REG_RED_1) m_number = kRedLed;
    m_value = (id == IDC_REG_VALUE_1 || id == IDC_REG_GREEN_1 || id == IDC_REG_RED_1) ? 1 : 0;
    // The button supplies the value, so a write is possible even if the last read failed.
    m_valueKnown = true;
    // Must come before WriteRegister, whose UpdateData(TRUE) would otherwise load the old number
    // and value back from the controls.
    UpdateData(FALSE);
    WriteRegister();
}

void CAjustarResBit::OnCore2() {
    // Asks the control itself, because m_core2 is not refreshed until ReadRegister calls
    // UpdateData(TRUE).
    const bool core2 = IsDlgButtonChecked(IDC_REG_CORE2) != BST_UNCHECKED;
    SetDlgItemText(IDC_REG_RANGE_CAPTION, core2 ? W("RES_BIT2-1..255 dobleNúcleo") : "RES_BIT-1..255");
    ReadRegister();
}

void CAjustarResBit::ClearAllRegisters() {
    // Leaves out 37 to 39 and 251 to 253, so 249 of the 255 registers qualify.
    ClearAll([](int i) { return *ResBitProtection(i) == '\0'; },
             [this](int i) { return Format(m_core2 ? "RES_BIT2-%d = 0" : "RES_BIT-%d = 0", i); });
}
