// Two small modal dialogs of the pick tools: CSetPoint edits one point (the standard
// point of the pick pane among others); CRelativeCoord switches the relative pick display
// and sets its base. Their controls are kept as state a responder reads and fills, and are
// listed as form records for the window's form; the buttons are the handlers below.
#pragma once
#include <string>
#include <vector>

#include "picks/point_menu_button.h"
#include "gui_types.h"
#include "dialog_form.h"
#include "tx_dialog.h"

constexpr UINT IDD_SET_POINT = 609;
constexpr UINT IDD_RELATIVE_COORD = 322;
// Edits of x, y and z in both dialogs.
constexpr UINT IDC_POINT_X = 1022, IDC_POINT_Y = 1023, IDC_POINT_Z = 1024;
// The point entry's button that takes the point from elsewhere.
constexpr UINT IDC_POINT_SOURCE = 2110;

// A number as the program shows coordinates (its number format, zeros kept); plain: the
// format alone, without turning a tiny negative into 0.
std::wstring txPointNumberText(double value, bool plain = false);
// The program's number format behind txPointNumberText, installed by the application; until
// then four decimals.
using TxPointNumberFormat = std::wstring (*)(double value, bool plain);
void txInstallPointNumberFormat(TxPointNumberFormat format);

class CSetPoint : public TxDynamic<CSetPoint, CTxDialog, "CSetPoint">, public TxDialogForm {
public:
    // The caller's window is not the dialog's parent.
    explicit CSetPoint(CWnd* caller = nullptr);

    // The edits show the point; the caption is the window's text.
    BOOL OnInitDialog() override;
    // The three edits read as numbers (text that is not a number reads 0).
    void OnOK() override;

    std::wstring& EditText(UINT id);

    // The three labelled edits.
    std::vector<TxFormEntry> FormEntries() const override;
    TxFormControl FormState(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormClicked(UINT) override {}
    // An entry of the point-source button's menu: the point is taken from there.
    void FormSelected(UINT id, int index) override;
    // The point the button's last chosen entry gives, shown in the edits; nothing changes
    // when it gives none.
    void OnPointButton();

    txpos m_pt{0, 0, 0};
    std::wstring m_strCaption;
    CTxPointMenuButton m_btnPoint;

private:
    std::wstring m_strEdit[3];
};

class CRelativeCoord : public TxDynamic<CRelativeCoord, CTxDialog, "CRelativeCoord">, public TxDialogForm {
public:
    // Control ids: the display switch, the box around the base's controls, the two base kinds, the third kind with the second,
    // the take-over marks of x, y and z, and the three fill buttons.
    static constexpr UINT kOn = 1076, kGroup = 1080, kKindZero = 1081, kKindOther = 1082, kKindTwo = 2109, kMarkX = 1077,
                          kFillFromPick = 1083, kFillFromCurrent = 1085, kFillZero = 1086;

    explicit CRelativeCoord(CWnd* parent = nullptr);

    // The engine's settings; the caption is the window's text.
    BOOL OnInitDialog() override;
    // The display switch, the kind and the three edits to the engine.
    void OnOK() override;

    // A click on a check box or radio button (its state turned as the click turns it) or a
    // press of a fill button.
    void Click(UINT id);
    void EnableControls(bool on);
    // Each marked axis takes its value; its mark is cleared and its edit made read-only.
    void SetCheckedAxes(const txpos& point);

    using Control = TxFormControl;
    Control& Item(UINT id);
    long SelectedKind() const;

    // The controls of the dialog's layout record; a click is Click, typing goes to an
    // edit's text.
    std::vector<TxFormEntry> FormEntries() const override;
    TxFormControl FormState(UINT id) override { return Item(id); }
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormClicked(UINT id) override { Click(id); }

private:
    static constexpr UINT kEdits[3] = {IDC_POINT_X, IDC_POINT_Y, IDC_POINT_Z};
    Control m_on, m_group, m_kindZero, m_kindOther, m_kindTwo, m_marks[3], m_edits[3], m_fills[3];
    Control m_unknown;
};
