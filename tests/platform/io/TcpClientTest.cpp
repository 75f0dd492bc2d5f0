/*
 * Exercises the TCP client against a listener on the loopback address, within one thread. The
 * fixture connects the client and accepts the other end as a raw socket, peer, through which the
 * tests send replies or hang up. Nothing waiting, a closed peer and a failed call must stay
 * distinguishable through Receive's result, PeerClosed and LastErrno. The remaining tests cover
 * connections that are refused, looked up by name or given a bad port.
 */
#include <gtest/gtest.h>

#include "Loopback.h"
#include "TestSupport.h"
#include "platform/io/TcpClient.h"

#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <string>

namespace {

class TcpClientToListener : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(listener.Ok());
        // Connect can finish before Accept is called, because the system completes the handshake
        // for a listening socket; no second thread is needed.
        ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 1000)) << client.LastError();
        peer = listener.Accept(1000);
        ASSERT_GE(peer, 0);
    }
    void TearDown() override {
        // Tests that close the peer themselves set it to -1, since a second close could hit a
        // descriptor number already reused.
        if (peer >= 0) ::close(peer);
    }

    // Waits until the client sees `count` bytes waiting.
    int WaitAvailable(int count) {
        WaitUntil([&] { return client.WaitReadable(5) && client.Available() >= count; });
        return client.Available();
    }

    LoopbackListener listener;
    TcpClient client;
    int peer = -1;
};

TEST_F(TcpClientToListener, LineExchangeWithCountedBytes) {
    const std::string request = "http://127.0.0.1/opto22.htm?id=7&cmd=>FF09F5\\r&btn=Enviar\r\n";
    ASSERT_TRUE(client.SendAll(request, 1000)) << client.LastError();
    // The "\\r" inside the request is a backslash and an r, so the first real line end is the one
    // at its end.
    EXPECT_EQ(ReadUntil(peer, "\r\n", 1000), request);

    // A NUL inside the reply must not cut it: the count is the length.
    const std::string reply("A01\0"
                            "02F3\r",
                            9);
    // The literal is in two pieces because "\0" followed directly by "02" would be read as a
    // single octal escape. Its 9 bytes are 3 letters and digits, the NUL, 4 more and the CR.
    ASSERT_EQ(::send(peer, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
    EXPECT_EQ(WaitAvailable(9), 9);
    char buffer[64];
    // Five bytes reach past the NUL, leaving four for the next call.
    ASSERT_EQ(client.Receive(buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), reply.substr(0, 5));
    ASSERT_EQ(client.Receive(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), reply.substr(5));
}

TEST_F(TcpClientToListener, NothingWaitingIsNotAClose) {
    EXPECT_FALSE(client.WaitReadable(10));
    EXPECT_EQ(client.Available(), 0);
    char buffer[8];
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), -1);
    // EAGAIN tells an idle connection from a broken one; a close by the peer would give 0 instead
    // of -1.
    EXPECT_EQ(client.LastErrno(), EAGAIN);
    EXPECT_FALSE(client.PeerClosed());
}

TEST_F(TcpClientToListener, PeerCloseIsReportedAfterPendingBytes) {
    ASSERT_EQ(::send(peer, "A\r", 2, 0), 2);
    ::close(peer);
    peer = -1;
    ASSERT_TRUE(client.WaitReadable(ScaledMs(1000)));
    char buffer[8];
    ASSERT_EQ(client.Receive(buffer, sizeof buffer), 2) << "bytes sent before the close still arrive";
    EXPECT_FALSE(client.PeerClosed());
    // The end of the stream also makes a socket readable, so this succeeds with no bytes left, and
    // the 0 from Receive then reports the close.
    ASSERT_TRUE(client.WaitReadable(ScaledMs(1000)));
    EXPECT_EQ(client.Receive(buffer, sizeof buffer), 0);
    EXPECT_TRUE(client.PeerClosed());
    EXPECT_FALSE(client.LastError().empty());
}

TEST_F(TcpClientToListener, SendToAClosedPeerFailsWithoutSignal) {
    ::close(peer);
    peer = -1;
    listener.Close();
    // The first send may still be accepted locally; later ones see the reset.
    // Without MSG_NOSIGNAL this would end the test process with SIGPIPE.
    bool failed = false;
    for (int i = 0; i < 50 && !failed; ++i) {
        failed = !client.SendAll(std::string(1024, 'x'), 200);
        // Gives the peer's reset a moment to arrive before the next send.
        if (!failed) client.WaitReadable(5);
    }
    EXPECT_TRUE(failed);
    // Which of the two appears depends on when the reset is noticed.
    EXPECT_TRUE(client.LastErrno() == EPIPE || client.LastErrno() == ECONNRESET) << client.LastError();
}

TEST(TcpClient, RefusedConnectionFailsQuicklyWithErrno) {
    TcpClient client;
    const int port = RefusingPort();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", port, ScaledMs(2000)));
    // The bound is a quarter of the connect time-out, so passing it shows that the refusal itself
    // ended the call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ScaledMs(500)));
    EXPECT_EQ(client.LastErrno(), ECONNREFUSED);
    EXPECT_NE(client.LastError().find("127.0.0.1:" + std::to_string(port)), std::string::npos)
        << client.LastError();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.SendAll("x", 10));
    // The failed send replaces the earlier ECONNREFUSED with its own reason.
    EXPECT_EQ(client.LastErrno(), ENOTCONN);
}

TEST(TcpClient, NamesResolveAndBadNamesFailWithLookupCode) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.Ok());
    TcpClient client;
    EXPECT_TRUE(client.Connect("localhost", listener.Port(), 1000)) << client.LastError();

    // The .invalid domain is reserved and never resolves. The client is still connected from the
    // call above, and the new attempt must report its own lookup failure.
    EXPECT_FALSE(client.Connect("no-such-host.invalid", 4242, 1000));
    EXPECT_LT(client.LastErrno(), 0) << "lookup failures are negative EAI codes, apart from errno values";
    EXPECT_NE(client.LastError().find("no-such-host.invalid"), std::string::npos);

    EXPECT_FALSE(client.Connect("127.0.0.1", 0, 1000));
    // Port 0 is refused with an ordinary positive errno, replacing the negative lookup code left
    // before.
    EXPECT_EQ(client.LastErrno(), EINVAL);
}

} // namespace
