#pragma once
// CRemotesGTW7: the GTW7 gateway's own remote-point database (up to 1000 points
// polled through its COM1, 1000 through its COM2), edited over the IP link at
// the gateway's address 254: the size of the two ranges, single points (read,
// write, commands, copies), the poll statistics per slave, and the walks over the
// whole database (save and restore of "REMOTE_GTW7.INI", clear, the report
// "REMOTE_GTW7.TXT"; RemotesGTW7Files.cpp).
//
// The gateway is addressed through a ScopedDeviceAddress for the dialog's life;
// the database mode and the firmware version it sets are given back at closing,
// so features opened after it are gated on the controller again.
//
// The walks set the selected item text ("Remote-%d") and call
// ReadGatewayRemotePoint / WriteGatewayRemotePoint point by point; the batch flag
// keeps a write from reading its point back.

#include <optional>
#include <string>

#include "link/ScopedGatewayDatabase.h"
#include "device/DeviceDialog.h"
#include "remote/GatewayRecord.h"
#include "remote/GatewayRemotesIni.h"

class CRemotesGTW7 : public CDeviceDialog {
public:
    CRemotesGTW7();
    ~CRemotesGTW7() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // What a record write came to.
    enum class WriteResult {
        Written,  // the gateway took the record (and the format byte where one applies)
        Refused,  // a range or number check stopped it, with its message: nothing sent
        CommError // the gateway did not take it
    };

    // --- operations on the database (also used by the walks) ---
    // 1 when the fields pass their checks and both first limits lie below their
    // last ones; 0 after the checks' or the range correction message.
    int ValidateDatabaseRanges();
    // Reads the four limits; 1 when they had to be reset. False in `read` when
    // the exchange failed (the fields are then as they were).
    int ReadDatabaseRanges(bool* read = nullptr);
    void WriteDatabaseRanges();
    void FillRemoteTree();
    // Reads both port protocols and returns the current one (the selected point's
    // port); on failure keeps and returns the current one.
    int ReadPortProtocols();
    // Acts on the point the selected item text names. True when the record was
    // read (the fields then hold it).
    bool ReadGatewayRemotePoint();
    WriteResult WriteGatewayRemotePoint();
    void UpdateModbusFormatControls();
    void ShowRemoteStatistics();

    // --- the walks over the whole database (RemotesGTW7Files.cpp) ---
    void SaveGatewayRemotesIni();
    void RestoreGatewayRemotesIni();
    void ClearGatewayDatabase();
    void WriteGatewayRemotesReport();
    // In a command-line restore (or the compiler's): restores "REMOTE_GTW7.INI"
    // without a question, records the section's transfer and ends the dialog
    // (RunProjectTransfer); true then. Called by OnInitDialog once the ranges are
    // known.
    bool RunUnattendedRestore();
    // In such a restore, before the opening writes the ranges back: the file read
    // and checked whole. False when it was refused: the section's transfer is
    // recorded failed and the dialog ended, nothing written.
    bool CheckFileBeforeOpening();

    // Disables (false) or enables every button of the dialog and Exit.
    void EnableButtons(bool enable);

    // The gateway's firmware version as read at opening.
    double GatewayFirmware() const { return m_gatewayFirmware; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;
    void TransferRestore() override; // the unattended restore: no question

private:
    friend struct GatewayWalks; // the walks' steps (RemotesGTW7Files.cpp)

    // --- opening and closing ---
    bool ReadGatewayFirmware();
    void CloseGateway();
    // --- the point ---
    void OnTreeSelection(NMHDR* header, LRESULT* result);
    void FillTypeList();
    int SelectedPoint() const; // 0 with no point item selected
    void SelectPoint(int point);
    void GoTo(int point);
    void OnRead();
    void OnSave();
    void OnPrevious();
    void OnNext();
    void OnFirst();
    void OnLast();
    void OnCopyAddress();
    void OnCopyNumber();
    void CopyToNext(bool addressPlus);
    void EnableCommandButtons(int type);
    void ShowPointView(int point, const GatewayRecord& record, const std::string& mark);
    bool ReadFormatByte(int point);
    void OnTypeChange();
    // --- commands and statistics ---
    void OnReadCv();
    void Command(int mode);
    void OnCommandWrite();
    void OnCommandOverride();
    void OnCommandRelease();
    void OnResetStatistics();
    void OnStatusArrow(UINT id);
    void ShowPriorityList(bool shown);
    // --- database size and tools ---
    void OnPreset(UINT id);
    void OnCustomSize();
    bool ConfirmSizeChange();
    void OnPortSettings();
    void OnMstpDiscovery(); // RemotesGTW7Discovery.cpp
    void OnFieldFocusGained();
    void OnFieldFocusLost();
    // --- shared ---
    void ShowStatus(const std::string& text); // field 2514
    int CurrentProtocolOf(int point) const;   // the protocol of the point's port
    GatewayRanges Ranges() const;
    void SetRanges(const GatewayRanges& ranges);

    // fields bound to the controls
    int m_address = 0;     // edit 1029, 0..254
    int m_type = 0;        // list 2512, entry
    int m_number = 1;      // edit 2513
    int m_com1Min = 1;     // edits 2507, 2508: 1..1000
    int m_com1Max = 250;
    int m_com2Min = 1001;  // edits 2510, 2511: 1001..2000
    int m_com2Max = 1250;
    int m_sizePreset = 0;  // radio group 1562: Small, Med, Large, Full, Custom
    float m_commandValue = 0;
    int m_reportStart = 0; // edits 2725, 1253: 0..2000; both 0, the whole ranges
    int m_reportEnd = 0;
    int m_addStatusInfo = 1;     // 1287
    int m_addCommStatistics = 1; // 1288
    int m_priority = 0;          // list 1386
    int m_discardNull = 1;       // 1289
    int m_showSystemStatistics = 0; // 2817
    int m_format = 0;            // list 1348
    int m_byteOrder = 0;         // list 1349

    // the point last read
    int m_status = 0;
    int m_timeOut = 0;
    float m_currentValue = 0;
    std::string m_selectedItem; // at most 99 characters; "Remote-%d" for a point
    int m_lastPointRead = -1;
    int m_formatByte = 0;        // as last read or written
    bool m_formatApplies = false;

    // the gateway
    int m_currentProtocol = 0;
    int m_listProtocol = -1;      // the protocol whose types the list holds; -1 the template's
    int m_com1Protocol = 0;
    int m_com2Protocol = 0;
    double m_gatewayFirmware = 0;
    std::optional<ScopedGatewayDatabase> m_gateway; // address 254 and the database mode while open

    // flags
    bool m_readInProgress = false;
    bool m_reportRunning = false;
    bool m_batchRunning = false; // a save, restore, clear or report walks the database
    bool m_fieldEditing = false;
    bool m_refreshFields = true;
    bool m_rangesKnown = false;  // the ranges were read from the gateway or confirmed by the user
    int m_tickCount = 0;
    bool m_timerRunning = false;
    bool m_unattended = false;   // a command-line restore: no questions, close when done
    std::optional<DecodedSection> m_checkedIni; // the file such a restore checked at opening

    CImageList m_images;
};
