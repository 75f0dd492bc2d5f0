// The main window's painting: the status area (lamp, device, logo, versions,
// the controller's clock and name) and the menu buttons with their pictures.

#include <algorithm>
#include <cmath>

#include "device/DrawnPanels.h"
#include "device/IdentityDecode.h"
#include "platform/io/Clock.h"
#include "platform/ui/Desktop.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellPictures.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/CelmoraDlg.h"
#include "shell/MainWindow.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "state/Version.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kLightGrey = RGB(222, 222, 222);
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr int kPictureBlock = 150;     // each status picture is copied into a block this size
constexpr float kButtonScale = 501.0f; // the buttons are drawn for a 501-pixel-high window
constexpr int kFaceMargin = 5;         // the picture's offset on a button, in the buttons' logical units
constexpr int kCaptionHeight = 17;     // the caption font's cell, in the same units
constexpr int kSmallestCaption = 6;    // a longer caption gets a smaller font, down to this

void Blit(CDC& dc, int picture, int x, int y) {
    DrawPicture(dc, picture, x, y, kPictureBlock, kPictureBlock);
}

float ProgramVersionNumber() {
    return static_cast<float>(g_programVersion.major + g_programVersion.minor / 100.0 +
                              (g_programVersion.subRevision[0] - '0') / 1000.0);
}

} // namespace

void CCelmoraDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kFace);
        dc.DrawIcon((client.Width() - 32 + 1) / 2, (client.Height() - 32 + 1) / 2, IDR_MAINFRAME);
    } else {
        CWnd* area = GetDlgItem(IDC_STATUS_PICTURE);
        CDC* dc = area->GetDC();
        const bool valid = g_mainPollingEnabled == 0 || UpdateData(TRUE);
        if (!valid) {
            area->ReleaseDC(dc);
            CDialog::OnPaint();
            return;
        }
        if (g_mainPollingEnabled == 0) {
            Blit(*dc, IDB_LAMP_OFF, 90, 1);
        } else {
            ApplyCommSettings();
            PaintStatusArea(*dc);
        }
        area->ReleaseDC(dc);
        PaintMenuButtons();
    }
    CDialog::OnPaint();
    // The second identification follows the first without waiting for a tick,
    // and once it has made the count the buttons show their own pictures at once:
    // a tick later, the tick's own identification may already have failed on a
    // slow link, and the buttons would never have shown the controller ready.
    if (g_identifyCount == 1) {
        OnTq8OnLineAbout();
        if (g_identifyCount >= 2 && g_controllerIdentified && !IsIconic()) PaintMenuButtons();
    }
}

void CCelmoraDlg::PaintStatusArea(CDC& dc) {
    // The lamp: steady green, blinking red for alarms, blinking PLC OFF sign,
    // blinking yellow while no controller is identified.
    enum class Lamp { Alarms, Good, NotIdentified };
    Lamp state = g_alarmsPresent ? Lamp::Alarms : Lamp::Good;
    if (!g_controllerIdentified) state = Lamp::NotIdentified;
    if (m_blinkPhase == 1 && (state != Lamp::Good || g_plcStopped)) {
        Blit(dc, IDB_LAMP_OFF, 90, 1);
    } else {
        int picture = IDB_LAMP_UNKNOWN;
        bool alarmButton = false;
        if (g_plcStopped == 1) {
            picture = IDB_PLC_OFF;
            m_lastLampGood = false;
            alarmButton = state == Lamp::Alarms;
        } else if (state == Lamp::Alarms) {
            picture = IDB_LAMP_ALARM;
            m_lastLampGood = true;
            alarmButton = true;
        } else if (state == Lamp::Good) {
            picture = IDB_LAMP_GOOD;
            m_lastLampGood = true;
        } else {
            m_lastLampGood = false;
        }
        GetDlgItem(IDC_ALARMS)->ShowWindow(alarmButton ? SW_SHOW : SW_HIDE);
        Blit(dc, picture, 90, 1);
    }
    m_blinkPhase = m_blinkPhase ? 0 : 1;

    if (!m_lastLampGood) {
        g_retryIdentifyTicks = 3;
        Blit(dc, IDB_CHIP_GREY, 45, 1);
    } else {
        Blit(dc, g_dualCoreDetected ? IDB_CHIP_DUAL : g_gtw7Standalone ? IDB_CHIP_GATEWAY : IDB_CHIP, 45, 1);
    }
    Blit(dc, g_hardwareRev2 == 1 ? IDB_LOGO_TQ : IDB_LOGO_BLANK, 1, 7);

    // The versions: the older of the two on yellow.
    const float program = ProgramVersionNumber();
    DrawText(dc, 150, 0, Format("Sw. %d.%02d", g_programVersion.major, g_programVersion.minor), kBlack,
         g_firmwareVersion > program ? kYellow : kWhite);
    DrawText(dc, 150, 16, Format("Fw. %1.2f", static_cast<double>(g_firmwareVersion)), kBlack,
         g_firmwareVersion < program ? kYellow : kWhite);

    PaintClockAndNames(dc);
}

void CCelmoraDlg::PaintClockAndNames(CDC& dc) {
    if (!g_controllerIdentified) {
        const std::string blank(50, ' ');
        for (int y : {40, 60, 80})
            DrawText(dc, 5, y, blank, kLightGrey, kLightGrey);
        return;
    }
    const COLORREF line = g_emulatorMode == 1 ? kMagenta : kBlue;
    const ControllerClock clock = DecodeClockReply(g_lastClockReply);
    const bool odd = m_clockPaints % 2 == 1;
    if (ClockDateMatches(clock, GetLocalTime())) {
        DrawText(dc, 5, 40,
             Format("%d%c%02d   %d/%s/%04d [%d]         ", clock.hour, odd ? ':' : ' ', clock.minute,
                    clock.day, MonthAbbreviation(clock.month), clock.year, clock.weekday),
             kWhite, line);
    } else if (!odd) {
        DrawText(dc, 5, 40,
             Format("  %d%c%02d   %d/%s/%04d [%d] ", clock.hour, ':', clock.minute, clock.day,
                    MonthAbbreviation(clock.month), clock.year, clock.weekday),
             kBlack, kYellow);
    } else {
        DrawText(dc, 5, 40, Tr6(kWrongClock), kWhite, kRed);
        if (g_clockMismatch == 0) g_clockMismatch = 1;
    }
    ++m_clockPaints;

    DrawText(dc, 5, 60, Tr6(kControllerName), kWhite, line);
    if (g_mainTextRefresh || m_clearTexts) {
        g_mainTextRefresh = 0;
        m_clearTexts = 0;
        const std::string blank(56, ' ');
        for (int y : {40, 60, 80})
            DrawText(dc, 5, y, blank, kLightGrey, kLightGrey);
    }
    dc.TextOut(5, 80, Format(" [%s] ", g_controllerModelText.c_str()));
}

void CCelmoraDlg::PaintMenuButtons() {
    // The height in the original's pixels, which the 501 of the drawn panels'
    // scale counts in: a desktop whose widgets are taller stretches the grid.
    CRect client;
    GetClientRect(&client);
    const CanvasPoint unit = GetDesktop().GridUnit();
    const float height = static_cast<float>(client.Height()) * kGridUnitPixels / static_cast<float>(std::max(unit.y, 1));
    if (height > 0) g_zoomFactor = kButtonScale / height;
    for (const MenuButtonPicture& entry : kMenuButtonPictures) {
        CWnd* button = GetDlgItem(entry.id);
        CDC* dc = button->GetDC();
        const bool alwaysOwn = entry.id == IDCANCEL || entry.id == IDC_QJ;
        const int width = alwaysOwn ? 200 : 100;
        // The picture and its caption fill the button's face, whatever size the
        // front end gave the window.
        CRect face;
        button->GetClientRect(&face);
        const double scale =
            std::min(face.Width() / (width + kFaceMargin + 1.0), face.Height() / (100 + kFaceMargin + 1.0));
        const int viewport = std::max(1, static_cast<int>(std::lround(1000.0 * scale)));
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(1000, 1000);
        dc->SetViewportExt(viewport, viewport);
        button->Invalidate();
        button->UpdateWindow();
        int picture = entry.picture;
        if (!alwaysOwn && !g_controllerIdentified)
            picture = IDB_RED_CROSS;
        else if (!alwaysOwn && g_identifyCount < 2)
            picture = IDB_NO_ENTRY;
        DrawPicture(*dc, picture, 5, 5, width, 100);
        DrawCaption(*dc, Tr6(entry.caption), width);
        button->ReleaseDC(dc);
    }
}

// The caption on a strip at the foot of the picture, in a font small enough
// for the picture's width.
void CCelmoraDlg::DrawCaption(CDC& dc, const std::string& caption, int pictureWidth) {
    const int room = pictureWidth - 2 * kFaceMargin;
    CFont font;
    CFont* previous = nullptr;
    for (int height = kCaptionHeight;; ) {
        CreatePanelFont(font, height, FW_BOLD, false, "Arial");
        CFont* was = dc.SelectObject(&font);
        if (!previous) previous = was;
        const int wide = dc.GetTextExtent(caption).cx;
        if (wide <= room || height <= kSmallestCaption) break;
        height = std::max(kSmallestCaption, std::min(height - 1, height * room / wide));
        dc.SelectObject(previous);
        font.DeleteObject();
    }
    DrawText(dc, 10, 90, caption, kWhite, kBlack);
    dc.SelectObject(previous);
}
