/*
 * Loads a light-group block from g_instructionExchange into dialog fields and writes it back on
 * accept. p1..p8 hold the circuits and p9 the control source; the radio choice is not stored but
 * worked out again from the source number. OnInitDialog fills the fields, DoDataExchange moves
 * them to and from the controls, and OnAccept checks them before it touches the record.
 */
#include "instructions/LightGroup.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"

namespace {

enum SourceKind : int { kSourceResBit = 0, kSourceBo = 1 };
// Source numbers 21..40 lie in neither range, so OnAccept refuses them under either radio choice,
// although the 1..60 check lets them through.
constexpr UINT kLastResBitSource = 20;
constexpr UINT kFirstBoSource = 41;
constexpr UINT kLastBoSource = 60;

std::array<int*, 8> Circuits(InstructionExchangeRecord& r) {
    return {&r.p1, &r.p2, &r.p3, &r.p4, &r.p5, &r.p6, &r.p7, &r.p8};
}

} // namespace

CLightGroup::CLightGroup(CWnd* parent) : CInstructionDialog(IDD_LIGHT_GROUP, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CLightGroup::OnAccept);
}

void CLightGroup::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    for (std::size_t i = 0; i < m_circuit.size(); ++i) {
        DDX_Text(pDX, IDC_LIGHT_CIRCUIT1 + static_cast<int>(i), m_circuit[i]);
        DDV_MinMaxUInt(pDX, m_circuit[i], 0, 40);
    }
    DDX_Text(pDX, IDC_INSTR_RESULT, m_source);
    DDV_MinMaxUInt(pDX, m_source, 1, kLastBoSource);
    DDX_Radio(pDX, IDC_LIGHT_SOURCE_RES_BIT, m_sourceKind);
}

BOOL CLightGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    const std::array<int*, 8> circuits = Circuits(r);
    for (std::size_t i = 0; i < m_circuit.size(); ++i)
        m_circuit[i] = static_cast<UINT>(std::max(0, *circuits[i]));
    // Clamping comes before the cast, since -1 would turn into a huge unsigned number.
    m_source = static_cast<UINT>(std::max(0, r.p9));
    m_sourceKind = m_source >= 1 && m_source <= kLastResBitSource ? kSourceResBit : kSourceBo;
    UpdateData(FALSE);
    // An empty block comes through the record's one-based shift as 0, 1, 0, 1, ...
    constexpr std::array<UINT, 8> kEmptyPattern{0, 1, 0, 1, 0, 1, 0, 1};
    // Only the full eight-value pattern is cleared, so a block with 1 in a single circuit keeps
    // it. The controls already show the pattern and must be written again.
    if (m_circuit == kEmptyPattern) {
        m_circuit.fill(0);
        UpdateData(FALSE);
    }
    SetDlgItemText(IDC_INSTR_CAPTION, Format(W("Operación bloque [%d] GRUPO_ILUMINACION").c_str(), r.blockNumber));
    return TRUE;
}

bool CLightGroup::EditsType(int type) const {
    return type == kTypeLightGroup;
}

void CLightGroup::OnAccept() {
    if (!UpdateData(TRUE)) return;
    // The number must match the chosen radio button: 45 passes with BO and fails with RES_BIT.
    const bool resBit = m_sourceKind == kSourceResBit && m_source >= 1 && m_source <= kLastResBitSource;
    const bool bo = m_sourceKind == kSourceBo && m_source >= kFirstBoSource && m_source <= kLastBoSource;
    if (!resBit && !bo) {
        AfxMessageBox("Number must be:  RES_BIT-1..20 or BO-41..60.");
        return;
    }
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    const std::array<int*, 8> circuits = Circuits(r);
    for (std::size_t i = 0; i < m_circuit.size(); ++i)
        *circuits[i] = static_cast<int>(m_circuit[i]);
    r.p9 = static_cast<int>(m_source);
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
