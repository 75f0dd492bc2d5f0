#pragma once
// The IP link thread: it carries one frame at a time to the HTTP bridge page, so
// that a slow request never blocks the user-interface thread.
//
// Hand-over (g_ipExchangeState): CommIO posts a frame (0), the thread takes it
// (1), sends the request (2) and leaves the reply (3). Each post carries a tag:
// a page that comes back after its exchange gave up is dropped, never taken for
// a later frame's reply. The waits block on a condition variable; nothing spins.
// The thread's two messages (a page too large, a bridge log that cannot be
// opened) are shown on the user-interface thread by ShowIpLinkNotices.

#include <string>

#include "platform/ui/Afx.h"

namespace kwatrix {

// Posted to the starter's window when the thread has a message to show.
inline constexpr UINT WM_IP_LINK_NOTICE = WM_APP + 0x31;

// Posts a finished frame with the host of this moment (g_ipAddressText) and
// wakes the thread; returns the post's tag. User-interface thread only.
unsigned PostIpFrame(const std::string& frame);
// Waits up to ms on the process clock for the reply of the post with this tag.
bool WaitForIpReply(unsigned tag, int ms, std::string& replyText);
// Gives a post up: a reply that comes for it later is dropped.
void AbandonIpRequest(unsigned tag);

// Starts the thread unless it runs (at most one per process): the first start
// sends the frame the starter put into g_ipRequestFrame. notify, when given,
// receives WM_IP_LINK_NOTICE.
void StartIpLinkThread(HWND notify = nullptr);
bool IpLinkThreadRunning();
// Asks the thread to end, gives up a request in progress and joins it. The
// program calls it on every way out.
void StopIpLinkThread();

// Shows the thread's pending messages, oldest first.
void ShowIpLinkNotices();

} // namespace kwatrix
