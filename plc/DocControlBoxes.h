#pragma once
// The documentation entries of user special blocks, comment chains, staggered
// start, PID and proportional stager; the rows of their families name them.

#include "plc/DocEntry.h"

void WriteSpecialEntry(DocEntryContext& entry);
void WriteCommentEntry(DocEntryContext& entry);
void WriteStaggeredStartEntry(DocEntryContext& entry);
void WritePidEntry(DocEntryContext& entry);
void WritePropStagerEntry(DocEntryContext& entry);

// The text a comment block's entry shows: a sound chain's first block decodes
// its chain through the editor's chain memo (once per chain, see
// CommentChainMemo), a block of a broken or partly overwritten chain shows the
// corrupt-message text, never another chain's. Without a memo the
// section-label dialog's text as it stands.
std::string CommentEntryText(DocEntryContext& entry);
inline constexpr const char* kCorruptCommentText = "Corrupted long message !";
