#pragma once
// Wire format of the IP relay and the emulator line: the request address that
// carries a frame, the reply of the gateway's answer page (read by
// ParseRelayPage, link/Frame.h) and the emulator's reply line. Pure text
// functions; the IP link thread glues them to HTTP and TCP.

#include <string>
#include <string_view>

#include "link/Frame.h"

// The relay page for the gateway settings: COM1 or COM2 slave, the gateway's own
// database, or the bridge to the controller (also the controller's web server).
// The frame goes in as it is (without its CR), followed by a backslash and "r".
std::string RelayRequestAddress(std::string_view host, unsigned id, std::string_view frame, int gtw7Port,
                                int databaseMode);
// The gateway's protected start page, fetched before the first frame to a host.
std::string ProtectedPageAddress(std::string_view host);

// The host text of the connection settings: up to its first CR or LF, at most 99
// characters.
std::string RelayHost(std::string_view ipAddressText);

// The reply text the thread leaves for an answer page: the device reply, or a
// local "N91" text when the page lacks a pair, its reply was cut or it echoes
// another id.
std::string RelayReplyText(const RelayPage& page, unsigned currentId);

// One emulator answer as a reply line: its first 100 bytes up to the first CR
// (or NUL), cut at 70 characters.
enum class EmulatorLine { Reply, Empty, NotAReply };
EmulatorLine ShapeEmulatorAnswer(std::string_view answer, std::string& line);
