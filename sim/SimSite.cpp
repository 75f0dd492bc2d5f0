/*
 * Routes frames to the simulated devices of one site and keeps the record of what happened.
 * Exchange is the main path: it logs the frame, shows it to the observer, lets the model answer
 * unless a fault holds the frame back, reports new writes and passes the answer through the
 * faults. The methods that the transports' threads call take the one mutex, and Device() relies on
 * its caller for that.
 */
#include "sim/SimSite.h"

#include <utility>

const char* SimDeviceName(SimDevice device) {
    switch (device) {
    case SimDevice::Bridge:
        return "bridge";
    case SimDevice::Com1:
        return "com1";
    case SimDevice::Com2:
        return "com2";
    case SimDevice::Gateway:
        return "gateway";
    }
    return "?";
}

SiteConfig MakeSiteConfig(const ControllerConfig& bridge) {
    SiteConfig site;
    site.bridge = bridge;
    site.com1 = bridge;
    site.com1.busAddress = 1;
    site.com2 = bridge;
    site.com2.busAddress = 2;
    // The gateway's identity: a TQ-line text (so the PC recognises it) with the
    // hardware character 8 that the PC reads as Hw1 in gateway database mode.
    site.gateway.busAddress = 254;
    site.gateway.model = "TQG";
    site.gateway.hardware = '8';
    site.gateway.firmware = 3070;
    site.gateway.gatewayDatabase = true;
    site.gateway.name = "GTW7 gateway";
    return site;
}

SimSite::SimSite(const SiteConfig& config)
    : bridge_(config.bridge), com1_(config.com1), com2_(config.com2), gateway_(config.gateway) {}

const Controller& SimSite::Device(SimDevice device) const {
    switch (device) {
    case SimDevice::Com1:
        return com1_;
    case SimDevice::Com2:
        return com2_;
    case SimDevice::Gateway:
        return gateway_;
    case SimDevice::Bridge:
        break;
    }
    return bridge_;
}

Controller& SimSite::Device(SimDevice device) {
    // The cast only takes back the const that as_const added, since this overload runs on a
    // non-const site.
    return const_cast<Controller&>(std::as_const(*this).Device(device));
}

SimOutcome SimSite::Exchange(SimDevice device, std::string_view frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back({device, std::string(frame)});
    // Observers run with mutex_ held, and it is not recursive: one that calls Frames(), Writes()
    // or Exchange() would lock up.
    if (observer_) observer_(device, frame);
    const std::vector<WriteRecord>& writes = Device(device).Writes();
    // The log's length before the answer marks where this frame's writes begin: with 3 logged, a
    // newly accepted one is writes[3].
    const std::size_t before = writes.size();
    // A frame kept from the device stays in frames_ but never reaches the model, so it changes no
    // state there.
    std::string answer = faults_.KeepsFromDevice(frame) ? std::string() : Answer(device, frame);
    if (writeObserver_)
        for (std::size_t i = before; i < writes.size(); ++i)
            writeObserver_(device, writes[i]);
    return faults_.Apply(frame, std::move(answer));
}

void SimSite::LogFrame(SimDevice device, std::string_view frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.push_back({device, std::string(frame)});
    if (observer_) observer_(device, frame);
}

void SimSite::SetFrameObserver(std::function<void(SimDevice, std::string_view)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

void SimSite::SetWriteObserver(std::function<void(SimDevice, const WriteRecord&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    writeObserver_ = std::move(observer);
}

void SimSite::AddFault(FaultRule rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.Add(std::move(rule));
}

void SimSite::SetHttp(const HttpBehaviour& behaviour) {
    std::lock_guard<std::mutex> lock(mutex_);
    http_ = behaviour;
}

HttpBehaviour SimSite::TakeHttpRequest() {
    std::lock_guard<std::mutex> lock(mutex_);
    HttpBehaviour now = http_;
    // The copy is taken before the count drops, so a 1 refuses exactly one request. A -1 is not
    // above zero and therefore stays.
    if (http_.unauthorized > 0) --http_.unauthorized;
    return now;
}

std::vector<FrameRecord> SimSite::Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

std::vector<WriteRecord> SimSite::Writes(SimDevice device) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return Device(device).Writes();
}
