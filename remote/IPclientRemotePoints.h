#pragma once
// IPclientRemotePoints: the gateway's 250 IP client remote points one at a time
// (table 0xE8), their polling status (0xE9), their commands, the client options
// in the EEPROM, the clear of the whole database, and the point files
// "REMOTE_IP.INI", "REMOTE_IP.CSV" and "REMOTE_GTW7_CLIENT.TXT". It reads and
// writes the socket copy of g_ipClientSockets.
//
// A project restore opens it as an ordinary dialog in which a person presses
// "Restore from disk"; where nobody can (a command-line restore, the compiler's
// download) it restores "REMOTE_IP.INI" on its first tick and closes.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceDialog.h"
#include "remote/IPclientFiles.h"
#include "remote/IPclientRecords.h"

class IPclientRemotePoints : public CDeviceDialog {
public:
    IPclientRemotePoints();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // While points are written or a file is walked, the buttons wait: only Exit is
    // taken (and ends the walk), so no second operation runs inside the first.
    class Working {
    public:
        explicit Working(IPclientRemotePoints& d) : d_(d) { ++d_.m_working; }
        ~Working() { --d_.m_working; }
        Working(const Working&) = delete;
        Working& operator=(const Working&) = delete;

    private:
        IPclientRemotePoints& d_;
    };

    // --- the point ---
    IpPointView Shown() const;
    void ShowView(const IpPointView& view);
    void ReadCurrent();
    void OnReadCurrent() { ReadCurrent(); }
    void UpdateControls();
    void FillTypeList();
    bool WriteShownPoint(); // false when nothing was written
    void OnWriteChanges();
    bool HandleUnsaved(); // false when the values do not validate
    void GoTo(int point);
    void Step(int delta);
    void OnPrevious() { Step(-1); }
    void OnNext() { Step(+1); }
    void OnFirst();
    void OnLast();
    void StepGroup(int delta);
    void OnPrevGroup() { StepGroup(-1); }
    void OnNextGroup() { StepGroup(+1); }
    void OnCopy();
    void OnDelete();
    void OnProtocolChange();
    void OnTypeChange();
    void OnQuantityChange();
    // --- sockets ---
    void EditIpAddresses();
    void RunSocketDialog();
    void FillSocketList();
    // --- commands, status, options ---
    void Command(int mode);
    void OnCommandWrite() { Command(kIpCommandWrite); }
    void OnOverride() { Command(kIpCommandOverride); }
    void OnAuto() { Command(kIpCommandRelease); }
    void OnOnLine();
    void OnClearStatistics();
    void OnOptionBox(UINT id);
    void OnOfflineSet();
    void OnZeroBase();
    void OnPolledSet();
    void OnClearAll();
    bool WriteOption(int address, int value);
    // --- files ---
    // The overwrite question and the file opened; false: nothing to write.
    bool BeginPointFile(const std::string& path, SectionFileWriter& file);
    // Reads the points 1..polled, each shown as its line gives it; nothing when
    // the dialog was left meanwhile or a point could not be read (said): the
    // previous file stays.
    std::optional<std::vector<IpPointView>> ReadPointsForFile(
        SectionFileWriter& file, const std::string& path, int polled,
        const std::function<std::string(int, const IpPointView&)>& lineOf);
    // Puts the file in place; false (said) when it cannot be written.
    bool CommitPointFile(SectionFileWriter& file);
    void OnSaveToDisk();
    void OnRestoreFromDisk() { RestoreSectionFile(); }
    bool RestoreSectionFile(); // false when not every socket and point was written
    void OnExport();
    void OnImport();
    void OnDocument();
    // Writes a load's sockets and points with its messages in order; the
    // success message and point 1 at the end. False when anything was not written.
    bool RunLoad(const IpLoad& load, const char* socketBeat);
    void ShowLoadMessages(const IpLoad& load, IpLoadStep step, int index);
    bool WriteSocket(int index, const IpSocket& socket);
    // Reads point n for a file: its view, false when the read failed.
    bool ReadForFile(int n, IpPointView& view, IpPointStatus* status);
    void Info(const std::string& text);
    void EnableForOnLine();
    bool Unattended() const;

    // fields bound to the controls
    int m_point = 1;     // 1..250
    int m_polled = 250;  // 1..250
    int m_channel = 1;   // 0..4194304
    float m_value = 0;   // the command value
    int m_onLine = 0;
    int m_includeStatus = 0;
    int m_protocol = 0; // list entry
    int m_socket = 0;   // index
    int m_type = 0;     // list entry
    int m_quantity = 1; // 0..25
    int m_format = 0;
    int m_order = 0;
    int m_modbusClient = 0;
    int m_rollover = 0;
    int m_bacnetClient = 0;
    int m_offline = 5;
    int m_zeroBase = 0;
    int m_clearStatistics = 0;
    // live state
    int m_multiple = 0; // the shown point's multiple-read byte
    std::string m_statusText;
    IpPointView m_snapshot;
    bool m_snapshotTaken = false;
    // flags
    bool m_busy = false;          // a read runs: the timer's tick waits
    bool m_bulk = false;          // a restore or an import: no questions
    bool m_reloadSockets = false; // the next socket edit reads all sockets
    bool m_unattended = false;
    int m_working = 0;
};
