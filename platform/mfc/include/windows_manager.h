// The window list of an MDI frame: the frame's child windows by title, of which the
// selected ones can be activated or closed. The program's variant shows its help button
// only when the frame asked for one.
#pragma once
#include <string>
#include <vector>

#include "modal_host.h"

class CMFCWindowsManagerDialog : public TxDynamic<CMFCWindowsManagerDialog, CDialogEx, "CMFCWindowsManagerDialog"> {
public:
    static constexpr UINT kTemplateId = 30721;
    static constexpr UINT kHelpButtonId = 16921;

    CMFCWindowsManagerDialog(CMDIFrameWndEx* frame, BOOL helpButton);

    // Lists the frame's child windows, the active one selected.
    BOOL OnInitDialog() override;
    BOOL IsControlVisible(UINT id) const;
    void ShowControl(UINT id, BOOL show);

    struct Entry {
        std::wstring title;
        HWND window;
    };
    const std::vector<Entry>& Windows() const { return m_windows; }
    // Rows of Windows(); out-of-range rows are dropped.
    void Select(std::vector<int> rows);
    const std::vector<int>& Selection() const { return m_selection; }
    // The first selected window becomes the active child; the dialog ends with IDOK.
    void ActivateSelected();
    // Asks every selected window to close; the list keeps the others, none selected.
    void CloseSelected();

protected:
    CMDIFrameWndEx* m_pFrame;
    BOOL m_bHelpButton;

private:
    void Fill();

    std::vector<Entry> m_windows;
    std::vector<int> m_selection;
    std::vector<UINT> m_hiddenControls;
};

class CTxWindowsManagerDialog : public TxDynamic<CTxWindowsManagerDialog, CMFCWindowsManagerDialog, "CTxWindowsManagerDialog"> {
public:
    using TxDynamic::TxDynamic;
    BOOL OnInitDialog() override;
};
