/*
 * Moves a serial port's settings between dialog controls and the caller's variables, checking the
 * address right after its transfer, fills drop-down lists, and puts a refused protocol back to 1.
 */
#include "config/PortFields.h"

void DDX_BoundedInt(CDataExchange* pDX, int id, int& value, int low, int high) {
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, low, high);
}

void FillCombo(CWnd& dialog, int id, const std::vector<std::string>& items) {
    // An id that is missing or no combo box leaves the dialog unchanged.
    if (auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)))
        for (const std::string& item : items)
            combo->AddString(item);
}

void DDX_SerialPort(CDataExchange* pDX, const SerialPortIds& ids, const SerialPortFields& fields, int addressLow,
                    int addressHigh) {
    DDX_BoundedInt(pDX, ids.address, fields.address, addressLow, addressHigh);
    DDX_CBIndex(pDX, ids.baud, fields.baud);
    DDX_CBIndex(pDX, ids.stop, fields.stop);
    DDX_CBIndex(pDX, ids.parity, fields.parity);
    DDX_CBIndex(pDX, ids.protocol, fields.protocol);
}

bool RefuseProtocol(CWnd& dialog, int& protocol, const Texts6* refusal,
                    const std::function<void(const std::string&)>& tell) {
    if (!refusal) return false;
    protocol = 1;
    // The list shows the fallback only if `protocol` is a variable that the dialog's own data
    // exchange handles.
    dialog.UpdateData(FALSE);
    tell(Tr6(*refusal));
    return true;
}
