#pragma once
// Devices on the controller's bus besides the controller: the AUX-F LED and switch
// modules (bus addresses 13 to 16), which answer the direct test frames of command
// "27" and which the controller mirrors in its byte objects, and other controllers
// such as the site's energy meters, which answer the object commands at their own
// bus address.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bus addresses of the AUX-F modules and the byte objects in which the controller
// mirrors module 13 + u (u = 0..3): its LEDs, inputs 1-8 and inputs 9-12.
inline constexpr int kSimFirstLedModule = 13;
inline constexpr int kSimLedModules = 4;
inline constexpr int kSimLedMirror = 64;
inline constexpr int kSimInputsLowMirror = 68;
inline constexpr int kSimInputsHighMirror = 72;

class SimLedModule {
public:
    explicit SimLedModule(int busAddress) : busAddress_(busAddress) {}

    // One frame for this module (its own address, or 255 while it is the module on
    // the programming line); empty for silence.
    std::string HandleFrame(std::string_view frame);

    int BusAddress() const { return busAddress_; }
    int Leds() const { return leds_; }     // bits 0-6: LEDs 1-7, as the last test frame set them
    int Inputs() const { return inputs_; } // bits 0-11: inputs 1-12
    void SetInputs(int inputs) { inputs_ = inputs & 0x0FFF; }
    // The test frames it answered, oldest first.
    const std::vector<std::string>& Frames() const { return frames_; }

private:
    int busAddress_;
    int leds_ = 0;
    int inputs_ = 0;
    std::vector<std::string> frames_;
};
