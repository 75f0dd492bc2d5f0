/*
 * Offers the stager kinds as pictures and turns the clicked button into a number for the caller.
 * One table serves both the drawing and the lookup, so the pictures and the numbers cannot drift
 * apart. The pictures are drawn at opening and again after each base-class paint.
 */
#include "instructions/StagerSelector.h"

#include "instructions/InstructionDialog.h"
#include "resources/celmora/PlcPictures.h"
#include "resources/celmora/StagerTemplates.h"

namespace {

constexpr float kChooserShare = 0.5f;
constexpr CSize kChooserPicture{200, 100};
// In the order of the choices 1..4.
constexpr ChooserPicture kPictures[] = {
    {IDC_CHOOSE_ALTER_PARALL, IDB_PLC_ALTER_PARALL},
    {IDC_CHOOSE_PROP_STAGER, IDB_PLC_PROP_STAGER},
    {IDC_CHOOSE_LEADER_CALC, IDB_PLC_LEADER_CALC},
    {IDC_CHOOSE_STAGGERED_START, IDB_PLC_STAGGERED_START},
};

} // namespace

CStagerSelector::CStagerSelector(CWnd* parent) : CDialogEx(IDD_STAGER_CHOOSER, parent) {
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CHOOSE_ALTER_PARALL, IDC_CHOOSE_PROP_STAGER, &CStagerSelector::OnButton);
}

BOOL CStagerSelector::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DrawPictures();
    return TRUE;
}

void CStagerSelector::OnPaint() {
    CDialogEx::OnPaint();
    DrawPictures();
}

void CStagerSelector::DrawPictures() {
    DrawChooserPictures(*this, kPictures, kChooserShare, kChooserPicture);
}

void CStagerSelector::OnButton(UINT id) {
    // The count runs beside the table from 1, so IDC_CHOOSE_LEADER_CALC, the third entry, gives 3.
    // An id outside the table changes nothing.
    for (int choice = 1; const ChooserPicture& picture : kPictures) {
        if (picture.buttonId == static_cast<int>(id)) {
            m_choice = choice;
            OnOK();
            return;
        }
        ++choice;
    }
}
