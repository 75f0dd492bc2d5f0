// CGraficas: the bar chart of a trend's standard samples in frame 1501. "View
// trend" reads the samples and draws each bar as it arrives, in device units;
// the paint routine draws the chart again, scaled to the largest value, or the
// axes and a word that no sample is stored.

#include "device/DrawnPanels.h"
#include "link/SendAndWait.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PaintDC.h"
#include "resources/celmora/TrendTemplates.h"
#include "schedules/Graficas.h"
#include "schedules/PointLabels.h"
#include "state/Language.h"
#include "state/RunMode.h"

namespace {

// Word i is drawn at 35 + i * width and samples start at word 1, so with a width of 2 the first
// bar spans 37 to 39 and leaves a gap beside the axis.
constexpr int kPlotLeft = 35;
// Heights count upward from here, so y falls as a value grows. Negative bars are held to 9 units
// and end at y 358, still inside the plot area's bottom edge at 360.
constexpr int kZeroLine = 350;
constexpr COLORREF kGreenPen = RGB(66, 180, 66);
constexpr COLORREF kGreenBrush = RGB(48, 145, 13);
constexpr COLORREF kRedPen = RGB(255, 0, 0);
constexpr COLORREF kRedBrush = RGB(180, 66, 66);
constexpr COLORREF kPurple = RGB(128, 0, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

const Texts6 kCancelTrend = {W("¿ Cancelar la tendencia ?"), "Cancel the trend?", "Annuler la tendance?",
                             "Trend abbrechen?", "Annullare la tendenza?", "De trend annuleren?"};
// A Format string for a single double: each translation has to keep exactly one floating-point
// conversion.
const Texts6 kMaxText = {W("%1.3f (Valor máximo registrado)"),        "%1.3f (Maximum recorded value)",
                         W("%1.3f (Valeur maximale enregistrée)"),    "%1.3f (Maximaler aufgezeichneter Wert)",
                         "%1.3f (Valore massimo registrato)",         "%1.3f (Maximale geregistreerde waarde)"};
const Texts6 kLastRecord = {"Ultimo registro", "Last record", "Dernier enregistrement", "Letzte Aufzeichnung",
                            "Ultimo record", "Laatste record"};
const Texts6 kFirstRecord = {"Primer registro", "First register", "Premier registre", "Erstes Register",
                             "Primo registro", "Eerste register"};
const Texts6 kNoTimestamp = {"Tendencia sin registro de hora ni fecha", "Trend without timestamp nor date",
                             "Tendance sans horodatage ni date",        "Trend zonder tijdstempel of datum",
                             "Trend senza timestamp o data",            "Trend zonder tijdstempel of datum"};
const Texts6 kSharingNotice = {
    W(" El uso compartido de memoria de tendencia gráfica está en uso. "),
    " Graphic trending memory sharing is in use. ",
    W(" Le partage de mémoire de tendance graphique est en cours d'utilisation."),
    " Grafische trending-geheugen delen is in gebruik. ",
    W(" È in uso la condivisione della memoria trending grafica. "),
    " Grafische trending-geheugen delen is in gebruik. "};
const Texts6 kPromptFirst = {"Seleccionar tendencia a mostrar", "Select trend to show",
                             W("Sélectionnez le tendance à afficher"), "",
                             "Selezionare tendenza per mostrare ", "Kies een trend om te laten zien "};
const Texts6 kPromptSecond = {"y oprimir ver tendencia", "and press view trend",
                              "et appuyez sur Afficher la tendance", W("Wählen Sie ein trend aus,"),
                              "e premere tendenza vista", "en druk op view trend"};
const Texts6 kNoSamples = {"No hay muestras almacenadas",          "No samples stored",
                           W("Aucun échantillon enregistré"),       "Keine Messwerte gespeichert",
                           "Nessun campione memorizzato",          "Geen metingen opgeslagen"};
const Texts6 kGraphicNumber = {W("Gráfica número %d"), "Graphic number %d", W("Numéro graphique %d"),
                               "Grafik-Nummer  %d",     "Grafica numero %d", "Graphic nummer %d"};
const Texts6 kTypeNames1to4[4] = {
    {"EA", "AI", "EA", "AE", "IA", "AI"},
    {"EB", "BI", "EB", "BE", "IB", "BI"},
    {"SA", "AO", "SA", "AA", "UA", "AU"},
    {"SB", "BO", "SB", "BA", "UB", "BU"},
};
// Both tables are indexed by PlotMode's result, 0 to 4; the last entry serves a number of bytes
// per sample that PlotMode does not know.
constexpr const char* kReadingModeNames[5] = {"BIN+hour+date", "Val.", "Val.+hr.", "Val.+hr.+date", "???"};
constexpr const char* kPaintModeNames[5] = {"BIN+hora+fecha", "Valor", "Valor+hora", "Valor+hora+fecha", "???"};

// Types 1 to 4 return translated names before the table is used, so their slots there are blank. A
// type outside 0 to 12, such as 40, lands on the last slot.
std::string PlotTypeName(int type) {
    static const char* const kNames[kTrendTypeLast + 1] = {"NULL", "",        "",        "",      "",
                                                           "ADF",  "ADI",     "ADB",     "RES_BIT",
                                                           "RES_FLT", "TM_ST", "RMT",    "???"};
    if (type >= 1 && type <= 4) return Tr6(kTypeNames1to4[type - 1]);
    return kNames[type >= 0 && type <= kTrendTypeLast ? type : kTrendTypeLast];
}

// The drawing objects of both passes.
struct PlotTools {
    // GDI cannot delete a pen, brush or font while a DC holds it, so both passes select the DC's
    // earlier objects back before this goes out of scope.
    PlotTools() {
        greenPen.CreatePen(PS_SOLID, 1, kGreenPen);
        greenBrush.CreateSolidBrush(kGreenBrush);
        redPen.CreatePen(PS_SOLID, 1, kRedPen);
        redBrush.CreateSolidBrush(kRedBrush);
        // GDI draws dash styles only with a pen width of 1 or less; a thicker pen would come out
        // solid.
        silverPen.CreatePen(PS_DASHDOT, 1, kSilver);
        axisPen.CreatePen(PS_SOLID, 1, kBlack);
        CreatePanelFont(small, 12, 900, true, "Courier");
        large.CreateFont(22, 0, 0, 0, 900, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Courier");
    }
    CPen greenPen, redPen, silverPen, axisPen;
    CBrush greenBrush, redBrush;
    CFont small, large;
};

// The grey brush is put back before returning, so the brush a caller saves afterwards is the DC's
// own.
void DrawPlotArea(CDC& dc) {
    CBrush* previous = static_cast<CBrush*>(dc.SelectStockObject(LTGRAY_BRUSH));
    dc.Rectangle(30, 20, 540, 360);
    if (previous) dc.SelectObject(previous);
}

// Both colours stay set on the DC, so each text passes its own pair. In GDI's default opaque mode
// the background covers what was there, which lets ViewTrend rewrite the running maximum in place.
void Text(CDC& dc, int x, int y, const std::string& text, COLORREF colour, COLORREF background) {
    dc.SetTextColor(colour);
    dc.SetBkColor(background);
    dc.TextOut(x, y, text);
}

// Colour follows the value and not the height, so a small negative whose height comes out 0 is
// still red. A height of 100 spans y 350 to 249, and -9 spans 350 to 358. The extra 1 keeps a bar
// of height 0 one row tall. The chosen pen and brush stay selected for the caller to undo.
void DrawBar(CDC& dc, PlotTools& tools, int i, int width, int height, float value) {
    const bool negative = value < 0;
    dc.SelectObject(negative ? &tools.redPen : &tools.greenPen);
    dc.SelectObject(negative ? &tools.redBrush : &tools.greenBrush);
    dc.Rectangle(kPlotLeft + i * width, kZeroLine, kPlotLeft + (i + 1) * width, kZeroLine - 1 - height);
}

// A trend read with no sample stored: its axes and a word that it is empty,
// where the plot area alone looked like a chart that failed to draw.
void DrawNoSamples(CDC& dc, PlotTools& tools) {
    dc.SelectObject(&tools.axisPen);
    dc.MoveTo(kPlotLeft, 30);
    dc.LineTo(kPlotLeft, kZeroLine);
    // Starts where the vertical axis ended, because LineTo moves the current position.
    dc.LineTo(540, kZeroLine);
    Text(dc, 8, 350, "0", kRed, kWhite);
    CFont* font = dc.SelectObject(&tools.large);
    Text(dc, 150, 175, Tr6(kNoSamples), kRed, kSilver); // on the plot area's light grey
    dc.SelectObject(font);
}

// The record times and their captions by the plot's mode.
void DrawRecordTimes(CDC& dc, const TrendPlotState& p, const std::string& last, const std::string& first,
                     const std::string& noTime) {
    // The last record stands on the left and the first on the right because word 1, the leftmost
    // bar, supplies the last record's time.
    const auto& l = p.lastRecordTime;
    const auto& f = p.firstRecordTime;
    // These modes come from samples of 1 and 8 bytes, whose records carry all four time fields.
    // Mode 2 has only hour and minute, and modes 1 and 4 get the text without a time.
    if (p.mode == 0 || p.mode == 3) {
        Text(dc, 25, 365, Format("%2d:%02d %2d/%02d", l[0], l[1], l[2], l[3]), kRed, kWhite);
        Text(dc, 25, 380, last, kRed, kWhite);
        Text(dc, 440, 365, Format("%2d:%02d %2d/%02d", f[0], f[1], f[2], f[3]), kRed, kWhite);
        Text(dc, 400, 380, first, kRed, kWhite);
    } else if (p.mode == 2) {
        Text(dc, 25, 365, Format("%2d:%02d", l[0], l[1]), kRed, kWhite);
        Text(dc, 25, 380, last, kRed, kWhite);
        Text(dc, 480, 365, Format("%2d:%02d", f[0], f[1]), kRed, kWhite);
        Text(dc, 400, 380, first, kRed, kWhite);
    } else {
        Text(dc, 25, 365, noTime, kRed, kWhite);
    }
}

} // namespace

// Reads the header and then the samples into a local state while drawing them, and replaces the
// stored chart only at the end. A cancelled reading therefore leaves the previous chart intact,
// and the closing OnPaint brings it back on screen.
void CGraficas::ViewTrend() {
    if (!UpdateData(TRUE)) return;
    CWnd* frame = GetDlgItem(IDC_TRD_PLOT);
    if (!frame) return;
    // Set after the early returns, since only the end of this method clears it; a new return in
    // between would leave it set.
    g_trendTimerBusy = 1;
    // A reading starts from cleared values; only a completed one replaces the chart.
    TrendPlotState next;
    // The label is held back like the new state, so that the caption and the chart change
    // together.
    std::string label = g_trendPlotLabel;
    PlotTools tools;
    CDC* dc = frame->GetDC();
    bool completed = true;
    if (dc) {
        RECT area{};
        frame->GetClientRect(&area);
        dc->FillSolidRect(&area, kWhite);
        DrawPlotArea(*dc);
        CFont* font = dc->SelectObject(&tools.large);
        CPen* pen = dc->SelectObject(&tools.greenPen);
        CBrush* brush = dc->SelectObject(&tools.greenBrush);
        Text(*dc, 25, 430, Format("Tend. nr. %d", m_trend), kRed, kWhite);
        int i = 0;
        // Pass 0 fetches the header; from 1 on, i is at once the word to read, the slot in values
        // and the bar's position.
        for (; i <= kTrendLastWord; ++i) {
            // Messages are handled between words so that the window stays usable during a long
            // reading. One of them may end the dialog, hence the check straight after.
            PumpMessage();
            if (IsEnded()) {
                completed = false;
                break;
            }
            std::string reply;
            const int word = i == 0 ? kTrendHeaderWord : i;
            if (SendAndWait(TrendSampleReadFrame(m_trend, word), reply) != 0) {
                // Yes drops the whole reading. No skips this word without a retry: its slot keeps
                // the cleared value and the next word is asked for.
                if (AskYesNo(Tr6(kCancelTrend))) {
                    completed = false;
                    break;
                }
                continue; // nothing of a failed read is drawn
            }
            if (i == 0) {
                const std::optional<TrendHeader> header = DecodeTrendHeader(reply);
                // Leaving here counts as a completed reading with i at 0, so count becomes 0 and
                // the paint shows the chart as empty.
                if (!header || header->status == 0xFF) break;
                if (header->status != 0) continue;
                // Limited so that the type fits the name table: a byte of 200 becomes 12.
                next.type = std::min(header->type, kTrendTypeLast);
                next.number = header->numberByte + 1;
                next.minutes = header->minutes;
                next.mode = PlotMode(header->bytesPerSample);
                dc->SelectObject(&tools.small);
                Text(*dc, 25, 420,
                     Format("Tr.: %d, Var: [%s-%d] resolMin: %d store: %s ", m_trend, PlotTypeName(next.type).c_str(),
                            next.number, next.minutes, kReadingModeNames[next.mode]),
                     kPurple, kWhite);
                label = "[" +
                        GetPointLabel(static_cast<std::uint8_t>(next.type), static_cast<std::uint8_t>(next.number), 0) +
                        "]";
                continue;
            }
            const std::optional<StandardSample> sample = DecodeStandardSample(reply);
            if (!sample) continue;
            // The end mark's own word becomes count: with samples in words 1 to 5 and the mark in
            // word 6, count is 6.
            if (sample->kind == kTrendSampleEnd) break;
            if (sample->kind != 1 && sample->kind != 4 && sample->kind != 6 && sample->kind != 8) continue;
            // Kind 4 carries no time. For the others word 1 sets the last record's time, and each
            // later word overwrites the first record's, which ends with the highest word read.
            if (sample->kind != 4) {
                if (i == 1) next.lastRecordTime = sample->time;
                next.firstRecordTime = sample->time;
            }
            next.values[static_cast<std::size_t>(i)] = sample->value;
            // Only positive values raise the maximum, and a NaN fails both comparisons. With no
            // positive sample it stays at its cleared value, a case ScaledBarHeight handles apart.
            if (sample->value > 0 && sample->value > next.max) next.max = sample->value;
            Text(*dc, 3, 5, Format(Tr6(kMaxText).c_str(), static_cast<double>(next.max)), kRed, kWhite);
            Text(*dc, 8, 350, "0", kRed, kWhite);
            DrawRecordTimes(*dc, next, Tr6(kLastRecord), Tr6(kFirstRecord), Tr6(kNoTimestamp));
            // The final maximum is not known yet, so the bar takes the raw value as its height;
            // the paint after the loop rescales it.
            DrawBar(*dc, tools, i, PlotBarWidth(next.mode), ReadingBarHeight(sample->value), sample->value);
            SetDlgItemText(IDC_TRD_STATUS,
                           Format("Gr. %d reg. %d max: %1.1f", m_trend, i, static_cast<double>(next.max)));
        }
        // One past the last word read: 248 when the loop ran through all 247 words.
        next.count = std::min(i, kTrendLastWord + 1);
        // Set even when no sample came, so that the paint shows the empty chart and not the
        // prompts.
        next.loaded = true;
        if (pen) dc->SelectObject(pen);
        if (brush) dc->SelectObject(brush);
        if (font) dc->SelectObject(font);
        frame->ReleaseDC(dc);
    }
    if (completed && dc) {
        m_plot = next;
        g_trendPlotLabel = label;
    }
    g_trendTimerBusy = 0;
    // Called directly, without waiting for a paint message, to replace the unscaled bars. Once the
    // dialog has ended its controls may be gone.
    if (!IsEnded()) OnPaint();
}

void CGraficas::OnPaint() {
    CDeviceDialog::OnPaint();
    CWnd* frame = GetDlgItem(IDC_TRD_PLOT);
    if (!frame) return;
    CDC* dc = frame->GetDC();
    if (!dc) return;
    DrawPlot(*dc);
    frame->ReleaseDC(dc);
}

// Expects the plot control to exist, which OnPaint checks before calling: the pointer is
// dereferenced here without a test.
void CGraficas::DrawPlot(CDC& dc) {
    PlotTools tools;
    ScaleDrawnPanel(dc, *this, *GetDlgItem(IDC_TRD_PLOT));
    DrawPlotArea(dc);
    CFont* font = dc.SelectObject(&tools.small);
    // Taken before any tool pen or brush is selected, so these are the objects to put back at the
    // end.
    CPen* pen = dc.GetCurrentPen();
    CBrush* brush = dc.GetCurrentBrush();
    if (m_trendGroupReserve != TrendGroupReserve{}) Text(dc, 25, 400, Tr6(kSharingNotice), kWhite, kRed);
    if (!m_plot.loaded) {
        // Language 3 has its whole prompt in the second text.
        if (g_language != 3) Text(dc, 25, 420, Tr6(kPromptFirst), kRed, kWhite);
        Text(dc, 25, 440, Tr6(kPromptSecond), kRed, kWhite);
    } else {
        dc.SelectObject(&tools.greenBrush);
        dc.SelectObject(&tools.greenPen);
        Text(dc, 25, 440, Format(Tr6(kGraphicNumber).c_str(), m_trend), kRed, kWhite);
        Text(dc, 250, 440, g_trendPlotLabel, kRed, kWhite);
        // A count of 0 means that the reading stopped at the header, so there is no variable to
        // describe.
        if (m_plot.count > 0)
            Text(dc, 25, 420,
                 Format("Var: [%s-%d] resolMin: %d stored: %s ", PlotTypeName(m_plot.type).c_str(), m_plot.number,
                        m_plot.minutes, kPaintModeNames[m_plot.mode]),
                 kPurple, kWhite);
        // The texts are the same for every bar: drawn once, then the bars.
        if (m_plot.count > 1) {
            Text(dc, 3, 5, Format("%1.3f (Max value recorded)", static_cast<double>(m_plot.max)), kRed, kWhite);
            Text(dc, 8, 350, "0", kRed, kWhite);
            DrawRecordTimes(dc, m_plot, "Last record", "First record", "Graphic without date record stored");
            SetDlgItemText(IDC_TRD_STATUS, Format("Gr. %d reg. %d max: %1.1f", m_trend, m_plot.count - 1,
                                                  static_cast<double>(m_plot.max)));
        }
        // Covers both empty cases: 0 when the header stopped the reading, 1 when word 1 was
        // already the end mark.
        if (m_plot.count <= 1) DrawNoSamples(dc, tools);
        const int width = PlotBarWidth(m_plot.mode);
        for (int i = 1; i < m_plot.count; ++i) {
            const float value = m_plot.values[static_cast<std::size_t>(i)];
            // The largest value gets a height of 320 and reaches y 29, right at the upper guide
            // line.
            DrawBar(dc, tools, i, width, ScaledBarHeight(value, m_plot.max), value);
        }
    }
    // The guide lines come after the bars so that they stay visible across them.
    dc.SelectObject(&tools.silverPen);
    dc.MoveTo(30, 30);
    dc.LineTo(540, 30);
    dc.MoveTo(30, 350);
    dc.LineTo(540, 350);
    if (pen) dc.SelectObject(pen);
    if (brush) dc.SelectObject(brush);
    if (font) dc.SelectObject(font);
}
