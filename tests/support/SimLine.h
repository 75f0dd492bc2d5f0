#pragma once
// SimLine: a serial line to an in-process simulated site, with no threads and no
// sockets. It hands out SerialPort objects whose writes reach the site's bridge
// device (the controller on the line, or the device at the frame's bus address;
// the site's fault injector applied) and whose reads return the reply as it
// would come off the line, on the process clock: a late reply becomes readable
// only once the manual clock has passed its delay. A program's serial port
// factory puts its ports behind OpenCommPort (Celmora's SimLink, Kwatrix's tests).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/SimSite.h"
#include "sim/Transports.h"

class SerialPort;

struct SimLineOptions {
    bool pace = false;      // frame and reply take their wire time at 9600 baud
    bool openFails = false; // the port cannot be opened
    EchoSpec echo{}; // what is written comes back at once, as on a two-wire RS-485 adapter
};

// What happened on the line, with the process clock's time.
struct LineEvent {
    enum Kind { Open, Close, Purge, RtsOn, RtsOff, Write };
    Kind kind;
    std::int64_t atMs;
    std::string bytes; // Write only
};

class SimLine {
public:
    explicit SimLine(const SiteConfig& site = MakeSiteConfig(), SimLineOptions options = {});

    SimSite& Site();
    // A port on this line, for a serial port factory.
    std::unique_ptr<SerialPort> MakePort() const;

    std::vector<std::string> Frames() const; // every frame the site received, in order
    std::vector<LineEvent> Events() const;   // opens, purges, RTS, writes
    void ClearEvents();
    // From now on the port cannot be opened (or can again).
    void FailOpen(bool fails);
    // Bytes that come off the line afterMs from now, from no frame: noise.
    void Bring(std::string_view bytes, int afterMs);

    // How much later than their exact arrival the replies waited for were taken,
    // in all lines so far: the millisecond clock rounds each wait for a reply up
    // to its next tick. A floor counted on that clock is this much too long.
    static std::int64_t RoundedUpMicros();

    struct Line; // shared with the ports it hands out

private:
    std::shared_ptr<Line> line_;
};
