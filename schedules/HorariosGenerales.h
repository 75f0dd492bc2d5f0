#pragma once
// CHorariosGenerales: the general schedules SCH-201..400. At a time of day they
// turn a binary output or a result bit off or on, hold it on over a period, or set
// the value of a data or float register. Reads and writes one record at a time
// with the checks of its destination, copies and pastes, disables all, saves them
// to "HOR_GRLS.INI" (which the compiler writes too) and restores them, lists them
// in "HORARIOS_GRLS.TXT" and illustrates the shown action. A project save or
// restore runs it as the section dialog of "HOR_GRLS.INI".

#include "schedules/ScheduleDialog.h"

class CHorariosGenerales : public CScheduleDialog {
public:
    CHorariosGenerales();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void DrawIllustration(CDC& dc) override;
    void TransferSave() override;
    void SaveToDisk() override;
    void RestoreFromDisk() override;

private:
    bool ReadGeneralSchedule();
    bool WriteGeneralSchedule();
    // Writes a record to schedule `number` and reads it back; true when it was sent.
    bool SendSchedule(int number, const ScheduleBytes& wanted);
    // The checks of an enabled schedule's destination; false after the refusal was said.
    bool DestinationAllowed();
    void DocumentGeneralSchedules();
    void Navigate(int step);
    void ApplyActionRules();
    void ApplyEnabledState();
    void ShowNumber(int number);
    void WorkingButtons(bool enable);
    bool TakeFields();

    void OnRead() { ReadGeneralSchedule(); }
    void OnSaveChanges() { WriteGeneralSchedule(); }
    void OnPrevious() { Navigate(-1); }
    void OnNext() { Navigate(1); }
    void OnActionChange();
    void OnTypeChange();
    void OnMonthChange();
    void OnEnabled();
    void OnCopy();
    void OnPaste();
    void OnAllowDisable();
    void OnDisableAll();
    void OnSaveToDisk() { SaveToDisk(); }
    void OnRestoreFromDisk() { RestoreFromDisk(); }
    void OnDocument() { DocumentGeneralSchedules(); }

    int m_scheduleNumber = kFirstGeneralSchedule;
    int m_type = 1;
    int m_pointNumber = 1;
    float m_value = 0.0f;
    int m_hiddenDestination = 1;
    int m_byte0 = 0;
    float m_copyValue = 0.0f;
    bool m_valuePastePending = false;
};
