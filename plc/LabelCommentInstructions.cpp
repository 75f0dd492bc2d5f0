// The section label and the comment chain blocks: their descriptions, panels,
// report entries, the label command and the editor's path that edits either,
// and their script decoders, then the rows.

#include <optional>
#include <string>
#include <string_view>

#include "device/InstructionExchange.h"
#include "device/ScriptDecoding.h"
#include "platform/io/TextFile.h"
#include "plc/BlockDescription.h"
#include "plc/BlockPainter.h"
#include "plc/DocControlBoxes.h"
#include "plc/DocSectionLabelBox.h"
#include "plc/EditorCommands.h"
#include "plc/InstructionFamilies.h"
#include "plc/LiveRead.h"
#include "plc/LogicPaint.h"
#include "plc/SearchPlaces.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/PlcTemplates.h"

namespace {

using namespace script;

// DecodeSectionLabel looks for this prefix in the script's text. Its six characters leave three of
// the stored nine for the rest of the label.
constexpr std::string_view kTemporaryLabel = "LAB_T_";
// One character for each of p1 to p9, so a label fills the block behind its type and has no room
// to grow.
constexpr int kLabelChars = 9;

// ============================== the descriptions ==============================

std::optional<std::string> DescribeSectionLabel(const BlockText& t) {
    return Format("TYPE=%d [ LABEOL ]\n[%s]\n", t.T(), SectionLabelName(t.b).c_str());
}

// Only the chain's first block describes the whole comment.
std::optional<std::string> DescribeComment(const BlockText& t) {
    if (ChainPosition(t.b.p1) != 1) return std::nullopt;
    // Length, block count and text come from the context, not from this block, which supplies only
    // its type and chain position. The context must therefore be filled before the description is
    // asked for.
    return Format("TYPE=%d [ COMMENT ] \nLength %d, blocks %d\nText: [%s]", t.T(),
                  static_cast<int>(t.context.commentText.size()), t.context.commentBlocks,
                  t.context.commentText.c_str());
}

} // namespace

// ============================== the panels ==============================

void BlockPainter::SectionLabelPanel() {
    Font(PaintFont::Display);
    Colors(kPaintDarkGreen, kPaintBlack);
    // Positions 2, 4, 6, 8 and 9 are stored one lower than the character they show, so 65 in p1
    // shows "A" while 65 in p2 becomes 66 and shows "B". Adding 1 in the wrong place would change
    // the label on the screen.
    const int codes[9] = {b.p1, b.p2 + 1, b.p3, b.p4 + 1, b.p5, b.p6 + 1, b.p7, b.p8 + 1, b.p9 + 1};
    std::string name;
    for (int code : codes) {
        const char c = static_cast<char>(code & 0xFF); // a code of 256 is written as 0 and ends the name
        if (c == 0) break;
        name.push_back(c);
    }
    Out(15, 150, name);
}

// Shows at most 105 characters, in rows of 40, 40 and 25; a text of 90 gives 40, 40 and 10. The
// size tests keep substr from being given a start beyond the end of a shorter text, which would
// throw.
void BlockPainter::CommentPanel() {
    Font(PaintFont::Large);
    Colors(kPaintPurple, kPaintSilver);
    const std::string& text = ctx.commentText;
    Out(105, 50, text.substr(0, 40));
    if (text.size() > 40) Out(105, 75, text.substr(40, 40));
    if (text.size() > 80) Out(105, 100, text.substr(80, 25));
}

namespace {

// ============================== the editor ==============================

bool SectionLabelType(const LogicBlock& b) {
    // A comment block qualifies only with p2 at 1, the value DecodeComment puts there. Its chain
    // byte and characters are not looked at.
    return b.type == kTypeSectionLabel || (b.type == kTypeComment && b.p2 == 1);
}
// A comment keeps its own type when it is handed over; a block of another type goes over as a
// section label.
int SectionLabelHandOver(const LogicBlock& b) {
    return b.type == kTypeComment ? kTypeComment : kTypeSectionLabel;
}
// One command serves both rows below, so labels and comments are edited through the same dialog.
// SectionLabelType decides which blocks it takes, and SectionLabelHandOver keeps a comment from
// being treated as a label.
const EditorCommand kSectionLabelCommand{.buttons = {IDC_LOGIC_SECTION_LABEL, IDC_LOGIC_SHORT_LABEL},
                                         .dialog = IDD_SECTION_LABEL,
                                         .accepts = SectionLabelType,
                                         .type = kTypeSectionLabel,
                                         .handOver = SectionLabelHandOver,
                                         .editsChain = true};

// ============================== the script decoders ==============================

// The nine characters of the label as the editor stores them: the text, a zero
// after a shorter one, blanks, and the positions read as indices one lower.
ScriptRefusal DecodeSectionLabel(ScriptLine& d, ScriptDecode& decoded) {
    LogicBlock& b = decoded.block;
    const std::string text = d.Argument(0);
    LogicBlock shown;
    shown.type = kTypeSectionLabel;
    // Builds the label in its shown form first. "AB" gives "A", "B", a zero and six blanks; an
    // empty text gives a zero and eight blanks. Nine or more characters leave no place for the
    // zero, and those after the ninth are dropped.
    for (int i = 0; i < kLabelChars; ++i) {
        const auto at = static_cast<std::size_t>(i);
        int ch = ' ';
        if (at < text.size()) {
            ch = static_cast<unsigned char>(text[at]);
            // The unsigned cast above keeps bytes over 0x7F from turning negative. They and the
            // control characters become "_", including a zero inside the text, so the only zero in
            // the label is the one that ends it.
            if (ch < 0x20 || ch > 0x7F) ch = '_';
        } else if (at == text.size()) {
            ch = 0;
        }
        shown[1 + i] = ch;
    }
    // The conversion takes a whole block, so all nine characters must be in place before it. The
    // loop below then copies its results, except that the ending zero stays 0 whatever the
    // conversion made of that position.
    const LogicBlock stored = FromShownForm(shown);
    for (int i = 1; i <= kLabelChars; ++i)
        b[i] = shown[i] == 0 ? 0 : stored[i];
    // Judged on the text as the script gave it, before characters were replaced or cut off.
    decoded.temporaryLabel = text.starts_with(kTemporaryLabel);
    return ScriptRefusal::None;
}

// A comment chain block: its chain byte, then seven character codes.
ScriptRefusal DecodeComment(ScriptLine& d, ScriptDecode& decoded) {
    LogicBlock& b = decoded.block;
    const long chain = d.Number(0);
    // Checked while still a long, so a large number cannot be narrowed into the valid range by the
    // cast.
    if (chain < 17 || chain > kLastByte) return ScriptRefusal::WrongOperand;
    b.p1 = static_cast<int>(chain);
    b.p2 = 1;
    for (int i = 1; i <= 7; ++i) {
        const long ch = d.Number(static_cast<std::size_t>(i));
        if (ch < 0 || ch > kLastByte) return ScriptRefusal::WrongOperand;
        // Argument 1 goes to p3 and argument 7 to p9. Codes are stored as given, zero included,
        // without the replacement used for labels. A refusal on a later argument leaves the
        // earlier ones in the block, so the result must be checked before the block is used.
        b[2 + i] = static_cast<int>(ch);
    }
    return ScriptRefusal::None;
}

// ============================== the rows ==============================

const InstructionBehaviour kSectionLabel{
    .describe = DescribeSectionLabel,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_SECTION_LABEL,
    .scene = [](BlockPainter& p) { p.SectionLabelPanel(); },
    .reportEntry = WriteSectionLabelEntry,
    .resultPlaces = &places::kNoMatchPlaces,
    .operandPlaces = &places::kNoPlaces,
    .modifyCommand = &kSectionLabelCommand,
    .modifyAfresh = true,
    .decode = DecodeSectionLabel,
    .without =
        "panelRead: the panel shows the block's own bytes; reportReads: the entry shows no live value; "
        "references: a label names no object",
};

// Unlike the label row, this one leaves resultPlaces and operandPlaces at their defaults. That
// holds only as long as the search stops before this type, as the text in .without records.
const InstructionBehaviour kComment{
    .describe = DescribeComment,
    .liveRead = ReadNothingMore,
    .symbol = IDB_PLC_COMMENT,
    .scene = [](BlockPainter& p) { p.CommentPanel(); },
    .reportEntry = WriteCommentEntry,
    .modifyCommand = &kSectionLabelCommand,
    .modifyAfresh = true,
    .decode = DecodeComment,
    .without = "panelRead: the chain step reads the text; reportReads: the entry shows no live value; "
               "references: a comment names no object; resultPlaces: the search stops at types beyond 42; "
               "operandPlaces: the search stops at types beyond 42",
};

} // namespace

const InstructionBehaviour& LabelCommentInstructions(int type) {
    if (type == kTypeSectionLabel) return kSectionLabel;
    if (type == kTypeComment) return kComment;
    // No return follows, so this call must not come back; otherwise the function would end without
    // a reference to give.
    NotOfFamily("LabelCommentInstructions", type);
}
