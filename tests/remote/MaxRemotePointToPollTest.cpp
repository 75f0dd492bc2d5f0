// The highest remote point each port polls, behind its firmware gate.

#include <gtest/gtest.h>

#include "remote/MaxRemotePointToPoll.h"

#include "tests/remote/RemoteTestSupport.h"

namespace {

TEST(MaxToPoll, FramesAndReply) {
    // The three values go out as two hex digits each in port order, so 255, 0, 7 become FF, 00, 07
    // behind the command and a zero address field.
    EXPECT_EQ(MaxToPollWriteFrame({255, 0, 7}), ">aa2E6F100000FF0007cc\r");
    EXPECT_EQ(DecodeMaxToPollReply(ReplyOf("320700")), (std::array<UINT, 3>{50, 7, 0}));
    // Two data bytes cannot fill three ports, so the decoder gives no value instead of a partial
    // array.
    EXPECT_FALSE(DecodeMaxToPollReply(ReplyOf("3207")));
}

class MaxRemoteToPoll : public RemoteTest {
protected:
    explicit MaxRemoteToPoll(SimLinkOptions options = ControllerAt(2790)) : RemoteTest(std::move(options)) {
        OpenPort();
    }
};

// The first OK carries 256 and is refused by the range message. The dialog stays open, so the same
// script can enter 7 and press OK again. Ports 1 and 3 keep the 50 and 0 they were read with.
TEST_F(MaxRemoteToPoll, TheGateLetsItReadAndWriteTheThreePorts) {
    desktop.When(IDD_MAX_REMOTE_TO_POLL)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_MAX_POLL_COM1), "50");
            EXPECT_EQ(d.GetDlgItemText(IDC_MAX_POLL_COM3), "0");
        })
        .SetText(IDC_MAX_POLL_COM2, "256")
        .Click(IDC_MAX_POLL_OK)
        .SetText(IDC_MAX_POLL_COM2, "7")
        .Click(IDC_MAX_POLL_OK);
    desktop.AnswerMessageBox(IDOK, "0 and 255");
    OpenMaxRemotePointToPoll();
    EXPECT_EQ(Bus().highestToPoll, (std::array<std::uint8_t, 3>{50, 7, 0}));
}

TEST_F(MaxRemoteToPoll, AFailedWriteSaysSoAndTheDialogStays) {
    // Failing just the write command lets the opening read succeed, so the error can come from OK
    // alone.
    FailCommand("2E6F10");
    desktop.When(IDD_MAX_REMOTE_TO_POLL).Click(IDC_MAX_POLL_OK).Click(IDC_MAX_POLL_CANCEL);
    desktop.AnswerMessageBox(IDOK, "Error writing data");
    CMaxRemotePointToPoll dialog;
    // IDCANCEL shows that the failed OK did not end the dialog; the later Cancel did.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(MaxRemoteToPoll, WithoutAReplyTheFieldsKeep255) {
    FailCommand("1E6F10");
    desktop.When(IDD_MAX_REMOTE_TO_POLL)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_MAX_POLL_COM2), "255"); })
        .Click(IDC_MAX_POLL_CANCEL);
    CMaxRemotePointToPoll dialog;
    dialog.DoModal();
}

class MaxRemoteToPollAt276 : public MaxRemoteToPoll {
protected:
    MaxRemoteToPollAt276() : MaxRemoteToPoll(ControllerAt(2760)) {}
};

TEST_F(MaxRemoteToPollAt276, TheGateRefusesAndTheDialogNeverOpens) {
    desktop.When(IDD_VERSION_ID).Click(IDOK);
    OpenMaxRemotePointToPoll();
    const std::vector<int>& opened = desktop.OpenedDialogs();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), IDD_MAX_REMOTE_TO_POLL), 0);
    // No read frame on the wire means the gate decides before the ports are asked.
    EXPECT_TRUE(FramesOf("1E6F10").empty());
}

} // namespace
