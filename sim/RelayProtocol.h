#pragma once
// The request address that the PC sends to the gateway (over HTTP) or to the
// emulator (as one text line), and the page the gateway answers with. Pure text.

#include <optional>
#include <string>
#include <string_view>

#include "sim/SimSite.h"

struct RelayRequest {
    std::string path; // "/opto22.htm"
    bool hasId = false;
    long id = 0;
    bool hasFrame = false;
    std::string frame; // with its CR put back
};

// Accepts "http://host/path?query" or "/path?query". The frame is the "cmd" value up
// to the two characters backslash and r (percent escapes decoded), then CR.
RelayRequest ParseRelayRequest(std::string_view address);

// /opto22.htm the bridge controller, /com1_e.htm and /com2_e.htm the slaves,
// /eth_22.htm the gateway database; anything else is no device page.
std::optional<SimDevice> DeviceForPage(std::string_view path);

// The answer page: the reply (without its CR) in the first bracket pair, the echoed
// id in the second, both within the first 1000 characters; optionally padded past
// 50,000 bytes after them.
std::string RelayPage(std::string_view reply, std::string_view idText, bool longPage);

// The gateway's protected start page: a login form without bracket pairs.
std::string LoginPage();

// The first line of the 401 body is what the PC compares.
inline constexpr std::string_view kUnauthorizedBody = "401 Unauthorized: Password required\r\n";

// What the gateway says when the device behind it did not answer.
inline constexpr std::string_view kBusTimeoutReply = "N80";
inline constexpr std::string_view kBridgeOffReply = "N88";
