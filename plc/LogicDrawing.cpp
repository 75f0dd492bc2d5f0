// CLogic::OnPaint, one drawing pass of the block picture: the ALTER_PARALL
// panel's register reads, the scene of the pass (LogicPaint.cpp) onto the
// picture frame in the zoomed mapping of the drawn panels, and each icon onto
// its own button. Also the zoom buttons.

#include "device/DrawnPanels.h"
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

void CLogic::OnPaint() {
    CPaintDC paint(this); // nothing is drawn through the dialog's own context
    if (m_suspendDrawing) return;
    if (const auto read = BehaviourOf(m_shownType).panelRead)
        read(*this, PanelMoment::BeforePaint);
    else
        m_alterValuesRead = 0;

    PaintInput input = BlockPaintInput();
    const BlockScene scene = BuildBlockScene(input, [](int kind, int number) {
        return CachedPointLabel(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(number));
    });
    ApplyPaintResults(input);
    if (CWnd* frame = GetDlgItem(IDC_LOGIC_SYMBOL)) {
        CDC* dc = frame->GetDC();
        ScaleDrawnPanel(*dc, *this, *frame);
        DrawBlockScene(*dc, scene.steps);
        frame->ReleaseDC(dc);
    }
    PaintButtonIcons(scene.icons);
}

PaintInput CLogic::BlockPaintInput() const {
    PaintInput in;
    in.block = m_block;
    in.shownType = m_shownType;
    in.blockNumber = static_cast<int>(m_blockNumber);
    in.resultValue = m_resultValue;
    in.resultBit = m_resultBit;
    in.operandValue = m_operandValue;
    in.opState = m_opState;
    in.opValid = m_opValid;
    in.opValue = m_opValue;
    in.timerControlBit = m_timerControlBit;
    in.destOverride = m_destOverride;
    in.parallelCount = m_parallelCount;
    in.commentText = m_commentText;
    in.stagerMainStages = m_stagerMainStages;
    in.stagerSubStages = m_stagerSubStages;
    in.stagerLeader = m_stagerLeader;
    in.stagerTimerCount = m_stagerTimerCount;
    in.stagerEnable = m_stagerEnable;
    in.stageOutputBits = m_stageOutputBits;
    in.alterStages = m_alterStages;
    in.alterStageTimer = m_alterStageTimer;
    in.alterAlarmTimer = m_alterAlarmTimer;
    in.alterSetPoint = m_alterSetPoint;
    in.alterPropBand = m_alterPropBand;
    in.alterStageTimerCount = m_alterStageTimerCount;
    in.alterAlarmTimerCount = m_alterAlarmTimerCount;
    in.alterLeader = g_alterLeader;
    in.statusBits = &g_statusBits;
    in.plcIdleReads = m_plcIdleReads;
    in.onLine = m_onLine;
    in.showNames = m_showNames;
    in.gtw7Database = m_gtw7Database;
    in.language = g_language;
    in.firmwareVersion = g_firmwareVersion;
    in.dualCoreActive = g_dualCoreActive;
    in.activePlc = g_activePlc;
    in.plcActivityChanged = g_plcActivityChanged;
    return in;
}

// What a pass changes in the editor; the next refresh reads all of it again.
void CLogic::ApplyPaintResults(const PaintInput& input) {
    m_plcIdleReads = input.plcIdleReads;
    m_resultBit = input.resultBit;
    m_destOverride = static_cast<std::uint8_t>(input.destOverride);
    m_opValue = input.opValue;
}

void CLogic::PaintButtonIcons(const std::vector<ButtonIcon>& icons) {
    constexpr int kIconBlock = 50;
    for (const ButtonIcon& icon : icons) {
        CWnd* button = GetDlgItem(icon.button);
        if (!button) continue;
        CDC* dc = button->GetDC();
        ScaleDrawnPanel(*dc, *this, *button);
        DrawPicture(*dc, icon.icon, icon.x, icon.y, kIconBlock, kIconBlock);
        button->ReleaseDC(dc);
    }
}

void CLogic::OnZoomOut() {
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
