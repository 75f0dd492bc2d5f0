#pragma once
// Late replies on Celmora's links (the rule, and the account each transaction
// keeps, are in link/Frame.h). A transaction's account is g_replyAccount; when
// it ends with frames unanswered, the link settles them before the next new
// request goes out:
// - the serial line waits them out (WaitOutOwedReplies, shared with Kwatrix's
//   serial link): it reads and drops what comes, until every unanswered frame has
//   had its line or the line stays quiet for as long as that transaction lasted
//   plus one reply window;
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
