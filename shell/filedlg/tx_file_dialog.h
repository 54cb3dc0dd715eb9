// CTxFileDialog: every file the program opens or saves is chosen here. The file kind
// (0-33) decides the filters offered and the one preselected; the filter of a slot is a
// string "default extension\ndescription|patterns|". After OK the dialog holds each
// chosen file's path, name and extension and the block that hands the path to the engine.
// Tool files, stocks (in the tile-stock editions) and NC programs are chosen for a tool unit,
// a work or a channel: a group beside the file name offers them, and after OK m_nSelection
// is the one the user chose.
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
// Empty for a kind outside 0-33. The dialog lists them from the highest slot down, some
// kinds with a filter of several slots first.
std::vector<int> TxFileKindSlots(int kind, bool open);

class CTxFileDialog : public TxDynamic<CTxFileDialog, CFileDialog, "CTxFileDialog"> {
public:
    static constexpr UINT kSelectionGroup = 1004, kSelection = 1839, kStoreFolder = 2375;

    // defaultSlot -1 preselects the kind's default filter.
    CTxFileDialog(BOOL open, CWnd* parent, int kind, int selection, BOOL multiSelect, int defaultSlot,
                  BOOL noCustomControls = FALSE);

    void SetInitialPath(const wchar_t* path);
    // The engine's last path of the kind and selection, else its last folder, else the
    // default folder (the project's), as the initial path.
    void LoadInitialFolder();
    INT_PTR DoModal() override;
    // The number of tool units, works or channels the selection group offers (an open dialog
    // of stocks offers a new work too); 0 for a kind without the group.
    int SelectionChoices() const;
    // The group's label ("TUD:", "WORK:", "CH:").
    std::wstring SelectionLabel() const;
    // The folder remembered by the engine as the kind's last folder for that selection.
    void StoreFolderToEngine(const std::wstring& folder, int selection) const;
    // Hands the chosen path to the engine's path registry; 1 when a path was chosen, else 0.
    int StorePathToEngine();
    // The slot of the filter chosen, -1 when the dialog offered none.
    int ChosenSlot() const;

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

private:
    // The NC programs' button that keeps the folder shown for the channel's next dialog.
    class FolderButton : public CFileDialogEvents {
    public:
        void OnButtonClicked(CFileDialog& dialog, UINT id) override;
    };
    void AddSelectionGroup();
    // The filters of the slots, the preselected one chosen (a slot not offered: the last).
    void OfferSlots(std::vector<int> slots, int preselect);
    // A filter ahead of the others, preselected, with the extension a typed name gets.
    void OfferFirst(int slot, const std::wstring& filter, const std::wstring& extension);
    FolderButton m_folderButton;
    bool m_bGroupAdded = false;
};

// A file of the engine's kind chosen to open or to save, starting at the proposal (empty:
// the kind's last folder) and recorded as the kind's path; empty when the user cancelled.
std::wstring TxChooseEnginePath(BOOL open, CWnd* parent, int kind, const std::wstring& proposal);

// The engine's last path of the kind for the selection (index); empty when it has none.
std::wstring TxEngineLastPath(int kind, int selection);
