#pragma once
// Starting the windowed mode of a program:
//
//   int main(int argc, char** argv) {
//       if (!DisplayAvailable()) { ...say that windows need a display...; return 1; }
//       return RunWithWxDesktop(argc, argv, [] { CMainDlg dialog; dialog.DoModal(); return 0; });
//   }
//
// wxWidgets runs without a main loop of its own: the model's modal loops turn
// wx's event loop (see WxDesktop.h).

#include <functional>
#include <memory>

#include "platform/ui/WindowedFrontEnd.h" // DisplayAvailable

class WxDesktop;
class wxEventLoopActivator;
class wxGUIEventLoop;

// wxWidgets started with a WxDesktop installed as the model's front end, for as
// long as the session lives; the screen's metrics are handed to the drawing
// code. One per process. Throws std::runtime_error, its text one line, when wx
// cannot start (the display did not open); the toolkit itself then says nothing.
class WxSession {
public:
    WxSession(int& argc, char** argv);
    ~WxSession();
    WxSession(const WxSession&) = delete;
    WxSession& operator=(const WxSession&) = delete;

    WxDesktop& Desktop() { return *desktop_; }

private:
    std::unique_ptr<wxGUIEventLoop> loop_;
    std::unique_ptr<wxEventLoopActivator> activator_;
    std::unique_ptr<WxDesktop> desktop_;
};

// Runs body in a WxSession and returns what it returns.
int RunWithWxDesktop(int argc, char** argv, const std::function<int()>& body);
