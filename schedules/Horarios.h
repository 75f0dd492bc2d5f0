#pragma once
// CHorarios: the lighting schedules SCH-1..200 (20 groups of 10). Reads and
// writes one schedule record at a time, copies and pastes records, disables a
// group or all of them, saves all 200 to "HOR_ILUM.INI" and restores them, lists
// them in "HORARIOS_ILUM.TXT" and illustrates the shown action. A project save or
// restore runs it as the section dialog of "HOR_ILUM.INI": the first tick does
// the file work and ends it.

#include "schedules/ScheduleDialog.h"

class CHorarios : public CScheduleDialog {
public:
    CHorarios();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void DrawIllustration(CDC& dc) override;
    void TransferSave() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;

private:
    // Shows the record of the group and number shown; true when it was read.
    bool ReadScheduleRecord(bool takeFields = true);
    // Writes the shown record to the schedule read last and reads it back; true
    // when it was sent.
    bool WriteScheduleRecord(bool takeFields = true);
    void DocumentLightingSchedules();
    void Navigate(int groupStep, int numberStep);
    void ApplyEnabledState();
    void ApplyActionRules();
    void DisableGroups(int first, int last);
    void EnableDisableButtons();
    void ShowLighting(int index);

    void OnRead() { ReadScheduleRecord(); }
    void OnSaveChanges() { WriteScheduleRecord(); }
    void OnGroupPrevious() { Navigate(-1, 0); }
    void OnGroupNext() { Navigate(1, 0); }
    void OnNumberPrevious() { Navigate(0, -1); }
    void OnNumberNext() { Navigate(0, 1); }
    void OnKind();
    void OnActionChange();
    void OnMonthChange();
    void OnEnabled();
    void OnCopy();
    void OnPaste();
    void OnAllowDisable();
    void OnDisableGroup();
    void OnDisableAll();
    void OnSaveToDisk() { SaveToDisk(); }
    void OnRestoreFromDisk() { RestoreFromDisk(); }
    void OnDocument() { DocumentLightingSchedules(); }

    int m_group = 1;
    int m_number = 1;
    int m_readIndex = 0;
    int m_kind = -1; // none until the first read
    int m_destination = 1;
};
