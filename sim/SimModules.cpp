/*
 * Answers the bus frames of one LED and switch module: a frame is checked and its data parsed,
 * then the sub-command sets the LEDs or the bus address.
 */
#include "sim/SimModules.h"

#include "sim/SimRecords.h"

namespace {

namespace reply = sim_reply;

constexpr std::string_view kModuleCommand = "27";
constexpr std::string_view kLedTest = "00";      // LED pattern; the reply carries the inputs
constexpr std::string_view kAddressChange = "01"; // the new bus address in both fields
constexpr int kBroadcast = 255;

} // namespace

std::string SimLedModule::HandleFrame(std::string_view frame) {
    const FrameCheck check = CheckFrame(frame, busAddress_);
    // An empty reply means silence on the line.
    if (check.verdict == FrameVerdict::NotForUs) return {};
    if (check.verdict == FrameVerdict::BadChecksum) return std::string(reply::kChecksum);
    if (check.verdict != FrameVerdict::Ok) return std::string(reply::kBadForm);
    const std::string_view body(check.body);
    std::vector<std::uint8_t> data;
    // Command, sub-command, two fields and a zero byte.
    if (!body.starts_with(kModuleCommand) || !ParseHexBytes(body.substr(4), data) || data.size() != 3)
        return std::string(reply::kUnknownCommand);
    // Recorded before the sub-command is judged, so well-formed frames refused below are kept too.
    frames_.emplace_back(frame);
    const std::string_view sub = body.substr(2, 2);
    if (sub == kLedTest) {
        if (check.address == kBroadcast) return std::string(reply::kNotAccepted);
        // Seven LEDs: bit 7 is dropped, so 0xFF lights 0x7F.
        leds_ = data[0] & 0x7F;
        return MakeReply(HexText().Byte(inputs_ & 0xFF).Byte(inputs_ >> 8).Text());
    }
    if (sub == kAddressChange) {
        if (data[0] != data[1] || data[0] == 0 || data[0] == kBroadcast) return std::string(reply::kBadData);
        // From the next frame on, CheckFrame compares with the new address.
        busAddress_ = data[0];
        return std::string(reply::kAck);
    }
    return std::string(reply::kBadData);
}
