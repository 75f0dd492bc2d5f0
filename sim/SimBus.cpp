// The controller's bus: besides the controller on the line, the AUX-F modules,
// other controllers (the site's meters) and Kwatrix's power meters answer the
// frames for their bus addresses; a power meter attached directly answers 255.

#include "sim/SimSite.h"

namespace {

constexpr int kBroadcast = 255;
constexpr std::string_view kModuleCommand = "27";

// The bus address a frame names, or -1 when it names none.
int FrameAddress(std::string_view frame) {
    if (frame.size() < 3 || frame[0] != '>') return -1;
    int address = 0;
    for (char c : frame.substr(1, 2)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1);
        if (digit < 0) return -1;
        address = address * 16 + digit;
    }
    return address;
}

} // namespace

Controller& SimSite::AddBusController(const ControllerConfig& config) {
    std::lock_guard<std::mutex> lock(mutex_);
    busControllers_.push_back(std::make_unique<Controller>(config));
    return *busControllers_.back();
}

SimPowerMeter& SimSite::AddPowerMeter(const PowerMeterConfig& config) {
    std::lock_guard<std::mutex> lock(mutex_);
    powerMeters_.push_back(std::make_unique<SimPowerMeter>(config));
    return *powerMeters_.back();
}

SimLedModule& SimSite::AddLedModule(int busAddress) {
    std::lock_guard<std::mutex> lock(mutex_);
    ledModules_.push_back(std::make_unique<SimLedModule>(busAddress));
    SimLedModule& module = *ledModules_.back();
    MirrorLedModules();
    return module;
}

std::string SimSite::Answer(SimDevice device, std::string_view frame) {
    if (device != SimDevice::Bridge) return Device(device).HandleFrame(frame);
    const int address = FrameAddress(frame);
    std::string reply;
    bool answered = false;
    if (address == kBroadcast && frame.substr(3, 2) == kModuleCommand && !ledModules_.empty()) {
        // The controller does not take the module command: the module on the line answers.
        reply = ledModules_.front()->HandleFrame(frame);
        answered = true;
    } else if (address >= 0 && address != kBroadcast) {
        for (auto& module : ledModules_)
            if (module->BusAddress() == address) {
                reply = module->HandleFrame(frame);
                answered = true;
                break;
            }
        for (auto& controller : busControllers_)
            if (!answered && controller->Config().busAddress == address) {
                reply = controller->HandleFrame(frame);
                answered = true;
            }
    }
    for (auto& meter : powerMeters_)
        if (!answered && address >= 0 && meter->Answers(address)) {
            reply = meter->HandleFrame(frame);
            answered = true;
        }
    if (!answered) reply = bridge_.HandleFrame(frame);
    MirrorLedModules();
    return reply;
}

// The controller polls its AUX-F modules over AUX-B and keeps their state in its bytes.
void SimSite::MirrorLedModules() {
    for (const auto& module : ledModules_) {
        const int u = module->BusAddress() - kSimFirstLedModule;
        if (u < 0 || u >= kSimLedModules) continue;
        bridge_.Point(kSimADB, kSimLedMirror + u).value = static_cast<float>(module->Leds());
        bridge_.Point(kSimADB, kSimInputsLowMirror + u).value = static_cast<float>(module->Inputs() & 0xFF);
        bridge_.Point(kSimADB, kSimInputsHighMirror + u).value = static_cast<float>(module->Inputs() >> 8);
    }
}
