#pragma once
// The IP link thread: it carries one frame at a time to the gateway's relay pages
// (HTTP) or to the local emulator (one TCP line per frame), so that a slow request
// never blocks the user-interface thread. CommIO posts a frame and waits for the
// answer while it keeps dispatching window messages. A command-line run, with no
// window to keep alive, carries emulator frames itself (CarryIpRequestHere).
//
// Hand-over: the user-interface thread posts a frame (g_ipExchangeState 0); the
// thread takes it (1), sends it (2) and leaves the reply (3). Each post carries a
// tag, and a reply is delivered only for the post it answers: a reply that comes
// after its exchange gave up is dropped, never taken for a later frame's.

#include <cstdint>
#include <string>

// Where the thread carries a frame: to the gateway's relay pages, or to the
// emulator on this machine. Each link kind's policy row names its route, and a
// post goes the route of the link in use when it is made.
struct IpRoute;
extern const IpRoute kGatewayRelayRoute;
extern const IpRoute kEmulatorRoute;

// Posts a finished frame (with the connection settings of this moment) and wakes
// the thread. Returns the post's tag. User-interface thread only. A new request
// (not a retry of the frame before) never goes out on an emulator connection
// that still owes a reply (see LateReplies.h).
unsigned PostIpRequest(const std::string& frame, bool newRequest = true);

// In a command-line run the caller may carry a frame to the emulator itself, on
// its own thread, when the link thread is idle and the host has had its first
// request: the same exchange, with its waits, without the two hand-overs to the
// thread and back (each costs a scheduler wake-up on a busy machine). No: post it.
// Unanswered: the exchange was given up (tag is its post's); its reply windows
// run out as a post's would. Answered: the reply, as TakeIpReply gives it.
enum class CarriedHere { No, Answered, Unanswered };
CarriedHere CarryIpRequestHere(const std::string& frame, bool newRequest, unsigned& tag, std::string& replyText,
                               bool& switchOffIp, std::int64_t& endMs);

// The reply of the post with this tag, once the thread has left it. switchOffIp
// tells that the gateway's page overflowed and IP traffic is to be switched off;
// endMs, when the exchange's own waits ended (the waits before the next frame
// count from there, however late the caller woke to take the reply).
bool TakeIpReply(unsigned tag, std::string& replyText, bool& switchOffIp, std::int64_t& endMs);

// Waits up to `realMs` of real time for the reply of the post with this tag;
// true when it is there. The thread's hand-over ends the wait at once.
bool WaitForIpReply(unsigned tag, int realMs);

// Gives a post up: a reply the thread brings for it later is dropped, and a post
// not yet taken is withdrawn.
void AbandonIpRequest(unsigned tag);

// The next post goes to its host as to a new one, which opens the gateway's
// protected page first: what the main window asks for when it leaves IP.
void ForgetIpHost();

// The thread start of the main window and the command line: only the first start
// runs IpLinkThread (for the life of the process); every later one only counts.
void StartIpLinkThread();
// The thread's body: takes each post, carries it, leaves the reply; returns only
// when StopIpLinkThread asks it to.
void IpLinkThread();

// Asks the thread to end and waits for it; clears the thread count. The program
// calls it on every way out, so that the thread is gone before the process's own
// clean-up (libcurl's, the crypto library's) runs; a request or a wait in progress
// is given up at once.
void StopIpLinkThread();
