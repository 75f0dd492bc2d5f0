/*
 * Edits one totalizer instruction held in the shared g_instructionExchange record. OnInitDialog
 * unpacks the record into fields, the list handlers enable controls and warn about poor
 * combinations, and OnAccept checks everything again before packing the fields back. The record
 * keeps a period code where the dialog keeps a list index, so two functions convert between them.
 * Until OnAccept has passed all its checks, the record stays as it was.
 */
#include "instructions/Totalizador.h"

#include <algorithm>
#include <array>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/InstructionTemplates.h"

namespace {

// Indexed by the totalizer list, so the order must match kTotalizerTypes: entry 4 is 15 minutes in
// both. The codes must also rise, because TotalizerPeriodIndex takes the first one that is not
// below the stored code.
constexpr std::array<int, 9> kPeriodCodes = {0, 1, 5, 10, 15, 20, 30, 60, 254};

const char* const kTotalizerTypes[] = {
    "Totalizer acum.",          "Period.: val. / 1 min.",          "Period.: val. / 5 min.",
    "Period.: val.  / 10 min.", "Period.: val. / 15 min.",         "Period.: val. / 20 min.",
    "Period.: val. / 30 min.",  "Period.: val. / 60 min. (1 hr.)", "Tot. enrg.: KVAh/KWh (period. 10 min.)",
};

const Texts6 kInputText = {
    "Tipo permitido para el operando de entrada de esta función:\nBI-1..40\nBO-1..60\nRES_BIT-1..255",
    "Type allowed for the input operand of this function:\nBI-1..40\nBO-1..60\nRES_BIT-1..255",
    W("Type autorisé pour l'opérande d'entrée de cette fonction:\nBI-1..40\nBO-1..60\nRES_BIT-1..255"),
    W("Zulässiger Typ für den Eingangsoperanden dieser Funktion:\nBI-1..40\nBO-1..60\nRES_BIT-1..255"),
    "Tipo consentito per l'operando di ingresso di questa funzione:\nBI-1..40\nBO-1..60\nRES_BIT-1..255",
    "Toegestaan type voor de ingangsoperand van deze functie:\nBI-1..40\nBO-1..60\nRES_BIT-1..255",
};
const Texts6 kInputPowerText = {
    W("Tipo permitido para el operando de entrada de esta "
      "función:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\nRES_FLT-1..40 "
      "(para energía)."),
    "Type allowed for the input operand of this function:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\nRES_FLT-1..40 "
    "(for power).",
    W("Type autorisé pour l'opérande d'entrée de cette "
      "fonction:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\nRES_FLT-1..40 "
      "(pour l'énergie)."),
    W("Zulässiger Typ für den Eingangsoperanden dieser "
      "Funktion:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\nRES_FLT-1..40 "
      "(für Energie)."),
    "Tipo consentito per l'operando di ingresso di questa funzione:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\n"
    "RES_FLT-1..40 (per energia).",
    "Toegestaan type voor de ingangsoperand van deze "
    "functie:\nBI-1..40\nBO-1..60\nRES_BIT-1..255\nRES_FLT-1..40 "
    "(voor energie).",
};
const Texts6 kLastPeriodKindText = {
    "Tipo permitido para este operando: RES_FLT-1..40.",
    "Type allowed for this operand: RES_FLT-1..40.",
    W("Type autorisé pour cet opérande: RES_FLT-1..40."),
    W("Zulässiger Typ für diesen Operanden: RES_FLT-1..40."),
    "Tipo consentito per questo operando: RES_FLT-1..40.",
    "Toegestaan type voor deze operand: RES_FLT-1..40.",
};
const Texts6 kEepromPeriodicText = {
    W("Guardar en la EEPROM sólo es válido para TOTALIZADOR ACUMULADO o TOTALIZADOR DE ENERGÍA."),
    "Store to the EEPROM only valid for ACCUMULATOR TOTALIZER or ENERGY TOTALIZER.",
    W("Enregistrer dans l'EEPROM n'est valable que pour TOTALISATEUR CUMULÉ ou TOTALISATEUR D'ÉNERGIE."),
    W("Speichern im EEPROM nur gültig für SUMMENZÄHLER oder ENERGIEZÄHLER."),
    "Salvare nella EEPROM è valido solo per TOTALIZZATORE ACCUMULATO o TOTALIZZATORE DI ENERGIA.",
    "Opslaan in de EEPROM alleen geldig voor ACCUMULERENDE TOTALISATOR of ENERGIETOTALISATOR.",
};
const Texts6 kEepromKindText = {
    "Tipo permitido para guardar en EEPROM ADF-1..100.",
    "Type allowed to store to EEPROM ADF-1..100.",
    W("Type autorisé pour enregistrer dans l'EEPROM ADF-1..100."),
    W("Zulässiger Typ zum Speichern im EEPROM ADF-1..100."),
    "Tipo consentito per salvare nella EEPROM ADF-1..100.",
    "Toegestaan type om op te slaan in EEPROM ADF-1..100.",
};
const Texts6 kPreviousKindText = {
    "Tipo permitido para guardar el periodo anterior: RES_FLT-1..40.",
    "Type allowed to store previous period: RES_FLT-1..40.",
    W("Type autorisé pour enregistrer la période précédente: RES_FLT-1..40."),
    W("Zulässiger Typ zum Speichern der vorherigen Periode: RES_FLT-1..40."),
    "Tipo consentito per salvare il periodo precedente: RES_FLT-1..40.",
    "Toegestaan type om de vorige periode op te slaan: RES_FLT-1..40.",
};
const Texts6 kSameRecordText = {
    W("El periodo actual y el anterior no pueden guardarse en el mismo registro RES_FLOAT. Para energía el "
      "registro RES_FLT del periodo actual es el total de energía de 5 minutos y el registro RES_FLOAT del "
      "periodo "
      "anterior es el número de muestras de ese mismo periodo."),
    "The current and previous period can not be saved in the same RES_FLOAT record. For energy the RES_FLT "
    "record "
    "of the current period is the total of energy for 5 minutes and the RES_FLOAT record of the previous "
    "period "
    "is the number of samples during that same period.",
    W("La période actuelle et la précédente ne peuvent pas être enregistrées dans le même registre "
      "RES_FLOAT. "
      "Pour l'énergie, le registre RES_FLT de la période actuelle est le total d'énergie sur 5 minutes et le "
      "registre RES_FLOAT de la période précédente est le nombre d'échantillons de cette même période."),
    W("Die aktuelle und die vorherige Periode können nicht im selben RES_FLOAT-Register gespeichert werden. "
      "Für "
      "Energie ist das RES_FLT-Register der aktuellen Periode die Energiesumme über 5 Minuten und das "
      "RES_FLOAT-Register der vorherigen Periode die Anzahl der Messungen derselben Periode."),
    W("Il periodo attuale e quello precedente non possono essere salvati nello stesso registro RES_FLOAT. "
      "Per "
      "l'energia il registro RES_FLT del periodo attuale è il totale di energia di 5 minuti e il registro "
      "RES_FLOAT del periodo precedente è il numero di campioni dello stesso periodo."),
    "De huidige en de vorige periode kunnen niet in hetzelfde RES_FLOAT-register worden opgeslagen. Voor "
    "energie "
    "is het RES_FLT-register van de huidige periode het energietotaal over 5 minuten en het "
    "RES_FLOAT-register "
    "van de vorige periode het aantal metingen in diezelfde periode.",
};

} // namespace

// The clamp keeps an index outside the list from reading past the table: -1, a list with no
// selection, gives code 0, and 12 gives 254.
int TotalizerPeriodCode(int index) {
    return kPeriodCodes[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(kPeriodCodes.size()) - 1))];
}

// Rounds a code that is not in the table up to the next period: 12 becomes index 4, which is
// written back as 15. The loop leaves out the last entry, so whatever exceeds 60 counts as energy,
// not only 254.
int TotalizerPeriodIndex(int code) {
    if (code <= 0) return 0;
    for (std::size_t i = 1; i + 1 < kPeriodCodes.size(); ++i)
        if (code <= kPeriodCodes[i]) return static_cast<int>(i);
    return kTotalizerEnergy;
}

CTotalizador::CTotalizador(CWnd* parent) : CInstructionDialog(IDD_TOTALIZER, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CTotalizador::OnAccept);
    ON_CBN_SELCHANGE(IDC_TOT_INPUT_KIND, &CTotalizador::OnInputCheck);
    ON_CBN_SELCHANGE(IDC_TOT_TYPE, &CTotalizador::OnTotalizerTypeChange);
    ON_CBN_SELCHANGE(IDC_TOT_LAST_KIND, &CTotalizador::OnLastPeriodCheck);
    ON_CBN_SELCHANGE(IDC_TOT_EEPROM_KIND, &CTotalizador::OnEepromCheck);
}

// The ranges are tested whatever the totalizer type, so a field that is disabled must still hold a
// number in range. A failed test makes UpdateData(TRUE) return false, and the handlers then stop
// before using the fields.
void CTotalizador::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_Text(pDX, IDC_INSTR_RESULT, m_result);
    DDV_MinMaxUInt(pDX, m_result, 1, 40);
    DDX_CBIndex(pDX, IDC_TOT_INPUT_KIND, m_inputKind);
    DDX_CBIndex(pDX, IDC_TOT_TYPE, m_totalizer);
    DDX_CBIndex(pDX, IDC_TOT_LAST_KIND, m_lastKind);
    DDX_Text(pDX, IDC_TOT_INPUT, m_input);
    // 255 is the limit of RES_BIT, the widest kind; InputAcceptable applies the tighter limits of
    // the others.
    DDV_MinMaxUInt(pDX, m_input, 1, 255);
    DDX_Text(pDX, IDC_TOT_LAST, m_last);
    DDV_MinMaxUInt(pDX, m_last, 1, 40);
    DDX_Radio(pDX, IDC_TOT_TO_ZERO, m_countWhen);
    DDX_CBIndex(pDX, IDC_TOT_EEPROM_KIND, m_eepromKind);
    DDX_Text(pDX, IDC_TOT_EEPROM, m_eeprom);
    DDV_MinMaxUInt(pDX, m_eeprom, 1, 100);
}

// The lists are filled before UpdateData(FALSE), since a selection by index needs its entry to
// exist. The handlers called at the end read the controls back, so they must come after that
// transfer.
BOOL CTotalizador::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    for (int id : {IDC_TOT_INPUT_KIND, IDC_TOT_LAST_KIND, IDC_TOT_EEPROM_KIND})
        FillKindList(*this, id);
    if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(IDC_TOT_TYPE))) {
        types->ResetContent();
        for (const char* text : kTotalizerTypes)
            types->AddString(text);
    }
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    m_inputKind = r.p1;
    m_input = static_cast<UINT>(r.p2);
    m_totalizer = TotalizerPeriodIndex(r.p3);
    // The record counts from 1 and the radio group from 0: 1, 2 and 3 become 0, 1 and 2. Values
    // below 1 select the first button and those above 3 the last.
    m_countWhen = r.p4 > 3 ? 2 : std::max(0, r.p4 - 1);
    m_lastKind = r.p5 >= 255 ? kObjNone : r.p5;
    // A stored 255 or more would fail the 1..40 test at the next UpdateData(TRUE), so it is
    // replaced by 1.
    m_last = static_cast<UINT>(r.p6 >= 255 ? 1 : r.p6);
    m_eepromKind = r.p7;
    m_eeprom = static_cast<UINT>(r.p8);
    m_result = static_cast<UINT>(r.p9);
    UpdateData(FALSE);
    // This sets the enabling by totalizer type; OnEepromCheck must come later, because it narrows
    // the state of the EEPROM number according to the chosen kind.
    OnTotalizerTypeChange();
    OnLastPeriodCheck();
    OnEepromCheck();
    return TRUE;
}

bool CTotalizador::EditsType(int type) const {
    return type == kTypeTotalizer;
}

// True for list entries 1 to 7. Energy is not periodic here although it also uses the second
// RES_FLT.
bool CTotalizador::Periodic() const {
    return m_totalizer > kTotalizerRunning && m_totalizer < kTotalizerEnergy;
}

// Tests only upper limits, as the data exchange has already refused 0 and anything above 255.
// RES_FLT-5 passes for energy and fails for every other type.
bool CTotalizador::InputAcceptable() const {
    switch (m_inputKind) {
    case kObjBI:
        return m_input <= 40;
    case kObjBO:
        return m_input <= 60;
    case kObjResBit:
        return true;
    case kObjResFlt:
        return m_input <= 40 && m_totalizer == kTotalizerEnergy;
    default:
        return false;
    }
}

// Only warns: the unsuitable input stays in the dialog, and OnAccept refuses it later.
void CTotalizador::OnInputCheck() {
    if (!UpdateData(TRUE)) return;
    if (InputAcceptable())
        UpdateData(FALSE);
    else
        AfxMessageBox(Tr6(kInputPowerText));
}

// The second RES_FLT is open to all types but the running total, the EEPROM fields to all but the
// periodic ones. Energy therefore has both.
void CTotalizador::EnableForTotalizer() {
    const bool last = m_totalizer != kTotalizerRunning;
    const bool eeprom = !Periodic();
    EnableControl(*this, IDC_TOT_LAST_KIND, last);
    EnableControl(*this, IDC_TOT_LAST, last);
    EnableControl(*this, IDC_TOT_EEPROM_KIND, eeprom);
    EnableControl(*this, IDC_TOT_EEPROM, eeprom);
}

void CTotalizador::OnTotalizerTypeChange() {
    if (!UpdateData(TRUE)) return;
    EnableForTotalizer();
    // The type decides whether a RES_FLT input is allowed, so leaving energy can make an unchanged
    // input unacceptable.
    OnInputCheck();
    UpdateData(FALSE);
}

// Unlike the input check, this one corrects the choice. The list is updated before the message, so
// it already shows RES_FLT while the box is open.
void CTotalizador::OnLastPeriodCheck() {
    if (!UpdateData(TRUE)) return;
    if (m_totalizer != kTotalizerRunning && m_lastKind != kObjResFlt) {
        m_lastKind = kObjResFlt;
        UpdateData(FALSE);
        AfxMessageBox(Tr6(kLastPeriodKindText));
    }
}

// For a periodic type it warns when a kind is chosen and leaves the controls alone. Otherwise the
// number can be edited only while the kind is ADF.
void CTotalizador::OnEepromCheck() {
    if (!UpdateData(TRUE)) return;
    if (Periodic()) {
        if (m_eepromKind != kObjNone) AfxMessageBox(Tr6(kEepromPeriodicText));
        return;
    }
    EnableControl(*this, IDC_TOT_EEPROM, m_eepromKind == kObjADF);
    if (m_eepromKind != kObjNone && m_eepromKind != kObjADF) AfxMessageBox(Tr6(kEepromKindText));
    UpdateData(FALSE);
}

// The first failed check shows its message and returns with the dialog still open.
void CTotalizador::OnAccept() {
    if (!UpdateData(TRUE)) return;
    // Comes before InputAcceptable, which would also refuse these, to give the message that leaves
    // out RES_FLT: BI-41 is answered here, RES_FLT-5 on a periodic type by the next check.
    if ((m_inputKind == kObjBI && m_input > 40) || (m_inputKind == kObjBO && m_input > 60)) {
        AfxMessageBox(Tr6(kInputText));
        return;
    }
    if (!InputAcceptable()) {
        AfxMessageBox(Tr6(kInputPowerText));
        return;
    }
    // A running total must have an ADF to be kept in, and its second RES_FLT is not examined. The
    // other types need that second register instead.
    if (m_totalizer == kTotalizerRunning) {
        if (m_eepromKind != kObjADF) {
            AfxMessageBox(Tr6(kEepromKindText));
            return;
        }
    } else {
        if (m_lastKind != kObjResFlt) {
            AfxMessageBox(Tr6(kPreviousKindText));
            return;
        }
        // Both numbers refer to RES_FLT, so equal numbers mean one register for two values.
        if (m_last == m_result) {
            AfxMessageBox(Tr6(kSameRecordText));
            return;
        }
    }
    if (Periodic() && m_eepromKind == kObjADF) {
        AfxMessageBox(Tr6(kEepromPeriodicText));
        return;
    }
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    r.p1 = m_inputKind;
    r.p2 = static_cast<int>(m_input);
    // Stores the code and not the list index: entry 4 is written as 15, and the energy entry 8 as
    // 254.
    r.p3 = TotalizerPeriodCode(m_totalizer);
    r.p4 = m_countWhen + 1;
    r.p5 = m_lastKind;
    r.p6 = static_cast<int>(m_last);
    r.p7 = m_eepromKind;
    r.p8 = static_cast<int>(m_eeprom);
    r.p9 = static_cast<int>(m_result);
    // Set once the record is complete, so a raised flag goes with a full set of values.
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
