/*
 * Loads three ratios and a voltage calibration from one meter block when the dialog opens, and
 * writes all four back in one frame on apply. OnInitDialog fills the members before the base call,
 * which puts them in the edits. Both exchanges run between OpenCommPort with 1 and OpenCommPort
 * with 0.
 */
#include "meter/AjustarTCs.h"

#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "platform/ui/MessageBox.h"
#include "resources/kwatrix/SetupTemplates.h"

namespace kwatrix {

CAjustarTCs::CAjustarTCs() : CDialog(IDD_AJUSTAR_TCS) {
    ON_BN_CLICKED(IDC_CT_APPLY, &CAjustarTCs::OnApply);
}

void CAjustarTCs::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Needs consecutive edit ids: i = 2 ties IDC_CT_RATIO_A + 2 to m_ratio[2].
    for (std::size_t i = 0; i < 3; ++i) {
        DDX_Text(pDX, IDC_CT_RATIO_A + static_cast<int>(i), m_ratio[i]);
        DDV_MinMaxFloat(pDX, m_ratio[i], 25.0f, 5500.0f);
    }
    DDX_Text(pDX, IDC_VAC_CALIBRATION, m_voltageCalibration);
    DDV_MinMaxFloat(pDX, m_voltageCalibration, 0.5f, 1.5f);
}

// A failed read leaves the fields at 0.
BOOL CAjustarTCs::OnInitDialog() {
    OpenCommPort(g_portName, 1);
    std::string reply;
    if (SendAndWait(kReadTransformersFrame, reply) == 0)
        if (const auto t = DecodePw31Transformers(reply)) {
            m_ratio = t->ratio;
            m_voltageCalibration = t->voltageCalibration;
        }
    OpenCommPort(g_portName, 0);
    return CDialog::OnInitDialog();
}

// The dialog closes whether the write was taken or not.
void CAjustarTCs::OnApply() {
    // Input out of range stops here with the port untouched; the zeros of a failed read are
    // refused too, as 0 is below 25.
    if (!UpdateData(TRUE)) return;
    OpenCommPort(g_portName, 1);
    std::string reply;
    if (SendAndWait(WritePw31TransformersFrame(Transformers{m_ratio, m_voltageCalibration}), reply) != 0)
        AfxMessageBox(ErrorWritingText());
    OpenCommPort(g_portName, 0);
    EndDialog(IDOK);
}

} // namespace kwatrix
