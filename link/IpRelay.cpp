/*
 * Builds the gateway's request addresses and turns what comes back into reply text. The id that
 * RelayRequestAddress puts in the query is matched by RelayReplyText against the page's echo,
 * while an emulator line carries no id and is judged by its form alone.
 */
#include "link/IpRelay.h"

#include "link/Frame.h"
#include "platform/io/TextFile.h"

namespace {
constexpr std::size_t kHostLength = 99;
constexpr std::size_t kAnswerTaken = 100;
constexpr std::size_t kLineLength = 70;
} // namespace

std::string RelayRequestAddress(std::string_view host, unsigned id, std::string_view frame, int gtw7Port,
                                int databaseMode) {
    // A COM port setting outranks the database mode: gtw7Port 2 with databaseMode 1 gives
    // com2_e.htm.
    const char* page = "opto22.htm";
    if (gtw7Port == 1)
        page = "com1_e.htm";
    else if (gtw7Port == 2)
        page = "com2_e.htm";
    else if (databaseMode)
        page = "eth_22.htm";
    return "http://" + std::string(host) + "/" + page + Format("?id=%u&cmd=", id) + std::string(frame) +
           "\\r&btn=Enviar";
}

std::string ProtectedPageAddress(std::string_view host) {
    return "http://" + std::string(host) + "/protect/index.htm";
}

std::string RelayHost(std::string_view ipAddressText) {
    const std::string_view text = ipAddressText.substr(0, kHostLength);
    // The explicit length 3 keeps the NUL in the search set.
    return std::string(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))));
}

std::string RelayReplyText(const RelayPage& page, unsigned currentId) {
    if (!page.HoldsReply()) return "N91:IP_OPTO22_bridge_fail_ACK\r";
    if (page.id != static_cast<long>(currentId))
        return Format("N91:IP_OPTO22_bridge_fail_ACK_sequence:%ld/%u\r", page.id, currentId);
    return page.reply;
}

EmulatorLine ShapeEmulatorAnswer(std::string_view answer, std::string& line) {
    const std::string_view taken = answer.substr(0, kAnswerTaken);
    const std::size_t end = taken.find_first_of(std::string_view("\r\0", 2));
    const bool hasCr = end != std::string_view::npos && taken[end] == '\r';
    line = std::string(taken.substr(0, end));
    // A NUL end gets a CR too, but hasCr stays false, so "A12" ended by NUL is NotAReply.
    if (end != std::string_view::npos) line += '\r';
    // The limit counts the CR: 69 characters plus CR stay whole, but 70 plus CR lose it and become
    // NotAReply.
    if (line.size() > kLineLength) line.resize(kLineLength);
    if (line.empty() || line == "\r") return EmulatorLine::Empty;
    if (hasCr && line.back() == '\r' && (line[0] == 'A' || line[0] == 'N')) return EmulatorLine::Reply;
    return EmulatorLine::NotAReply;
}
