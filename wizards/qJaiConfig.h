#pragma once
// CqJaiConfig: "Analog input configuration", the type (24 sensor and signal
// types) and the calibration value of one analog input of the names dialog. For
// the chosen type it says whether the value is a multiplier or an offset and how
// the input's DIP switch must be set.
//
//   CqJaiConfig config;
//   config.m_inputNumber = 3;
//   config.m_aiType = entry.aiType;
//   config.m_calibration = entry.calibration;
//   if (config.DoModal() == IDOK) entry = {config.m_aiType, config.m_calibration};

#include <string>
#include <vector>

#include "platform/ui/Framework.h"

inline constexpr int kAiTypeCount = 24;

// The combo box items of the types, code = position (Windows-1252).
const std::vector<std::string>& AiTypeItems();
// Whether the calibration of the type is a multiplier (else an offset).
bool AiTypeIsMultiplier(int code);
// The help text of a type in a user-interface language; the error text for a
// code outside 0..23.
std::string AiTypeHelp(int code, int language);

class CqJaiConfig : public CDialogEx {
public:
    explicit CqJaiConfig(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // --- fields bound to controls ---
    int m_inputNumber = 0;      // edit 1431, shown only
    float m_calibration = 0.0f; // edit 1428
    int m_aiType = 0;           // list 1233, the type code

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnCbnSelchangeAiType();
};
