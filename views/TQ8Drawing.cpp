// The picture of one unit in the panel's frame: its inputs with names, values
// and states, its outputs with states and override padlocks, its two analog
// outputs, the unit's name and an activity mark that hops on every tick.

#include "device/DrawnPanels.h"
#include "link/ControllerFacts.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/Views2Pictures.h"
#include "resources/celmora/Views2Templates.h"
#include "schedules/PointLabels.h"
#include "state/RunMode.h"
#include "views/TQ8.h"

namespace {

constexpr COLORREF kGreen = RGB(48, 145, 13);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kPictureCopy = 150;
constexpr int kPadlockCopy = 75;
constexpr int kSmallCopy = 50;
constexpr int kPulseRowsFrom = 5; // the AO count setting from which slave 101 carries pulse outputs
constexpr int kPulseUnitOffset = 16;

// Label prefixes: input analog, input binary, output analog, output binary.
struct Prefixes {
    const char* inputAnalog;
    const char* inputBinary;
    const char* outputAnalog;
    const char* outputBinary;
};
// Spanish and French share one set of prefixes, and an unlisted language number gets the English
// ones. The struct is filled by position, so a new entry must keep the order of its fields.
Prefixes PanelPrefixes() {
    switch (g_language) {
    case 0:
    case 2:
        return {"EA", "EB", "SA", "SB"};
    case 3:
        return {"AE", "BE", "AA", "BA"};
    case 4:
        return {"IA", "IB", "UA", "UB"};
    case 5:
        return {"AI", "BI", "AU", "BU"};
    default:
        return {"AI", "BI", "AO", "BO"};
    }
}

const Texts6 kInputs = {"Entradas", "Inputs", W("Entrées"), W("Eingänge"), "Ingressi", "Ingangen"};
const Texts6 kOutputs = {"Salidas", "Outputs", "Sorties", W("Ausgänge"), "Uschite", "Uitgangen"};
const Texts6 kAnalogValue = {W(" Valor analógico "), " Analog value ",     " Valeur analogique ",
                             " Analogwert ",         " Valore analogico ", " Analoge waarde "};

// The titles are padded to the same 22 characters, so in the fixed-width font a new title covers
// the whole of the previous one. An offset that belongs to no unit gives null, and the caller then
// draws no title.
const char* UnitTitle(int offset) {
    switch (offset) {
    case 0:
        return "    Master            ";
    case 8:
        return "    Slave 100         ";
    case 16:
        return "    Slave 101         ";
    case 24:
        return "    Slave 102         ";
    case 32:
        return "    Slave 103         ";
    default:
        return nullptr;
    }
}

// The number counts from 1, so the first binary output of slave 101 reads BO-17 in English. The
// callers pass labelType 1 for analog inputs, 2 for binary inputs, 3 for analog outputs and 4 for
// binary outputs.
std::string PointText(const char* prefix, int number, int labelType) {
    return Format(
        "%s-%d:[%s]", prefix, number,
        GetPointLabel(static_cast<std::uint8_t>(labelType), static_cast<std::uint8_t>(number), 0).c_str());
}

} // namespace

// Redraws the complete picture from the stored values, for ticks, unit changes and paint messages
// alike, so it must not change the state it shows. Without the frame control it draws nothing.
void CTQ8::DrawUnitPanel() {
    CWnd* frame = GetDlgItem(IDC_TQ8_PANEL);
    if (!frame) return;
    CDC* dc = frame->GetDC();
    ScaleDrawnPanel(*dc, *this, *frame);

    CFont fontA, fontB, fontC;
    CreatePanelFont(fontA, 12, FW_HEAVY, true, "Courier");
    CreatePanelFont(fontB, 22, FW_HEAVY, true, "Courier");
    CreatePanelFont(fontC, 12, FW_THIN, false, "Arial");
    CPen pen(PS_SOLID, 1, kGrey);
    CPen* previousPen = dc->SelectObject(&pen);
    const Prefixes prefix = PanelPrefixes();

    dc->SelectObject(&fontA);
    DrawText(*dc, 2, 2, "On Line", kGreen, kWhite);
    if (const char* title = UnitTitle(m_unitOffset)) DrawText(*dc, 210, 20, title, kWhite, kBlack);
    DrawText(*dc, 125, 23, Tr6(kInputs), kNavy, kWhite);
    DrawText(*dc, 450, 23, Tr6(kOutputs), kNavy, kWhite);
    dc->SelectObject(&fontC);
    DrawText(*dc, 230, 40, Tr6(kAnalogValue), kNavy, kSilver);

    // Offset 8 gives bit 0, slave 100, and offset 32 gives bit 3. The master gives -1 and counts
    // as on line without a bit; the range test keeps other offsets from shifting by an invalid
    // amount.
    const int slaveBit = m_unitOffset / 8 - 1;
    const bool online =
        m_unitOffset == 0 || (slaveBit >= 0 && slaveBit < 4 && ((m_slaveStatus >> slaveBit) & 1));
    auto picture = [online](int normal) { return online ? normal : OfflinePicture(normal); };

    dc->SetTextColor(kGrey);
    dc->SetBkColor(kWhite);
    dc->MoveTo(210, 38);
    dc->LineTo(437, 38);
    dc->LineTo(437, 450);
    dc->LineTo(210, 450);
    dc->LineTo(210, 38);

    // i is the zero-based index into the tables and n the number shown. At offset 8, k = 2 gives
    // index 10, number 11, picture top 120 and connecting line at 142.
    for (int k = 0; k < 8; ++k) {
        const int i = m_unitOffset + k;
        const int n = i + 1;
        const int t = 40 + 40 * k;
        const int y = 62 + 40 * k;
        const std::uint8_t state = m_overrideState[static_cast<std::size_t>(k)];
        dc->TextOut(10, y - 2, PointText(prefix.inputBinary, n, 2));
        dc->TextOut(225, y - 7, PointText(prefix.inputAnalog, n, 1));
        dc->SelectObject(&fontB);
        DrawText(*dc, 225, y + 3, Format("%1.3f", Entry(m_aiValue, i)), kBlack, kWhite);
        dc->SelectObject(&fontC);
        // The value was drawn in black, so grey is set again for the TextOut calls that follow.
        dc->SetTextColor(kGrey);
        dc->TextOut(510, y - 2, PointText(prefix.outputBinary, n, 4));
        // Both padlocks share one place, so bit 0x80 wins when 0x40 is set too.
        if (state & 0x80)
            DrawPicture(*dc, IDB_PADLOCK_LOCAL, 390, t, kPadlockCopy, kPadlockCopy);
        else if (state & 0x40)
            DrawPicture(*dc, IDB_PADLOCK_COMM, 390, t, kPadlockCopy, kPadlockCopy);
        // Both banks lie in one array, so an index of 256 or more must not be used for outputs:
        // 260 would show input 5 as an output.
        const bool inBank = i >= 0 && i < 256;
        const bool inputOn = inBank && Entry(g_statusBits, 256 + i);
        const bool outputOn = inBank && Entry(g_statusBits, i);
        DrawPicture(*dc, picture(inputOn ? IDB_INPUT_ON : IDB_INPUT_OFF), 150, t, kPictureCopy, kPictureCopy);
        DrawPicture(*dc, picture(outputOn ? IDB_OUTPUT_ON : IDB_OUTPUT_OFF), 450, t, kPictureCopy,
                    kPictureCopy);
        dc->MoveTo(200, y);
        dc->LineTo(210, y);
        dc->MoveTo(437, y);
        dc->LineTo(447, y);
        if (Entry(m_aiStatus, i) != 0)
            DrawPicture(*dc, IDB_INPUT_OVERRIDE, 198, y - 12, kSmallCopy, kSmallCopy);
        // Slave 101 drives pulse outputs on as many rows as the setting counts beyond the twelfth point.
        if (m_aoCountSetting >= kPulseRowsFrom && m_unitOffset == kPulseUnitOffset &&
            (m_slaveStatus & 0x02) && n - 12 <= m_aoCountSetting)
            DrawPicture(*dc, IDB_PULSE_OUTPUT, 453, y - 11, kSmallCopy, kSmallCopy);
    }

    for (int m = 0; m < 2; ++m) {
        // A unit has two analog outputs to eight inputs, hence a quarter of the offset: slave 101
        // gets indexes 4 and 5, shown as numbers 5 and 6.
        const int j = m_unitOffset / 4 + m;
        const int y = 392 + 40 * m;
        dc->TextOut(510, y - 2, PointText(prefix.outputAnalog, j + 1, 3));
        dc->SelectObject(&fontB);
        DrawText(*dc, 510, y + 8, Format("%1.3f", Entry(m_aoValue, j)), kBlack, kWhite);
        dc->SelectObject(&fontC);
        dc->SetTextColor(kGrey);
        dc->MoveTo(437, y);
        dc->LineTo(447, y);
    }
    // m_aoOverride holds just the two outputs of the shown unit, so it is indexed by m, while the
    // values above are indexed by j.
    for (int m = 0; m < 2; ++m) {
        const int top = 370 + 40 * m;
        DrawPicture(*dc, picture(IDB_ANALOG_OUTPUT), 450, top, kPictureCopy, kPictureCopy);
        if (m_aoOverride[static_cast<std::size_t>(m)])
            DrawPicture(*dc, IDB_PADLOCK_COMM, 390, top, kPadlockCopy, kPadlockCopy);
    }

    CBrush mark(kSilver);
    CBrush* previousBrush = dc->SelectObject(&mark);
    // A plain repaint does not change m_tickCount, so the mark moves with the polling ticks and
    // stands still when they stop.
    if (m_tickCount % 2 == 0)
        dc->Rectangle(277, 420, 327, 440);
    else
        dc->Rectangle(227, 420, 277, 440);
    dc->SelectObject(previousBrush);

    dc->SelectObject(&fontA);
    DrawText(*dc, 232, 400, " Comm... ", kWhite, kGrey);

    // The pen and fonts are local objects and must be out of the device context before they are
    // destroyed at the end of the function.
    dc->SelectObject(previousPen);
    dc->SelectStockObject(SYSTEM_FONT);
    frame->ReleaseDC(dc);
}
