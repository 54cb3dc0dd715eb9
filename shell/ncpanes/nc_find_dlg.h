// The find dialog of the NC panes: the search text and its options. It searches nothing
// itself: find next and mark-all go to the main window, which has the panes search.
#pragma once
#include <string>

#include "form_dialog.h"

constexpr UINT IDD_NC_FIND = 636;

class CNcFindReplace : public TxDynamic<CNcFindReplace, CTxFormDialog, "CNcFindReplace"> {
public:
    static constexpr UINT kPrompt = 2180, kWholeWord = 1040, kMatchCase = 1041, kDirection = 1072;
    static constexpr UINT kUp = 1056, kDown = 1057, kMarkAll = 2181, kText = 1152, kMarkResult = 2288;

    explicit CNcFindReplace(HWND mainWindow = nullptr);

    BOOL OnInitDialog() override;
    // Find next: the dialog stays open.
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;
    bool FormPlace(int& left, int& top) override;
    void FormPlaced(int left, int top) override;

    // Forward, whole word, match case as the controls stand.
    int GetSearchFlags();
    std::wstring GetSearchText();
    void UpdateMarkButton();

    std::wstring m_strText;
    int m_nFlags = 1;
    // Where it opens and, once closed, where the user left it (-1: the toolkit's place).
    int m_nLeft = -1;
    int m_nTop = -1;

private:
    HWND m_hMain;
};
