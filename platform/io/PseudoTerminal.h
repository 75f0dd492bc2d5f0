#pragma once
// A pseudo-terminal pair standing in for a serial line: the program opens the
// slave path like a port, and whoever plays the device (a test, the simulator)
// talks through the master side. Raw from the start, so nothing is echoed or
// translated before the port configures its end.

#include <cstddef>
#include <string>
#include <string_view>

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Open();
    void Close();
    bool IsOpen() const { return master_ >= 0; }

    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }
    const std::string& LastError() const { return lastError_; }

    // Device side of the line.
    bool Write(std::string_view bytes, int timeoutMs = 1000);
    // Collects bytes until `count` arrived or timeoutMs passed; returns what came.
    std::string Read(std::size_t count, int timeoutMs);

private:
    int master_ = -1;
    std::string slavePath_;
    std::string lastError_;
};
