#pragma once
// Everything one simulated site holds: the controller behind the gateway's SPI
// bridge, the slaves on the gateway's COM1 and COM2, the gateway's own database, the
// fault injector and the logs. One mutex guards it all; transports go through
// Exchange, tests through With() or the self-locking helpers.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/Controller.h"
#include "sim/FaultInjector.h"
#include "sim/SimModules.h"
#include "sim/SimPowerMeter.h"

enum class SimDevice { Bridge, Com1, Com2, Gateway };

const char* SimDeviceName(SimDevice device);

struct SiteConfig {
    ControllerConfig bridge;  // /opto22.htm, the emulator link and the serial line
    ControllerConfig com1;    // /com1_e.htm
    ControllerConfig com2;    // /com2_e.htm
    ControllerConfig gateway; // /eth_22.htm
};

// The bridge controller as given; the COM1 and COM2 slaves are the same model at bus
// addresses 1 and 2; the gateway database answers at 254 with its own identity.
SiteConfig MakeSiteConfig(const ControllerConfig& bridge = ControllerConfig());

// How the gateway's web pages misbehave, for the IP relay tests. (An empty reply
// pair "[]" is the fault kind Empty of a frame.)
struct HttpBehaviour {
    int unauthorized = 0;    // answer "401 ..." to this many requests; -1 to all
    bool wrongId = false;    // the echoed id is one more than the request's
    bool longPage = false;   // pad the page past 50,000 bytes
    bool hang = false;       // never answer
    bool bridgeOff = false;  // /opto22.htm answers "N88": the SPI bridge is off
};

struct FrameRecord {
    SimDevice device;
    std::string frame;
};

class SimSite {
public:
    explicit SimSite(const SiteConfig& config = MakeSiteConfig());

    // One frame to one device: logged, answered by the model, then faults applied.
    SimOutcome Exchange(SimDevice device, std::string_view frame);
    // Records a frame that the gateway answered itself (the bridge is off).
    void LogFrame(SimDevice device, std::string_view frame);

    // Runs f(*this) under the lock; Device(), Faults() and Http() are for use in it.
    template <class F> decltype(auto) With(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::forward<F>(f)(*this);
    }
    Controller& Device(SimDevice device);
    const Controller& Device(SimDevice device) const;
    FaultInjector& Faults() { return faults_; }
    HttpBehaviour& Http() { return http_; }

    // Self-locking helpers.
    void AddFault(FaultRule rule);
    void SetHttp(const HttpBehaviour& behaviour);
    HttpBehaviour TakeHttpRequest(); // the behaviour for one request; counts the 401 answers down
    std::vector<FrameRecord> Frames() const;
    // Called with every frame as it arrives, under the site's lock (the command's frame trace).
    void SetFrameObserver(std::function<void(SimDevice, std::string_view)> observer);
    // Called with every change a device accepted, under the site's lock (the command's write trace).
    void SetWriteObserver(std::function<void(SimDevice, const WriteRecord&)> observer);
    std::vector<WriteRecord> Writes(SimDevice device) const;

    // Other devices on the controller's bus (SimBus.cpp): a frame for one of their
    // bus addresses reaches that device instead of the controller on the line.
    // References stay valid for the site's life; use them under With() once
    // exchanges run.
    Controller& AddBusController(const ControllerConfig& config);
    SimLedModule& AddLedModule(int busAddress);
    // Kwatrix's power meters; one attached directly answers 255 in place of the controller.
    SimPowerMeter& AddPowerMeter(const PowerMeterConfig& config);

private:
    std::string Answer(SimDevice device, std::string_view frame);
    void MirrorLedModules();

    mutable std::mutex mutex_;
    Controller bridge_;
    Controller com1_;
    Controller com2_;
    Controller gateway_;
    FaultInjector faults_;
    HttpBehaviour http_;
    std::vector<FrameRecord> frames_;
    std::function<void(SimDevice, std::string_view)> observer_;
    std::function<void(SimDevice, const WriteRecord&)> writeObserver_;
    std::vector<std::unique_ptr<Controller>> busControllers_;
    std::vector<std::unique_ptr<SimLedModule>> ledModules_;
    std::vector<std::unique_ptr<SimPowerMeter>> powerMeters_;
};
