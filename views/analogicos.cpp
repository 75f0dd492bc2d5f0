/*
 * Refreshes a table of analog values one object per timer tick, with m_step as the cursor. Steps 0
 * to 9 read the inputs of the current page, steps 10 to 19 the outputs, and step 20 reads nothing
 * and sends the cursor back to 0. The page buttons change m_page and restart the cycle, so the new
 * page is read from its first row. Read results feed a failure count that can close the dialog.
 */
#include "views/analogicos.h"

#include "device/DeviceTexts.h"
#include "device/FactoryTest.h"
#include "link/Points.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ViewsTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Settings.h"
#include "views/LiveFormats.h"

namespace {

constexpr UINT kPeriodMs = 100;
constexpr int kRows = 10;
constexpr int kLastPage = 3;
constexpr int kCycleEnd = 20;
constexpr int kFailuresTolerated = 5;
constexpr int kFactoryTestOutputsStep = 7; // the factory test expects outputs to fail meanwhile

const Texts6 kTitle = {
    W("Ver entradas y salidas analógicas"),       "See analog inputs and outputs",
    W("Voir les entrées et sorties analogiques"), W("Analoge Ein- und Ausgänge anzeigen"),
    "Visualizza ingressi e uscite analogiche",    "Analoge in- en uitgangen bekijken",
};
const Texts6 kInputHead = {"Entrada\tValor", "Input\tValue",     W("Entrée\tValeur"),
                           "Eingang\tWert",  "Ingresso\tValore", "Ingang\tWaarde"};
const Texts6 kOutputHead = {"Salida\tValor", "Output\tValue",  "Sortie\tValeur",
                            "Ausgang\tWert", "Uscita\tValore", "Uitgang\tWaarde"};

} // namespace

Canalogicos::Canalogicos() : CDeviceDialog(IDD_ANALOGICOS) {
    ON_BN_CLICKED(IDC_ANALOG_PREVIOUS, &Canalogicos::OnPreviousPage);
    ON_BN_CLICKED(IDC_ANALOG_NEXT, &Canalogicos::OnNextPage);
}

Canalogicos::~Canalogicos() {
    ClosePort();
}

BOOL Canalogicos::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_AI_HEAD, &kInputHead},
                         {IDC_AO_HEAD, &kOutputHead},
                         {IDC_AI_NAME_HEAD, &kCaptionName},
                         {IDC_AO_NAME_HEAD, &kCaptionName},
                         {IDOK, &kCaptionExit}});
    m_busy = 0;
    m_failCount = 0;
    m_page = 0;
    m_step = 0;
    if (OpenPort()) StartTimer(kPeriodMs);
    return TRUE;
}

bool Canalogicos::ReadInput(int row) {
    // Objects are read by a zero-based number and labelled from one: page 2, row 3 reads number 23
    // and shows 24.
    const int number = m_page * kRows + row;
    SetDlgItemText(IDC_AI_LABEL_FIRST + row, Format("%s-%d", AnalogInputPrefix(), number + 1));
    float value = 0;
    if (ReadPointValue(0, g_busAddress, kObjAI, number, value) != kPointOk) return false;
    SetDlgItemText(IDC_AI_VALUE_FIRST + row, Format("%2.2f", static_cast<double>(value)));
    return true;
}

bool Canalogicos::ReadOutput(int row) {
    float value = 0;
    // The outputs have no pages, so the row is the object number. On failure the old text stays
    // and the caller counts the miss.
    if (ReadPointValue(0, g_busAddress, kObjAO, row, value) != kPointOk) return false;
    SetDlgItemText(IDC_AO_VALUE_FIRST + row, Format("%2.2f", static_cast<double>(value)));
    return true;
}

void Canalogicos::ShowNames() {
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_AI_NAME_FIRST + i, kUpdatingNames[i]);
    // The names are numbered from one. The highest is 3 * 10 + 9 + 1 = 40, which fits the 8-bit
    // argument.
    for (int row = 0; row < kRows; ++row)
        SetDlgItemText(IDC_AI_NAME_FIRST + row,
                       GetPointLabel(kObjAI, static_cast<std::uint8_t>(m_page * kRows + row + 1), 0));
    for (int row = 0; row < kRows; ++row)
        SetDlgItemText(IDC_AO_NAME_FIRST + row, GetPointLabel(kObjAO, static_cast<std::uint8_t>(row + 1), 0));
}

void Canalogicos::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1 || m_busy) return; // a tick that came while another waits for its reply
    m_busy = 1;
    // The cursor moves on before the read. A page button handled while the reply is awaited can
    // then set m_step to 0 without this increment landing on top of it.
    const int step = m_step++;
    bool ok = true;
    if (step == 0) {
        for (int row = 0; row < kRows; ++row)
            SetDlgItemText(IDC_AO_LABEL_FIRST + row, Format("%s-%d", AnalogOutputPrefix(), row + 1));
        ok = ReadInput(0);
    } else if (step < kRows) {
        ok = ReadInput(step);
    } else if (step < kCycleEnd) {
        ok = ReadOutput(step - kRows);
    } else {
        m_step = 0;
    }
    ShowNames();
    SetDlgItemText(IDC_ANALOG_STATUS, Format("Updating %d", m_step));
    // A good tick clears the count. A failed one adds to it, except during the factory test's
    // output step, where the && stops before the increment.
    if (ok) {
        RearmTimer(kPeriodMs);
        m_failCount = 0;
    } else if (g_factoryTestStep != kFactoryTestOutputsStep && ++m_failCount > kFailuresTolerated) {
        // Reached when the count goes from 5 to 6, as five failures are tolerated. The busy flag
        // is cleared here because the return skips the line at the end.
        m_busy = 0;
        OnOK();
        return;
    }
    m_busy = 0;
}

void Canalogicos::OnPreviousPage() {
    if (m_page > 0) --m_page;
    // The cycle restarts even on the first page, where the page itself does not change.
    m_step = 0;
}

void Canalogicos::OnNextPage() {
    if (m_page < kLastPage) ++m_page;
    m_step = 0;
}
