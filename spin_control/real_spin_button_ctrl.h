// A spin button for real values: it maps a real range and step onto the up-down control's
// integer range, writes the value as text into the buddy edit, and steps it on the arrows.
#pragma once

#include "framework/spin_button_ctrl.h"

// The current value is held nowhere in the object: it is the buddy's text, read back whenever it
// is needed, so text that the user typed there is where the next step starts.
class CRealSpinButtonCtrl : public CSpinButtonCtrl {
public:
    // The relative tolerance, and the smallest absolute one, of a stepped value against a bound.
    static constexpr double STEP_TOLERANCE = 1e-9;

    CRealSpinButtonCtrl();
    ~CRealSpinButtonCtrl() override;

    // Stores the three always; with a step that is neither 0 nor not-a-number it also sends the
    // integer range and the position of the shown value. The buddy's text is left as it is.
    void SetRangeAndStep(double lower, double upper, double step);
    void GetRangeAndStep(double& lower, double& upper, double& step) const;
    // Writes the value into the buddy and moves the integer position to it; neither clamps.
    void SetValue(double value);
    // What the buddy shows, read as atof reads it; 0.0 without a buddy.
    double GetValue() const;

    // The formatting settings only store; they show at the next write of the value.
    void SetPrintFormat(LPCSTR format);  // null or "" for none
    void SetDecimals(int count);         // -1: the general form, "%g"
    void SetTrimZeros(BOOL trim);
    // The value's text by decimal places, as when no usable print format is set.
    CString FormatNumber(double value) const;

    DECLARE_MESSAGE_MAP()

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT createStruct);
    BOOL OnArrowStep(NMHDR* header, LRESULT* result);
    // UDM_GETRANGEVALUE and UDM_SETRANGEVALUE: the real value and range, for assistive technology.
    LRESULT OnGetRangeValue(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRangeValue(WPARAM wParam, LPARAM lParam);

    void ShowValue(double value);
    // The buddy, asked for once per change; null without one or without our own window.
    CWnd* BuddyWindow() const;
    static double ValueIn(const CWnd* buddy);
    void ShowValueIn(CWnd* buddy, double value) const;
    void SyncIntPos(double value);
    void ApplyRange();
    // The text ShowValue writes: through the print format when one is set and usable, else by
    // decimal places.
    CString ValueText(double value) const;

    double m_dLower = 0.0;
    double m_dUpper = 100.0;
    double m_dStep = 1.0;
    UINT m_nIntRange = 100;  // n: the integer range is 0 to n, n at most 32767
    int m_nDecimals = -1;
    CString m_strPrintFormat;
    BOOL m_bTrimZeros = TRUE;
    char m_chDecimalPoint;  // the locale's, read once, for trimming
};
