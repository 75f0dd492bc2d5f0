/*
 * Shows two pictures to choose an output assignment from: a click stores 1 or 2 in m_choice and
 * closes the dialog with OnOK, for the caller to act on.
 */
#include "instructions/SelectOutputAssignment.h"

#include "instructions/InstructionDialog.h"
#include "resources/celmora/InstructionTemplates.h"
#include "resources/celmora/PlcPictures.h"

namespace {

constexpr float kChooserShare = 0.5f;
constexpr CSize kChooserPicture{200, 100};
constexpr ChooserPicture kPictures[] = {
    {IDC_CHOOSE_SINGLE_DOUBLE, IDB_CHOOSER_SINGLE_DOUBLE},
    {IDC_CHOOSE_MULTI_TRANSFER, IDB_PLC_MULTI_TRANSFER},
};

} // namespace

CSelectOutputAssignment::CSelectOutputAssignment(CWnd* parent)
    : CDialogEx(IDD_OUTPUT_CHOOSER, parent) {
    ON_BN_CLICKED(IDC_CHOOSE_SINGLE_DOUBLE, &CSelectOutputAssignment::OnSingleAndDouble);
    ON_BN_CLICKED(IDC_CHOOSE_MULTI_TRANSFER, &CSelectOutputAssignment::OnMultipleTransfer);
}

BOOL CSelectOutputAssignment::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DrawPictures();
    return TRUE;
}

// The pictures are drawn after the base has painted, otherwise a repaint could cover them.
void CSelectOutputAssignment::OnPaint() {
    CDialogEx::OnPaint();
    DrawPictures();
}

void CSelectOutputAssignment::DrawPictures() {
    DrawChooserPictures(*this, kPictures, kChooserShare, kChooserPicture);
}

// m_choice is set first, since OnOK ends the dialog.
void CSelectOutputAssignment::OnSingleAndDouble() {
    m_choice = 1;
    OnOK();
}

void CSelectOutputAssignment::OnMultipleTransfer() {
    m_choice = 2;
    OnOK();
}
