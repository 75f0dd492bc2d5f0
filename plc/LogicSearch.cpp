// The editor's block search: backwards, forwards and from the first block,
// live against the controller, over comment chains, after finding the program
// end first when "Search END auto" asks for it.

#include <algorithm>
#include <string>

#include "device/OperandKinds.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "plc/BlockDescription.h"
#include "plc/BlockTransfer.h"
#include "plc/Logic.h"
#include "resources/celmora/PlcTemplates.h"
#include "state/Language.h"
#include "state/RunMode.h"

// The types 0..42 and the operand kinds 0..12, in code order: the lists'
// indices are the codes sought.
void CLogic::FillSearchLists() {
    if (auto* functions = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LOGIC_SEARCH_FUNCTION_LIST))) {
        functions->ResetContent();
        for (int type = 0; type <= kTypeLastInstruction; ++type) {
            std::string name(InstructionTypeName[static_cast<std::size_t>(type)]);
            name.erase(name.find_last_not_of(' ') + 1);
            functions->AddString(name);
        }
    }
    if (auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LOGIC_SEARCH_TYPE))) {
        kinds->ResetContent();
        for (int kind = 0; kind <= kObjKByte; ++kind)
            kinds->AddString(std::string(DocKindName(kind, g_language)));
    }
}

int CLogic::MatchSearchCriteria() {
    const SearchCriteria criteria{.byVariable = m_searchByVariable,
                                  .function = m_searchFunction,
                                  .kind = m_searchType,
                                  .number = static_cast<int>(m_searchNumber),
                                  .where = m_searchWhere};
    const SearchVerdict verdict =
        MatchSearch(criteria, m_view.block, static_cast<int>(m_blockNumber), m_searchLimit,
                    [](int type, int number) { return ReadObjectValue(type, number); });
    if (verdict.stop) m_searchStop = 1;
    return verdict.match ? 1 : 0;
}

void CLogic::SearchBackward() {
    if (!SearchStart()) return;
    const int shown = static_cast<int>(m_blockNumber);
    SearchFrom(shown > 1 ? shown - 1 : shown, -1);
}

void CLogic::SearchForward() {
    if (!SearchStart()) return;
    const int shown = static_cast<int>(m_blockNumber);
    SearchFrom(shown < kProgramBlocks ? shown + 1 : shown, +1);
}

// Block 1 is examined too.
void CLogic::SearchFromStart() {
    if (!SearchStart()) return;
    SearchFrom(1, +1);
}

bool CLogic::SearchLeft() const {
    return m_cancelled || IsEnded();
}

// Off line, and the program end found first when none is known yet.
bool CLogic::SearchStart() {
    if (!UpdateData(TRUE)) return false;
    if (m_onLine) ToggleOnLine();
    if (m_searchLimit == 0 && m_searchEndAuto) {
        m_quietWalk = 1;
        WalkProgram();
        m_quietWalk = 0;
    }
    m_searchStop = 0;
    return !SearchLeft();
}

void CLogic::ShowSearchPosition(const char* arrows, int blockNumber) {
    if (m_searchFunction < 0 || m_searchFunction > kTypeLastInstruction) m_searchFunction = 0;
    const std::string text =
        m_searchByVariable == 1
            ? Format("Search [%s-%d] %s [%d]", std::string(DocKindName(m_searchType, g_language)).c_str(),
                     static_cast<int>(m_searchNumber), arrows, blockNumber)
            : Format("Search [%s] %s [%d]", SearchFunctionName(m_searchFunction), arrows, blockNumber);
    SetDlgItemText(IDC_LOGIC_SEARCH_STATUS, text);
}

// From `firstBlock` on in steps of `step` (+1 or -1) until a block matches or
// the program's range is passed; a comment chain is crossed whole by the
// navigation command of the direction. Leaving the editor ends it at once.
void CLogic::SearchFrom(int firstBlock, int step) {
    const char* arrows = step > 0 ? ">>>" : "<<<";
    int blockNumber = firstBlock;
    while (blockNumber >= 1 && blockNumber <= kProgramBlocks) {
        PumpMessage();
        ShowSearchPosition(arrows, blockNumber);
        if (step > 0) SetDlgItemText(IDC_LOGIC_SEARCH_BLOCK, Format("Search: [%d]", blockNumber));
        if (SearchLeft()) return;
        if (m_searchStop) break;
        m_blockNumber = static_cast<UINT>(blockNumber);
        UpdateData(FALSE);
        ReadBlock();
        if (SearchLeft()) return;
        if (FlowOf(m_view.block.type) == BlockFlow::Comment) {
            if (step > 0)
                GoToNextBlock();
            else
                GoToPreviousBlock();
            if (SearchLeft()) return;
        }
        if (MatchSearchCriteria()) break;
        blockNumber = static_cast<int>(m_blockNumber) + step;
        m_blockNumber = static_cast<UINT>(std::max(blockNumber, 0));
    }
    ReturnToViewMode();
}
