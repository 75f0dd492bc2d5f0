// Feeds arbitrary bytes to the simulator's frame handling and request parsing,
// as a confused or hostile client would send them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/Controller.h"
#include "sim/RelayProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Controller controller{ControllerConfig{}};
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string reply = controller.HandleFrame(input);
    if (reply.size() > 251) __builtin_trap();
    if (!reply.empty() && reply[0] != 'A' && reply[0] != 'N') __builtin_trap();
    (void)ParseRelayRequest(input);
    return 0;
}
