#include "meter/BridgePage.h"

#include <cstdlib>

#include "link/Frame.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {
constexpr std::size_t kHostScan = 99;
constexpr std::size_t kPageScan = 1000;
constexpr std::size_t kEchoWithin = 10;
} // namespace

std::string BridgeHost(std::string_view ipAddressText) {
    const std::string_view text = ipAddressText.substr(0, kHostScan);
    return std::string(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))));
}

std::string BridgeRequestAddress(std::string_view host, unsigned id, std::string_view frame) {
    const std::string scheme = host.find("://") == std::string_view::npos ? "http://" : "";
    return scheme + std::string(host) + "/opto22.htm" + Format("?id=%u&cmd=", id) +
           std::string(frame.substr(0, frame.find('\r'))) + "\\r&btn=Enviar";
}

BridgePage ParseBridgePage(std::string_view page) {
    BridgePage result;
    const std::string_view scan = page.substr(0, kPageScan);
    const std::size_t open = scan.find('[');
    if (open == std::string_view::npos) return result;
    const std::size_t close = scan.find(']', open + 1);
    if (close == std::string_view::npos) return result;
    result.replyClosed = true;
    const std::string_view inside = scan.substr(open + 1, close - open - 1);
    const std::size_t end = inside.find_first_of(std::string_view("\r\0", 2));
    const std::string_view text = inside.substr(0, end);
    result.reply = std::string(text.substr(0, kMaxReplyLine - 1));
    // What stands before a NUL ("A" alone, say) would pass for a whole reply, and
    // so would the start of a line longer than any reply.
    result.replyCut = (end != std::string_view::npos && inside[end] == '\0') || text.size() >= kMaxReplyLine;

    const std::size_t echoOpen = scan.find('[', close + 1);
    if (echoOpen == std::string_view::npos) return result;
    const std::string_view echo = scan.substr(echoOpen + 1, kEchoWithin);
    const std::size_t echoClose = echo.find(']');
    if (echoClose == std::string_view::npos) return result;
    result.echoClosed = true;
    result.echo = std::strtol(std::string(echo.substr(0, echoClose)).c_str(), nullptr, 10);
    return result;
}

std::string BridgeReplyText(const BridgePage& page, unsigned requestNumber) {
    if (!page.replyClosed || page.replyCut || !page.echoClosed ||
        page.echo != static_cast<long>(requestNumber))
        return kBridgeAckFailText;
    return page.reply;
}

} // namespace kwatrix
