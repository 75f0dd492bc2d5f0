#pragma once
// CqJsetPoint: "Set point adjust", a set point, a proportional band and the two
// variable names the HVAC wizard writes them under. OK refuses a band nearer to
// zero than 0.25 and names the checker refuses; a name the checker corrected is
// taken back into its field.
//
//   CqJsetPoint setPoint;
//   setPoint.m_setPointName = "ROOM_SP";
//   if (setPoint.DoModal() == IDOK) Use(setPoint.m_setPoint, setPoint.m_propBand);

#include <string>

#include "platform/ui/Framework.h"

class CqJsetPoint : public CDialogEx {
public:
    explicit CqJsetPoint(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // --- fields bound to controls ---
    float m_setPoint = 22.5f;   // edit 2463
    float m_propBand = 1.5f;    // edit 2464
    std::string m_setPointName; // edit 2466
    std::string m_propBandName; // edit 2467

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnClickedOk();
};

// The qJ checker's run on one name: true when it passed; a name it corrected is
// taken into `name`.
bool CheckNameWithChecker(std::string& name);
