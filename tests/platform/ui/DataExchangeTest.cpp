// UpdateData over DoDataExchange: parsing, validation messages, focus on the
// refused field, the framework's number formats and the choice controls.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cmath>
#include <gtest/gtest-spi.h>

#include "tests/platform/ui/ProbeDialog.h"
#include "tests/support/ScriptedDesktop.h"

using ::testing::ElementsAre;

namespace {

// Drives UpdateData in both directions over dialogs run by a scripted desktop, then checks the
// bound members, the message boxes and the focus. Most tests go through Inside, which queues a
// step, runs the dialog modally and closes it: checks in the step see live controls, checks after
// it see what the exchange left in the members. SetUp registers the templates first, because
// DoModal needs the one its dialog names. The ids from IDC_INT to IDC_DOUBLE must stay
// consecutive, since SetUp loops over that range.
enum : int {
    IDD_NUMBERS = 902,
    IDC_INT = 2001,
    IDC_UINT,
    IDC_LONG,
    IDC_SHORT,
    IDC_BYTE,
    IDC_FLOAT,
    IDC_DOUBLE
};

// One field of each numeric type the dialogs bind.
class CNumbersDlg : public CDialog {
public:
    CNumbersDlg() : CDialog(IDD_NUMBERS) {}
    int m_int = 0;
    UINT m_uint = 0;
    long m_long = 0;
    short m_short = 0;
    BYTE m_byte = 0;
    float m_float = 0;
    double m_double = 0;

protected:
    // Reads all seven fields whichever one a test typed into, so the untouched ones must hold text
    // that parses; the zeros written when the dialog opens see to that.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_INT, m_int);
        DDX_Text(pDX, IDC_UINT, m_uint);
        DDX_Text(pDX, IDC_LONG, m_long);
        DDX_Text(pDX, IDC_SHORT, m_short);
        DDX_Text(pDX, IDC_BYTE, m_byte);
        DDX_Text(pDX, IDC_FLOAT, m_float);
        DDX_Text(pDX, IDC_DOUBLE, m_double);
    }
};

class DataExchange : public DialogTest {
protected:
    void SetUp() override {
        RegisterProbeTemplates();
        DialogTemplate numbers{IDD_NUMBERS, "Numbers", {}};
        // The offset grows by 2 per id, from 0 for IDC_INT to 12 for IDC_DOUBLE, so an id added
        // between the two gets its own edit control without a change here.
        for (int id = IDC_INT; id <= IDC_DOUBLE; ++id)
            numbers.controls.push_back({id, ControlKind::Edit, "0", 0, 2 * (id - IDC_INT), 1, 12, 2});
        RegisterDialogTemplate(numbers);
    }

    // Runs a step inside the running dialog, then closes it.
    template <class Dialog> void Inside(Dialog& dialog, std::function<void(Dialog&)> step) {
        // The script must be in place before DoModal, which returns only when the dialog has
        // ended. The downcast holds because the dialog running under this template id is the one
        // passed in. Closing by Escape rather than OK matters too: in MFC only OnOK reads the
        // fields again, so the members keep what the step left in them.
        desktop.When(static_cast<int>(dialog.TemplateId()))
            .Do([step](CDialog& d) { step(static_cast<Dialog&>(d)); })
            .Escape();
        dialog.DoModal();
    }
};

// The first three texts are typed into their fields together, with the fields around the bad one
// valid, so the focused control shows which field was refused.
struct Refusal {
    const char* number;
    const char* real;
    const char* name;
    const char* message;
    int focus;
};

TEST_F(DataExchange, RefusesTheFirstBadFieldWithTheFrameworksMessageAndFocus) {
    // Two kinds of refusal are told apart by message. 300 and -1 parse and then miss the range,
    // while 12a and the empty text never become a number. Likewise nan and -inf parse and fail the
    // limits, but infinity and 0x1p3 are not accepted as numbers at all.
    const Refusal cases[] = {
        {"300", "1", "ab", "Please enter an integer between 0 and 255.", IDC_NUMBER},
        {"-1", "1", "ab", "Please enter an integer between 0 and 255.", IDC_NUMBER},
        {"99999999999", "1", "ab", "Please enter an integer between 0 and 255.", IDC_NUMBER}, // saturates
        {"12a", "1", "ab", "Please enter an integer.", IDC_NUMBER},
        {"", "1", "ab", "Please enter an integer.", IDC_NUMBER},
        {"0x10", "1", "ab", "Please enter an integer.", IDC_NUMBER},
        {"7", "1e14", "ab", "Please enter a number between -1e+13 and 1e+13.", IDC_REAL},
        {"7", "nan", "ab", "Please enter a number between -1e+13 and 1e+13.", IDC_REAL},
        {"7", "-inf", "ab", "Please enter a number between -1e+13 and 1e+13.", IDC_REAL},
        {"7", "infinity", "ab", "Please enter a number.", IDC_REAL},
        {"7", "0x1p3", "ab", "Please enter a number.", IDC_REAL},
        {"7", "1.5x", "ab", "Please enter a number.", IDC_REAL},
        {"7", "1", "abcdef", "Please enter no more than 5 characters.", IDC_NAME},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " | " + c.real + " | " + c.name);
        // Queued before the dialog runs, because the refusing UpdateData puts up its box in the
        // middle of the step.
        desktop.AnswerMessageBox(IDOK, c.message);
        CProbeDlg dialog;
        Inside<CProbeDlg>(dialog, [&](CProbeDlg& d) {
            d.SetDlgItemText(IDC_NUMBER, c.number);
            d.SetDlgItemText(IDC_REAL, c.real);
            d.SetDlgItemText(IDC_NAME, c.name);
            EXPECT_FALSE(d.UpdateData(TRUE));
            // ASSERT returns from this lambda only, so the script still goes on to close the
            // dialog.
            ASSERT_NE(CWnd::GetFocus(), nullptr);
            EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), c.focus);
            // Neither value can be a real selection bound, so a GetSel that wrote nothing would
            // fail the checks below.
            int start = -1, end = -1;
            static_cast<CEdit*>(d.GetDlgItem(c.focus))->GetSel(start, end);
            EXPECT_EQ(start, 0);
            // The whole text is expected to be selected, so typing replaces it: 0 to 3 for 300,
            // and 0 to 0 for the empty field.
            EXPECT_EQ(end, static_cast<int>(std::string(d.GetDlgItemText(c.focus)).size()))
                << "text selected";
        });
        // Fields before the refused one were taken, the later ones were not. (A
        // value that parses is stored before its range check, as the framework does.)
        switch (c.focus) {
        // m_number itself goes unchecked, since whether it was stored depends on the row: 300
        // parses before its range is checked, 12a never does.
        case IDC_NUMBER:
            EXPECT_EQ(dialog.m_real, 0.0f);
            EXPECT_EQ(dialog.m_name, "");
            break;
        case IDC_REAL:
            EXPECT_EQ(dialog.m_number, 7);
            EXPECT_EQ(dialog.m_name, "");
            break;
        default:
            EXPECT_EQ(dialog.m_number, 7);
            EXPECT_EQ(dialog.m_real, 1.0f);
            break;
        }
        // One desktop serves all the rows, so the box belonging to this row is looked for at the
        // end of the list.
        const auto boxes = desktop.MessageBoxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, c.message);
        EXPECT_EQ(boxes.back().type, MB_OK | MB_ICONEXCLAMATION);
    }
}

TEST_F(DataExchange, AcceptsBlanksAroundNumbersAndTakesEveryField) {
    CProbeDlg dialog;
    Inside<CProbeDlg>(dialog, [](CProbeDlg& d) {
        // Blanks and tabs are allowed on either side of a number, -2.5e1 is exactly -25 as a
        // float, and abcde has just the five characters the name may have.
        d.SetDlgItemText(IDC_NUMBER, " 12\t");
        d.SetDlgItemText(IDC_REAL, "-2.5e1 ");
        d.SetDlgItemText(IDC_NAME, "abcde");
        EXPECT_TRUE(d.UpdateData(TRUE));
    });
    EXPECT_EQ(dialog.m_number, 12);
    EXPECT_EQ(dialog.m_real, -25.0f);
    EXPECT_EQ(dialog.m_name, "abcde");
    EXPECT_TRUE(desktop.MessageBoxes().empty());
}

// Only the named control gets the text; the other fields keep their zeros, so a refusal can come
// from that control alone.
struct TypedParse {
    int control;
    const char* text;
    const char* message; // nullptr when accepted
};

TEST_F(DataExchange, EachIntegerTypeKeepsItsWindowsRange) {
    // The values sit on the edges of each type. 32768 does not fit a short and gets the plain
    // integer message, while 256 in a byte field gets one naming the range. For doubles, .5 needs
    // no digit before the point, but -. has no digit at all and is refused.
    const TypedParse cases[] = {
        {IDC_INT, "-2147483648", nullptr},
        {IDC_UINT, "4294967295", nullptr},
        {IDC_UINT, "-1", "Please enter a positive integer."},
        {IDC_LONG, "-5", nullptr},
        {IDC_SHORT, "32767", nullptr},
        {IDC_SHORT, "32768", "Please enter an integer."},
        {IDC_BYTE, "255", nullptr},
        {IDC_BYTE, "256", "Please enter an integer between 0 and 255."},
        {IDC_DOUBLE, ".5", nullptr},
        {IDC_DOUBLE, "-.", "Please enter a number."},
    };
    for (const TypedParse& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        if (c.message) desktop.AnswerMessageBox(IDOK, c.message);
        CNumbersDlg dialog;
        // Starts as FALSE so that an accepted row fails if its step never ran.
        BOOL ok = FALSE;
        Inside<CNumbersDlg>(dialog, [&](CNumbersDlg& d) {
            d.SetDlgItemText(c.control, c.text);
            ok = d.UpdateData(TRUE);
        });
        EXPECT_EQ(ok, c.message ? FALSE : TRUE);
    }
    // The rows above check only the result of the read; this dialog checks the stored values,
    // where a wrong width or sign would show: 4294967295 taken as a signed int would be -1, and
    // 200 as a signed byte -56.
    CNumbersDlg dialog;
    Inside<CNumbersDlg>(dialog, [](CNumbersDlg& d) {
        d.SetDlgItemText(IDC_INT, "-2147483648");
        d.SetDlgItemText(IDC_UINT, "4294967295");
        d.SetDlgItemText(IDC_SHORT, "-32768");
        d.SetDlgItemText(IDC_BYTE, "200");
        EXPECT_TRUE(d.UpdateData(TRUE));
    });
    EXPECT_EQ(dialog.m_int, INT32_MIN);
    EXPECT_EQ(dialog.m_uint, UINT32_MAX);
    EXPECT_EQ(dialog.m_short, -32768);
    EXPECT_EQ(dialog.m_byte, 200);
}

TEST_F(DataExchange, WritesFloatsWithSixAndDoublesWithFifteenDigits) {
    struct Case {
        float f;
        double d;
        const char* floatText;
        const char* doubleText;
    };
    // 1234567 has seven digits, so six round it to 1.23457e+06 while fifteen keep it whole. In the
    // last row the digits after 1.23456789012345 round the double's text up to end in 46.
    const Case cases[] = {
        {21.5f, 21.5, "21.5", "21.5"},
        {1234567.0f, 1234567.0, "1.23457e+06", "1234567"},
        {0.1f, 0.1, "0.1", "0.1"},
        {-1e13f, 1.0 / 3, "-1e+13", "0.333333333333333"},
        {1e-5f, 123456789012345678.0, "1e-05", "1.23456789012346e+17"},
    };
    for (const Case& c : cases) {
        CNumbersDlg dialog;
        // Set before DoModal, because the exchange made while the dialog opens writes the members
        // into the controls; the step only looks at the result.
        dialog.m_float = c.f;
        dialog.m_double = c.d;
        Inside<CNumbersDlg>(dialog, [&](CNumbersDlg& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_FLOAT), c.floatText);
            EXPECT_EQ(d.GetDlgItemText(IDC_DOUBLE), c.doubleText);
        });
    }
}

// Whatever a float or double field shows, the exchange reads back: a limit
// read as -0 or as no number must not refuse every later read of its dialog.
TEST_F(DataExchange, EveryValueAFieldShowsReadsBack) {
    // Covers both zeros, both signs of NaN and infinity, a value below the normal float range and
    // one close to its negative end.
    const float values[] = {-0.0f,     0.0f,       std::nanf(""), -std::nanf(""),
                            HUGE_VALF, -HUGE_VALF, 1e-45f,        -3.4e38f};
    for (const float value : values) {
        SCOPED_TRACE(value);
        CNumbersDlg dialog;
        dialog.m_float = value;
        dialog.m_double = static_cast<double>(value);
        Inside<CNumbersDlg>(dialog, [](CNumbersDlg& d) {
            // Overwrites the members so that the values checked afterwards can only have come from
            // the text in the controls.
            d.m_float = 99.0f;
            d.m_double = 99.0;
            EXPECT_TRUE(d.UpdateData(TRUE));
        });
        // NaN compares unequal even to itself, and -0 equal to 0, so both are checked by their
        // class and sign bit instead of by value.
        EXPECT_EQ(std::isnan(dialog.m_float), std::isnan(value));
        EXPECT_EQ(std::signbit(dialog.m_float), std::signbit(value));
        EXPECT_EQ(std::signbit(dialog.m_double), std::signbit(value));
        // Compares with a small tolerance, because six digits of text need not give back the very
        // same float.
        if (!std::isnan(value)) EXPECT_FLOAT_EQ(dialog.m_float, value);
    }
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    // Typed, the forms a float line of a section file has.
    for (const char* text : {"-0", "-0.000000", " +0.5 ", "21.500000", "1e+20", "-nan"}) {
        SCOPED_TRACE(text);
        CNumbersDlg dialog;
        Inside<CNumbersDlg>(dialog, [text](CNumbersDlg& d) {
            d.SetDlgItemText(IDC_FLOAT, text);
            EXPECT_TRUE(d.UpdateData(TRUE));
        });
    }
}

TEST_F(DataExchange, ChoicesRoundTripThroughTheirControls) {
    CProbeDlg dialog;
    dialog.m_check = 1;
    dialog.m_radio = 2;
    dialog.m_comboIndex = 1;
    // The list has to be filled before the exchange writes to the controls, since index 1 can
    // select nothing in an empty combo box.
    dialog.onInit = [](CProbeDlg& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
        for (const char* item : {"COM1", "COM2", "COM3"})
            combo->AddString(item);
        d.UpdateData(FALSE);
        return TRUE;
    };
    // The first step sees what UpdateData(FALSE) wrote. The choices after it change only the
    // controls, and the members follow at the later UpdateData(TRUE).
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), BST_CHECKED);
            // The member counts from the first button of the group, so 2 is IDC_RADIO_C, and
            // clicking IDC_RADIO_A later reads back as 0.
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), IDC_RADIO_C);
            EXPECT_EQ(d.GetDlgItemText(IDC_COMBO), "COM2");
        })
        .Click(IDC_RADIO_A)
        .Check(IDC_CHECK, false)
        .Select(IDC_COMBO, 2)
        .Do([](CDialog& d) { EXPECT_TRUE(d.UpdateData(TRUE)); })
        .Escape();
    dialog.DoModal();
    EXPECT_EQ(dialog.m_radio, 0);
    EXPECT_EQ(dialog.m_check, 0);
    EXPECT_EQ(dialog.m_comboIndex, 2);
}

TEST_F(DataExchange, BadCheckValueIsRepairedAndNoRadioGivesMinusOne) {
    CProbeDlg dialog;
    // A check box has the states 0, 1 and 2 only; 5 is shown as unchecked and therefore reads back
    // as 0.
    dialog.m_check = 5;
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            // The id 0 lies outside the group, so every button is cleared and none set, a state
            // that the exchange reads as -1.
            d.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, 0);
            EXPECT_TRUE(d.UpdateData(TRUE));
        })
        .Escape();
    dialog.DoModal();
    EXPECT_EQ(dialog.m_check, 0);
    EXPECT_EQ(dialog.m_radio, -1);
}

TEST_F(DataExchange, ControlMembersAreBoundWhileTheDialogRuns) {
    CProbeDlg dialog;
    Inside<CProbeDlg>(dialog, [](CProbeDlg& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_PROGRESS), &d.m_progress) << "GetDlgItem hands out the bound member";
        // Set through the member and read through the looked-up pointer, which shows that both
        // reach the same control.
        d.m_progress.SetPos(40);
        EXPECT_EQ(static_cast<CProgressCtrl*>(d.GetDlgItem(IDC_PROGRESS))->GetPos(), 40);
    });
    // The member outlives the control: once DoModal returns it is detached, and using it is
    // reported as a test failure, which the macro below expects.
    EXPECT_FALSE(dialog.m_progress.IsAttached());
    EXPECT_NONFATAL_FAILURE(dialog.m_progress.SetPos(1), "does not exist");
}

TEST_F(DataExchange, ExchangeWithAMissingControlIsReported) {
    // Binds its member to an id that the IDD_INNER template is expected not to have. No step is
    // needed, as the exchange made on opening already runs into it.
    class CBrokenDlg : public CDialog {
    public:
        CBrokenDlg() : CDialog(IDD_INNER) {}
        int m_value = 0;

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 4242, m_value); }
    };
    CBrokenDlg dialog;
    // The dialog stays up after the report, so it still needs an action that closes it.
    desktop.When(IDD_INNER).Escape();
    EXPECT_NONFATAL_FAILURE(dialog.DoModal(), "control 4242");
}

} // namespace
