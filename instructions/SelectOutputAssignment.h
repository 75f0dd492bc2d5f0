#pragma once
// CSelectOutputAssignment: the output-assignment chooser: "Single and double"
// (OUT_ASSIGN, m_choice 1) or "Multiple transfer" (MULTI_TRANSF, 2). Closing it
// any other way leaves 0.

#include "platform/ui/Framework.h"

class CSelectOutputAssignment : public CDialogEx {
public:
    explicit CSelectOutputAssignment(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnSingleAndDouble();
    void OnMultipleTransfer();

    int m_choice = 0;

private:
    void DrawPictures();
};
