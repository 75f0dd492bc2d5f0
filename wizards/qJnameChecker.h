#pragma once
// CqJnameChecker: "qJ variable name checker". Checks one variable name against
// the rules of the script language; a name that passes closes it at once, unseen.
// Otherwise it stays open on the name (with invalid characters already replaced
// by "_") until the user corrects it or closes the window.
//
//   CqJnameChecker checker;
//   checker.m_name = entry;
//   if (checker.DoModal() == IDOK) entry = checker.m_name;   // a corrected name too

#include <string>

#include "platform/ui/Framework.h"

inline constexpr std::size_t kMaxVariableName = 32;

enum class NameVerdict {
    Passed,
    TooLong,
    Empty,
    LeadingDigit,
    InvalidCharacters, // replaced by "_": the proposed name is to be confirmed
    DatabaseObject,
    Keyword,
};

// The verdict on `name` in the user-interface language `language`; for
// InvalidCharacters `name` becomes the proposed name. The compiler that answers
// knows no file, no device and no program name.
NameVerdict CheckVariableName(std::string& name, int language);

class CqJnameChecker : public CDialogEx {
public:
    explicit CqJnameChecker(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override; // "Correct the variable name": checks again

    std::string m_name; // edit 2468, at most 32 characters

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CheckName();
};
