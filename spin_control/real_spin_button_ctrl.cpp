// CRealSpinButtonCtrl: the range mapping, the value's text in the buddy, and arrow stepping.
#include "real_spin_button_ctrl.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "number_text.h"
#include "window_system/range_value.h"

namespace {

constexpr UINT LARGEST_INT_RANGE = 32767;

// x as an integer within 0 to limit, truncated toward zero; not-a-number gives 0 and anything at
// or beyond the limit gives the limit, so no conversion is left undefined.
UINT TruncateWithin(double x, UINT limit) {
    if (!(x > 0.0)) return 0;
    if (x >= static_cast<double>(limit)) return limit;
    return static_cast<UINT>(x);
}

// Both bounds finite, but their difference beyond the largest double. Such a range is then
// measured on halved values (exact at such magnitudes), so it still maps in proportion.
bool WidthOverflows(double lower, double upper) {
    return std::isfinite(lower) && std::isfinite(upper) && std::isinf(upper - lower);
}

// Whether "%g" writes the value with an exponent. It does so only for a magnitude that, rounded
// to its six significant digits, is at least 1e6 or below 1e-4; a magnitude from 1e-4 to 999999
// rounds to one within those same bounds in any rounding mode, and zero, infinities and
// not-a-number have no exponent either, so only the others need formatting to tell.
bool GeneralFormHasExponent(double value) {
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || magnitude == 0.0 || (magnitude >= 1e-4 && magnitude <= 999999.0))
        return false;
    std::string general;
    AppendConversion(general, RealConversion{}, value);
    return general.find('e') != std::string::npos;
}

char LocaleDecimalPoint() {
    const std::lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point ? conventions->decimal_point[0] : '.';
}

}  // namespace

BEGIN_MESSAGE_MAP(CRealSpinButtonCtrl, CSpinButtonCtrl)
    ON_NOTIFY_REFLECT_EX(UDN_DELTAPOS, OnArrowStep)
    ON_WM_CREATE()
    ON_MESSAGE(UDM_GETRANGEVALUE, OnGetRangeValue)
    ON_MESSAGE(UDM_SETRANGEVALUE, OnSetRangeValue)
END_MESSAGE_MAP()

CRealSpinButtonCtrl::CRealSpinButtonCtrl() : m_chDecimalPoint(LocaleDecimalPoint()) {}

CRealSpinButtonCtrl::~CRealSpinButtonCtrl() = default;

// Until the object has its window only the fields change: the window gets them from ApplyRange
// when it is created or attached.
void CRealSpinButtonCtrl::SetRangeAndStep(double lower, double upper, double step) {
    m_dLower = lower;
    m_dUpper = upper;
    m_dStep = step;
    if (step == 0.0 || std::isnan(step)) return;

    double quotient = (upper - lower) / step;
    if (WidthOverflows(lower, upper)) quotient = (upper / 2 - lower / 2) / step * 2;
    m_nIntRange = TruncateWithin(std::fabs(quotient), LARGEST_INT_RANGE);
    if (!GetSafeHwnd()) return;

    SetRange32(0, static_cast<int>(m_nIntRange));
    SyncIntPos(GetValue());
}

void CRealSpinButtonCtrl::GetRangeAndStep(double& lower, double& upper, double& step) const {
    lower = m_dLower;
    upper = m_dUpper;
    step = m_dStep;
}

void CRealSpinButtonCtrl::SyncIntPos(double value) {
    if (!GetSafeHwnd()) return;
    if (m_dUpper == m_dLower || std::isnan(m_dLower) || std::isnan(m_dUpper)) return;

    UINT position = m_nIntRange;
    if (std::isnan(value) || value < m_dLower) {
        position = 0;
    } else if (value <= m_dUpper) {
        // Each operation rounded to double on its own (see OnArrowStep): the nearest position,
        // halves rounding up, must not move with a fused multiply-add.
        double ratio = (value - m_dLower) / (m_dUpper - m_dLower);
        if (WidthOverflows(m_dLower, m_dUpper))
            ratio = (value / 2 - m_dLower / 2) / (m_dUpper / 2 - m_dLower / 2);
        const double scaled = ratio * static_cast<double>(m_nIntRange);
        const double nearest = scaled + 0.5;
        position = TruncateWithin(nearest, m_nIntRange);
    }
    SetPos(static_cast<int>(position));
}

void CRealSpinButtonCtrl::SetValue(double value) {
    ShowValue(value);
    SyncIntPos(value);
}

double CRealSpinButtonCtrl::GetValue() const { return ValueIn(BuddyWindow()); }

void CRealSpinButtonCtrl::ShowValue(double value) { ShowValueIn(BuddyWindow(), value); }

CWnd* CRealSpinButtonCtrl::BuddyWindow() const { return GetSafeHwnd() ? GetBuddy() : nullptr; }

double CRealSpinButtonCtrl::ValueIn(const CWnd* buddy) {
    if (!buddy) return 0.0;
    // A number's text is short: it is read with one WM_GETTEXT into a buffer of our own, and only
    // a text that fills the buffer is read whole, its length asked first, into a buffer that is
    // written once (not cleared first, as a string's would be).
    const HWND window = buddy->GetSafeHwnd();
    char shortText[64];
    const int copied = ::GetWindowText(window, shortText, static_cast<int>(sizeof shortText));
    if (copied >= 0 && copied < static_cast<int>(sizeof shortText) - 1) return ReadReal(shortText);
    const int length = std::max(::GetWindowTextLength(window), 0);
    const auto text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length) + 1);
    text[0] = '\0';
    ::GetWindowText(window, text.get(), length + 1);
    return ReadReal(text.get());
}

void CRealSpinButtonCtrl::ShowValueIn(CWnd* buddy, double value) const {
    if (buddy) buddy->SetWindowText(ValueText(value));
}

void CRealSpinButtonCtrl::ApplyRange() { SetRangeAndStep(m_dLower, m_dUpper, m_dStep); }

int CRealSpinButtonCtrl::OnCreate(LPCREATESTRUCT createStruct) {
    if (CSpinButtonCtrl::OnCreate(createStruct) == -1) return -1;
    ApplyRange();
    return 0;
}

void CRealSpinButtonCtrl::PreSubclassWindow() {
    CSpinButtonCtrl::PreSubclassWindow();
    ApplyRange();
}

void CRealSpinButtonCtrl::SetPrintFormat(LPCSTR format) {
    if (format)
        m_strPrintFormat = format;
    else
        m_strPrintFormat.Empty();
}

void CRealSpinButtonCtrl::SetDecimals(int count) { m_nDecimals = count; }

void CRealSpinButtonCtrl::SetTrimZeros(BOOL trim) { m_bTrimZeros = trim; }

CString CRealSpinButtonCtrl::ValueText(double value) const {
    std::string text;
    if (!m_strPrintFormat.IsEmpty() && FormatWithPrintFormat(m_strPrintFormat.Str(), value, text))
        return CString(std::move(text));
    return FormatNumber(value);
}

CString CRealSpinButtonCtrl::FormatNumber(double value) const {
    std::string text;
    if (m_nDecimals == -1) {
        AppendConversion(text, RealConversion{}, value);
        return CString(std::move(text));
    }
    // The general form decides between fixed and exponent form, with its own six significant
    // digits, whatever the count of decimals.
    const bool exponentForm = GeneralFormHasExponent(value);
    RealConversion working;
    working.precision = m_nDecimals;  // another negative count: as if none were given
    working.letter = exponentForm ? 'e' : 'f';
    AppendConversion(text, working, value);
    if (!m_bTrimZeros || text.find(m_chDecimalPoint) == std::string::npos) return CString(std::move(text));

    // Trailing zeros go, then the decimal point; in exponent form from the mantissa only. The
    // run of zeros ends at the decimal point, so a whole number keeps its own.
    const std::size_t exponentAt = exponentForm ? std::min(text.find('e'), text.size()) : text.size();
    std::size_t end = exponentAt;
    while (end > 0 && text[end - 1] == '0') --end;
    while (end > 0 && text[end - 1] == m_chDecimalPoint) --end;
    text.erase(end, exponentAt - end);
    return CString(std::move(text));
}

// The up-down control is about to move its position by iDelta: move the real value by as many
// steps, stop or wrap at the bound that this direction heads for, and show it. The position
// itself moves after we return, by the up-down control's own rules.
BOOL CRealSpinButtonCtrl::OnArrowStep(NMHDR* header, LRESULT* result) {
    const int delta = header ? reinterpret_cast<const NMUPDOWN*>(header)->iDelta : 0;

    // Every product, sum and difference is rounded to double on its own: a fused multiply-add
    // would round once and move values at the tolerance's edge. The build compiles with
    // -ffp-contract=off (CMakeLists.txt), which forbids fusing; it targets x86-64, whose SSE2
    // arithmetic has no wider registers to round in.
    CWnd* const buddy = BuddyWindow();
    const double product = static_cast<double>(delta) * m_dStep;
    double value = ValueIn(buddy) + product;
    const bool wrap = (GetStyle() & UDS_WRAP) != 0;

    // Only the bound this step heads for is checked: the upper one going up, the lower going down.
    // The value may pass it by STEP_TOLERANCE times the greater of the value and the bound (as
    // signed numbers, not by size), and by at least STEP_TOLERANCE, so that a sum's rounding does
    // not count as passing it. Past that it stops on the bound, or with UDS_WRAP goes to the other
    // one, exactly, whatever it overshot by.
    const bool down = delta < 0;
    const double bound = down ? m_dLower : m_dUpper;
    const double reference = value > bound ? value : bound;
    const double tolerance = std::max(std::fabs(reference * STEP_TOLERANCE), STEP_TOLERANCE);
    const double overshoot = down ? bound - value : value - bound;
    if (overshoot > tolerance) value = down ? (wrap ? m_dUpper : m_dLower) : (wrap ? m_dLower : m_dUpper);

    ShowValueIn(buddy, value);
    if (result) *result = 0;  // the position may move
    return FALSE;             // and the parent hears of it too
}

// Assistive technology hears the value as the arrows read it, from the buddy, and the real range
// in order with the step's size, whatever the direction of the range.
LRESULT CRealSpinButtonCtrl::OnGetRangeValue(WPARAM, LPARAM lParam) {
    auto* range = reinterpret_cast<UDRANGEVALUE*>(lParam);
    if (!range) return FALSE;
    range->value = GetValue();
    range->minimum = std::min(m_dLower, m_dUpper);
    range->maximum = std::max(m_dLower, m_dUpper);
    range->step = std::fabs(m_dStep);
    return TRUE;
}

// A value set from outside is kept within the range, as a step would keep it, and written as
// the control writes any value.
LRESULT CRealSpinButtonCtrl::OnSetRangeValue(WPARAM, LPARAM lParam) {
    const auto* asked = reinterpret_cast<const double*>(lParam);
    if (!asked || std::isnan(*asked)) return FALSE;
    double value = *asked;
    if (!std::isnan(m_dLower) && !std::isnan(m_dUpper))
        value = std::clamp(value, std::min(m_dLower, m_dUpper), std::max(m_dLower, m_dUpper));
    SetValue(value);
    return TRUE;
}
