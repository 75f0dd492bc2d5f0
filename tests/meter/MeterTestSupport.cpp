#include "tests/meter/MeterTestSupport.h"

#include "link/Frame.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "platform/io/SerialPort.h"

MeterLink::MeterLink(MeterLinkOptions options)
    : here_(folder_.Path()), line_(MakeSiteConfig(), {.pace = options.pace}) {
    if (!dynamic_cast<ManualClock*>(&ProcessClock())) {
        ownClock_ = std::make_unique<ManualClock>();
        installedClock_ = std::make_unique<ScopedClock>(*ownClock_);
    }
    kwatrix::StopIpLinkThread();
    kwatrix::ForgetCommPort();
    kwatrix::ResetKwatrixState();
    for (const PowerMeterConfig& meter : options.meters)
        meters_.push_back(&line_.Site().AddPowerMeter(meter));
    previousFactory_ = kwatrix::SetSerialPortFactory([this] { return line_.MakePort(); });
    g_busAddress = options.busAddress;
}

MeterLink::~MeterLink() {
    kwatrix::StopIpLinkThread();
    kwatrix::ForgetCommPort();
    kwatrix::ResetKwatrixState();
    kwatrix::SetSerialPortFactory(std::move(previousFactory_));
}

ManualClock& MeterLink::Clock() {
    return *dynamic_cast<ManualClock*>(&ProcessClock());
}

std::string Finished(std::string frame, int address) {
    const int kept = g_busAddress;
    g_busAddress = address;
    SetFrameChecksum(frame);
    g_busAddress = kept;
    return frame;
}
