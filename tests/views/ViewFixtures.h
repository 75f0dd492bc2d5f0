#pragma once
// Fixtures that the tests of several dialogs of one family share: a test suite
// keeps one fixture class across the files its dialogs' tests live in.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "device/DrawnPanels.h"
#include "link/ControllerFacts.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/RecordingCanvas.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "schedules/LabelCache.h"
#include "sim/SimModules.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/StateGroups.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/CalibAI.h"
#include "views/EntradasAnalogicasAUXD.h"
#include "views/PortStatistics.h"
#include "views/ResFlt.h"
#include "views/TQ8.h"
#include "views/binarios.h"

// --- the single-register editors and the limits ---

class RegisterEditors : public ViewTest {
protected:
    explicit RegisterEditors(SimLinkOptions options = {}) : ViewTest(std::move(options)) {}

    std::vector<WriteRecord> TableWrites(int table, int sub) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::TableWrite && w.table == table && w.sub == sub) found.push_back(w);
        return found;
    }
    std::vector<WriteRecord> ObjectWrites() {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == WriteKind::Write) found.push_back(w);
        return found;
    }
};

// --- the live viewers, on virtual time ---

class Viewers : public ViewTest {
protected:
    explicit Viewers(SimLinkOptions options = {}) : ViewTest(std::move(options)) { ResetViewers(); }
    ~Viewers() override { ResetViewers(); }
    static void ResetViewers() {
        ResetBinaryViewer();
        ResetResFltViewer();
        ResetResBitViewer();
    }
    // When each frame of a kind reached the controller (virtual ms).
    std::vector<std::int64_t> WriteTimes(const std::string& command) const {
        std::vector<std::int64_t> times;
        for (const LineEvent& e : link.Events())
            if (e.kind == LineEvent::Write && e.bytes.compare(3, command.size(), command) == 0)
                times.push_back(e.atMs);
        return times;
    }
};

// --- restart, port statistics and calibration: a controller of firmware 3.20 ---

// A controller with this firmware (thousandths) on the line.
inline SimLinkOptions WithFirmware(int firmware) {
    SimLinkOptions options;
    options.controller.firmware = firmware;
    return options;
}

class CurrentFirmwareView : public ViewTest {
protected:
    explicit CurrentFirmwareView(SimLinkOptions options = WithFirmware(3200)) : ViewTest(std::move(options)) {
        RegisterCelmoraTemplates(); // the views', the firmware gate's and the project dialog's
        g_firmwareVersion = 3.20f;
        ResetPortStatisticsState();
    }
    // The identity and the run mode come back with the link's kept groups.
    ~CurrentFirmwareView() override { ResetPortStatisticsState(); }

    // Records of the accepted writes of one kind.
    std::vector<WriteRecord> WritesOf(WriteKind kind, int typeOrTable) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == kind && (kind == WriteKind::TableWrite ? w.table : w.type) == typeOrTable)
                found.push_back(w);
        return found;
    }
    // The EEPROM bytes from address, as a float stored least significant byte first.
    float EepromFloat(int address) {
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b)
            bits = bits << 8 | Device().Eeprom(address + b);
        return std::bit_cast<float>(bits);
    }
    void SetEepromFloat(int address, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int b = 0; b < 4; ++b)
            Device().SetEeprom(address + b, static_cast<std::uint8_t>(bits >> (8 * b)));
    }
    // Input n's type and calibration value on the controller.
    void SetInput(int n, int type, float value) {
        Device().Point(kSimADI, CalibTypeObject(n)).value = static_cast<float>(type);
        Device().Point(kSimADF, CalibValueObject(n)).value = value;
    }
    int TypeOf(int n) { return static_cast<int>(Device().Point(kSimADI, CalibTypeObject(n)).value); }
    float ValueOf(int n) { return Device().Point(kSimADF, CalibValueObject(n)).value; }
};

// --- the unit panel, the operator panels, the priorities and the output ranges ---

inline constexpr int kLockAddress = 32123;

class PanelTest : public ViewTest {
protected:
    explicit PanelTest(SimLinkOptions options = {}) : ViewTest(std::move(options)) {
        RegisterPanelTemplates();
        RegisterMaintenanceTemplates();
        RegisterConfigTemplates();
        RegisterPanelPictures();
        RegisterShellTemplates(); // the firmware gate
        g_firmwareVersion = 3.20f;
        ResetPanelState();
    }
    // The zoom factor, a connection setting, comes back with the link's kept groups.
    ~PanelTest() override {
        ResetPanelState();
        ResetDrawnPanels();
    }

    // The frames from..to (exclusive), after ">FF" and without the checksum.
    std::vector<std::string> Bodies(std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        std::vector<std::string> bodies;
        const std::vector<std::string> frames = link.Frames();
        for (std::size_t i = from; i < std::min(to, frames.size()); ++i)
            bodies.push_back(frames[i].substr(3, frames[i].size() - 6));
        return bodies;
    }
    std::vector<WriteRecord> WritesOf(WriteKind kind) {
        std::vector<WriteRecord> found;
        for (const WriteRecord& w : Writes())
            if (w.kind == kind) found.push_back(w);
        return found;
    }
    // The bytes written to the lock byte, in order.
    std::vector<std::string> LockBytesWritten() const {
        std::vector<std::string> bytes;
        for (const std::string& frame : FramesOf("2E6B007D7B"))
            bytes.push_back(frame.substr(13, 2));
        return bytes;
    }
    void SetLabel(int index, int type, int number, const char* name) {
        g_labelCache[static_cast<std::size_t>(index)].type = static_cast<std::uint8_t>(type);
        g_labelCache[static_cast<std::size_t>(index)].number = static_cast<std::uint8_t>(number);
        g_labelCache[static_cast<std::size_t>(index)].SetName(name);
    }
    static std::string FloatDigits(float value) {
        return Format("%08X", std::bit_cast<std::uint32_t>(value));
    }
};

class UnitPanel : public PanelTest {
protected:
    explicit UnitPanel(SimLinkOptions options = Options()) : PanelTest(std::move(options)) {}
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.slaveUnits = 0x05; // slaves 100 and 102 on line
        return options;
    }
};

// A logical unit of a drawn panel in device pixels, by the scaling rule: the
// window extent is the dialog's client size times the scale, the viewport the
// screen's (1920 x 1080 here), and the isotropic mode takes the smaller ratio.
inline double UnitPixels(int dialogId, float zoom) {
    const GridSize client = DialogClientPixels(*FindDialogTemplate(dialogId));
    const float scale = 1920.0f / static_cast<float>(client.width) * zoom * 0.95f;
    const int windowX = static_cast<int>(static_cast<float>(client.width) * scale);
    const int windowY = static_cast<int>(static_cast<float>(client.height) * scale);
    return std::min(1920.0 / windowX, 1080.0 / windowY);
}
inline ::testing::AssertionResult At(CanvasPoint device, int x, int y, float zoom, int dialogId = IDD_TQ8) {
    const double u = UnitPixels(dialogId, zoom);
    if (std::abs(device.x - x * u) <= 1.0 && std::abs(device.y - y * u) <= 1.0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << device.x << "," << device.y << ") is not logical (" << x
                                         << "," << y << ") at zoom " << zoom;
}

inline std::vector<BitmapOp> PicturesAt(const RecordingCanvas& canvas, int x, int y, float zoom,
                                        int dialogId = IDD_TQ8) {
    std::vector<BitmapOp> found;
    for (const BitmapOp& b : canvas.All<BitmapOp>())
        if (At({b.destination.left, b.destination.top}, x, y, zoom, dialogId)) found.push_back(b);
    return found;
}
inline std::vector<int> PictureIdsAt(const RecordingCanvas& canvas, int x, int y, float zoom,
                                     int dialogId = IDD_TQ8) {
    std::vector<int> ids;
    for (const BitmapOp& b : PicturesAt(canvas, x, y, zoom, dialogId))
        ids.push_back(b.resourceId);
    return ids;
}

// --- the object API viewer, the multi-block query and the RZ dialogs ---

inline SimLinkOptions WithController(ControllerConfig controller) {
    SimLinkOptions options;
    options.controller = std::move(controller);
    return options;
}

inline ControllerConfig Firmware(int thousandths) {
    ControllerConfig config;
    config.firmware = thousandths;
    return config;
}

// A dialog test in the scratch folder, with the user's text viewer noted and the
// dual-core flag given back (the identity comes back with the link's kept groups).
class ApiAndQuery : public ViewTest {
protected:
    explicit ApiAndQuery(ControllerConfig controller = Firmware(3020))
        : ViewTest(WithController(std::move(controller))), here(folder.Path()), viewer(folder.Path()) {
        g_firmwareVersion = static_cast<float>(Device().Config().firmware) / 1000.0f;
        g_identityText = "TQ5-" + Format("%.2f", static_cast<double>(g_firmwareVersion)) + " Hw1";
    }

    // The gateway's own database, at 254 on the same line.
    Controller& AddGatewayDatabase() {
        ControllerConfig config;
        config.busAddress = g_gtw7BusAddress;
        config.gatewayDatabase = true;
        config.firmware = 3020;
        return link.Site().AddBusController(config);
    }
    std::string LocalFile(const std::string& name) const { return FileBytes(folder / name); }

    CurrentFolderGuard here;
    TextViewerGuard viewer;

private:
    KeptStateGroups keptFacts_{g_controllerFacts};
};
