#include "link/LateReplies.h"

#include "link/LinkPolicy.h"
#include "link/LinkState.h"
#include "platform/io/Clock.h"

void OpenReplyAccount() {
    g_replyAccount = {};
}

void NoteFrameSent(const std::string& frame) {
    if (g_replyAccount.framesSent++ == 0) g_replyAccount.firstSentMs = MonotonicMs();
    g_replyAccount.frame = frame;
}

void NoteReplyLines(int lines) {
    g_replyAccount.repliesSeen += lines;
}

void CloseReplyAccount() {
    const ReplyAccount& account = g_replyAccount;
    const int unanswered = account.framesSent - account.repliesSeen;
    // Only the serial line waits them out; the other links settle in their own way.
    if (unanswered <= 0 || !LinkPolicyNow().serialPort) return;
    const std::int64_t now = MonotonicMs();
    g_owedReplies = {
        .count = unanswered, .latenessMs = now - account.firstSentMs, .sinceMs = now, .frame = account.frame};
}

bool NextFrameIsNewRequest() {
    return g_replyAccount.framesSent == 0;
}
