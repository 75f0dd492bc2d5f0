#pragma once
// The fields of the gateway's e-mail service: CemailServer (the mail account) and
// CEmailSetup (one of the four messages). They edit fields only; nothing is read
// from or sent to the gateway, and nothing is written to a file.
//
// No account is built in: the defaults come from the settings file
// "c:\helvane\tq8\gtw7_email.ini" (lines "key=value": host, server, user,
// password, sender, to, cc, bcc, header), each empty when absent.

#include <string>

#include "platform/ui/Framework.h"

struct EmailDefaults {
    std::string hostName;
    std::string server;
    std::string user;
    std::string password;
    std::string sender;
    std::string to;
    std::string cc;
    std::string bcc;
    std::string header;
};
inline constexpr const char* kEmailDefaultsFile = "c:\\helvane\\tq8\\gtw7_email.ini";
EmailDefaults LoadEmailDefaults();
// The settings text as the file holds it; unknown keys and lines without "=" are skipped.
EmailDefaults ParseEmailDefaults(const std::string& text);

class CemailServer : public CDialog {
public:
    CemailServer();

    BOOL OnInitDialog() override;

    // fields bound to the controls
    int m_mode = -1; // none selected, 0 disabled, 1 small, 2 large e-mails
    std::string m_server;
    std::string m_user;
    std::string m_password; // shown masked
    std::string m_sender;
    int m_port = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSave();
    void SetDefaultValues();
    void ShowHelp();
};

class CEmailSetup : public CDialog {
public:
    explicit CEmailSetup(int number = 1); // the e-mail 1..4 the opening button chose

    BOOL OnInitDialog() override;

    // fields bound to the controls
    int m_email = 0; // 0..3
    int m_trigger = 1;
    std::string m_to;
    std::string m_cc;
    std::string m_bcc;
    std::string m_header;
    std::string m_body;
    int m_dynamic = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSelectEmail();
    void SetDefaultValues();
    void ShowHelp();

    int m_opening;
};
