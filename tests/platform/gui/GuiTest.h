#pragma once
// The windowed front end's tests run against an X server of their own (Xvfb)
// with one wx session for the test process. Where no X server can be started
// the tests report themselves skipped, never passed.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/WxDesktop.h"
#include "platform/gui/WxSession.h"
#include "tests/platform/ui/ProbeDialog.h"

#include <wx/image.h>

// nullptr when no X server could be started; the reason is in GuiUnavailable().
WxSession* GuiSession();
// Why there is no session, for the skip of a test that needs one. Only a machine
// without Xvfb (or the window manager asked for) skips: where they are installed
// and did not start, the running test fails, so that no windowed test is left
// out unseen.
const std::string& GuiUnavailable();
// "" without a window manager, else its name: screenshots of both runs are kept apart by it.
std::string GuiWindowManager();
// Stops the tests' window manager, or lets it go on (see XvfbServer).
bool PauseGuiWindowManager(bool paused);
// Stops it as the toolkit next maps a window, before the window manager hears of
// the window. False without a window manager.
bool PauseGuiWindowManagerAtNextMap();

class WxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the probe dialog; body runs once inside it, on its first timer tick,
    // and the dialog ends with IDOK afterwards unless body ended it.
    INT_PTR RunInDialog(CProbeDlg& dialog, const std::function<void(CProbeDlg&)>& body);

    // Pumps the model, as a handler that pumps does, until done() holds; false
    // when timeoutMs passed first (scaled, as every limit of the tests: ScaledMs).
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    // Pumps for a while, so that wx can draw what changed.
    static void Settle(int ms = 150);
    // Pumps until shows() holds, asking window to paint again now and then: a
    // loaded X server may map the window after its first paint was thrown away.
    // False when timeoutMs passed first.
    static bool PumpUntilShown(CWnd& window, const std::function<bool()>& shows,
                               int timeoutMs = 10000);
    // What the window shows on the screen now.
    static wxImage Grab(wxWindow* window);
    // What area shows once dialog is drawn: a busy window manager may map it late.
    // One not drawn within timeoutMs still shows one colour.
    static wxImage GrabDrawn(CWnd& dialog, wxWindow* area, int timeoutMs = 5000);

    WxDesktop* desktop = nullptr;
};

// Pumps until where the toolkit has the window agrees with where the window
// manager put its frame (the toolkit hears of the manager's moves late on a busy
// machine); false when timeoutMs (scaled) passed first.
bool PumpUntilPlaced(const wxWindow& window, int timeoutMs = 2000);

// The widget showing a control of a running dialog, as its wx class.
template <class T> T* Widget(WxDesktop& desktop, const CDialog& dialog, int id) {
    return dynamic_cast<T*>(desktop.WidgetOf(dialog, id));
}

// The colour of a grabbed pixel, as the framework writes colours.
COLORREF PixelAt(const wxImage& image, int x, int y);
