#pragma once
// Dialog templates of the configuration dialogs that the views open: the timer
// write (CTimerWriteAPI) and a universal input's override (CUIoverride); their
// control ids and the item list of the timer channels.

#include <string>
#include <vector>

enum : int {
    // CTimerWriteAPI
    IDD_TIMER_WRITE_API = 429,
    IDC_TIMER_API_CHANNEL = 2760,
    IDC_TIMER_API_VALUE = 2820,
    IDC_TIMER_API_VALUE_LABEL = 2821,
    IDC_TIMER_API_AUTO_REFRESH = 2823,
    IDC_TIMER_API_ADI = 2824, // radio group "API to use": ADI + 100, TMR
    IDC_TIMER_API_TMR = 2825,
    IDC_TIMER_API_GROUP = 2827,
    IDC_TIMER_API_READ = 1019,
    IDC_TIMER_API_SET = 1020,

    // CUIoverride
    IDD_UI_OVERRIDE = 431,
    IDC_UI_OVERRIDE_VALUE = 2826,
    IDC_UI_OVERRIDE_STATE = 2760, // "Off", "On"
    IDC_UI_OVERRIDE_VALUE_LABEL = 3600,
    IDC_UI_OVERRIDE_STATE_LABEL = 3601,
};

// Combo box items of the templates.
const std::vector<std::string>& TimerChannelItems(); // "Timer 1" .. "Timer 16"

void RegisterConfigTemplates();
