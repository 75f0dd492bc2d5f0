/*
 * Runs windowed tests against one X server and one wx session shared by the whole test process.
 * The first call to GuiSession starts both, and a failed start is remembered with its reason,
 * which the fixture turns into a skip or a failure. Test bodies run inside a modal dialog's timer
 * handler and wait by pumping messages until a condition holds or a deadline passes. Further
 * functions pause the window manager, at once or from a toolkit signal hook, and read pixels back
 * from the screen.
 */
#include "tests/platform/gui/GuiTest.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "platform/gui/WxDialogWindow.h"
#include "platform/io/Clock.h"
#include "platform/ui/MessageLoop.h"
#include "tests/platform/gui/LayoutFaults.h"
#include "tests/platform/gui/XvfbServer.h"
#include "tests/platform/io/TestSupport.h"

namespace {

std::unique_ptr<XvfbServer> g_server;
std::unique_ptr<WxSession> g_session;
std::string g_unavailable = "the X server was not started";
bool g_missing = false;

bool g_started = false;

// Started by the first test that needs it, so that tests without windows pay
// nothing; ended after the last test.
void StartGui() {
    // Set before the attempt, so a failed start is not tried again by every later test.
    g_started = true;
    g_server = std::make_unique<XvfbServer>();
    if (!g_server->Start()) {
        g_unavailable = "no X server could be started: " + g_server->Error();
        g_missing = g_server->Missing();
        g_server.reset();
        return;
    }
    ::setenv("DISPLAY", g_server->Display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus to look for
    // Nor a session bus named for a person's desktop: the tests run as a session without one.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Static, so that the argument vector outlives this call, as the session does.
    static int argc = 1;
    static char name[] = "platform_gui_tests";
    static char* argv[] = {name, nullptr};
    try {
        g_session = std::make_unique<WxSession>(argc, argv);
    } catch (const std::runtime_error& e) {
        // g_missing stays false here: a session that fails on a running server fails the test
        // instead of skipping it.
        g_unavailable = e.what();
    }
}

class GuiEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        // The session is a client of the server's display, so it ends first.
        g_session.reset();
        g_server.reset();
    }
};

// The initializer registers the environment before main runs; googletest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace

WxSession* GuiSession() {
    if (!g_started) StartGui();
    return g_session.get();
}

namespace {

using Hook = int (*)(void*, unsigned, const void*, void*);

// Finds a function among the libraries already loaded, null if there is none. Nothing checks the
// type given against the real signature.
template <class Function> Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The toolkit's "map" signal of its widgets, and the hook waiting on it (0: none).
unsigned g_mapSignal = 0;
unsigned long g_mapHook = 0;

} // namespace

// Resuming also withdraws a hook still waiting, or the next top-level window to map would pause
// the manager again.
bool PauseGuiWindowManager(bool paused) {
    if (!paused && g_mapHook) {
        static const auto remove = Gtk<void (*)(unsigned, unsigned long)>("g_signal_remove_emission_hook");
        if (remove) remove(g_mapSignal, g_mapHook);
        g_mapHook = 0;
    }
    return g_server && g_server->PauseWindowManager(paused);
}

bool PauseGuiWindowManagerAtNextMap() {
    // There is one slot for a waiting hook, so a second request is refused until the first has
    // fired or been removed.
    if (!g_server || g_server->WindowManager().empty() || g_mapHook) return false;
    // These are static because the hook below must be a plain function pointer: its lambda cannot
    // capture, but it can use statics.
    static const auto widgetType = Gtk<unsigned long (*)()>("gtk_widget_get_type");
    static const auto lookup = Gtk<unsigned (*)(const char*, unsigned long)>("g_signal_lookup");
    static const auto addHook = Gtk<unsigned long (*)(unsigned, unsigned, Hook, void*, void (*)(void*))>(
        "g_signal_add_emission_hook");
    static const auto object = Gtk<void* (*)(const void*)>("g_value_get_object");
    static const auto toplevel = Gtk<int (*)(void*)>("gtk_widget_is_toplevel");
    if (!widgetType || !lookup || !addHook || !object || !toplevel) return false;
    // The hook runs as the toolkit begins to map a widget, before it asks the X
    // server to map a window; it goes with the first top-level window.
    const Hook pause = [](void*, unsigned, const void* values, void*) {
        // Returning 1 keeps an emission hook installed, and returning 0 removes it. The id is
        // therefore cleared before the 0, so that nobody removes the hook twice.
        if (!toplevel(object(values))) return 1;
        g_mapHook = 0;
        g_server->PauseWindowManager(true);
        return 0;
    };
    g_mapSignal = lookup("map", widgetType());
    g_mapHook = addHook(g_mapSignal, 0, pause, nullptr, nullptr);
    return g_mapHook != 0;
}

std::string GuiWindowManager() {
    return g_server ? g_server->WindowManager() : std::string();
}

const std::string& GuiUnavailable() {
    // Fatal, so that a fixture's SetUp that skips on it leaves the body unrun.
    if (!g_missing) [] { FAIL() << g_unavailable; }();
    return g_unavailable;
}

void WxTest::SetUp() {
    // On a skip desktop stays null, which TearDown checks.
    if (!GuiSession()) GTEST_SKIP() << GuiUnavailable();
    desktop = &GuiSession()->Desktop();
    RegisterProbeTemplates();
}

void WxTest::TearDown() {
    if (!desktop) return;
    // The desktop outlives the test, so its hooks are emptied to keep them from the next one.
    desktop->SetMessageBoxHook({});
    desktop->SetFileDialogHook({});
}

// Wraps the dialog's own init and timer handlers, which still run. Timer id 99 is taken by the
// wrapper and never reaches the dialog's handler.
INT_PTR WxTest::RunInDialog(CProbeDlg& dialog, const std::function<void(CProbeDlg&)>& body) {
    auto init = dialog.onInit;
    dialog.onInit = [init](CProbeDlg& d) {
        d.SetTimer(99, 10);
        return init ? init(d) : TRUE;
    };
    auto timer = dialog.onTimer;
    dialog.onTimer = [timer, body](CProbeDlg& d, UINT_PTR id) {
        if (id != 99) {
            if (timer) timer(d, id);
            return;
        }
        // Stopped before body runs: body may pump messages, and another tick would enter it again.
        d.KillTimer(99);
        body(d);
        d.EndDialog(IDOK);
    };
    return dialog.DoModal();
}

namespace {

// Tests done() before the deadline, so a condition that already holds succeeds even with no time
// left. An idle wait asks for 5 ms at most, so that done() is tested again without input.
bool PumpUntilTime(const std::function<bool()>& done, std::int64_t deadline) {
    while (!done()) {
        if (MonotonicMs() >= deadline) return false;
        if (!PumpMessage()) GetDesktop().WaitForInput(MonotonicMs() + 5);
    }
    return true;
}

} // namespace

bool WxTest::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    return PumpUntilTime(done, MonotonicMs() + ScaledMs(timeoutMs));
}

bool PumpUntilPlaced(const wxWindow& window, int timeoutMs) {
    return PumpUntilTime([&] { return window.GetPosition() == FrameOnScreen(&window).GetPosition(); },
                         MonotonicMs() + ScaledMs(timeoutMs));
}

bool WxTest::PumpUntilShown(CWnd& window, const std::function<bool()>& shows, int timeoutMs) {
    // Grabbing the screen is slow: look now and then, not on every message.
    std::int64_t nextLook = 0;
    // With the first look at 0 ms, later ones come at least 50 ms apart, and the first repaint is
    // requested by a failed look at 500 ms or later.
    std::int64_t nextPaint = MonotonicMs() + 500;
    return PumpUntil(
        [&] {
            const std::int64_t now = MonotonicMs();
            if (now < nextLook) return false;
            nextLook = now + 50;
            if (shows()) return true;
            if (now >= nextPaint) {
                window.Invalidate();
                nextPaint = now + 500;
            }
            return false;
        },
        timeoutMs);
}

// Each look overwrites shot, so the last grab is returned even after a timeout.
wxImage WxTest::GrabDrawn(CWnd& dialog, wxWindow* area, int timeoutMs) {
    wxImage shot = Grab(area);
    if (ShowsOneColour(shot))
        PumpUntilShown(dialog, [&] { return !ShowsOneColour(shot = Grab(area)); }, timeoutMs);
    return shot;
}

void WxTest::Settle(int ms) {
    PumpUntilTime([] { return false; }, MonotonicMs() + ms); // a pause, not a limit: not scaled
}

wxImage WxTest::Grab(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The inner scope ends the memory DC, which releases the bitmap before it is converted.
        wxClientDC screen(window);
        wxMemoryDC copy(bitmap);
        copy.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

COLORREF PixelAt(const wxImage& image, int x, int y) {
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
