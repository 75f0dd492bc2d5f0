#pragma once
// One exchange of a finished frame and its reply over the current link: the
// serial port, or the IP link thread (gateway relay or emulator). No reply check
// and no retries here; that is SendAndWait's work.

#include <string>
#include <string_view>

// Sends the frame (address and checksum already in place) and collects one reply.
// Returns 0 when the reply holds a text (perhaps incomplete, or a local "N" text)
// and 4 when nothing came back. In a command-line run it may re-address the frame
// to the command-line bus address, hence the frame is taken by reference.
int CommIO(std::string& frame, std::string& reply);

// Appends one line of kind 0..4 to the IP debug log: 0 "Thread 1 post",
// 1 "Thread 2 catch", 2 "SEND", 3 "RECEIVE", 4 "TIMEOUT".
void LogIpDebug(int kind);

// The wait before an IP frame is posted, and before the IP link thread sends a
// frame again after an empty reply: 25 ms to the gateway's own database, none to
// the emulator, g_ipPostDelay otherwise.
int IpPostDelay(int gatewayDatabase, int emulator);

// Tunes `best`, the delay before each frame, after a controller answered.
void CalibrateLinkDelay();

// A write of a point label (table 0x68, sub-byte 0xC7): the controller answers it
// late, after re-indexing its labels.
bool IsLabelWriteFrame(std::string_view frame);
