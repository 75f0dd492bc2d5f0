#pragma once
// Access levels and passwords: the PC-side login CPassword, the controller's
// access keys CPasswordTQ8write, and the unlock dialog CpassrordTQ8open that the
// transaction routine runs when a reply says the access level is too low.

#include <string>
#include <string_view>

#include "device/PasswordsStore.h"
#include "platform/ui/Framework.h"

// The PC-side login: grants 6 factory, 5 service, 4 programmer, 3 operator,
// 2 guest or 1 none. Callers read m_grantedLevel after DoModal, whatever it returned.
class CPassword : public CDialog {
public:
    CPassword();

    int m_grantedLevel = 1;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnOk();

    // Field bound to the control.
    std::string m_typed; // edit 161, at most 50 characters
    // The level passwords of the settings.
    LevelPasswords m_passwords;
};

// The controller's three level passwords, its power-on access level and the
// minutes access stays open.
class CPasswordTQ8write : public CDialog {
public:
    CPasswordTQ8write();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnPowerOnLevel(UINT id);
    void OnSaveChanges();
    void SetCaptions();

    // Fields bound to the controls.
    int m_powerOnIndex = 0;     // radios 1562..1566: levels 0, 1, 2, 3, disabled
    int m_minutes = 5;          // edit 1372, 1..60
    std::string m_passwords[3]; // edits 1774..1776, at most 8 characters each
};

// Unlocks the controller for changes and shows its access state every second.
// IDOK lets the caller go on, IDCANCEL asks it to stop.
class CpassrordTQ8open : public CDialog {
public:
    CpassrordTQ8open();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;

private:
    void OnOk();
    void OnOkAndContinue();
    void ShowAccessState();

    // Field bound to the control.
    std::string m_typed; // edit 161, at most 8 characters
    // Live state.
    CProgressCtrl m_progress;
    int m_closeCountdown = 0;
};

// --- wire format ---

// A controller password from a reply: 8 bytes from data byte `firstByte`, ended by
// a zero byte or an erased one (0xFF).
std::string ControllerPasswordFromReply(std::string_view reply, int firstByte);
// The controller's comparison: the stored password (at most 8 characters) matches
// when it is not empty and equals the typed text over its first 8 characters.
bool ControllerPasswordMatches(std::string_view stored, std::string_view typed);
// The unlock write of the access table: the password as 8 bytes, zeros after its end.
std::string UnlockFrame(std::string_view password);
