/*
 * Reads and writes one float register through point access, addressing it differently for a
 * gateway box and a controller. ObjectType and ObjectNumber make that choice together for both
 * directions. The optional limit check only warns after a read but stops a write, and each write
 * attempt that got the port ends with a read back.
 */
#include "views/AjustarResFlt.h"

#include "device/DeviceTexts.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ViewsTemplates.h"
#include "state/Settings.h"

namespace {

constexpr int kResFltCount = 40;
constexpr int kAdfMirrorBase = 99; // RES_FLT-n is ADF object n+99 on a controller
constexpr float kRangeLimit = 100000.0f;

const Texts6 kTitle = {
    "Modificar valor de registros RES_FLT",     "Modify value of RES_FLT registers",
    "Modifier la valeur des registres RES_FLT", "Wert der RES_FLT-Register ändern",
    "Modifica valore dei registri RES_FLT",     "Waarde van RES_FLT-registers wijzigen",
};
const Texts6 kCurrentValue = {"Valor actual",   "Current value",  "Valeur actuelle",
                              "Aktueller Wert", "Valore attuale", "Huidige waarde"};

const char* const kOutOfRange = "Valor fuera de rango.";
const char* const kWriteFailed = "Error writing value";

} // namespace

// The limits themselves are refused: 100000 is out of range, 99999 is not.
bool ResFltOutOfRange(float value) {
    return value <= -kRangeLimit || value >= kRangeLimit;
}

CAjustarResFlt::CAjustarResFlt() : CRegisterAdjuster(IDD_AJUSTAR_RES_FLT, kResFltCount) {
    ON_BN_CLICKED(IDC_REG_LIMITS, &CAjustarResFlt::OnLimitsBox);
}

// No range check here, unlike a DDV call: the limit depends on the box and is left to
// RefuseOutOfRange.
void CAjustarResFlt::ExchangeValue(CDataExchange* pDX) {
    DDX_KnownText(pDX, IDC_REG_VALUE, m_value, m_valueKnown);
    DDX_Check(pDX, IDC_REG_LIMITS, m_limits);
}

BOOL CAjustarResFlt::OnInitDialog() {
    CRegisterAdjuster::OnInitDialog();
    SetCaptions(kTitle, {
                            {IDC_REG_VALUE_LABEL, &kCurrentValue},
                            {IDC_REG_LIMITS, &kCaptionLimitsBox},
                        });
    ReadRegister();
    return TRUE;
}

int CAjustarResFlt::ObjectType() const {
    return m_gatewayBox ? kObjResFlt : kObjADF;
}

// Must switch together with ObjectType. RES_FLT-1 is object 0 on a gateway box and ADF object 100
// on a controller; RES_FLT-40 is 39 or 139.
int CAjustarResFlt::ObjectNumber() const {
    return m_gatewayBox ? m_number - 1 : m_number + kAdfMirrorBase;
}

// True means that the user has already been told, so callers add no message.
bool CAjustarResFlt::RefuseOutOfRange() const {
    if (!m_limits || !ResFltOutOfRange(m_value)) return false;
    Tell(kOutOfRange);
    return true;
}

void CAjustarResFlt::ReadRegister() {
    if (!UpdateData(TRUE)) return;
    OperationPort port(*this);
    if (!port) return;
    float value = 0;
    m_valueKnown = ReadPointValue(0, g_busAddress, ObjectType(), ObjectNumber(), value) == kPointOk;
    // A failed read leaves the last value in m_value but marks it unknown.
    if (m_valueKnown) m_value = value;
    UpdateData(FALSE);
    // The result is ignored on purpose: the value is already on screen, and only the warning is
    // wanted.
    if (m_valueKnown) RefuseOutOfRange();
}

bool CAjustarResFlt::WriteRegister() {
    // UpdateData must come first, since the tests after it use the fields it loads.
    if (!UpdateData(TRUE) || !m_valueKnown || RefuseOutOfRange()) return false;
    bool written = false;
    {
        OperationPort port(*this);
        if (!port) return false;
        written = WritePoint(0, g_busAddress, ObjectType(), ObjectNumber(), m_value, kWrite) == kPointOk;
        if (!written) Tell(kWriteFailed);
    }
    // The port above is released by now, so the read can open its own.
    ReadRegister();
    return written;
}

void CAjustarResFlt::ClearAllRegisters() {
    // No RES_FLT register is protected, so the filter accepts every number.
    ClearAll([](int) { return true; }, [](int i) { return Format("RES_FLT-%d = 0", i); });
}
