/*
 * Polls a controller over the serial link on a timer and turns the answers into static HTML pages
 * and CSV log lines in the project folder. Going on line opens the port and arms the timer; each
 * tick runs one pass that reads points into vectors and hands them to the page and log writers.
 * The pass rearms the timer itself, unless an analog or remote read failed, which closes the
 * window. The pass count, which picks the groups to read, and the busy flag, which keeps passes
 * from nesting, are globals that outlive the dialog.
 */
#include "config/WebSever.h"

#include <algorithm>

#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "resources/celmora/WebServerTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Project.h"

namespace {

constexpr UINT kPassTimer = 1;
constexpr UINT kFirstPassMs = 500;
constexpr UINT kNextPassMs = 1500;
constexpr int kPointWaitMs = 100;
constexpr int kBinaryBankBytes = 8;
constexpr int kRemoteRecordBytes = 5;
constexpr int kClockBytes = 8;

const Texts6 kTitle = {"Servidor web virtual",   "Virtual web server",     "Serveur web virtuel",
                       "Virtueller Webserver",   "Server web virtuale",    "Virtuele webserver"};
const DialogCaption kCaptions[] = {
    {IDC_WEB_ANALOG_INPUTS, {W("Entradas analógicas"), "Analog inputs", W("Entrées analogiques"), W("Analogeingänge"),
                             "Ingressi analogici", "Analoge ingangen"}},
    {IDC_WEB_ANALOG_OUTPUTS, {W("Salidas analógicas"), "Analog outputs", "Sorties analogiques", W("Analogausgänge"),
                              "Uscite analogiche", "Analoge uitgangen"}},
    {IDC_WEB_BINARY_INPUTS, {"Entradas binarias", "Binary inputs", W("Entrées binaires"), W("Binäreingänge"),
                             "Ingressi binari", "Binaire ingangen"}},
    {IDC_WEB_BINARY_OUTPUTS, {"Salidas binarias", "Binary ouptuts", "Sorties binaires", W("Binärausgänge"),
                              "Uscite binarie", "Binaire uitgangen"}},
    {IDC_WEB_TAG_LABELS, {"Usar etiquetas", "Use tag labels", W("Utiliser les étiquettes"), "Tag-Namen verwenden",
                          "Usa etichette", "Tag-labels gebruiken"}},
    {IDC_WEB_REMOTE_POINTS, {"Puntos remotos en COM2", "Remote points in COM2", "Points distants sur COM2",
                             "Fernpunkte an COM2", "Punti remoti su COM2", "Externe punten op COM2"}},
    {IDC_WEB_ON_LINE, {W("En línea"), "On line", "En ligne", "Online", "In linea", "Online"}},
    {IDCANCEL, {"Cancelar", "Cancel", "Annuler", "Abbrechen", "Annulla", "Annuleren"}},
};

// The point text brings its own %d, so the result is a format for two integers: the pass count,
// then the point number. With "AO-%d", pass 4 and point 3, the English text reads "Generating web
// page (4)" with "AO-3" below it.
Texts6 GeneratingText(const char* point) {
    const std::string p = point;
    return {"Generando página web (%d)\n " + p, "Generating web page (%d)\n " + p,
            "Génération de la page web (%d)\n " + p, "Webseite wird erstellt (%d)\n " + p,
            "Generazione pagina web (%d)\n " + p, "Webpagina wordt gemaakt (%d)\n " + p};
}
// Runs after the pieces are joined, so the accented French text gets the same W conversion as the
// accented captions above.
Texts6 Encoded(Texts6 texts) {
    for (std::string& text : texts)
        text = W(text);
    return texts;
}
const Texts6 kOutputsStatus = Encoded(GeneratingText("AO-%d"));
const Texts6 kInputsStatus = Encoded(GeneratingText("BI-%d"));
const Texts6 kRelaysStatus = Encoded(GeneratingText("BO-%d"));
const Texts6 kRemotesStatus = Encoded(GeneratingText("RMT-%d"));
// The analog inputs' line is English in every language.
const Texts6 kAnalogInputsStatus = {"Generate web page (%d)\n AI-%d", "Generate web page (%d)\n AI-%d",
                                    "Generate web page (%d)\n AI-%d", "Generate web page (%d)\n AI-%d",
                                    "Generate web page (%d)\n AI-%d", "Generate web page (%d)\n AI-%d"};
constexpr const char* kReadingLabels = "Leyendo etiquetas con nombres\nespere unos segundos...";

std::string ProjectPath(const char* name) {
    return ProjectFilePath(name);
}

std::vector<std::string> Labels(int type, int count) {
    std::vector<std::string> labels;
    for (int n = 1; n <= count; ++n)
        labels.push_back(GetPointLabel(static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(n), 0));
    return labels;
}

int LabelType(WebPage page) {
    switch (page) {
    case WebPage::AnalogInputs: return kObjAI;
    case WebPage::AnalogOutputs: return kObjAO;
    case WebPage::BinaryInputs: return kObjBI;
    case WebPage::BinaryOutputs: return kObjBO;
    case WebPage::RemotePoints: return kObjRemote;
    }
    return kObjNone;
}

} // namespace

CWebSever::CWebSever() : CDeviceDialog(IDD_WEB_SERVER) {
    ON_BN_CLICKED(IDC_WEB_ON_LINE, &CWebSever::OnOnLine);
}

void CWebSever::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WEB_ANALOG_INPUTS, m_pageAnalogInputs);
    DDX_Check(pDX, IDC_WEB_ANALOG_OUTPUTS, m_pageAnalogOutputs);
    DDX_Check(pDX, IDC_WEB_BINARY_INPUTS, m_pageBinaryInputs);
    DDX_Check(pDX, IDC_WEB_BINARY_OUTPUTS, m_pageBinaryOutputs);
    DDX_Check(pDX, IDC_WEB_TAG_LABELS, m_useTagLabels);
    DDX_Check(pDX, IDC_WEB_REMOTE_POINTS, m_pageRemotePoints);
}

BOOL CWebSever::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetWindowText(Tr6(kTitle));
    SetDialogCaptions(*this, kCaptions);
    return TRUE;
}

BOOL CWebSever::DestroyWindow() {
    // Cancel, the close box and the close after a failed pass all release the port.
    ClosePort();
    return CDeviceDialog::DestroyWindow();
}

// The button is disabled only once the timer is armed, so a second click cannot open the port
// again while passes run. Without a port the dialog ends at once.
void CWebSever::OnOnLine() {
    if (!OpenPort()) {
        EndDialog(IDCANCEL);
        return;
    }
    if (!ArmTimer(kPassTimer, kFirstPassMs)) return;
    if (CWnd* onLine = GetDlgItem(IDC_WEB_ON_LINE)) onLine->EnableWindow(FALSE);
}

void CWebSever::OnTimer(UINT_PTR idEvent) {
    if (idEvent == kPassTimer) GenerateWebPages();
}

void CWebSever::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_WEB_STATUS, text);
}

// Costs one exchange per call, and the index, each page and each log line ask separately: up to
// five clock reads in a pass. A failed or short reply gives a default WebClock, and the caller
// still writes its text.
WebClock CWebSever::ReadClock() {
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableRam, kRamClock, 0), reply) != 0 || !ReplyHasBytes(reply, kClockBytes))
        return {};
    return DecodeWebClock(reply);
}

void CWebSever::GenerateWebPages() {
    // The point reads pump messages, so a tick can arrive in the middle of a pass. It is dropped
    // here, and the running pass arms the next one.
    if (g_webPassBusy) return;
    g_webPassBusy = 1;
    BeginWaitCursor();
    UpdateData(TRUE);
    // Passes 0, 1, 2, 3 take analog outputs, analog inputs, remote points, analog inputs, so the
    // analog inputs refresh twice as often as the other two. Closed after six passes, the dialog
    // resumes at 6 % 4 = 2, the remote points.
    const int phase = g_webPassCount % 4;
    bool failed = false;

    if (TextFile index(ProjectPath("_tq8.html"), TextMode::Write); index.IsOpen())
        index.Puts(WebPageHeader(ReadClock(), g_webHomePage) + kWebPageEnd);

    if (phase == 1 || phase == 3) {
        // Values start as kWebNotRead, so a page that is switched off, and the points from a
        // failed read onward, carry that mark. The phases exclude each other, so no later read can
        // overwrite failed.
        std::vector<float> values(kWebAnalogInputs, kWebNotRead);
        if (m_pageAnalogInputs) failed = !ReadAnalogPoints(kObjAI, kWebAnalogInputs, true, kAnalogInputsStatus, values);
        WritePage(WebPage::AnalogInputs, m_pageAnalogInputs != 0, values, {});
        AppendLog(WebPage::AnalogInputs, m_pageAnalogInputs != 0, values);
    }
    if (phase == 0) {
        std::vector<float> values(kWebAnalogOutputs, kWebNotRead);
        if (m_pageAnalogOutputs) failed = !ReadAnalogPoints(kObjAO, kWebAnalogOutputs, false, kOutputsStatus, values);
        WritePage(WebPage::AnalogOutputs, m_pageAnalogOutputs != 0, values, {});
        AppendLog(WebPage::AnalogOutputs, m_pageAnalogOutputs != 0, values);
    }
    // ReadBinaryBank returns no result: after a failed exchange the flags stay 0, the page is
    // still written and the passes go on.
    std::vector<std::uint8_t> inputs(kWebBinaryInputs, 0);
    if (m_pageBinaryInputs) ReadBinaryBank(kRamStatusBits1, kWebBinaryInputs, kInputsStatus, inputs);
    WritePage(WebPage::BinaryInputs, m_pageBinaryInputs != 0, {}, inputs);
    std::vector<std::uint8_t> outputs(kWebBinaryOutputs, 0);
    if (m_pageBinaryOutputs) ReadBinaryBank(kRamStatusBits2, kWebBinaryOutputs, kRelaysStatus, outputs);
    WritePage(WebPage::BinaryOutputs, m_pageBinaryOutputs != 0, {}, outputs);
    Sleep(kPointWaitMs);

    if (phase == 2) {
        std::vector<float> values(kWebRemotePoints, kWebNotRead);
        // A point counts as off line until its own record has been read.
        std::vector<std::uint8_t> offLine(kWebRemotePoints, 1);
        if (m_pageRemotePoints) failed = !ReadRemotePoints(values, offLine);
        WritePage(WebPage::RemotePoints, m_pageRemotePoints != 0, values, offLine);
        AppendLog(WebPage::RemotePoints, m_pageRemotePoints != 0, values);
    }

    EndWaitCursor();
    ++g_webPassCount;
    if (failed)
        EndDialog(IDOK); // the port closes with the window
    else
        ArmTimer(kPassTimer, kNextPassMs);
    // The flag is global, so left at 1 it would make every later tick return at once, even in a
    // newly opened dialog.
    g_webPassBusy = 0;
}

// Stops at the first point that fails; values read before it stay in the vector and still reach
// the page and the log. With paced set, messages are pumped and 100 ms pass before each point.
// Points count from 1 on screen but from 0 in the request and the vector.
bool CWebSever::ReadAnalogPoints(int type, int count, bool paced, const Texts6& status, std::vector<float>& values) {
    for (int n = 1; n <= count; ++n) {
        if (paced) {
            PumpMessage();
            Sleep(kPointWaitMs);
        }
        float value = 0;
        if (ReadPointValue(0, g_busAddress, type, n - 1, value) != kPointOk) return false;
        values[static_cast<std::size_t>(n - 1)] = value;
        ShowStatus(Format(Tr6(status).c_str(), g_webPassCount, n));
    }
    return true;
}

// One exchange brings the whole bank, eight points to a byte with the lowest bit first. Point 10
// has i = 9, so it is bit 1 of byte 1; ten points need (10 + 7) / 8 = 2 bytes.
void CWebSever::ReadBinaryBank(int sub, int count, const Texts6& status, std::vector<std::uint8_t>& flags) {
    std::string reply;
    const int bytes = (count + 7) / 8;
    if (SendAndWait(TableReadFrame(kTableRam, sub, 0), reply) == 0 && ReplyHasBytes(reply, std::min(bytes, kBinaryBankBytes)))
        for (int i = 0; i < count; ++i)
            flags[static_cast<std::size_t>(i)] = (HexToByte(ReplyByteOffset(i / 8), reply) >> (i % 8)) & 1;
    ShowStatus(Format(Tr6(status).c_str(), g_webPassCount, count));
}

// Each point has a record of five bytes: byte 0 is the off-line flag, where any value but 0 means
// off line, and the float starts at byte 1. The first failed exchange ends the loop, and the
// remaining points keep the caller's initial values.
bool CWebSever::ReadRemotePoints(std::vector<float>& values, std::vector<std::uint8_t>& offLine) {
    for (int n = 1; n <= kWebRemotePoints; ++n) {
        PumpMessage();
        std::string reply;
        if (SendAndWait(TableReadFrame(kTableRam, kRamRemoteRecord, n - 1), reply) != 0 ||
            !ReplyHasBytes(reply, kRemoteRecordBytes))
            return false;
        const std::size_t i = static_cast<std::size_t>(n - 1);
        offLine[i] = HexToByte(ReplyByteOffset(0), reply) != 0 ? 1 : 0;
        values[i] = HexToFloat(ReplyByteOffset(1), reply);
        ShowStatus(Format(Tr6(kRemotesStatus).c_str(), g_webPassCount, n));
    }
    return true;
}

// A page that is switched off is written too, but without labels. The labels are gathered before
// the file is opened, and the clock is asked only if it did open.
void CWebSever::WritePage(WebPage page, bool enabled, std::vector<float> values, std::vector<std::uint8_t> flags) {
    const bool analog = page == WebPage::AnalogInputs || page == WebPage::AnalogOutputs;
    if (enabled && analog) ShowStatus(kReadingLabels);
    WebRows rows{std::move(values), std::move(flags), {}};
    if (enabled) rows.labels = Labels(LabelType(page), WebPagePoints(page));
    TextFile file(ProjectPath(WebPageFile(page)), TextMode::Write);
    if (file.IsOpen()) file.Puts(WebPageText(page, enabled, ReadClock(), g_webHomePage, rows)); // else skipped
}

// A line is logged even when the page is switched off; WebLogLine gets the flag and decides what
// the line says.
void CWebSever::AppendLog(WebPage page, bool enabled, const std::vector<float>& values) {
    const std::string line = WebLogLine(page, enabled, ReadClock(), values);
    AppendTextFile(ProjectPath(WebLogFile(page)), line); // a log that cannot be opened is skipped
}
