#include "tests/meter/MeterTestSupport.h"

#include "link/Frame.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "platform/io/SerialPort.h"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

DesktopPrograms::DesktopPrograms(bool opener) {
    if (const char* path = std::getenv("PATH")) path_ = path;
    if (opener) {
        const std::string record = folder_ / "opened";
        PutFileBytes(folder_ / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + record + "'\n");
        ::chmod((folder_ / "xdg-open").c_str(), 0755);
    }
    const std::string path = opener && path_ ? folder_.Path() + ":" + *path_ : folder_.Path();
    ::setenv("PATH", path.c_str(), 1);
}

DesktopPrograms::~DesktopPrograms() {
    if (path_)
        ::setenv("PATH", path_->c_str(), 1);
    else
        ::unsetenv("PATH");
}

std::vector<std::string> DesktopPrograms::Opened(std::size_t count) const {
    const std::string record = folder_ / "opened";
    auto lines = [&record] {
        std::vector<std::string> opened;
        std::istringstream text(FileBytes(record));
        for (std::string line; std::getline(text, line);)
            opened.push_back(line);
        return opened;
    };
    WaitUntil([&] { return lines().size() >= count; }, 5000);
    return lines();
}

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
