#include "views/RzHardwareViewer.h"

#include "resources/celmora/ModuleTemplates.h"

namespace {

// The last digit of the point numbers 1 to 24, one per line.
constexpr const char* kPointColumn = "1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1\n2\n3\n4";
constexpr int kColumns = 4; // AI, BI, BO, AO

} // namespace

CRzHardwareViewer::CRzHardwareViewer() : CDialogEx(IDD_RZ_HARDWARE_VIEWER) {}

BOOL CRzHardwareViewer::OnInitDialog() {
    CDialogEx::OnInitDialog();
    for (int column = 0; column < kColumns; ++column)
        SetDlgItemText(IDC_RZHW_COLUMN_FIRST + column, kPointColumn);
    return TRUE;
}
