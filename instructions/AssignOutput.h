#pragma once
// CAssignOutput: the OUT_ASSIGN dialog: one assignment (source operand 1 into
// destination operand 2) or, with "Enable double assignament", a second one
// (operand 3 into operand 4) in the same block. Over IP it can address the
// databases behind the GTW7 gateway: each operand then has a scope and is
// entered in that database's numbering, and the block stores the gateway
// database's numbers (device/GatewayOperands.h).

#include "device/GatewayOperands.h"
#include "instructions/InstructionDialog.h"

// "%s-%d   [%s]"'s kind name: AI, BI, AO, BO by language, "TIMER" for TM.
std::string OperandKindText(int kind);
// The RES_BIT note of an operand; empty for other kinds.
std::string ResBitNote(int kind, UINT number);

class CAssignOutput : public CInstructionDialog {
public:
    explicit CAssignOutput(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    // Operand texts and RES_BIT notes; true when operand 2 can be written.
    bool RefreshFirstAssignment();
    void RefreshSecondAssignment();
    void OnFirstAssignmentChange();
    void OnDualAssignmentToggle();
    void OnSwapAssignments();
    void OnGatewayDatabaseToggle();
    void OnShowScopingWarnings();
    void OnScopeChange(int operand); // 1..4
    void OnScope1Change();
    void OnScope2Change();
    void OnScope3Change();
    void OnScope4Change();
    void ShowGatewayScopeNote();
    void OpenMappingTable(); // the address comes from a setting: no built-in document
    void OnMappingLink(NMHDR* header, LRESULT* result);

    OperandKinds4 m_kind{0, 0, 0, 0}; // 1225, 1227, 1229, 1231
    OperandNumbers4 m_number{1, 1, 1, 1};
    int m_double = 0;                         // 1999
    std::array<int, 4> m_scope{};             // 1234, 1237, 1236, 1238 (OperandScope)
    int m_gatewayAccess = 0;                  // 2501
    int m_scopingError = 0;
    int m_showRemapping = 1;                  // 2502
    int m_showWarnings = 0;                   // 2503

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    void RefreshAssignment(int first); // operands first and first + 1, zero-based
    bool AcceptAssignment(int first);  // the checks of one assignment
    void AcceptInGatewayMode();
    void SetScopeDefaults(int operand);
    void ShowScopeRemapping(int operand);
    void WriteRecord(const OperandKinds4& kinds, const OperandNumbers4& numbers);
};
