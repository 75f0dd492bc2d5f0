/*
 * Simulates a serial line with one queue of bytes, each stamped with the microsecond at which it
 * becomes readable. A write is logged as an event, its echo is queued, and each stretch ending in
 * a carriage return goes to the simulated site, whose answer joins the queue at its own later
 * time. Ports keep no bytes themselves: all ports of a line share its queue, events and
 * half-written frame under one mutex. Nothing runs in the background, so bytes become readable
 * only as the process clock passes their stamps.
 */
#include "tests/support/SimLine.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <iterator>
#include <mutex>

#include "platform/io/Clock.h"
#include "platform/io/SerialPort.h"

namespace {
constexpr std::int64_t kCharacterMicros = 1042; // 10 bits at 9600 baud
// Atomic because every line adds to it, and WaitForInput does so after letting go of its line's
// mutex.
std::atomic<std::int64_t> g_roundedUpMicros{0};

// Moves in steps of 1000, since the clock counts milliseconds: a byte stamped 1042 is first seen
// at 2000.
std::int64_t NowMicros() {
    return MonotonicMs() * 1000;
}
} // namespace

struct SimLine::Line {
    Line(const SiteConfig& config, SimLineOptions options)
        : site(config), options(options), echo(options.echo) {}

    SimSite site;
    SimLineOptions options;
    LineEcho echo;
    mutable std::mutex mutex;
    std::vector<LineEvent> events;
    std::string partialFrame;
    struct Arrival {
        std::int64_t atMicros;
        char byte;
    };
    // Kept sorted by arrival, equal times in the order they were queued; Available and Read rely
    // on the front being the earliest.
    std::deque<Arrival> incoming;

    void Record(LineEvent::Kind kind, std::string bytes = {}) {
        events.push_back({kind, MonotonicMs(), std::move(bytes)});
    }

    // Counts from the front and stops at the first byte still to come. It takes no lock, as its
    // callers already hold the mutex, which cannot be locked twice.
    std::size_t Available() const {
        const std::int64_t now = NowMicros();
        std::size_t count = 0;
        while (count < incoming.size() && incoming[count].atMicros <= now)
            ++count;
        return count;
    }

    // A complete frame reaches the controller; its answer comes back on the line.
    void Deliver(const std::string& frame, std::int64_t sentMicros) {
        // The site handles the frame during the write itself; only the answer is held back.
        const SimOutcome outcome = site.Exchange(SimDevice::Bridge, frame);
        if (outcome.silent) return;
        // Paced like tq8sim's serial line: the reply comes whole once the frame and
        // the reply would have crossed the wire.
        std::int64_t at = sentMicros + static_cast<std::int64_t>(outcome.delayMs) * 1000;
        // An 8-byte frame with a 12-byte reply adds 20 * 1042 = 20840 microseconds to the site's
        // delay.
        if (options.pace)
            at += kCharacterMicros * static_cast<std::int64_t>(frame.size() + outcome.bytes.size());
        Arrive(at, outcome.bytes, outcome.overtaken);
    }

    // Bytes that come off the line at `at`, after what is already on its way
    // (unless that may overtake them: an overtaken reply holds nothing back).
    void Arrive(std::int64_t at, std::string_view bytes, bool overtaken = false) {
        if (!overtaken) {
            // With bytes already held until 500000, a reply due at 200000 is moved to 500000 and
            // queues behind them.
            at = std::max(at, lastHeldMicros); // no overtaking
            lastHeldMicros = at;
        }
        // The upper bound places new bytes after those with the same stamp. Inserting into a deque
        // invalidates iterators, so the loop goes on from the one insert returns, which also keeps
        // the bytes in order.
        auto where = std::upper_bound(incoming.begin(), incoming.end(), at,
                                      [](std::int64_t t, const Arrival& a) { return t < a.atMicros; });
        for (const char byte : bytes)
            where = std::next(incoming.insert(where, {at, byte}));
    }
    std::int64_t lastHeldMicros = 0; // when the last bytes that hold the line back arrive
};

namespace {

class SimLinePort final : public SerialPort {
public:
    explicit SimLinePort(std::shared_ptr<SimLine::Line> line) : line_(std::move(line)) {}

    bool Open(const std::string& path) override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        // Recorded before the refusal below, so failed attempts show up in the events too.
        line_->Record(LineEvent::Open, path);
        if (line_->options.openFails) {
            error_ = "open " + path + ": No such device";
            return false;
        }
        open_ = true;
        return Succeed();
    }
    bool IsOpen() const override { return open_; }
    // Leaves the queue alone: a reply still on its way can be read through the next port opened on
    // this line.
    bool Close() override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->Record(LineEvent::Close);
        open_ = false;
        return Succeed();
    }
    bool SetRts(bool on) override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->Record(on ? LineEvent::RtsOn : LineEvent::RtsOff);
        return Succeed();
    }
    bool Purge() override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->Record(LineEvent::Purge);
        // What already arrived is dropped; what is still on the wire arrives later.
        line_->incoming.erase(line_->incoming.begin(),
                              line_->incoming.begin() + static_cast<std::ptrdiff_t>(line_->Available()));
        // Otherwise the start of an abandoned frame would be glued to the front of the next one.
        line_->partialFrame.clear();
        return Succeed();
    }
    int QueuedInput() override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        return static_cast<int>(line_->Available());
    }
    bool Write(std::string_view bytes, int /*timeoutMs*/) override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        line_->Record(LineEvent::Write, std::string(bytes));
        const std::int64_t sent = NowMicros();
        // Queued ahead of any reply, so that with equal stamps the echo is read first.
        line_->Arrive(sent, line_->echo.Of(bytes));
        // A frame may span writes: ">aa09" and then "cc\r" deliver one frame, while a single write
        // holding two carriage returns delivers two.
        for (const char byte : bytes) {
            line_->partialFrame.push_back(byte);
            if (byte == '\r') {
                line_->Deliver(line_->partialFrame, sent);
                line_->partialFrame.clear();
            }
        }
        return Succeed();
    }
    // Returns at once when bytes are due, sleeps just until the next arrival if that falls within
    // the timeout, and otherwise sleeps the timeout out. The lock is released before sleeping.
    bool WaitForInput(int timeoutMs) override {
        std::int64_t next = 0;
        {
            std::lock_guard<std::mutex> lock(line_->mutex);
            if (line_->Available() > 0) return Succeed();
            if (timeoutMs <= 0) return Silence();
            // -1 stands for an empty queue.
            next = line_->incoming.empty() ? -1 : line_->incoming.front().atMicros;
        }
        const std::int64_t limit = NowMicros() + static_cast<std::int64_t>(timeoutMs) * 1000;
        if (next >= 0 && next <= limit) {
            const std::int64_t left = next - NowMicros();
            // Rounded up, because waking a tick early would find nothing to read: 1042
            // microseconds left become 2 ms, and 958 go into the rounding total.
            const std::int64_t ms = (left + 999) / 1000;
            g_roundedUpMicros += ms * 1000 - left;
            ::Sleep(static_cast<int>(ms));
            return Succeed();
        }
        ::Sleep(timeoutMs);
        return Silence();
    }
    ssize_t Read(char* buffer, std::size_t maxBytes) override {
        std::lock_guard<std::mutex> lock(line_->mutex);
        // Takes no more than what is due, and returns 0 instead of waiting.
        const std::size_t count = std::min(maxBytes, line_->Available());
        for (std::size_t i = 0; i < count; ++i) {
            buffer[i] = line_->incoming.front().byte;
            line_->incoming.pop_front();
        }
        Succeed();
        return static_cast<ssize_t>(count);
    }
    const std::string& LastError() const override { return error_; }
    int LastErrno() const override { return error_.empty() ? 0 : 19; }

private:
    bool Succeed() {
        error_.clear();
        return true;
    }
    // A timeout returns false with no error text, which tells it apart from a refused open.
    bool Silence() {
        error_.clear();
        return false;
    }

    // Shared ownership keeps the queue alive for a port that outlives its SimLine.
    std::shared_ptr<SimLine::Line> line_;
    bool open_ = false;
    std::string error_;
};

} // namespace

std::int64_t SimLine::RoundedUpMicros() {
    return g_roundedUpMicros.load();
}

SimLine::SimLine(const SiteConfig& site, SimLineOptions options) : line_(std::make_shared<Line>(site, options)) {}

SimSite& SimLine::Site() {
    return line_->site;
}

std::unique_ptr<SerialPort> SimLine::MakePort() const {
    return std::make_unique<SimLinePort>(line_);
}

std::vector<std::string> SimLine::Frames() const {
    std::vector<std::string> frames;
    for (const FrameRecord& record : line_->site.Frames())
        frames.push_back(record.frame);
    return frames;
}

std::vector<LineEvent> SimLine::Events() const {
    std::lock_guard<std::mutex> lock(line_->mutex);
    return line_->events;
}

void SimLine::ClearEvents() {
    std::lock_guard<std::mutex> lock(line_->mutex);
    line_->events.clear();
}

// Noise holds the line back as a reply does: later replies cannot arrive before it unless they may
// overtake.
void SimLine::Bring(std::string_view bytes, int afterMs) {
    std::lock_guard<std::mutex> lock(line_->mutex);
    line_->Arrive(NowMicros() + static_cast<std::int64_t>(afterMs) * 1000, bytes);
}

// Read at the next Open; a port already open stays so.
void SimLine::FailOpen(bool fails) {
    std::lock_guard<std::mutex> lock(line_->mutex);
    line_->options.openFails = fails;
}
