#include "link/LateReplies.h"

#include <utility>

#include "link/LinkPolicy.h"
#include "link/LinkState.h"
#include "platform/io/Clock.h"

void OpenReplyAccount() {
    g_replyAccount = {};
}

void NoteFrameSent(const std::string& frame) {
    g_replyAccount.Sent(frame, MonotonicMs());
}

void NoteReplyLines(int lines) {
    g_replyAccount.Came(lines);
}

void CloseReplyAccount() {
    // Only the serial line waits them out; the other links settle in their own way.
    if (!LinkPolicyNow().serialPort) return;
    if (OwedReplies owed = g_replyAccount.Owed(MonotonicMs()); owed.count > 0)
        g_owedReplies = std::move(owed);
}

bool NextFrameIsNewRequest() {
    return g_replyAccount.NextIsNewRequest();
}
