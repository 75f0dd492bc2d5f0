#pragma once
// An X server of the tests' own: Xvfb on a display number it picks itself
// (-displayfd), so that test processes running in parallel never collide and
// nothing shows on a person's screen. Its screen is a laptop's, 1366 x 768.
// With CELMORA_TEST_WINDOW_MANAGER=openbox a window manager runs on it too,
// framing the windows as a desktop does.

#include <string>
#include <sys/types.h>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits (at most timeoutMs, scaled: a busy machine
    // starting many at once takes seconds) until it accepts clients. False with a reason when it
    // cannot (Xvfb missing, refused to start).
    bool Start(int timeoutMs = 30000);
    const std::string& Display() const { return display_; } // ":N"
    const std::string& Error() const { return error_; }
    // Start failed because Xvfb, or the window manager asked for, is not installed:
    // the one reason a windowed test may be skipped rather than failed.
    bool Missing() const { return missing_; }
    // The window manager running on the server ("" for none).
    const std::string& WindowManager() const { return windowManager_; }
    // Stops the window manager where it stands, or lets it go on: a busy
    // machine's window manager, which answers a new window late. False without one.
    bool PauseWindowManager(bool paused);

private:
    bool StartWindowManager(const std::string& name, int timeoutMs);

    pid_t pid_ = -1;
    pid_t managerPid_ = -1;
    std::string windowManager_;
    std::string display_;
    std::string error_;
    bool missing_ = false;
};
