#pragma once
// CStagerSelector: the stager chooser: alternate and paralleling (m_choice 1),
// proportional stager (2), leader calculator (3) or staggered start (4).
// Closing it any other way leaves 0.

#include "platform/ui/Framework.h"

class CStagerSelector : public CDialogEx {
public:
    explicit CStagerSelector(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnButton(UINT id);

    int m_choice = 0;

private:
    void DrawPictures();
};
