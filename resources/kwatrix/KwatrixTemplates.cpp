/*
 * Builds the main window and the about box as templates, draws the icon pixel by pixel, and starts
 * the registration of the dialog families. A template is a value: an id, a title and a list of
 * controls placed by row, column, width and height in grid units. The two dialogs built here enter
 * the same step list as the families from the other files. Running that list and then adding the
 * icon is the whole start-up path. Control ids repeat between dialogs, so they identify a control
 * only together with its dialog.
 */
#include "resources/kwatrix/KwatrixTemplates.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/io/Encoding.h"
#include "platform/ui/Bitmaps.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/Pw31Templates.h"
#include "resources/kwatrix/InstantValuesTemplates.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

namespace {

using K = ControlKind;

DialogTemplate MainDialog() {
    DialogTemplate t{IDD_KWATRIX_DIALOG, "Helvane-PM-Pw31   Ver. 2.08      Oct 19, 2023", {}};
    auto& c = t.controls;
    c.push_back({IDC_PORT_GROUP, K::GroupBox, "Pw31", 0, 0, 1, 32, 9});
    // Ids are IDC_COM1 + i, so the nine port ids must stay consecutive. The buttons fill three
    // columns by rows: i = 4 gives COM5, id 1017, at row 4, column 12. WS_GROUP on the first one
    // alone makes all nine one exclusive choice.
    for (int i = 0; i < 9; ++i)
        c.push_back({IDC_COM1 + i, K::RadioButton, "COM" + std::to_string(i + 1), i == 0 ? WS_GROUP : 0u,
                     2 + 2 * (i / 3), 2 + 10 * (i % 3), 9, 2});
    // WS_GROUP here ends the radio group of the ports.
    c.push_back({IDC_ADDRESS_GROUP, K::GroupBox, "Bus address", WS_GROUP, 10, 1, 15, 5});
    c.push_back({IDC_BUS_ADDRESS, K::Edit, "", ES_AUTOHSCROLL | ES_NUMBER, 12, 2, 12, 2});
    c.push_back({IDC_LEGACY_WINDOWS, K::CheckBox, "Win 98 / Win ME", 0, 11, 18, 15, 2});
    c.push_back({IDC_LEGACY_WINDOWS_VALUE, K::Edit, "", ES_AUTOHSCROLL | ES_NUMBER, 13, 18, 12, 2});
    c.push_back({IDC_USE_IP, K::CheckBox, "Use IP       ( URL or IP address )", 0, 16, 1, 32, 2});
    c.push_back({IDC_IP_ADDRESS, K::Edit, "", ES_AUTOHSCROLL, 18, 1, 32, 2});
    c.push_back({IDC_IP_COMM_TEST, K::Button, "IP comm test", 0, 21, 1, 14, 2});
    c.push_back({IDC_VIEW_INSTANT, K::Button, "View instantaneous values", 0, 0, 35, 27, 2});
    c.push_back({IDC_VIEW_CONSUMPTION, K::Button, "Ver consumos", 0, 3, 35, 27, 2});
    c.push_back({IDC_ENERGY_COST, K::Button, "Energy cost", 0, 6, 35, 27, 2});
    c.push_back({IDC_ADVANCED_SETUP, K::Button, "Advanced setup", 0, 9, 35, 27, 2});
    c.push_back({IDC_WAVEFORM_CAPTURE, K::Button, "Waveform capture", 0, 12, 35, 27, 2});
    c.push_back({IDC_EXPORT_EXCEL, K::Button, "Exportar a Excel", 0, 15, 35, 27, 2});
    c.push_back({IDC_PW31_SETUP, K::Button, ".Pw31 setup and view ", 0, 18, 35, 27, 2});
    c.push_back({IDCANCEL, K::Button, "Exit", 0, 21, 35, 27, 2});
    return t;
}

DialogTemplate AboutBox() {
    return {IDD_ABOUTBOX,
            "Acerca de Kwatrix",
            {
                {IDC_ABOUT_ICON, K::Picture, "", 0, 1, 1, 5, 4},
                {IDC_ABOUT_TEXT, K::Static, W("Kwatrix Versión 3 con soporte para PW27 y PW29"), 0, 1, 8, 40, 2},
                {IDOK, K::Button, "Aceptar", BS_DEFPUSHBUTTON, 5, 36, 12, 2},
            }};
}

// The program's icon: a meter's dial with its needle.
void RegisterIcon() {
    constexpr int kSize = 32;
    RgbaImage icon = RgbaImage::Filled(kSize, kSize, RGB(0, 90, 60));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Offsets run from the dial's centre at (16, 20) to the pixel's centre, hence the 0.5.
            // y grows downwards, so dy <= 0 is the upper half, where the ring lies.
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 20;
            const double r = std::hypot(dx, dy);
            if (dy <= 0 && r >= 10 && r <= 13) icon.SetPixel(x, y, RGB(255, 255, 255));
            // the needle, at 60 degrees
            const double along = dx * 0.5 - dy * std::numbers::sqrt3 / 2;
            // The offset is projected on the needle's axis and on its normal. Pixel (20, 13) has
            // dx = 4.5 and dy = -6.5, so along is about 7.9 and across about 0.65: it turns red.
            // The needle is tested after the ring and so covers it where they cross.
            const double across = dx * std::numbers::sqrt3 / 2 + dy * 0.5;
            if (along >= 0 && along <= 12 && std::abs(across) <= 1.2) icon.SetPixel(x, y, RGB(255, 40, 40));
        }
    RegisterBitmap(IDR_MAINFRAME, std::move(icon));
}

void RegisterMainTemplates() {
    RegisterDialogTemplate(MainDialog());
    RegisterDialogTemplate(AboutBox());
}

} // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It holds functions, and nothing is registered until a caller runs them. The icon is not a
// step, so walking this list alone leaves it out.
const std::vector<void (*)()>& KwatrixTemplateSteps() {
    static const std::vector<void (*)()> steps = {RegisterMainTemplates, RegisterInstantValuesTemplates,
                                                  RegisterSetupTemplates, RegisterEnergyTemplates,
                                                  RegisterPw31Templates};
    return steps;
}

void RegisterKwatrixTemplates() {
    for (const auto step : KwatrixTemplateSteps())
        step();
    RegisterIcon();
}

} // namespace kwatrix
