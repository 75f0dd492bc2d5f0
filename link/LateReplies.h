#pragma once
// Late replies. A reply carries no address and no sequence number, so once a try
// has gone unanswered, its answer (or the answer to a retry of the same frame) may
// still be on its way, and the next request would take it for its own answer:
// one item's data in the next item. The retries of one frame may take such an
// answer, since it answers the same question; a new request never may.
//
// Each transaction keeps an account of the frames its tries sent and of the reply
// lines that came back (g_replyAccount). When it ends with frames unanswered, the
// link settles them before the next new request goes out:
// - the serial line waits them out (WaitOutOwedReplies in CommIO.cpp): it reads
//   and drops what comes, until every unanswered frame has had its line or the
//   line stays quiet for as long as that transaction lasted plus one reply window;
// - the emulator link opens a new connection (IpLink.cpp), on which no answer to
//   an earlier frame can come;
// - the IP relay needs nothing: each page echoes its request's id, and an answer
//   to an earlier id is refused.
// A transaction whose every try was answered leaves nothing owed, so a clean run
// never waits for anything here.

#include <string>

// The transaction's first try is about to go out.
void OpenReplyAccount();
void NoteFrameSent(const std::string& frame);
// Reply lines that came: taken as the reply, refused, or dropped before a retry.
void NoteReplyLines(int lines);
// The transaction ended: what its tries left unanswered is owed from now on.
void CloseReplyAccount();
// True while the transaction in progress has not yet sent a frame: its next
// frame is a new request, not a retry.
bool NextFrameIsNewRequest();
