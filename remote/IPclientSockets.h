#pragma once
// IPclientSockets: one of the gateway's 20 IP client sockets at a time (table
// 0xE6), their listing, and the process-wide copy of all 20 that the IP client
// remote points read and write. Run with m_readAll set, it reads all 20 into
// the copy on its first tick and closes by itself.

#include <array>

#include "device/DeviceDialog.h"
#include "remote/IPclientRecords.h"

class IPclientSockets : public CDeviceDialog {
public:
    IPclientSockets();

    BOOL OnInitDialog() override;

    // --- what the IP client remote points use ---
    std::array<IpSocket, kIpSockets> m_sockets{}; // the copy, in socket order
    bool m_written = false; // a socket write was tried, or a change was found, in the last run
    bool m_readAll = false; // the next run only reads all sockets into the copy

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR idEvent) override;
    void OnCancel() override;

private:
    // The shown socket as the controls give it.
    IpSocket Shown() const;
    void Show(const IpSocket& socket);
    bool ReadSocket(int index, bool show = true); // reads, stores in the copy; false when the read failed
    void OnRead();
    bool WriteShown(); // false when nothing was written
    void OnSave() { WriteShown(); }
    void OnProtocolChange();
    void OnUseNetwork();
    void ShowNetworkControls();
    // Asks about unsaved changes and writes them on Yes; false when the values do not validate.
    bool HandleUnsaved();
    void Step(int delta);
    void OnPrevious() { Step(-1); }
    void OnNext() { Step(+1); }
    void OnSocketChoice();
    void OnDocument();
    void EnableButtons(bool enable);

    // fields bound to the controls
    int m_index = 0;    // 0..19
    int m_protocol = 0; // list entry
    int m_port = 0;
    int m_id = 0;
    int m_network = 0;
    int m_useNetwork = 0;
    int m_retry = 5;
    std::uint32_t m_address = 0;
    // the values as last read or written
    IpSocket m_snapshot;
};

// The one instance, for the whole process.
inline IPclientSockets g_ipClientSockets;
