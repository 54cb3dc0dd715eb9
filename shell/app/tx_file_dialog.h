// CTxFileDialog: every file the program opens or saves is chosen here. The file kind
// (0-33) decides the filters offered and the one preselected; the filter of a slot is a
// string "default extension\ndescription|patterns|". After OK the dialog holds each
// chosen file's path, name and extension and the block that hands the path to the engine.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "afx_collections.h"
#include "file_dialog.h"

constexpr int kTxFileKinds = 34;
constexpr int kTxFilterSlots = 35;

// The string id of filter slot 0-34; 0 out of range.
UINT TxFilterStringId(int slot);
// The slots the open or save dialog of the kind offers; the last is the kind's default.
// Empty for a kind outside 0-33.
std::vector<int> TxFileKindSlots(int kind, bool open);

class CTxFileDialog : public TxDynamic<CTxFileDialog, CFileDialog, "CTxFileDialog"> {
public:
    // defaultSlot -1 preselects the kind's default filter.
    CTxFileDialog(BOOL open, CWnd* parent, int kind, int selection, BOOL multiSelect, int defaultSlot,
                  BOOL noCustomControls = FALSE);

    void SetInitialPath(const wchar_t* path);
    // The engine's last path of the kind and selection, else its last folder, else the
    // default folder (the project's), as the initial path.
    void LoadInitialFolder();
    INT_PTR DoModal() override;
    // Hands the chosen path to the engine's path registry; 1 when a path was chosen, else 0.
    int StorePathToEngine();

    // The default folder: the current project's folder with a trailing '/'.
    static void SetDefaultFolder(const std::wstring& folder);

    int m_nKind;
    int m_nSelection;
    bool m_bNoCustomControls;
    bool m_bPathChosen = false;
    CStringArray m_names;
    CStringArray m_extensions;
    std::vector<int> m_slots; // the slot of each filter offered, in order
    tagGUIPackParams m_params{};
};

// A file of the engine's kind chosen to open or to save, starting at the proposal (empty:
// the kind's last folder) and recorded as the kind's path; empty when the user cancelled.
std::wstring TxChooseEnginePath(BOOL open, CWnd* parent, int kind, const std::wstring& proposal);

// The engine's last path of the kind for the selection (index); empty when it has none.
std::wstring TxEngineLastPath(int kind, int selection);
