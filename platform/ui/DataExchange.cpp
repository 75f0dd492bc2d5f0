/*
 * Moves values between a dialog's controls and its data members, in the direction
 * m_bSaveAndValidate gives, and checks them when reading. UpdateData builds a CDataExchange and
 * runs DoDataExchange, whose DDX calls each look up a control and record it as the last one used.
 * A DDV check relies on that record to find the control to focus or limit, so it has to come right
 * after the DDX call for the same value. A refused value shows a message and throws
 * ExchangeFailed, which unwinds to UpdateData; members read before that point keep their new
 * values.
 */
#include "platform/ui/DataExchange.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WindowState.h"

namespace {

// Ends a failed exchange; only UpdateData catches it.
struct ExchangeFailed {};

// The framework's texts.
constexpr const char* kParseInt = "Please enter an integer.";
constexpr const char* kParseUInt = "Please enter a positive integer.";
constexpr const char* kParseByte = "Please enter an integer between 0 and 255.";
constexpr const char* kParseReal = "Please enter a number.";
// The range texts take %s because CheckRange and the real-number checks turn the bounds into text
// first, so one text serves signed, unsigned and byte values.
constexpr const char* kIntRange = "Please enter an integer between %s and %s.";
constexpr const char* kRealRange = "Please enter a number between %s and %s.";
constexpr const char* kStringSize = "Please enter no more than %d characters.";

// The message has to come first, because Fail throws. Callers rely on this not returning:
// ExchangeInteger and ExchangeReal store the value on the very next line.
[[noreturn]] void Refuse(CDataExchange* pDX, const std::string& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// The format must hold exactly two %s. A result longer than 255 characters is cut.
std::string Format2(const char* format, const std::string& a, const std::string& b) {
    char text[256];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

// T must match the conversion in the format exactly, since the value passes through variable
// arguments: long with %ld, unsigned with %u.
template <class T> std::string Printf(const char* format, T value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void SkipBlanks(const char*& p) {
    while (*p == ' ' || *p == '\t')
        ++p;
}

// The framework's integer reader: blanks around, a sign for signed values, and
// nothing else. A text that reads as 0 must start with '0'. Out-of-range values
// saturate at the 32-bit limits, as the Windows C library does.
bool ParseSigned(const std::string& text, long long& value) {
    const char* p = text.c_str();
    SkipBlanks(p);
    const char first = *p;
    char* end = nullptr;
    // When no digits are found, strtoll gives 0 and leaves end at the start, so the test on the
    // first character is what refuses "" and "abc". It refuses "-0" as well, while "007" gives 7.
    // "3000000000" becomes 2147483647 and still counts as parsed.
    value = std::clamp<long long>(std::strtoll(p, &end, 10), INT32_MIN, INT32_MAX);
    if (value == 0 && first != '0') return false;
    p = end;
    SkipBlanks(p);
    return *p == '\0';
}

bool ParseUnsigned(const std::string& text, unsigned long long& value) {
    const char* p = text.c_str();
    SkipBlanks(p);
    // strtoull accepts a minus sign and wraps the result, so "-1" would otherwise come out as the
    // largest value.
    if (*p == '-') return false;
    const char first = *p;
    char* end = nullptr;
    value = std::min<unsigned long long>(std::strtoull(p, &end, 10), UINT32_MAX);
    if (value == 0 && first != '0') return false;
    p = end;
    SkipBlanks(p);
    return *p == '\0';
}

// What the exchange writes into a field for a value that is no finite number.
bool ParseNonFinite(const char* p, double& value) {
    // The match is case-sensitive and the word must stand alone: "infinity" matches "inf" but
    // fails on the letters left over.
    for (const char* word : {"nan", "-nan", "inf", "-inf"}) {
        const std::size_t n = std::strlen(word);
        if (std::strncmp(p, word, n) != 0) continue;
        const char* q = p + n;
        SkipBlanks(q);
        if (*q != '\0') return false;
        value = std::strtod(word, nullptr);
        return true;
    }
    return false;
}

// Decimal numbers: an optional sign, digits with an optional point, an optional
// exponent; and the words the exchange itself writes for a NaN or an infinity,
// which a range check refuses. Other words and hexadecimal forms are refused.
// Every number a field shows reads back, "-0" too.
bool ParseReal(const std::string& text, double& value) {
    const char* p = text.c_str();
    SkipBlanks(p);
    if (ParseNonFinite(p, value)) return true;
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone does not.
    int digits = 0;
    while (*q >= '0' && *q <= '9')
        ++q, ++digits;
    if (*q == '.') {
        ++q;
        while (*q >= '0' && *q <= '9')
            ++q, ++digits;
    }
    if (digits == 0) return false;
    // The exponent is taken only if it has a digit. In "1e" the scan stays at the 'e', and the
    // final test for leftover text refuses it; "0x10" stops at the 'x' in the same way.
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9')
                ++e;
            q = e;
        }
    }
    // Only the characters scanned above reach strtod, which by itself would also take hexadecimal
    // forms and further words.
    const std::string number(p, q);
    value = std::strtod(number.c_str(), nullptr);
    SkipBlanks(q);
    return *q == '\0';
}

CWnd* EditControl(CDataExchange* pDX, int id) {
    pDX->PrepareEditCtrl(id);
    return pDX->Control(id);
}

// Writes a value into a control only when its text differs, as the framework does.
void ShowText(CWnd* control, const std::string& text) {
    if (control && control->GetWindowText() != text) control->SetWindowText(text);
}

// Integers go through the 32-bit (or narrower) range of the member's Windows type.
template <class T, class Wide>
void ExchangeInteger(CDataExchange* pDX, int id, T& value, Wide low, Wide high, const char* parseMessage) {
    CWnd* control = EditControl(pDX, id);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        ShowText(control, std::to_string(static_cast<Wide>(value)));
        return;
    }
    Wide v = 0;
    bool parsed = false;
    if constexpr (std::is_signed_v<Wide>)
        parsed = ParseSigned(control->GetWindowText(), v);
    else
        parsed = ParseUnsigned(control->GetWindowText(), v);
    // The comparison is made in the wide type, before the cast: 40000 for a short is refused here
    // instead of wrapping to -25536. For int the parser has already saturated the value, so an
    // overlong number is stored as the limit. The same message serves a parse failure and a range
    // failure, and the member keeps its old value in both.
    if (!parsed || v < low || v > high) Refuse(pDX, parseMessage);
    value = static_cast<T>(v);
}

void ExchangeReal(CDataExchange* pDX, int id, double& value, int precision) {
    CWnd* control = EditControl(pDX, id);
    if (!control) return;
    if (!pDX->m_bSaveAndValidate) {
        char text[400];
        // The precision counts significant digits, so a float of 1234567 is shown as "1.23457e+06"
        // and reads back as 1234570.
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        ShowText(control, text);
        return;
    }
    double v = 0;
    if (!ParseReal(control->GetWindowText(), v)) Refuse(pDX, kParseReal);
    value = v;
}

// Call this after PrepareCtrl, which throws when the control is missing; the callers use the
// result without a null test.
ui::WindowState* ChildState(CDataExchange* pDX, int id) {
    CWnd* control = pDX->Control(id);
    return control ? control->State() : nullptr;
}

} // namespace

// UpdateData lives here, beside the exchange it runs.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    if (!Usable("UpdateData")) return FALSE;
    CDataExchange dx(this, saveAndValidate);
    // Stands through the whole exchange, including the message and focus change of a refusal, and
    // ends on either return.
    ui::NotificationLockout lockout(m_hWnd);
    try {
        DoDataExchange(&dx);
    } catch (const ExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// A null dialog gives null, which PrepareCtrl turns into a failed exchange.
CWnd* CDataExchange::Control(int id) const {
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

HWND CDataExchange::PrepareCtrl(int id) {
    CWnd* control = Control(id);
    if (!control) {
        // A missing control is a mistake in the program, not in the input, so it is reported as a
        // usage error and thrown directly: Fail would have no control to focus.
        ui::ReportUsageError("data exchange with control " + std::to_string(id) + ", which dialog " +
                             std::to_string(m_pDlgWnd ? m_pDlgWnd->GetDlgCtrlID() : 0) + " does not have");
        m_idLastControl = 0;
        throw ExchangeFailed{};
    }
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return control->m_hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND hwnd = PrepareCtrl(id);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hwnd;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (CWnd* control = Control(m_idLastControl)) {
            control->SetFocus();
            // DDX_Text sets the flag for whatever control it is given, so the kind is checked as
            // well before the cast to CEdit.
            if (m_bEditLastControl && control->Kind() == ControlKind::Edit)
                static_cast<CEdit*>(control)->SetSel(0, -1);
        }
    }
    throw ExchangeFailed{};
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeInteger<int, long long>(pDX, id, value, INT32_MIN, INT32_MAX, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    ExchangeInteger<UINT, unsigned long long>(pDX, id, value, 0, UINT32_MAX, kParseUInt);
}

// Reading is held to 32 bits even where long is wider.
void DDX_Text(CDataExchange* pDX, int id, long& value) {
    ExchangeInteger<long, long long>(pDX, id, value, INT32_MIN, INT32_MAX, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int id, short& value) {
    ExchangeInteger<short, long long>(pDX, id, value, INT16_MIN, INT16_MAX, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int id, BYTE& value) {
    ExchangeInteger<BYTE, unsigned long long>(pDX, id, value, 0, 255, kParseByte);
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
    double v = value;
    ExchangeReal(pDX, id, v, FLT_DIG);
    // When writing, the member is left as it is. When reading, "1e39" is beyond FLT_MAX and
    // becomes infinity; a NaN fails that comparison and takes the plain cast.
    if (!pDX->m_bSaveAndValidate) return;
    // Beyond the float range the value becomes an infinity, never undefined.
    value = std::fabs(v) > FLT_MAX ? std::copysign(HUGE_VALF, static_cast<float>(v)) : static_cast<float>(v);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    ExchangeReal(pDX, id, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    CWnd* control = EditControl(pDX, id);
    if (!control) return;
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        ShowText(control, value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareCtrl(id);
    ui::WindowState* w = ChildState(pDX, id);
    if (pDX->m_bSaveAndValidate) {
        value = w->check;
        return;
    }
    // The value is a reference, so writing a 5 also leaves the caller's member at 0.
    if (value < 0 || value > 2) value = 0; // the framework's repair of a bad value
    static_cast<CButton*>(w->primary)->SetCheck(value);
}

// The value is the zero-based position among the radio buttons from firstId up to the next child
// with WS_GROUP, or -1 for none. Reading takes the first checked button; writing sets or clears
// each one, so -1 clears the whole group.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
    pDX->PrepareCtrl(firstId);
    ui::WindowState* first = ChildState(pDX, firstId);
    ui::WindowState* dialog = first->parent;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    bool started = false;
    for (auto& child : dialog->children) {
        // The first button is matched before the style test because it may carry WS_GROUP itself,
        // which would otherwise end the loop at once.
        if (child.get() == first)
            started = true;
        else if (!started)
            continue;
        else if (child->style & WS_GROUP)
            break;
        // Other controls inside the group are passed over without raising the index, so a label
        // between two buttons does not shift the numbering.
        if (child->kind != ControlKind::RadioButton) continue;
        if (pDX->m_bSaveAndValidate) {
            if (child->check && value == -1) value = index;
        } else {
            static_cast<CButton*>(child->primary)->SetCheck(index == value ? 1 : 0);
        }
        ++index;
    }
}

// The id must name a combo box, as the cast relies on it. The control's own view is used because
// DDX_Control can point primary at a dialog member. An index of -1 stands for no selection.
void DDX_CBIndex(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareCtrl(id);
    ui::WindowState* w = ChildState(pDX, id);
    if (pDX->m_bSaveAndValidate)
        value = w->curSel;
    else
        static_cast<CComboBox*>(w->ownView.get())->SetCurSel(value);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& value) {
    pDX->PrepareCtrl(id);
    ui::WindowState* w = ChildState(pDX, id);
    if (pDX->m_bSaveAndValidate)
        value = w->curSel;
    else
        static_cast<CListBox*>(w->ownView.get())->SetCurSel(value);
}

// Reading takes the control's text whether or not it matches an item. Writing matches by prefix
// and ignores case, so "re" can select an item "Red".
void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
    pDX->PrepareCtrl(id);
    ui::WindowState* w = ChildState(pDX, id);
    CComboBox* combo = static_cast<CComboBox*>(w->ownView.get());
    if (pDX->m_bSaveAndValidate) {
        value = combo->GetWindowText();
        return;
    }
    // The first item that starts with the value, else the value as the edit text.
    if (combo->SelectString(-1, value) == CB_ERR) combo->SetWindowText(value);
}

// Binds in either direction of exchange. Once bound, it returns before PrepareCtrl, so the last
// control recorded is still the one from the preceding DDX call.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.State()) return; // bound on the first exchange
    pDX->PrepareCtrl(id);
    ui::WindowState* w = ChildState(pDX, id);
    // The window state keeps a plain pointer to the member, so the member must outlive its use
    // through GetDlgItem.
    control.Attach(w);
    w->primary = &control; // GetDlgItem now hands out the member
}

// Refuses an overlong value only when reading, but sets the control's typing limit in both
// directions. The limit needs a preceding DDX_Text, since the other exchanges clear the edit flag.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars) {
    if (pDX->m_bSaveAndValidate && static_cast<int>(value.size()) > maxChars)
        Refuse(pDX, Printf(kStringSize, maxChars));
    if (pDX->m_idLastControl == 0 || !pDX->m_bEditLastControl) return;
    CWnd* control = pDX->Control(pDX->m_idLastControl);
    if (control && control->Kind() == ControlKind::Edit)
        static_cast<CEdit*>(control)->SetLimitText(static_cast<UINT>(maxChars));
    else if (control && control->State())
        control->State()->limit = maxChars;
}

namespace {

template <class T>
void CheckRange(CDataExchange* pDX, T value, T low, T high, const char* format, const char* message) {
    // Values being written to the dialog are not checked. Both bounds are inclusive.
    if (!pDX->m_bSaveAndValidate || (value >= low && value <= high)) return;
    Refuse(pDX, Format2(message, Printf(format, low), Printf(format, high)));
}

} // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
    // Widened to long so that the values fit the %ld conversion.
    CheckRange<long>(pDX, value, minValue, maxValue, "%ld", kIntRange);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minValue, UINT maxValue) {
    CheckRange<unsigned long>(pDX, value, minValue, maxValue, "%lu", kIntRange);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minValue, long maxValue) {
    CheckRange<long>(pDX, value, minValue, maxValue, "%ld", kIntRange);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minValue, short maxValue) {
    CheckRange<long>(pDX, value, minValue, maxValue, "%ld", kIntRange);
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minValue, BYTE maxValue) {
    CheckRange<unsigned>(pDX, value, minValue, maxValue, "%u", kIntRange);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minValue, float maxValue) {
    // Tested as "inside the range" because a NaN fails both comparisons and is therefore refused;
    // a test for being outside would let it through.
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    Refuse(pDX, Format2(kRealRange, Printf("%.6g", static_cast<double>(minValue)),
                        Printf("%.6g", static_cast<double>(maxValue))));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minValue, double maxValue) {
    if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    // Fifteen digits match the precision DDX_Text uses for a double, so a bound reads as the field
    // would show it.
    Refuse(pDX, Format2(kRealRange, Printf("%.15g", minValue), Printf("%.15g", maxValue)));
}
