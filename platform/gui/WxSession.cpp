#include "platform/gui/WxSession.h"

// wx defines TRUE and FALSE as macros: the framework's constants come first.
#include "platform/ui/Afx.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/gdicmn.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/gui/WxCanvas.h"
#include "platform/gui/WxDesktop.h"
#include "platform/io/Process.h"
#include "platform/io/StartTrace.h"
#include "platform/ui/Gdi.h"

namespace {

// The program's wx application: no command-line parsing of its own (the
// program's arguments are its own) and no main loop.
class SessionApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void HandWxAssertsToStderr(const wxString& file, int line, const wxString& func, const wxString& cond,
                           const wxString& msg) {
    std::fprintf(stderr, "wx assertion %s failed in %s (%s:%d): %s\n", cond.utf8_str().data(),
                 func.utf8_str().data(), file.utf8_str().data(), line, msg.utf8_str().data());
}

// The toolkit's default theme pads every button and field for a touch screen: a
// row of controls is half again as high as the templates were drawn for, and a
// large dialog no longer fits a laptop's screen. A denser style for the whole
// process, as the desktop's compact themes have it; wx has no call for it, so
// the toolkit's functions are looked up in the process, where wx loaded them.
constexpr const char* kCompactStyle =
    "button { min-height: 0; min-width: 0; padding: 1px 4px; }\n"
    "entry { min-height: 0; padding-top: 1px; padding-bottom: 1px; }\n"
    "combobox button { padding-top: 1px; padding-bottom: 1px; }\n"
    "spinbutton button { padding: 0 4px; }\n";

void UseCompactStyle() {
    using NewProvider = void* (*)();
    using LoadData = int (*)(void*, const char*, long, void**);
    using DefaultScreen = void* (*)();
    using AddProvider = void (*)(void*, void*, unsigned);
    const auto newProvider = reinterpret_cast<NewProvider>(dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
    const auto load = reinterpret_cast<LoadData>(dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
    const auto screen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    const auto add =
        reinterpret_cast<AddProvider>(dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider_for_screen"));
    if (!newProvider || !load || !screen || !add || !screen()) return;
    void* provider = newProvider();
    constexpr unsigned kApplicationPriority = 600; // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION
    if (provider && load(provider, kCompactStyle, -1, nullptr)) add(screen(), provider, kApplicationPriority);
}

// A control that changes state (enabled, pressed, hovered) is faded into its new
// look over a fifth of a second, redrawn at the screen's frame rate: the main
// window disables and enables its fifty feature buttons around every periodic
// identification, which made an idle window busy drawing. The new state shows at once.
void NoAnimations() {
    using DefaultSettings = void* (*)();
    using SetProperty = void (*)(void*, const char*, ...);
    const auto settings = reinterpret_cast<DefaultSettings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    const auto set = reinterpret_cast<SetProperty>(dlsym(RTLD_DEFAULT, "g_object_set"));
    if (!settings || !set || !settings()) return;
    set(settings(), "gtk-enable-animations", 0, nullptr);
}

// A session bus named by the environment, or the user's bus socket.
bool SessionBusReachable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

// Why a start failed, in one line: the display named did not open, though a
// server listens where it says (DisplayAvailable looks no further).
std::string DisplayNotOpened() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string name = x11 && *x11 ? x11 : wayland && *wayland ? wayland : "";
    return "the windows cannot open: the display \"" + name +
           "\" did not open (its server lacks that screen, refused the connection or did not answer)";
}

} // namespace

WxSession::WxSession(int& argc, char** argv) {
    if (wxTheApp) throw std::runtime_error("wxWidgets is already running in this process");
    // Nothing here draws with OpenGL: without this the toolkit loads the system's
    // GL stack when it opens the display to choose a visual (Mesa's software
    // renderer and its compiler, over a hundred megabytes, on a machine without a
    // GPU), which costs every start a second or more and far more on a busy machine.
    // A person's own setting is kept.
    ::setenv("GDK_GL", "disable", 0);
    // Without a session bus no screen reader can reach the program, and the
    // toolkit's accessibility bridge would try to launch a bus of its own for the
    // display (dbus-launch --autolaunch), whose calls a start then waits on, up to
    // 25 seconds each, on a busy machine.
    // The file chooser's settings store (dconf) would launch one too, and print
    // its failure on the terminal two to four times a chooser: the settings stay
    // in memory for the run.
    if (!SessionBusReachable()) {
        ::setenv("NO_AT_BRIDGE", "1", 0);
        ::setenv("GSETTINGS_BACKEND", "memory", 0);
    }
    wxApp::SetInstance(new SessionApp);
    // Nothing may pop up a window of wx's own. What the toolkit logs while it
    // starts is buffered, and a failed start's clean-up shows the buffer in a box
    // on the display that did not open, which ends the process by a signal: the
    // start logs nothing, and the caller says why in a line of its own.
    wxLog::EnableLogging(false);
    const bool started = wxEntryStart(argc, argv);
    wxLog::EnableLogging(true);
    if (!started) {
        wxEntryCleanup();
        throw std::runtime_error(DisplayNotOpened());
    }
    TraceStartStep("toolkit started");
    // From here its logs and checks go to stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(HandWxAssertsToStderr);
    wxTheApp->SetExitOnFrameDelete(false);
    wxTheApp->CallOnInit();
    UseCompactStyle();
    NoAnimations();
    loop_ = std::make_unique<wxGUIEventLoop>();
    activator_ = std::make_unique<wxEventLoopActivator>(loop_.get());

    ScreenMetrics metrics;
    const wxSize pixels = wxGetDisplaySize();
    const wxSize millimetres = wxGetDisplaySizeMM();
    metrics.widthPixels = pixels.x;
    metrics.heightPixels = pixels.y;
    if (millimetres.x > 0 && millimetres.y > 0) {
        metrics.widthMm = millimetres.x;
        metrics.heightMm = millimetres.y;
    }
    const wxSize ppi = wxGetDisplayPPI();
    if (ppi.y > 0) metrics.pixelsPerInch = ppi.y;
    SetScreenMetrics(metrics);

    desktop_ = std::make_unique<WxDesktop>();
}

WxSession::~WxSession() {
    desktop_.reset();
    const std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : windows)
        window->Destroy();
    if (wxTheApp) {
        wxTheApp->ProcessIdle(); // deletes the destroyed windows
        wxTheApp->OnExit();
    }
    activator_.reset();
    loop_.reset();
    ForgetScreenFonts();
    wxEntryCleanup();
}

int RunWithWxDesktop(int argc, char** argv, const std::function<int()>& body) {
    WxSession session(argc, argv);
    SetWindowedRun(true);
    return body();
}
