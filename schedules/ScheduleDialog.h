#pragma once
// What the lighting and the general schedules dialogs share: the schedule names
// kept on the PC, the record's fields and their exchange, the day selector, copy
// and paste, the menu and clock buttons, the listing file and the action illustration.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "schedules/ScheduleRecord.h"

// The names of the 400 schedules, as a fresh program has them (empty until a
// schedules dialog loads them): ResetScheduleNames puts them back.
struct ScheduleNamesState {
    ScheduleNames scheduleNames{};

    bool operator==(const ScheduleNamesState&) const = default;
};
inline ScheduleNamesState g_scheduleNamesState;
inline ScheduleNames& g_scheduleNames = g_scheduleNamesState.scheduleNames;

inline void ResetScheduleNames() {
    g_scheduleNamesState = {};
}

// The defaults of the current language, then "HORARIOS_NOMBRES.INI" over them.
void LoadScheduleNames();
// Rewrites "HORARIOS_NOMBRES.INI" whole; skipped silently when it cannot be.
void SaveScheduleNames();
inline constexpr const char* kScheduleNamesFile = "HORARIOS_NOMBRES.INI";

// A text the same in every language ("Error writing HOR_ILUM.INI").
inline Texts6 EveryLanguage(const std::string& text) {
    return {text, text, text, text, text, text};
}
// The "Enabled" check of both schedule dialogs.
extern const Texts6 kScheduleEnabledCaption;
// "Schedule %d" in control 1272.
extern const Texts6 kScheduleNumberText;

// A list's selection for a value that may have no entry: such a value shows no
// selection and stays as it is until one is chosen.
void DDX_ListValue(CDataExchange* pDX, int id, int& value);

// The action illustration's case and its texts.
struct IllustrationCase {
    int picture = 0;
    int x = 25;
    const Texts6* first = nullptr;
    bool note = false; // the note line, red for period type 1, green for 0
};
IllustrationCase LightingIllustration(int action, int periodType, bool inverted);
// Draws the illustration of a dialog into its picture frame's context (already
// scaled): the pictogram, the first line, the destination lines and the note.
void DrawScheduleIllustration(CDC& dc, int action, int periodType, bool inverted, bool general);

class CScheduleDialog : public CDeviceDialog {
protected:
    CScheduleDialog(UINT templateId, const SectionCodec& codec, int pictureId, int highestAction);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint() override;

    // The shown fields as a record's fields (type, number and value the dialog's own).
    ScheduleFields CommonFields() const;
    void SetCommonFields(const ScheduleFields& f);
    // Day and checks from byte 4 of the record last read or pasted, for the month shown.
    void ApplyDaySelector();
    // Enables the day field or the checks by the month (when enabled).
    void EnableDaySelector(bool enabled);
    void EnableControl(int id, bool enable);
    void ShowStatus(const std::string& text);
    // The captions both dialogs share, in the current language.
    void SetCommonCaptions();
    void RedrawIllustration();
    virtual void DrawIllustration(CDC& dc) = 0;
    // Copy keeps the record last read; paste shows it in place of the next read.
    void KeepCopy();
    // The working buttons of the long runs.
    void EnableWorkingButtons(bool enable, std::initializer_list<int> own);

    // A record written in a project restore must read back as it was sent.
    void CheckWritten(int schedule, bool sent, const std::optional<ScheduleBytes>& readBack,
                      const ScheduleBytes& wanted);

    // Fields of the record.
    int m_enabled = 0;
    int m_action = 0;
    int m_startHour = 0;
    int m_startMinute = 0;
    int m_month = 0;
    int m_day = 1;
    std::array<int, kDayChecks> m_dayChecks{};
    int m_endHour = 0;
    int m_endMinute = 0;
    int m_periodType = -1; // none until the first read
    std::string m_name;
    int m_allowDisableAll = 0;
    int m_docDisabled = 0;

    // The record as last read or sent, and whether the fields show one.
    ScheduleBytes m_record{};
    bool m_recordKnown = false;
    // Copy and paste.
    ScheduleBytes m_copy{};
    bool m_copyAvailable = false;
    bool m_pastePending = false;

    int m_pictureId;
    int m_highestAction;

private:
    void OnViewMenu();
    void OnAdjMenu();
    void OnClock();
};
