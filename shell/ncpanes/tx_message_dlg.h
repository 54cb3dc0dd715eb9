// CTxMessageDlg: the modal list of engine messages, shown after a run stops on an error, after
// an engine call that reported errors, and for one message opened from the message pane.
// Each row is a message with its tool, program and sequence; the chosen row's cause and
// numbers show below the list. Its answers: go on (OK, or Stop when a run waits for the
// answer), Continue (the run goes on where it stopped) or end the program. A collision's
// message offers its detail. Headless, a responder (tests) or the batch policy plays the user.
#pragma once
#include <string>
#include <vector>

#include "coldetail/col_detail_dlg.h"
#include "gui_types.h"
#include "form_dialog.h"

constexpr UINT IDD_TX_MESSAGE = 570;

class CTxMessageDlg : public TxDynamic<CTxMessageDlg, CTxFormDialog, "CTxMessageDlg"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // How the user closes the dialog.
    static constexpr INT_PTR kContinue = 1;
    static constexpr INT_PTR kCancel = 2;
    static constexpr INT_PTR kEndProgram = 3;

    // The controls.
    static constexpr UINT kList = 1971;
    static constexpr UINT kCause = 1022;
    static constexpr UINT kNumbers = 59393;
    static constexpr UINT kGoOn = 2144;
    static constexpr UINT kEnd = 2115;
    static constexpr UINT kDetail = 2143;

    // The services are handed to the collision detail it opens.
    explicit CTxMessageDlg(TxColDetailServices detailServices = {});

    // Shows one message; cancel is offered when allowCancel is set (after a run). Without
    // a message, kContinue at once and no dialog.
    INT_PTR ShowMessage(BOOL allowCancel, const tagMessage* message);

    // Shows the engine's pending errors, taking them from its queue. Without any, kContinue
    // at once and no dialog.
    INT_PTR ShowErrors(BOOL allowCancel);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnButton(UINT id) override;

    const tagMessage* GetShownMessage() const { return m_pCurrent; }
    const std::vector<const tagMessage*>& GetMessages() const { return m_messages; }
    BOOL AllowsCancel() const { return m_bAllowCancel; }
    bool EndsProgram() const { return m_bStop; }
    // Whether a message taken in links a collision detail (the detail button is shown).
    bool OffersDetail() const { return m_bDetail; }
    // The collision detail of the message shown below the list; nothing for a message
    // without one.
    void ShowCollisionDetail();
    // Closing without a choice ends the program for a message that stops it, else goes on.
    INT_PTR DefaultResult() const override;

    // Column 1 of a row: "T<tool> <program> <sequence> : " when any of them is given, then
    // the text and, when there is one, "    ==> " and the detail.
    static std::wstring RowText(const tagMessage& message);
    // The cause's text (and detail) for the edit below the list, and the numbers for the
    // status line: "( code, function, site )", the cause's after them when it has a detail.
    static std::wstring CauseText(const tagMessage& message);
    static std::wstring NumbersText(const tagMessage& message);
    // Makes the row's message the one shown below the list.
    void ShowDetails(int row);

    bool FormButtonShown(UINT id) override;
    std::wstring FormOkText() override;
    bool FormSize(int& width, int& height) override;

private:
    // Notes what a shown message means for the dialog's buttons.
    void TakeIn(const tagMessage& message);
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnListClick(WPARAM wParam, LPARAM lParam);
    CTxListCtrlEx& MessageList() { return List(kList); }

    const tagMessage* m_pCurrent = nullptr;
    std::vector<const tagMessage*> m_messages;
    BOOL m_bAllowCancel = FALSE;
    bool m_bStop = false;
    bool m_bDetail = false;
    TxColDetailServices m_detailServices;
};
