/*
 * Runs the section-label dialog's quiet decode when another chain is asked for, then copies that
 * dialog's text, cut to kCommentMaxLength.
 */
#include "plc/CommentChainMemo.h"

#include "device/InstructionExchange.h"
#include "device/LogicBlock.h"
#include "plc/BlockTransfer.h"

bool CommentChainMemo::Decode(int chainFirst) {
    g_sectionLabelDialog.firstBlock = chainFirst;
    bool decoded = true;
    if (first != chainFirst) {
        decoded = RunSectionLabelQuietDecode();
        first = chainFirst;
    }
    text = g_sectionLabelDialog.text.substr(0, kCommentMaxLength);
    return decoded;
}
