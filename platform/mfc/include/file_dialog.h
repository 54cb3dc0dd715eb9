// The file dialog: what the caller asks (open or save, filters, the filter to preselect,
// the initial path) and what the user chose. DoModal goes to the back-end like every
// dialog: headless a responder keyed by kTxFileDialogTemplate fills m_paths, a GUI
// back-end shows its own file dialog. The caller may add push buttons and check boxes.
#pragma once
#include <string>
#include <vector>

#include "modal_host.h"

constexpr UINT kTxFileDialogTemplate = 0x7E00;

class CFileDialog;

// What the caller hears of its own buttons while the dialog is open.
class CFileDialogEvents {
public:
    virtual ~CFileDialogEvents() = default;
    // The button was pressed; the dialog's m_strCurrentPath, m_strCurrentFolder,
    // m_nCurrentFilter and its drop-down lists tell what the user has chosen so far.
    virtual void OnButtonClicked(CFileDialog& dialog, UINT id) = 0;
};

class CFileDialog : public TxDynamic<CFileDialog, CDialogEx, "CFileDialog"> {
public:
    CFileDialog() : TxDynamic(kTxFileDialogTemplate) {}

    // The filters as description and patterns, from "desc|patterns|desc|patterns|".
    struct Filter {
        std::wstring description;
        std::wstring patterns; // separated by ';'
    };
    std::vector<Filter> GetFilters() const;
    std::wstring GetPathName() const { return m_paths.empty() ? std::wstring() : m_paths.front(); }

    // A push button of the caller's beside the dialog's own; its presses go to the events
    // (the caller keeps them while the dialog runs).
    struct PushButton {
        UINT id = 0;
        std::wstring text;
    };
    void AddPushButton(UINT id, std::wstring text) { m_buttons.push_back({id, std::move(text)}); }
    void SetEvents(CFileDialogEvents* events) { m_pEvents = events; }
    // The back-end (or a responder) reports a press with the choice as it stands.
    void ButtonClicked(UINT id, std::wstring currentPath, int currentFilter, std::wstring currentFolder = {})
    {
        m_strCurrentPath = std::move(currentPath);
        m_nCurrentFilter = currentFilter;
        m_strCurrentFolder = std::move(currentFolder);
        if (m_pEvents)
            m_pEvents->OnButtonClicked(*this, id);
    }

    // A check box of the caller's below the dialog's own controls: shown in the state given,
    // and after OK in the state the user left it (a responder sets it with SetCheck).
    struct CheckBox {
        UINT id = 0;
        std::wstring text;
        bool checked = false;
    };
    void AddCheckBox(UINT id, std::wstring text, bool checked) { m_checkBoxes.push_back({id, std::move(text), checked}); }
    // False for an id the dialog has no box of.
    bool IsChecked(UINT id) const;
    void SetCheck(UINT id, bool checked);

    // A drop-down list of the caller's below the dialog's own controls, after its label: shown
    // with the item given selected; while the dialog is open and after OK it holds the item
    // the user selected (a responder selects with SetComboSelection).
    struct ComboBox {
        UINT id = 0;
        std::wstring label;
        std::vector<std::wstring> items;
        int selected = 0;
    };
    void AddComboBox(UINT id, std::wstring label, std::vector<std::wstring> items, int selected)
    {
        m_comboBoxes.push_back({id, std::move(label), std::move(items), selected});
    }
    static constexpr int kNoComboBox = -1;
    // kNoComboBox for an id the dialog has no list of.
    int GetComboSelection(UINT id) const;
    void SetComboSelection(UINT id, int selected);

    bool m_bOpen = true;
    bool m_bMultiSelect = false;
    std::wstring m_strDefExt;
    std::wstring m_strFilter;
    int m_nFilterIndex = 1; // 1-based; after OK the filter the user chose
    std::wstring m_strInitialPath;
    std::vector<std::wstring> m_paths; // after OK
    std::vector<PushButton> m_buttons;
    std::vector<CheckBox> m_checkBoxes;
    std::vector<ComboBox> m_comboBoxes;
    // After OK: whether Shift was held down as the user confirmed (a responder sets it).
    bool m_bShiftAtOk = false;
    // While the dialog is open: the file chosen or typed so far (empty for none) and the
    // filter shown (1-based).
    std::wstring m_strCurrentPath;
    std::wstring m_strCurrentFolder; // the folder shown, without a trailing '/'
    int m_nCurrentFilter = 1;

private:
    CFileDialogEvents* m_pEvents = nullptr;
};
