// CLogic::OnPaint, one drawing pass of the block picture: the panel's register
// reads into the block view, the scene of the view (LogicPaint.cpp) onto the
// picture frame in the zoomed mapping of the drawn panels, and each icon onto
// its own button. Also the zoom buttons.

#include "device/DrawnPanels.h"
#include "device/InstructionExchange.h"
#include "link/ControllerFacts.h"
#include "platform/ui/PaintDC.h"
#include "plc/BlockTransfer.h"
#include "plc/InstructionBehaviour.h"
#include "plc/Logic.h"
#include "plc/LogicPaint.h"
#include "resources/celmora/PlcTemplates.h"
#include "schedules/PointLabels.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/RunMode.h"
#include "state/Settings.h"

// The order matters: the panel's reads change m_view first, the scene is built from that view, and
// only then is anything drawn. Drawing earlier would show the registers of the previous pass.
void CLogic::OnPaint() {
    // Constructed before the suspend test, because its constructor and destructor bracket the
    // paint and validate the window. Returning without it would leave the update region pending
    // and bring WM_PAINT back at once.
    CPaintDC paint(this); // nothing is drawn through the dialog's own context
    if (m_suspendDrawing) return;
    if (const auto read = BehaviourOf(m_view.shownType).panelRead)
        m_view = read(std::move(m_view), PanelMoment::BeforePaint);
    else
        m_view.alterSetupRead = false;

    // The callback narrows kind and number to one byte each, the width the label cache is asked
    // with.
    const BlockScene scene = BuildBlockScene(m_view, ShownContext(), [](int kind, int number) {
        return CachedPointLabel(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(number));
    });
    // A dialog without the frame control still gets its button icons. The context from GetDC is
    // handed back by ReleaseDC on the same window.
    if (CWnd* frame = GetDlgItem(IDC_LOGIC_SYMBOL)) {
        CDC* dc = frame->GetDC();
        ScaleDrawnPanel(*dc, *this, *frame);
        DrawBlockScene(*dc, scene.steps);
        frame->ReleaseDC(dc);
    }
    PaintButtonIcons(scene.icons);
}

ViewContext CLogic::ShownContext() const {
    // statusBits is a pointer to the global, so whoever holds the context sees later changes to
    // those bits.
    return {.blockNumber = static_cast<int>(m_blockNumber),
            .commentText = m_chains.text,
            .commentBlocks = g_sectionLabelDialog.blockCount,
            .language = g_language,
            .firmwareVersion = g_firmwareVersion,
            .onLine = m_onLine,
            .showNames = m_showNames,
            .gtw7Database = m_gtw7Database,
            .dualCoreActive = g_dualCoreActive,
            .activePlc = g_activePlc,
            .plcActivityChanged = g_plcActivityChanged,
            .alterLeader = g_alterLeader,
            .statusBits = &g_statusBits};
}

void CLogic::PaintButtonIcons(const std::vector<ButtonIcon>& icons) {
    constexpr int kIconBlock = 50;
    for (const ButtonIcon& icon : icons) {
        CWnd* button = GetDlgItem(icon.button);
        // An icon whose button is not in the dialog is passed over and the rest are still painted.
        // Each button is scaled for itself, since the mapping belongs to its own context.
        if (!button) continue;
        CDC* dc = button->GetDC();
        ScaleDrawnPanel(*dc, *this, *button);
        DrawPicture(*dc, icon.icon, icon.x, icon.y, kIconBlock, kIconBlock);
        button->ReleaseDC(dc);
    }
}

void CLogic::OnZoomOut() {
    // The factor is a global, so it outlives this dialog.
    g_zoomFactor = ZoomedOut(g_zoomFactor);
    ShowZoomCaption();
}

void CLogic::OnZoomIn() {
    g_zoomFactor = ZoomedIn(g_zoomFactor);
    ShowZoomCaption();
}

void CLogic::OnZoomReset() {
    g_zoomFactor = 1.0f;
    ShowZoomCaption();
}

void CLogic::ShowZoomCaption() {
    SetDlgItemText(IDC_LOGIC_ZOOM_CAPTION, ZoomCaption(g_zoomFactor));
}

void CLogic::OnDestroy() {
    g_fullScalePictures = 0;
    CDialog::OnDestroy();
}
