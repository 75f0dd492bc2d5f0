#pragma once
// The shape both link notices share: the program's icon three times and one OK
// button that carries the notice's text; pressing it closes the notice.

#include "platform/ui/Framework.h"
#include "state/Language.h"

class CSupportNotice : public CDialogEx {
public:
    CSupportNotice(UINT templateId, const Texts6& text);

    BOOL OnInitDialog() override;

private:
    const Texts6& m_text;
};
