// A spin button for real values: it maps a real range and step onto the up-down control's
// integer range, writes the value as text into the buddy edit, and steps it on the arrows.
#pragma once

#include "framework/spin_button_ctrl.h"

// A spin button for real values, over an up-down control with a buddy edit. The current value
// is held nowhere in the object: it is the buddy's text, read back whenever it is needed, so
// text that the user typed there is where the next step starts.
class CRealSpinButtonCtrl : public CSpinButtonCtrl {
public:
    // The relative tolerance, and the smallest absolute one, of a stepped value against a bound:
    // a step that overshoots the bound by no more lands on the value as it is.
    static constexpr double STEP_TOLERANCE = 1e-9;

    // The defaults: range 0 to 100, step 1, no print format, the general form ("%g"), trailing
    // zeros trimmed; the locale's decimal point is read here, once.
    CRealSpinButtonCtrl();
    ~CRealSpinButtonCtrl() override;

    // Stores the three always; with a step that is neither 0 nor not-a-number it also sends the
    // integer range (UDM_SETRANGE32: 0 to |upper - lower| / step, at most 32767) and the position
    // of the shown value (UDM_SETPOS). Before the object has its window only the fields change;
    // the window gets them when it is created or attached. The buddy's text is left as it is.
    void SetRangeAndStep(double lower, double upper, double step);
    // The range and step as last set, whether or not they reached the window.
    void GetRangeAndStep(double& lower, double& upper, double& step) const;
    // Writes the value into the buddy (WM_SETTEXT, so the buddy's parent hears EN_CHANGE) and
    // moves the integer position to it (UDM_SETPOS); neither clamps.
    void SetValue(double value);
    // What the buddy shows, read as atof reads it (WM_GETTEXT); 0.0 without a buddy.
    double GetValue() const;

    // A printf-style format with one real conversion ("%.2f V"); null or "" for none. It only
    // stores, as the other formatting settings do: it shows at the next write of the value. A
    // format that is not usable (two conversions, a conversion of another type) counts as none.
    void SetPrintFormat(LPCSTR format);
    // The decimal places written when no print format is set; -1 for the general form ("%g").
    void SetDecimals(int count);
    // Whether the trailing zeros after the decimal point go, and then the point itself.
    void SetTrimZeros(BOOL trim);
    // The value's text by decimal places, as when no usable print format is set: in the general
    // form with -1 decimals, else fixed or with an exponent as "%g" would choose, with the
    // count's decimals, trimmed when set so.
    CString FormatNumber(double value) const;

    DECLARE_MESSAGE_MAP()

protected:
    // Attached to a window of the template (DDX_Control): the window gets the range and step.
    void PreSubclassWindow() override;
    // WM_CREATE of a window the object made itself: the window gets the range and step.
    int OnCreate(LPCREATESTRUCT createStruct);
    // UDN_DELTAPOS, reflected: moves the buddy's value by iDelta steps, stops or wraps
    // (UDS_WRAP) at the bound it heads for, and shows it. Result 0: the position moves too; FALSE,
    // so the parent hears the notification as well.
    BOOL OnArrowStep(NMHDR* header, LRESULT* result);
    // UDM_GETRANGEVALUE, for assistive technology: lParam a UDRANGEVALUE* to fill with the value
    // the buddy shows and the range in order with the step's size. Result: TRUE, FALSE for null.
    LRESULT OnGetRangeValue(WPARAM wParam, LPARAM lParam);
    // UDM_SETRANGEVALUE: lParam a const double*, kept within the range and set as SetValue sets
    // it. Result: TRUE, FALSE for null or not-a-number.
    LRESULT OnSetRangeValue(WPARAM wParam, LPARAM lParam);

    // Writes the value's text into the buddy, without moving the integer position.
    void ShowValue(double value);
    // The buddy, asked for once per change; null without one or without our own window.
    CWnd* BuddyWindow() const;
    // The buddy's text as a real value; 0.0 for a null buddy.
    static double ValueIn(const CWnd* buddy);
    // ShowValue for a buddy already asked for; nothing for null.
    void ShowValueIn(CWnd* buddy, double value) const;
    // Moves the integer position to the one nearest the value (halves up), 0 below the range and
    // n above it; nothing without a window or with an empty range.
    void SyncIntPos(double value);
    // Sends the stored range and step to the window, as SetRangeAndStep does.
    void ApplyRange();
    // The text ShowValue writes: through the print format when one is set and usable, else by
    // decimal places.
    CString ValueText(double value) const;

    // The bounds, in either order, and the step between values.
    double m_dLower = 0.0;
    double m_dUpper = 100.0;
    double m_dStep = 1.0;
    UINT m_nIntRange = 100;    // n: the integer range is 0 to n, n at most 32767
    int m_nDecimals = -1;      // -1: the general form
    CString m_strPrintFormat;  // empty for none
    BOOL m_bTrimZeros = TRUE;  // whether FormatNumber trims trailing zeros
    char m_chDecimalPoint;     // the locale's, read once, for trimming
};
