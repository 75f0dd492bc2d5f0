/*
 * Edits a block that calls another block, optionally under a condition that can be inverted and
 * optionally on another PLC. OnInitDialog decodes the shared exchange record into the members and
 * OnAccept encodes them back. The record is filled before the last checks, so
 * g_instructionAccepted, set at the very end, is what marks the edit as valid.
 */
#include "instructions/CallSub.h"

#include <algorithm>

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "device/VersionID.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/InstructionTemplates.h"
#include "state/Identity.h"

namespace {

constexpr float kFirmwareSubCall = 2.27f;
constexpr float kFirmwareCallOtherPlc = 3.13f;
// With this limit the high byte is only 0 or 1: block 400 is 1 * 256 + 144.
constexpr UINT kLastBlock = 400;

const Texts6 kCallCaption = {
    W("Instrucción bloque [%d] SALTO"),    "Instruction [%d] JUMP",        "Saut d'instruction [%d] SAUT",
    "Sprung Anweisun [%d] SPRINGEN",       "Istruzione di salto [%d] SALTARE", "Spronginstructie [%d] SPRINGEN",
};

// The list index is one less than the stored p8, so the order must stay as it is.
const char* const kTargetPlcs[] = {"Same (current)", "PLC1", "PLC2", "PLC3"};

} // namespace

CCallSub::CCallSub(CWnd* parent) : CInstructionDialog(IDD_SUB_CALL, parent) {
    ON_BN_CLICKED(IDC_INSTR_ACCEPT, &CCallSub::OnAccept);
}

void CCallSub::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_INSTR_TYPE, m_type);
    DDX_Text(pDX, IDC_CALL_TARGET, m_target);
    DDV_MinMaxUInt(pDX, m_target, 1, kLastBlock);
    // The condition uses the second pair of operand controls, matching its place in p3 and p4.
    ExchangeOperand(pDX, 2, m_condition.kind, m_condition.number);
    DDX_Check(pDX, IDC_JUMP_CONDITIONAL, m_conditional);
    DDX_Check(pDX, IDC_JUMP_INVERT, m_inverted);
    DDX_CBIndex(pDX, IDC_CALL_PLC, m_targetPlc);
}

BOOL CCallSub::OnInitDialog() {
    CDialog::OnInitDialog();
    FillTypeList(*this);
    FillKindList(*this, IDC_INSTR_KIND2);
    FillList(*this, IDC_CALL_PLC, kTargetPlcs);
    const InstructionExchangeRecord& r = g_instructionExchange;
    m_type = r.type;
    m_conditional = r.p1 != 0 ? 1 : 0;
    m_condition = {r.p3, static_cast<UINT>(std::max(0, r.p4))};
    // Masking the low byte undoes a negative reading of it: p5 = 1 and p6 = -112 give 256 + 144 =
    // 400.
    m_target = static_cast<UINT>(std::max(0, r.p5 * 256 + (r.p6 & 0xFF)));
    m_inverted = r.p7 != 0 ? 1 : 0;
    // Stored values 1..4 become list indexes 0..3; anything outside is pulled to the nearest end,
    // so a 0 means the same PLC.
    m_targetPlc = std::clamp(r.p8 - 1, 0, 3);
    if (g_firmwareVersion < kFirmwareCallOtherPlc) {
        m_targetPlc = 0;
        EnableControl(*this, IDC_CALL_PLC, false);
    }
    GateLogicInversion(*this, IDC_JUMP_INVERT, m_inverted != 0);
    // A stored target above the limit is lowered before it is shown, since the range check would
    // refuse it on the next read.
    m_target = std::min(m_target, kLastBlock);
    UpdateData(FALSE);
    SetDlgItemText(IDC_INSTR_CAPTION, Format(Tr6(kCallCaption).c_str(), r.blockNumber));
    return TRUE;
}

bool CCallSub::EditsType(int type) const {
    return type == kTypeSubCall;
}

void CCallSub::OnAccept() {
    if (!UpdateData(TRUE)) return;
    OnTypeChange(); // a changed type goes back to the call's, with its message
    InstructionExchangeRecord& r = g_instructionExchange;
    r.type = m_type;
    r.p1 = m_conditional != 0 ? 1 : 0;
    r.p3 = m_condition.kind;
    r.p4 = static_cast<int>(m_condition.number);
    r.p5 = static_cast<int>(m_target >> 8);
    r.p6 = static_cast<int>(m_target & 0xFF);
    r.p7 = m_inverted != 0 ? 1 : 0;
    r.p8 = m_targetPlc + 1;
    // Within 1..400 this concerns only block 256: it splits into 1 and 0, the low byte becomes 1,
    // and block 257 is called.
    if (r.p6 == 0) {
        r.p6 = 1;
        AfxMessageBox("For storage reasons of variables, blocks multiple of 256 can not be stored, so the next "
                      "block will be called.");
    }
    if (!CheckOperandRanges(std::array{m_condition}, {})) return;
    if (g_firmwareVersion < kFirmwareSubCall) {
        CVersionID gate;
        gate.m_requiredVersion = kFirmwareSubCall;
        gate.DoModal();
        // On older firmware the call is taken only if the version dialog reports success;
        // otherwise this dialog stays open.
        if (!gate.m_versionOk) return;
    }
    g_instructionAccepted = 1;
    EndDialog(IDOK);
}
