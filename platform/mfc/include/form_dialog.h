// Dialogs laid out as data. A layout record per template id lists the dialog's controls
// (id, kind, grid cell and span, the string id of its text) and the caption's string id;
// it is kept beside the dialog's class and entered at start-up. CTxFormDialog keeps one
// control state per record: a responder (tests, batch runs) reads and fills those states
// as the user would, a toolkit back-end shows them as widgets. Its data exchange moves the
// dialog's members into the states when the dialog opens and back when OK is pressed;
// Cancel leaves the members as they were.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dialog_form.h"
#include "image_list.h"
#include "list_ctrl_ex.h"
#include "tree_ctrl_ex.h"
#include "tx_dialog.h"
#include "plat_draw_surface.h"
#include "string_table.h"

struct TxFormItem {
    UINT id = 0;
    TxFormKind kind = TxFormKind::Edit;
    UINT stringId = 0; // 0: no text
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int page = -1; // on that page of the tab control whose cells hold it
};

// The items are in tab order; a run of radio buttons next to each other is one group.
struct TxFormLayout {
    UINT templateId = 0;
    UINT titleId = 0;
    std::span<const TxFormItem> items;
};

// The items stay the caller's (static tables); a later layout of a template replaces the
// earlier one.
void AfxAddFormLayout(const TxFormLayout& layout);
// Null when no layout was entered for the template.
const TxFormLayout* AfxFindFormLayout(UINT templateId);
// The layout's controls with their texts from the string table.
std::vector<TxFormEntry> TxFormEntriesOf(const TxFormLayout& layout);
// A source file's texts and form layouts, entered at start-up, the texts first:
//     const TxFormTables g_tables{kStrings, {{IDD, kTitleId, kItems}}};
struct TxFormTables {
    TxFormTables(std::span<const TxStringEntry> strings, std::initializer_list<TxFormLayout> layouts);
};

class CTxFormDialog;

// One pass of the data exchange: to the controls (Saving false) or from them.
class TxFormExchange {
public:
    TxFormExchange(CTxFormDialog& dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}
    bool Saving() const { return m_saving; }

    // An edit's, a browse edit's or a drop-down's text.
    void Text(UINT id, std::wstring& value);
    void Check(UINT id, bool& value);
    // The radio button on in the group that starts with firstId: 0 for the first, -1 none.
    void Radio(UINT firstId, int& index);
    // A combo box's chosen item, -1 for none.
    void Index(UINT id, int& index);
    // A spin's or a slider's value, kept within its range when shown.
    void Position(UINT id, int& value);
    // A colour button's colour (-1: automatic).
    void Color(UINT id, COLORREF& value);
    // The check boxes of a tree's items, the items taken depth first (parents before
    // their children); items past the values are cleared.
    void Checks(UINT id, std::vector<bool>& values);

private:
    CTxFormDialog& m_dialog;
    bool m_saving;
};

class CTxFormDialog : public TxDynamic<CTxFormDialog, CTxDialog, "CTxFormDialog">, public TxDialogForm {
public:
    // The controls come from the template's layout record (none without one).
    explicit CTxFormDialog(UINT templateId, CWnd* parent = nullptr);
    // A host and its children let go of each other.
    ~CTxFormDialog() override;

    // The caption from the layout's string, then the members to the controls.
    BOOL OnInitDialog() override;
    // The controls to the members, then the dialog ends with IDOK.
    void OnOK() override;
    // Both directions of the data exchange; the dialog's members are its own.
    virtual void DoDataExchange(TxFormExchange&) {}
    void UpdateData(bool saving);

    // A browse edit's button: a file dialog opening at the edit's text, whose choice the
    // edit takes.
    virtual void OnBrowse(UINT id);
    // A push button's press.
    virtual void OnButton(UINT) {}
    // A menu button's item chosen.
    virtual void OnMenu(UINT, int) {}
    // A key pressed in a key-capture field (its virtual-key code); the dialog decides what
    // the field shows.
    virtual void OnKeyPressed(UINT, UINT) {}
    // A preview wants painting: its surface is current on the calling thread; the dialog
    // draws and swaps.
    virtual void OnPreviewPaint(UINT, PlatDrawSurface&) {}

    // The state of a control of the layout; a scratch state for an id it does not have.
    TxFormControl& Control(UINT id);
    bool HasControl(UINT id) const { return m_controls.count(id) != 0; }
    TxFormKind KindOf(UINT id) const;
    // A combo box's list (the choice is cleared when it no longer fits); a tab control's
    // tabs (the first is chosen when none is).
    void SetItems(UINT id, std::vector<std::wstring> items);
    // A spin's or a slider's range (the value is brought into it).
    void SetRange(UINT id, int lower, int upper);
    // The radio buttons of the group that starts with firstId.
    std::vector<UINT> RadioGroup(UINT firstId) const;
    // Whether the control is shown: not when its state is hidden, one on a tab control's page
    // only while that page's tab is chosen. The user reaches no control that is not shown.
    bool IsShown(UINT id) const;
    // The list and tree of a layout's List and CheckTree records; the list's notifications
    // come to this dialog. A scratch control for an id the layout does not have.
    CTxListCtrlEx& List(UINT id);
    CTxTreeCtrlEx& Tree(UINT id);
    // An image control shows the list's image (nothing for an index not in it).
    void SetImage(UINT id, const CTxImageList& images, int index);
    // The layout's ChildForm control id holds child: the child becomes a modeless child of
    // this dialog (its OnInitDialog runs), and its controls are shown, and take input, only
    // while that control is. FALSE when the layout has no such control, or the child is
    // this dialog or another's already.
    BOOL CreateChild(UINT id, CTxFormDialog& child);
    // The child a ChildForm control holds (null: none), and the host of a child (null: none).
    CTxFormDialog* Child(UINT id) const;
    CTxFormDialog* HostForm() const { return m_pHost; }
    // A preview's surface: the back-end's window surface once it has one, else an
    // off-screen one of the size given; null when neither can be made.
    PlatDrawSurface* PreviewSurface(UINT id, int width = 160, int height = 120);
    // Paints the preview now (OnPreviewPaint with its surface current).
    void RedrawPreview(UINT id);

    // Puts the layout's control on another page of its tab control (a dialog whose tabs
    // depend on what it edits); before the back-end lays the form out, in OnInitDialog.
    void SetEntryPage(UINT id, int page);

    std::vector<TxFormEntry> FormEntries() const override { return m_entries; }
    TxFormControl FormState(UINT id) override { return Control(id); }
    // What the user does; a disabled or read-only control takes none of it.
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormCaretMoved(UINT id, int start, int end) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormMoved(UINT id, int position) override;
    void FormKeyPressed(UINT id, UINT key) override;
    // An edit that keeps Enter (its state's keepsEnter) takes it as its commit.
    bool FormEnterPressed(UINT id) override;
    void FormColored(UINT id, COLORREF color) override;
    void FormTreeChecked(UINT id, TxTreeItem* item, bool checked) override;
    // The item becomes the tree's selection.
    void FormTreeSelected(UINT id, TxTreeItem* item) override;
    // The tree tells its parent (this form) as UM_TREE_DBLCLK and UM_TREE_RCLICK.
    void FormTreeDoubleClicked(UINT id, TxTreeItem* item) override;
    void FormTreeRightClicked(UINT id, TxTreeItem* item) override;
    CTxListCtrlEx* FormList(UINT id) override;
    CTreeCtrl* FormTree(UINT id) override;
    TxDialogForm* FormChild(UINT id) override { return Child(id); }
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    void FormPaint(UINT id) override { RedrawPreview(id); }

private:
    bool Takes(UINT id) const;

    UINT m_titleId = 0;
    std::vector<TxFormEntry> m_entries;
    std::map<UINT, TxFormControl> m_controls;
    TxFormControl m_scratch;
    std::map<UINT, std::unique_ptr<CTxListCtrlEx>> m_lists;
    std::map<UINT, std::unique_ptr<CTxTreeCtrlEx>> m_trees;
    std::map<UINT, PlatDrawSurface*> m_surfaces;                 // the back-end's
    std::map<UINT, std::unique_ptr<PlatDrawSurface>> m_offscreen; // made here, without one
    std::map<UINT, CTxFormDialog*> m_children; // not owned
    CTxFormDialog* m_pHost = nullptr;
    UINT m_nHostId = 0;
    CTxListCtrlEx m_scratchList;
    CTxTreeCtrlEx m_scratchTree;
};
