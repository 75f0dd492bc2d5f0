#pragma once
// CTQdbAPI: the object API viewer. Sends the configuration or value query of one
// database object (of the controller, or of the gateway's own database with its
// scoped numbers), shows request, reply and a field-by-field decoding, and writes
// such decodings for a range of objects, or for every type, into text files.

#include <optional>
#include <string>

#include "link/SendAndWait.h"
#include "platform/ui/Framework.h"
#include "views/ApiDecode.h"

class CTQdbAPI : public CDialogEx {
public:
    CTQdbAPI();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void QueryObject();
    void GenerateApiReport();
    bool ReportType(int type); // false ends the report
    void ShowScopeNote();
    void OnRead() { QueryObject(); }
    void OnPrevious();
    void OnNext();
    void OnManualRange();
    int HighestNumber(int type) const;
    // In gateway database mode every frame goes to the gateway's own database.
    static void EnterGatewayScope(std::optional<ScopedDeviceAddress>& scope);

    // fields bound to the controls
    std::string m_request;
    std::string m_reply;
    std::string m_decoded;
    int m_type = 1; // combo index = object type
    int m_number = 1;
    int m_queryKind = 0; // 0 configuration, 1 value
    int m_allTypes = 0;
    int m_manualRange = 0;
    int m_rangeFrom = 1;
    int m_rangeTo = 255;
    CComboBox m_typeCombo;
    CProgressCtrl m_progress;
    CFont m_resultFont; // fixed pitch: the report lines are aligned in columns
    // live state
    bool m_decodeError = false;
    bool m_dualCore = false;
    bool m_nvram32k = false;
    bool m_expandedRemotes = false;
};
