#pragma once
// CEtiquetaSeparadora: the section label (type 29), nine characters handed back
// through the record, and, from firmware 2.74 on, the comment chain (type 99),
// up to 105 characters over 1..15 blocks that the dialog writes itself; it
// leaves g_instructionAccepted at 0 then, so the editor writes nothing more.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "device/LogicBlock.h"
#include "instructions/InstructionDialog.h"

inline constexpr int kSectionLabelLength = 9;

// The nine record values of a label: blank padded, a character outside 32..127 as '*'.
std::array<int, kSectionLabelLength> SectionLabelCodes(std::string_view label);
// The label the record's nine values show: a value outside 32..127 as a blank.
std::string SectionLabelText(const std::array<int, kSectionLabelLength>& codes);

// Blocks a comment of `length` characters takes: 1 for an empty one.
int CommentBlocksNeeded(int length);
// The blocks a comment write sends, from `start`: the chain's blocks, then
// empty blocks over the rest of the chain read before (`countRead`, at most
// 15), never past block 400.
struct CommentBlockWrite {
    int blockNumber = 0;
    LogicBlock block;
    bool operator==(const CommentBlockWrite&) const = default;
};
std::vector<CommentBlockWrite> CommentChainWrites(int start, std::string_view text, int countRead);

class CEtiquetaSeparadora : public CInstructionDialog {
public:
    explicit CEtiquetaSeparadora(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnAccept();
    void OnEraseText();
    void OnLongTextToggle();

    std::string m_label;   // 1550: at most 9 characters
    int m_longText = 0;    // 2617 "Allow long Labels/Comments"
    std::string m_comment; // 2618: at most 105 characters
    int m_startBlock = 1;  // the chain's first block; the record's block when it opens
    int m_blockCount = 0;  // blocks of the chain read when it opened
    int m_position = 0;    // position of the block it opened on

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool EditsType(int type) const override;

private:
    void ReadCommentChain();
    void AcceptLabel();
    void WriteCommentChain();
};
