// The IP client sockets and remote points against the simulated gateway.

#include <gtest/gtest.h>

#include "remote/IPclientRemotePoints.h"

#include <cstring>

#include "platform/io/ProcessExit.h"
#include "remote/IPclientSockets.h"
#include "resources/celmora/IpClientTemplates.h"
#include "tests/remote/RemoteTestSupport.h"
#include "tests/support/TextViewerGuard.h"

namespace {

// The fixture hands these options to its base class before it opens the port, so the gateway
// database is already switched on when the first frame arrives.
SimLinkOptions Gateway() {
    SimLinkOptions options = ControllerAt(3153);
    options.controller.gatewayDatabase = true;
    return options;
}

// Builds the twelve bytes as the gateway stores them, high byte first: port 502 gives 01 F6,
// network 4660 gives 12 34. Tests use it both to fill the simulator and to state what a write must
// have left there, so its order has to match the wire record.
std::array<std::uint8_t, 12> SocketBytes(const IpSocket& s) {
    return {static_cast<std::uint8_t>(s.protocol), static_cast<std::uint8_t>(s.port >> 8),
            static_cast<std::uint8_t>(s.port), static_cast<std::uint8_t>(s.Octet(0)),
            static_cast<std::uint8_t>(s.Octet(1)), static_cast<std::uint8_t>(s.Octet(2)),
            static_cast<std::uint8_t>(s.Octet(3)), static_cast<std::uint8_t>(s.retry),
            static_cast<std::uint8_t>(s.id), static_cast<std::uint8_t>(s.useNetwork),
            static_cast<std::uint8_t>(s.network >> 8), static_cast<std::uint8_t>(s.network)};
}

const IpSocket kModbusSocket{6, 0x0A000001u, 502, 5, 1, 0, 0};
const IpSocket kBacnetSocket{4, 0x0A000002u, 47808, 30, 12, 1, 4660};

// Joins the scripted desktop to the simulated gateway. A test fills the gateway, queues the dialog
// steps and the message box answers, and only then runs the dialog, because DoModal does not
// return until the dialog is closed. Afterwards it checks the frames sent and the bytes the
// gateway holds.
class IpClient : public RemoteTest {
protected:
    // Both protocols are enabled and zero base is off, so the channels shown are one above the
    // stored register or instance. Tests that expect channel 10 for register 9 rest on that last
    // setting.
    IpClient() : RemoteTest(Gateway()) {
        OpenPort();
        Device().SetEeprom(kIpOptionModbus, 1);
        Device().SetEeprom(kIpOptionBacnet, 1);
        Device().SetEeprom(kIpOptionZeroBase, 0);
        // The socket copy is a global and outlives a test. Without this reset a dialog could start
        // from the sockets of the test before, and the counts of socket reads would depend on the
        // order of the tests.
        g_ipClientSockets.m_sockets = {};
        g_ipClientSockets.m_readAll = false;
    }
    SimIpClient& Ip() { return Device().IpClient(); }
    // The index is zero-based, so 19 is socket 20. The bytes go straight into the simulator,
    // without a frame, and so do not show up among the writes.
    void SetSocket(int index, const IpSocket& s) { Ip().sockets[static_cast<std::size_t>(index)] = SocketBytes(s); }
    // A point record's first eight bytes and the number polled.
    void SetPoint(int index, std::array<std::uint8_t, 8> bytes, int polled) {
        // Only eight bytes are replaced; whatever the stored point holds behind them stays. The
        // number polled belongs to the gateway and not to the point, so with several calls the
        // last one decides.
        std::memcpy(Ip().points[static_cast<std::size_t>(index)].data(), bytes.data(), 8);
        Ip().polled = polled;
    }
    std::vector<std::uint8_t> PointBytes(int index) {
        const auto& p = Ip().points[static_cast<std::size_t>(index)];
        return {p.begin(), p.begin() + 8};
    }
    // These list the table writes the gateway took. A refused write is absent, so an empty list
    // means that nothing was changed through frames, not that nothing was tried.
    std::vector<WriteRecord> PointWrites() { return TableWrites(0xE8); }
    std::vector<WriteRecord> SocketWrites() { return TableWrites(0xE6); }
    // The points dialog run to its end.
    void RunPoints() {
        IPclientRemotePoints dialog;
        dialog.DoModal();
    }
};

// --- the socket dialog ---

TEST_F(IpClient, TheSocketDialogRefusesAddressesAndIdsTheGatewayCannotUse) {
    desktop.When(IDD_IP_CLIENT_SOCKETS)
        .Select(IDC_IP_PROTOCOL, kIpEntryModbus)
        .SetText(IDC_IPS_ADDRESS, "255.255.255.255")
        .SetText(IDC_IPS_ID, "1")
        .Click(IDC_IPS_SAVE)
        .SetText(IDC_IPS_ADDRESS, "0.0.0.0")
        .Click(IDC_IPS_SAVE)
        .SetText(IDC_IPS_ADDRESS, "10.0.0.5")
        .SetText(IDC_IPS_ID, "248")
        .Click(IDC_IPS_SAVE)
        .Select(IDC_IP_PROTOCOL, kIpEntryBacnet)
        .SetText(IDC_IPS_ID, "128")
        .Click(IDC_IPS_SAVE)
        .SetText(IDC_IPS_ID, "127")
        .Click(IDC_IPS_SAVE)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Invalid IP address");
    desktop.AnswerMessageBox(IDOK, "Invalid IP address");
    desktop.AnswerMessageBox(IDOK, "Modbus ID must be from 1 up to 247 (default = 1).");
    desktop.AnswerMessageBox(IDOK, "BACnet/MSTP MAC must be from 0 to 127.");
    IPclientSockets dialog;
    dialog.DoModal();
    const std::vector<WriteRecord> writes = SocketWrites();
    ASSERT_EQ(writes.size(), 1u);
    // The retry timer as read: 0 in the gateway shows 20.
    EXPECT_EQ(writes[0].frame, ">FF2EE6000000" "04" "BAC0" "0A000005" "14" "7F" "00" "0000" + writes[0].frame.substr(37));
    EXPECT_EQ(SocketBytes(IpSocket{4, 0x0A000005u, 47808, 20, 127, 0, 0}), Ip().sockets[0]);
    EXPECT_TRUE(dialog.m_written);
}

TEST_F(IpClient, TheProtocolSetsItsPortAndTheStepsStayWithinTheTwentySockets) {
    SetSocket(19, kModbusSocket);
    std::string port;
    // The typed 8080 is overwritten when the protocol is chosen. Select takes a list index, so 19
    // shows socket 20, and the step after it has nowhere further to go. It stays there but reads
    // the socket again.
    desktop.When(IDD_IP_CLIENT_SOCKETS)
        .SetText(IDC_IPS_PORT, "8080")
        .Select(IDC_IP_PROTOCOL, kIpEntryBacnet)
        .Do(ReadText(IDC_IPS_PORT, port))
        .Select(IDC_IP_SOCKET, 19) // asks about socket 1's changes first
        .Click(IDC_IP_NEXT)
        .Do([](CDialog& d) {
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_IP_SOCKET))->GetCurSel(), 19);
            EXPECT_EQ(d.GetDlgItemText(IDC_IPS_PORT), "502");
        })
        .Escape();
    // Answering No drops the edits to socket 1 before socket 20 is shown. No second question is
    // expected on leaving, as nothing was edited after that.
    desktop.AnswerMessageBox(IDNO, "Do you want to save changes?");
    IPclientSockets dialog;
    dialog.DoModal();
    EXPECT_EQ(port, "47808");
    EXPECT_EQ(FramesOf("1EE613").size(), 2u) << "socket 20 read by the choice and again by the step";
    EXPECT_TRUE(SocketWrites().empty());
    EXPECT_EQ(dialog.m_sockets[19], kModbusSocket);
}

// The question comes before the step moves on, so Yes must write to index 0, the socket still
// shown. Only after that is index 1 read, which the last check counts. Written the other way
// round, the new port would land in socket 2.
TEST_F(IpClient, AnswerYesWritesTheChangesToTheSocketShownBeforeTheStep) {
    SetSocket(0, kModbusSocket);
    desktop.When(IDD_IP_CLIENT_SOCKETS).SetText(IDC_IPS_PORT, "1502").Click(IDC_IP_NEXT).Escape();
    desktop.AnswerMessageBox(IDYES, "Do you want to save changes?");
    IPclientSockets dialog;
    dialog.DoModal();
    ASSERT_EQ(SocketWrites().size(), 1u);
    EXPECT_EQ(SocketWrites()[0].sub, 0);
    // Port 1502 is 5 * 256 + 222, so the bytes behind the protocol are 05 and DE.
    EXPECT_EQ(Ip().sockets[0][1], 0x05);
    EXPECT_EQ(Ip().sockets[0][2], 0xDE);
    EXPECT_EQ(FramesOf("1EE601").size(), 1u);
}

TEST_F(IpClient, TheSocketListingReadsAllTwenty) {
    // The guard has to exist before the dialog runs, because the listing is opened in a viewer and
    // the last check asks the guard which file that was.
    TextViewerGuard viewer{folder.Path()};
    SetSocket(0, kModbusSocket);
    SetSocket(1, kBacnetSocket);
    desktop.When(IDD_IP_CLIENT_SOCKETS).Click(IDC_IPS_DOCUMENT).Escape();
    IPclientSockets dialog;
    dialog.DoModal();
    const std::string listing = Read("REMOTE_GTW7_CLIENT_IP_SOCKETS.TXT");
    EXPECT_TRUE(listing.starts_with("[IP_CLIENT SOCKETS]\r\n[#] = protocolUsed, IP address, IPport, retry timer, "
                                    "ID_MAC, Network nr., [Used]\r\n"
                                    "[IP_CLIENT_SOCKET_1] = Modbus-TCP (6), (10.0.0.1), 502, 5 sec., 1, 0, [N]\r\n"
                                    "[IP_CLIENT_SOCKET_2] = BACnet/IP (4), (10.0.0.2), 47808, 30 sec., 12, 4660, [Y]\r\n"))
        << listing;
    // An empty socket is listed as decoded and not as stored: the zero retry byte shows as 20
    // seconds and the zero id as 1.
    EXPECT_TRUE(listing.ends_with("[IP_CLIENT_SOCKET_20] = Null (0), (0.0.0.0), 0, 20 sec., 1, 0, [N]\r\n[END]\r\n"));
    EXPECT_EQ(viewer.Opened(), ProjectFile("REMOTE_GTW7_CLIENT_IP_SOCKETS.TXT"));
}

TEST_F(IpClient, RefusedWritesAreSaidAndKeepTheChangesAsked) {
    SetSocket(0, kModbusSocket);
    // Both sets hold zero-based indices, so socket 1 and point 1 are the ones refused.
    Ip().refusedSockets.insert(0);
    Ip().refusedPoints.insert(0);
    // The port edit is still pending after the failed save, so Escape asks about it. If a failed
    // write cleared the changes, the user would lose them without a word. The points dialog below
    // is held to the same rule.
    desktop.When(IDD_IP_CLIENT_SOCKETS).SetText(IDC_IPS_PORT, "503").Click(IDC_IPS_SAVE).Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing socket data");
    desktop.AnswerMessageBox(IDNO, "Do you want to save changes?"); // the write did not take them
    desktop.When(IDD_IP_CLIENT_POINTS)
        .After(500)
        .Select(IDC_IP_PROTOCOL, kIpEntryModbus)
        .Select(IDC_IPP_TYPE, 4)
        .Click(IDC_IPP_WRITE_CHANGES)
        .After(500)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Error writing IP client remote data");
    desktop.AnswerMessageBox(IDNO, "Do you want to save changes?");
    IPclientSockets sockets;
    sockets.DoModal();
    RunPoints();
    EXPECT_TRUE(SocketWrites().empty());
    EXPECT_TRUE(PointWrites().empty());
    // The socket still has port 502 as filled in, not the refused 503.
    EXPECT_EQ(Ip().sockets[0], SocketBytes(kModbusSocket));
}

// --- the points dialog ---

TEST_F(IpClient, OpeningReadsAllSocketsIntoTheCopyAndThePointsNeedAMatchingSocket) {
    SetSocket(0, kModbusSocket);
    SetSocket(1, kBacnetSocket);
    std::string sockets;
    // The two sockets are offered to the wrong protocol in turn: list index 0 is the Modbus one,
    // tried for BACnet, and index 1 the BACnet one, tried for Modbus. Each wrong pair brings two
    // messages, the first naming the need and the second saying that nothing changed.
    desktop.When(IDD_IP_CLIENT_POINTS)
        .After(500) // the dialog is up once its opening reads are done
        .Do([&sockets](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(IDC_IP_SOCKET));
            EXPECT_EQ(list->GetCount(), 20);
            sockets = d.GetDlgItemText(IDC_IP_SOCKET);
        })
        .Select(IDC_IP_PROTOCOL, kIpEntryBacnet)
        .Select(IDC_IP_SOCKET, 0)
        .Click(IDC_IPP_WRITE_CHANGES)
        .Select(IDC_IP_PROTOCOL, kIpEntryModbus)
        .Select(IDC_IP_SOCKET, 1)
        .Click(IDC_IPP_WRITE_CHANGES)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "BACnet/IP remote points need an IP address that is set for the BACnet protocol.");
    desktop.AnswerMessageBox(IDOK, "Wrong bacnet socket.\nNothing changed.");
    desktop.AnswerMessageBox(IDOK, "Modbus-TCP remote points need an IP address socket");
    desktop.AnswerMessageBox(IDOK, "Wrong modbus socket.\nNothing changed.");
    // The refused choices are still unsaved changes, so leaving asks once more.
    desktop.AnswerMessageBox(IDNO, "Do you want to save changes?");
    RunPoints();
    EXPECT_EQ(sockets, "1 - Modbus-TCP [10.0.0.1]:1");
    // The opening reads fill the global copy, which is what the points are matched against. The
    // next check counts one read for each of the 20 sockets, so neither the list nor the refused
    // writes read them again.
    EXPECT_EQ(g_ipClientSockets.m_sockets[1], kBacnetSocket);
    EXPECT_EQ(FramesOf("1EE6").size(), 20u);
    EXPECT_TRUE(PointWrites().empty());
}

TEST_F(IpClient, MultipleReadsRefuseWideFormatsAndGroupsPastPoint250) {
    SetSocket(0, kModbusSocket);
    // The first two writes fail on the format, 32 bit and then 64 bit, with a quantity of 2.
    // Format 0 passes that check, so the third write gets as far as the space check: three points
    // from 249 would end at 251.
    desktop.When(IDD_IP_CLIENT_POINTS)
        .After(500) // the dialog is up once its opening reads are done
        .Select(IDC_IP_PROTOCOL, kIpEntryModbus)
        .Select(IDC_IPP_TYPE, 3)
        .Select(IDC_IPP_QUANTITY, 2)
        .Select(IDC_IPP_FORMAT, 6)
        .Click(IDC_IPP_WRITE_CHANGES)
        .Select(IDC_IPP_FORMAT, 7)
        .Click(IDC_IPP_WRITE_CHANGES)
        .Select(IDC_IPP_FORMAT, 0)
        .Select(IDC_IPP_QUANTITY, 3)
        .SetText(IDC_IPP_POINT, "249")
        .SetText(IDC_IPP_POLLED, "250")
        .Click(IDC_IPP_WRITE_CHANGES)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Modbus 32 bit formats support only single register reads.");
    desktop.AnswerMessageBox(IDOK, "Modbus 64 bit formats support only single register reads.");
    // The 2 are the points behind the first of the three. This question comes before the space
    // check, so even after a Yes nothing may be written.
    desktop.AnswerMessageBox(IDYES, "the following 2 remote points to store");
    desktop.AnswerMessageBox(IDOK, "contiguous multiple reads within the available 250 remote points.");
    desktop.AnswerMessageBox(IDOK, "Not enough space to save all contiguous remote points from multiple read command");
    desktop.AnswerMessageBox(IDNO, "Do you want to save changes?");
    RunPoints();
    EXPECT_TRUE(PointWrites().empty()) << "no half group";
}

TEST_F(IpClient, AGroupOfThreeAndNextStopsAtTheLastPolledPoint) {
    SetSocket(0, kModbusSocket);
    // Nine points are polled at the start, so a group at 10 to 12 lies wholly behind the last one
    // and the number polled has to grow to 12.
    SetPoint(0, {0, 6, 3, 1, 0, 0, 0, 0}, 9);
    std::string shown;
    // The first group step is taken at point 10, which holds the count itself, and does not move:
    // the plain step after it arrives at 11. From 11, inside the group, the second one ends at 12,
    // the last polled point.
    desktop.When(IDD_IP_CLIENT_POINTS)
        .After(500) // the dialog is up once its opening reads are done
        .SetText(IDC_IPP_POINT, "10")
        .Select(IDC_IP_PROTOCOL, kIpEntryModbus)
        .Select(IDC_IPP_TYPE, 3)
        .SetText(IDC_IPP_CHANNEL, "100")
        .Select(IDC_IPP_QUANTITY, 3)
        .Click(IDC_IPP_WRITE_CHANGES)
        .After(500)
        .Click(IDC_IPP_NEXT_GROUP) // only within a group
        .Click(IDC_IP_NEXT)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_IPP_POINT), "11"); })
        .Click(IDC_IPP_NEXT_GROUP)
        .Do(ReadText(IDC_IPP_POINT, shown))
        .Escape();
    desktop.AnswerMessageBox(IDYES, "the following 2 remote points to store");
    RunPoints();
    const std::vector<WriteRecord> writes = PointWrites();
    ASSERT_EQ(writes.size(), 3u);
    const int bytes3[] = {3, 130, 131};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[static_cast<std::size_t>(i)].sub, 9 + i);
        // Channel 100 is stored as register 99, with the next two points at 100 and 101. Third
        // bytes 130 and 131 mark the second and third point of the group.
        EXPECT_EQ(PointBytes(9 + i), (std::vector<std::uint8_t>{0, 6, 3, static_cast<std::uint8_t>(bytes3[i]), 0,
                                                                 static_cast<std::uint8_t>(99 + i), 0, 0}));
    }
    EXPECT_EQ(Ip().polled, 12);
    EXPECT_EQ(shown, "12");
}

TEST_F(IpClient, ClearAllEmptiesTheGatewayAndStartsAgainWithTenPoints) {
    // A socket and a point are filled first, since the zeros checked below would prove nothing on
    // tables that were empty from the start.
    SetSocket(3, kModbusSocket);
    SetPoint(4, {3, 6, 3, 1, 0, 9, 0, 0}, 50);
    desktop.When(IDD_IP_CLIENT_POINTS).After(500).Click(IDC_IPP_CLEAR_ALL).After(1000).Escape();
    desktop.AnswerMessageBox(IDYES, "If you continue the whole IP remote point database");
    desktop.AnswerMessageBox(IDOK, "Done!");
    RunPoints();
    EXPECT_EQ(FramesOf("2EEAFA00FA").size(), 1u);
    EXPECT_EQ(Ip().sockets[3], (std::array<std::uint8_t, 12>{}));
    EXPECT_EQ(PointBytes(4), std::vector<std::uint8_t>(8, 0));
    // The number polled goes from 50 to 10, not to 0.
    EXPECT_EQ(Ip().polled, 10);
    EXPECT_EQ(FramesOf("1EE6").size(), 40u) << "the sockets read at opening and after the clear";
}

TEST_F(IpClient, ACommandReachesTheGatewayValueOfItsPoint) {
    SetSocket(1, kBacnetSocket);
    // The bytes 40 A0 00 00 are the float 5.0, the instance. Index 6 is point 7 in the dialog, and
    // the first byte 1 is the zero-based index of the BACnet socket.
    SetPoint(6, {1, 4, 2, 8, 0x40, 0xA0, 0, 0}, 10); // AV instance 5
    // The field device is found by address and port, so these must equal those of kBacnetSocket.
    // The value sits under the instance, 5, and not under the point number.
    Ip().field[{0x0A000002u, 47808}].values[5] = 3.0f;
    std::string info;
    // The info text is read before the point is silenced, while it still answers. The silent set
    // takes the point number 7, whereas the counters checked below go by index 6. The wait of 2100
    // leaves time for a poll to fail.
    desktop.When(IDD_IP_CLIENT_POINTS)
        .After(500) // the dialog is up once its opening reads are done
        .SetText(IDC_IPP_POINT, "7")
        .Click(IDC_IPP_READ)
        .SetText(IDC_IPP_VALUE, "21.5")
        .Click(IDC_IPP_COMMAND_WRITE)
        .After(100)
        .Do(ReadText(IDC_IP_INFO, info))
        .Do([this](CDialog&) { Ip().silentPoints.insert(7); })
        .After(2100)
        .Escape();
    RunPoints();
    // The frame names index 0006 and action 01, a write.
    EXPECT_EQ(FramesOf("2E6F6F000601").size(), 1u);
    EXPECT_FLOAT_EQ((Device().Plc().gatewayValues[{kObjResFlt, 1506}]), 3.0f) << "polled from the field after the write";
    EXPECT_NE(info.find("Read IP Remote point 7, qtty.=8\n\nLast updated"), std::string::npos) << info;
    // How many polls fit into the wait is a matter of timing, so this asks for at least one error
    // and not for an exact count.
    EXPECT_GE(Ip().pointCounters[6].errors, 1) << "the silenced point's poll went unanswered";
}

TEST_F(IpClient, AnExportImportedAgainGivesTheSameSocketsAndPoints) {
    TextViewerGuard viewer{folder.Path()};
    SetSocket(0, kModbusSocket);
    SetSocket(1, kBacnetSocket);
    // The register bytes 00 27 hex are 39, exported as channel 40. The instance 40 C0 00 00 is 6.0
    // and is exported as 7, because zero base is off.
    SetPoint(0, {0, 6, 3, 1, 0, 39, 6, 3}, 3); // Hreg 40, FLOAT32, DC_BA
    SetPoint(1, {1, 4, 2, 1, 0x40, 0xC0, 0, 0}, 3); // AV instance 6
    // Copies are taken before the run, because the script empties the gateway's tables between
    // export and import. What is there at the end can then only have come from the file.
    const auto sockets = Ip().sockets;
    const auto points = Ip().points;
    desktop.When(IDD_IP_CLIENT_POINTS)
        .After(500) // the dialog is up once its opening reads are done
        .Click(IDC_IPP_EXPORT)
        .After(1000) // the export pumps the messages of its lines
        .Do([this](CDialog&) {
            Ip().sockets = {};
            Ip().points = {};
        })
        .Click(IDC_IPP_IMPORT)
        .After(1000)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "Export of CSV file was successfull");
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "IP remote points restored from disk successfully.");
    RunPoints();
    // Three points are polled, so there are three rows, and the unused third one is written as
    // NONE. The BACnet row leaves its last columns empty; the third byte, which was 1, still has
    // to come back as 1.
    EXPECT_NE(Read("REMOTE_IP.CSV").find("[START]\r\n1,MODBUS,1,Hreg,40,1,0,FLOAT32,DC_BA\r\n2,BACNET,2,AV,7,,,,\r\n"
                                         "3,NONE,,,,,,,\r\n[END]\r\n"),
              std::string::npos);
    EXPECT_EQ(Ip().sockets[0], sockets[0]);
    EXPECT_EQ(Ip().sockets[1], sockets[1]);
    EXPECT_EQ(Ip().sockets[19], SocketBytes(IpSocket{.retry = 20, .id = 1})) << "an empty socket as it reads";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PointBytes(i), (std::vector<std::uint8_t>(points[static_cast<std::size_t>(i)].begin(),
                                                              points[static_cast<std::size_t>(i)].begin() + 8)))
            << i;
    EXPECT_EQ(Ip().polled, 3);
    EXPECT_EQ(viewer.Opened(), ProjectFile("REMOTE_IP.CSV"));
}

TEST_F(IpClient, SaveToDiskThenAnUnattendedRestoreWithoutQuestions) {
    SetSocket(0, kModbusSocket);
    SetSocket(2, kBacnetSocket);
    SetPoint(0, {0, 6, 4, 1, 0, 9, 0, 0}, 2);
    // The bytes 41 20 00 00 are the float 10.0. Socket index 2 is written to the file as 3, type
    // 13 as 6 and instance 10 as channel 11.
    SetPoint(1, {2, 4, 13, 16, 0x41, 0x20, 0, 0}, 2); // MSI instance 10, priority 16
    desktop.When(IDD_IP_CLIENT_POINTS).After(500).Click(IDC_IPP_SAVE_TO_DISK).After(1000).Escape();
    RunPoints();
    const std::string file = Read("REMOTE_IP.INI");
    // Addresses are saved as one decimal number: 167772161 is 0x0A000001, or 10.0.0.1. Sockets are
    // numbered from 1, and the empty second one is saved as it reads, with retry 20 and id 1.
    EXPECT_TRUE(file.starts_with("[IP_SOCKETS]\r\n1 6 167772161 502 5 1 0 0\r\n2 0 0 0 20 1 0 0\r\n"
                                 "3 4 167772162 47808 30 12 1 4660\r\n"))
        << file;
    EXPECT_TRUE(file.ends_with("2 [List of IP remote points]\r\n1 2 1 4 10 1 0 0 0\r\n2 1 3 6 11 16 0 0 0\r\n[END]\r\n"))
        << file;

    const auto sockets = Ip().sockets;
    const auto points = Ip().points;
    Ip().sockets = {};
    Ip().points = {};
    // Clearing the recorded writes lets the counts at the end cover the restore alone.
    Device().ClearWrites();
    Transfer(true);
    CommandLine();
    desktop.AnswerMessageBox(IDOK, "IP remote points restored from disk successfully.");
    RunPoints();
    // This must stop the test when it fails, because back() on an empty list is undefined.
    ASSERT_FALSE(g_sectionTransfers.empty());
    EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    EXPECT_EQ(g_sectionTransfers.back().section, "REMOTE_IP.INI");
    EXPECT_EQ(Ip().sockets[0], sockets[0]);
    EXPECT_EQ(Ip().sockets[2], sockets[2]);
    EXPECT_EQ(PointBytes(0), std::vector<std::uint8_t>(points[0].begin(), points[0].begin() + 8));
    EXPECT_EQ(PointBytes(1), std::vector<std::uint8_t>(points[1].begin(), points[1].begin() + 8));
    // All 20 sockets are written, the empty ones too, so sockets left over in a gateway are
    // replaced. Of the points only the 2 that the file counts are written.
    EXPECT_EQ(SocketWrites().size(), 20u);
    EXPECT_EQ(PointWrites().size(), 2u);
}

// A holding register whose format and byte order read as erased memory (0xFF):
// the save writes the lists' last entries, names the point, and that file
// restores (a file its own restore refused would be no backup).
TEST_F(IpClient, APointOfErasedFormatIsSavedInItsBestFormAndNamed) {
    SetSocket(0, kModbusSocket);
    SetPoint(0, {0, 6, 3, 1, 0, 9, 0xFF, 0xFF}, 1);
    // Only the save is asked for here; the warning about the saved file and the question on
    // leaving both come from the two FF bytes.
    desktop.When(IDD_IP_CLIENT_POINTS).After(500).Click(IDC_IPP_SAVE_TO_DISK).After(1000).Escape();
    desktop.AnswerMessageBox(
        IDOK, "The file was saved, but a restore will not give these records back as read:\n\npoint 1 holds");
    // The shown point's lists cannot show what it holds: leaving asks about changes.
    desktop.AnswerMessageBox(IDNO, "Do you want to save changes?");
    RunPoints();
    // In the point line the last two numbers are format 7 and order 3, put in place of the FF
    // bytes. The 10 is register 9 plus one.
    EXPECT_TRUE(Read("REMOTE_IP.INI").ends_with("1 [List of IP remote points]\r\n1 2 1 3 10 1 0 7 3\r\n[END]\r\n"))
        << Read("REMOTE_IP.INI");

    Device().ClearWrites();
    Transfer(true);
    CommandLine();
    desktop.AnswerMessageBox(IDOK, "IP remote points restored from disk successfully.");
    RunPoints();
    EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    EXPECT_EQ(PointWrites().size(), 1u);
    // After the restore the gateway holds 7 and 3, so the point does not go back to FF.
    EXPECT_EQ(PointBytes(0)[6], 7);
    EXPECT_EQ(PointBytes(0)[7], 3);
}

// A file that is empty, cut before its "[END]" or that ends before the points it
// counts writes nothing: a command-line run ends with 23, an interactive one says
// it could not read the file. The same file whole restores, a blank line behind
// its end too.
TEST_F(IpClient, AnEmptyOrCutSectionFileWritesNothing) {
    // Builds a complete file by hand: 20 socket lines, a header that counts one point, that
    // point's line and the end mark. The broken files are cut from it, so each lacks just what its
    // cut removes.
    std::string whole = "[IP_SOCKETS]\r\n1 6 167772161 502 5 1 0 0\r\n";
    for (int n = 2; n <= 20; ++n)
        whole += Format("%d 0 0 0 20 1 0 0\r\n", n);
    whole += "1 [List of IP remote points]\r\n1 2 1 4 10 1 0 0 0\r\n[END]\r\n";
    // The third cut drops the last seven characters, the end mark with its line break. The fourth
    // stops after socket 6. The last has its end mark but lacks the one point its header promises,
    // so looking for the mark alone would let it through.
    const std::string cuts[] = {"", "\r\n  \r\n", whole.substr(0, whole.size() - 7), whole.substr(0, whole.find("7 0 0")),
                                whole.substr(0, whole.find("1 2 1 4")) + "[END]\r\n"};
    for (const std::string& file : cuts) {
        // The size tells which of the cuts failed, as the files have no names of their own.
        SCOPED_TRACE(file.size());
        Write("REMOTE_IP.INI", file);
        Transfer(true);
        CommandLine();
        try {
            // The run must leave by the exception that stands for the end of the process. A normal
            // return means the broken file was accepted, and is reported as a failure.
            RunPoints();
            ADD_FAILURE() << "the run went on";
        } catch (const ProcessExit& exit) {
            EXPECT_EQ(exit.code, 23);
        }
        EXPECT_TRUE(SocketWrites().empty());
        EXPECT_TRUE(PointWrites().empty());
    }

    // This and the transfer flag reset below bring back interactive behaviour after the loop.
    // Otherwise the run would exit again and not show the error message.
    g_commandLineMode = 0;
    Write("REMOTE_IP.INI", cuts[2]);
    desktop.When(IDD_IP_CLIENT_POINTS).After(500).Click(IDC_IPP_RESTORE_FROM_DISK).After(1000).Escape();
    desktop.AnswerMessageBox(IDYES, "Do you want to replace with data from disk ?");
    desktop.AnswerMessageBox(IDOK, "Error reading from disk");
    g_projectTransferActive = 0;
    RunPoints();
    EXPECT_TRUE(SocketWrites().empty());
    EXPECT_TRUE(PointWrites().empty());

    Write("REMOTE_IP.INI", whole + "\r\n");
    Transfer(true);
    CommandLine();
    desktop.AnswerMessageBox(IDOK, "IP remote points restored from disk successfully.");
    RunPoints();
    EXPECT_TRUE(g_sectionTransfers.back().ok) << g_sectionTransfers.back().problems;
    // No clearing is needed before these counts, since the broken files above must have written
    // nothing.
    EXPECT_EQ(SocketWrites().size(), 20u);
    EXPECT_EQ(PointWrites().size(), 1u);
}

TEST_F(IpClient, AMissingSectionFileEndsACommandLineRestore) {
    // No section file is written beforehand. With nobody there to answer a message, the run has to
    // end the process instead of going on with no data.
    Transfer(true);
    CommandLine();
    EXPECT_THROW(RunPoints(), ProcessExit);
    EXPECT_TRUE(PointWrites().empty());
}

} // namespace
