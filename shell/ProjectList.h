#pragma once
// CProjectList: the recently used projects, one per device, with a one-click
// switch of the active project folder. The caller reads m_recentPick afterwards.

#include "platform/ui/Framework.h"
#include "shell/RecentProjects.h"

class CProjectList : public CDialog {
public:
    CProjectList();

    int m_recentPick = 0; // 0 none, 1..16 the row picked, 17 "Select existing project"

    BOOL OnInitDialog() override;

protected:
    void OnCancel() override;

private:
    void ShowTable();
    void OnPick(UINT id);
    void OnSelectExisting();
    void OnClearList();

    RecentProjects m_undo; // the table as the last initialisation found it
};
