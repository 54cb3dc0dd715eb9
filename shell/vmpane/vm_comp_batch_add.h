// Many machine components at once, one per shape file: the user picks a folder and a file
// kind, ticks files of the folder, and OK hands the ticked files' paths back; the pane then
// makes one component per file under its selected item, named after the file.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"

constexpr UINT IDD_VM_COMP_BATCH_ADD = 776;

// The files of the list as a flat tree of check boxes, in file-name order regardless of case;
// each item's data is its number in the order the files were found.
class CVmFileListCtrl : public TxDynamic<CVmFileListCtrl, CTreeCtrl, "CVmFileListCtrl"> {
public:
    CVmFileListCtrl() { m_bCheckBoxes = TRUE; }
    // The folder's files that match each pattern in turn (a file matching two patterns is
    // listed twice), then sorted.
    void Fill(const std::wstring& folder, const std::vector<std::wstring>& patterns);
};

class CVmCompBatchAdd : public TxDynamic<CVmCompBatchAdd, CTxFormDialog, "CVmCompBatchAdd"> {
public:
    static constexpr UINT kChooseFolder = 2471, kFolder = 2470, kList = 1198, kTickAll = 1047, kKind = 2422,
                          kKindLabel = 2421, kFileNameTitle = 20327;
    static constexpr int kKinds = 6;

    CVmCompBatchAdd();
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    CTreeCtrl* FormTree(UINT id) override;

    // The shape code a component of the kind gets, and the kind's file patterns.
    static long ShapeCodeOf(int kind);
    static std::vector<std::wstring> PatternsOf(int kind);
    // The list read again from the folder shown.
    void FillList();
    CVmFileListCtrl& FileList() { return m_wndList; }

    std::wstring m_strFolder;
    std::vector<std::wstring> m_arrFiles;
    int m_nKind = 0;

private:
    CVmFileListCtrl m_wndList;
};
