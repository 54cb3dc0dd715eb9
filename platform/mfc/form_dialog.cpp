// Layout records of the dialogs and the form dialog's control states and data exchange.
#include "form_dialog.h"

#include <algorithm>
#include <mutex>

#include "file_dialog.h"
#include "string_table.h"
#include "plat_draw_surface.h"

namespace {

std::mutex g_layoutMutex;

std::map<UINT, TxFormLayout>& layouts()
{
    // Built on first use, so a registration that runs during static initialisation finds the table
    // constructed whatever the order of the source files.
    static std::map<UINT, TxFormLayout> table;
    return table;
}

// Id 0 stands for no text and gives an empty string without a lookup.
std::wstring stringOf(UINT id)
{
    std::wstring text;
    if (id)
        AfxLoadString(id, text);
    return text;
}

bool isCombo(TxFormKind kind) { return kind == TxFormKind::ComboDropDown || kind == TxFormKind::ComboDropList; }
// Kinds whose user choice is an item of their list.
bool choosesItem(TxFormKind kind) { return isCombo(kind) || kind == TxFormKind::Tab; }

// The tree's items depth first, parents before their children.
std::vector<HTREEITEM> itemsOf(const CTreeCtrl& tree)
{
    std::vector<HTREEITEM> items;
    // The lambda gets itself as an argument because it cannot name itself while it is being
    // defined. Each item is followed by its whole subtree before its next sibling: A with child B,
    // then A's sibling C, gives A, B, C. Checks pairs its flags with items by this order, so
    // changing it would shift the flags a caller has kept.
    const auto walk = [&](auto&& self, HTREEITEM first) -> void {
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
            items.push_back(item);
            self(self, tree.GetChildItem(item));
        }
    };
    walk(walk, tree.GetRootItem());
    return items;
}
bool isRanged(TxFormKind kind) { return kind == TxFormKind::Spin || kind == TxFormKind::Slider; }
// ComboDropList is left out: its text comes from the chosen item and cannot be typed.
bool takesText(TxFormKind kind)
{
    return kind == TxFormKind::Edit || kind == TxFormKind::BrowseEdit || kind == TxFormKind::ComboDropDown;
}

} // namespace

void AfxAddFormLayout(const TxFormLayout& layout)
{
    std::lock_guard<std::mutex> lock(g_layoutMutex);
    // A second layout with the same template id replaces the first. Dialogs already built keep the
    // entries they copied in their constructor.
    layouts()[layout.templateId] = layout;
}

// Layouts keep string ids only. The texts are looked up in TxFormEntriesOf when a dialog is built,
// not here.
TxFormTables::TxFormTables(std::span<const TxStringEntry> strings, std::initializer_list<TxFormLayout> layouts)
{
    AfxAddStrings(strings);
    for (const TxFormLayout& layout : layouts)
        AfxAddFormLayout(layout);
}

// The pointer is used after the lock is released. std::map does not move its nodes, so it stays
// valid while other layouts are added; null means the template id has no layout.
const TxFormLayout* AfxFindFormLayout(UINT templateId)
{
    std::lock_guard<std::mutex> lock(g_layoutMutex);
    const auto found = layouts().find(templateId);
    return found == layouts().end() ? nullptr : &found->second;
}

std::vector<TxFormEntry> TxFormEntriesOf(const TxFormLayout& layout)
{
    std::vector<TxFormEntry> entries;
    for (const TxFormItem& item : layout.items)
        entries.push_back({item.id, item.kind, stringOf(item.stringId), item.row, item.column, item.rowSpan,
                           item.columnSpan, item.page});
    return entries;
}

// ---- TxFormExchange -------------------------------------------------------------------

void TxFormExchange::Text(UINT id, std::wstring& value)
{
    TxFormControl& control = m_dialog.Control(id);
    if (m_saving) {
        value = control.text;
        return;
    }
    control.text = value;
    // An editable combo keeps its selection in step with its text. With items "10" and "20", the
    // text "20" selects 1 and "15" selects -1, while the text itself stays as given.
    if (m_dialog.KindOf(id) == TxFormKind::ComboDropDown) {
        const auto found = std::find(control.items.begin(), control.items.end(), value);
        control.selection = found == control.items.end() ? -1 : static_cast<int>(found - control.items.begin());
    }
}

void TxFormExchange::Check(UINT id, bool& value)
{
    if (m_saving)
        value = m_dialog.Control(id).checked;
    else
        m_dialog.Control(id).checked = value;
}

// The index counts from 0 within the group, in layout order. Saving gives -1 when no button is
// checked; loading an index outside the group, such as -1, unchecks them all.
void TxFormExchange::Radio(UINT firstId, int& index)
{
    const std::vector<UINT> group = m_dialog.RadioGroup(firstId);
    if (m_saving) {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (m_dialog.Control(group[i]).checked)
                index = static_cast<int>(i);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        m_dialog.Control(group[i]).checked = static_cast<int>(i) == index;
}

void TxFormExchange::Index(UINT id, int& index)
{
    TxFormControl& control = m_dialog.Control(id);
    if (m_saving) {
        index = control.selection;
        return;
    }
    // An index outside the list clears both selection and text, so the two cannot disagree. With
    // three items, 2 selects the last one and 3 gives -1 and an empty text. The items must
    // therefore be set before the index is loaded.
    const bool fits = index >= 0 && index < static_cast<int>(control.items.size());
    control.selection = fits ? index : -1;
    control.text = fits ? control.items[index] : std::wstring();
}

void TxFormExchange::Position(UINT id, int& value)
{
    TxFormControl& control = m_dialog.Control(id);
    if (m_saving)
        value = control.position;
    else
        control.position = std::clamp(value, control.lower, std::max(control.lower, control.upper));
}

void TxFormExchange::Color(UINT id, COLORREF& value)
{
    if (m_saving)
        value = m_dialog.Control(id).color;
    else
        m_dialog.Control(id).color = value;
}

// The flags have no ids and match the tree items by position in itemsOf, so the tree must be
// filled before loading and keep its order until saving.
void TxFormExchange::Checks(UINT id, std::vector<bool>& values)
{
    CTxTreeCtrlEx& tree = m_dialog.Tree(id);
    const std::vector<HTREEITEM> items = itemsOf(tree);
    if (m_saving) {
        values.clear();
        for (HTREEITEM item : items)
            values.push_back(tree.GetCheck(item) != FALSE);
        return;
    }
    // Items beyond the end of values are unchecked, and surplus values are ignored.
    for (size_t i = 0; i < items.size(); ++i)
        tree.SetCheck(items[i], i < values.size() && values[i]);
}

// ---- CTxFormDialog --------------------------------------------------------------------

CTxFormDialog::CTxFormDialog(UINT templateId, CWnd* parent) : TxDynamic(templateId, parent)
{
    // Without a layout the dialog has no entries and no control states, so Takes refuses input for
    // any id.
    const TxFormLayout* layout = AfxFindFormLayout(templateId);
    if (!layout)
        return;
    m_titleId = layout->titleId;
    m_entries = TxFormEntriesOf(*layout);
    for (const TxFormEntry& entry : m_entries) {
        // This creates the state of each entry. Control does not add ids later, so an id absent
        // from the layout has no lasting state.
        TxFormControl& control = m_controls[entry.id];
        if (!TxFormHasLabel(entry) && !takesText(entry.kind)) // a label's, a box's or a button's caption
            control.text = entry.text;
        if (entry.kind == TxFormKind::List)
            (m_lists[entry.id] = std::make_unique<CTxListCtrlEx>())->Create(this, entry.id);
        if (entry.kind == TxFormKind::CheckTree) {
            // The dialog owns the tree through m_trees; the reference lets the lines below set up
            // the object just stored.
            auto& tree = m_trees[entry.id] = std::make_unique<CTxTreeCtrlEx>();
            tree->SetParent(this);
            tree->m_bCheckBoxes = TRUE;
        }
    }
}

// Hosts and children point at each other without owning each other, so both directions are cut
// here. A child left with m_pHost set would ask a destroyed host in IsShown, and a host would keep
// a destroyed child in m_children.
CTxFormDialog::~CTxFormDialog()
{
    for (auto& [id, child] : m_children) {
        child->m_pHost = nullptr;
        child->m_nHostId = 0;
    }
    if (m_pHost)
        m_pHost->m_children.erase(m_nHostId);
}

// Puts child into the ChildForm entry id, with links both ways. It refuses the dialog itself, an
// entry of another kind and a child that already sits elsewhere; repeating the call for the same
// place is allowed.
BOOL CTxFormDialog::CreateChild(UINT id, CTxFormDialog& child)
{
    if (&child == this || KindOf(id) != TxFormKind::ChildForm || !HasControl(id))
        return FALSE;
    if (child.m_pHost && (child.m_pHost != this || child.m_nHostId != id))
        return FALSE;
    // The child that held this place loses its host first. Otherwise its destructor would later
    // erase the entry that by then belongs to the new child. Its m_nHostId may stay, as it is read
    // only while m_pHost is set.
    if (const auto held = m_children.find(id); held != m_children.end() && held->second != &child)
        held->second->m_pHost = nullptr;
    m_children[id] = &child;
    child.m_pHost = this;
    child.m_nHostId = id;
    // a child made once keeps its window; a host opened again fills it again
    if (child.GetSafeHwnd())
        return child.OnInitDialog();
    return child.Create(child.GetTemplateId(), this);
}

CTxFormDialog* CTxFormDialog::Child(UINT id) const
{
    const auto found = m_children.find(id);
    return found == m_children.end() ? nullptr : found->second;
}

// Loads the values into the controls after setting the title. CreateChild calls this again for a
// child that already has its window, so an override must cope with running more than once.
BOOL CTxFormDialog::OnInitDialog()
{
    if (m_titleId)
        SetWindowText(stringOf(m_titleId).c_str());
    UpdateData(false);
    return TRUE;
}

void CTxFormDialog::OnOK()
{
    // The controls are read back before the dialog ends, so the caller finds the values updated
    // when it sees IDOK.
    UpdateData(true);
    EndDialog(IDOK);
}

// DoDataExchange serves both directions: the saving flag in the exchange decides whether each call
// reads the control or fills it.
void CTxFormDialog::UpdateData(bool saving)
{
    TxFormExchange exchange(*this, saving);
    DoDataExchange(exchange);
}

TxFormControl& CTxFormDialog::Control(UINT id)
{
    const auto found = m_controls.find(id);
    if (found != m_controls.end())
        return found->second;
    // An unknown id gets a fresh default state, so reading it gives defaults and writing to it has
    // no lasting effect. All unknown ids share this one object: a second such call resets what an
    // earlier reference points to.
    m_scratch = TxFormControl{};
    return m_scratch;
}

TxFormKind CTxFormDialog::KindOf(UINT id) const
{
    for (const TxFormEntry& entry : m_entries)
        if (entry.id == id)
            return entry.kind;
    // An unknown id counts as a label, a kind that none of the input handlers below acts on.
    return TxFormKind::Label;
}

void CTxFormDialog::SetItems(UINT id, std::vector<std::wstring> items)
{
    TxFormControl& control = Control(id);
    control.items = std::move(items);
    // A shorter list can leave the old index past its end: with selection 4 and three new items it
    // becomes -1. An index that still fits is kept, even if another item now stands there.
    if (control.selection >= static_cast<int>(control.items.size()))
        control.selection = -1;
    if (KindOf(id) == TxFormKind::Tab && control.selection < 0 && !control.items.empty())
        control.selection = 0; // a row of tabs always shows one
}

// An upper bound below the lower one is raised to it: SetRange(5, 2) gives the range 5 to 5 and
// puts the position at 5. A position outside the new range moves to the nearer end.
void CTxFormDialog::SetRange(UINT id, int lower, int upper)
{
    TxFormControl& control = Control(id);
    control.lower = lower;
    control.upper = std::max(lower, upper);
    control.position = std::clamp(control.position, control.lower, control.upper);
}

// A group is the unbroken run of radio buttons from firstId on, in layout order. For radios 1 and
// 2, a label, then radio 3, the group of 1 is {1, 2}. If firstId is absent or no radio button, the
// result is empty. Moving entries in a layout can therefore split or join groups.
std::vector<UINT> CTxFormDialog::RadioGroup(UINT firstId) const
{
    std::vector<UINT> group;
    bool inGroup = false;
    for (const TxFormEntry& entry : m_entries) {
        if (entry.id == firstId)
            inGroup = entry.kind == TxFormKind::RadioButton;
        else if (inGroup && entry.kind != TxFormKind::RadioButton)
            break;
        if (inGroup)
            group.push_back(entry.id);
    }
    return group;
}

// The gate for user input: the id must be in the layout, enabled and shown. Code of the dialog
// that writes through Control does not pass it.
bool CTxFormDialog::Takes(UINT id) const
{
    const auto found = m_controls.find(id);
    return found != m_controls.end() && found->second.enabled && IsShown(id);
}

void CTxFormDialog::SetEntryPage(UINT id, int page)
{
    for (TxFormEntry& entry : m_entries)
        if (entry.id == id && entry.page >= 0)
            entry.page = page;
}

bool CTxFormDialog::IsShown(UINT id) const
{
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [id](const TxFormEntry& e) { return e.id == id; });
    if (entry == m_entries.end())
        return false;
    if (const auto state = m_controls.find(id); state != m_controls.end() && !state->second.visible)
        return false;
    // A child form is hidden along with the entry that holds it, so the question goes up through
    // the hosts.
    if (m_pHost && !m_pHost->IsShown(m_nHostId))
        return false;
    const TxFormEntry* tab = TxFormTabOf(m_entries, *entry);
    if (!tab)
        return true;
    const auto state = m_controls.find(tab->id);
    // The entry shows when its page is the tab's selected one, and the tab itself must be shown:
    // with selection 1, entries of page 1 pass and those of page 0 do not. The recursion lets a
    // hidden tab, or one on another page, hide what lies on it.
    return state != m_controls.end() && state->second.selection == entry->page && IsShown(tab->id);
}

void CTxFormDialog::FormTyped(UINT id, const std::wstring& text)
{
    if (!Takes(id) || Control(id).readOnly || !takesText(KindOf(id)))
        return;
    std::wstring typed = text;
    // A maxChars of 0 or less sets no limit; with 3, "12345" is cut to "123".
    if (const int most = Control(id).maxChars; most > 0 && typed.size() > static_cast<size_t>(most))
        typed.resize(static_cast<size_t>(most));
    // The exchange in its loading direction writes the control and also moves the selection of an
    // editable combo.
    TxFormExchange(*this, false).Text(id, typed);
}

void CTxFormDialog::FormKeyPressed(UINT id, UINT key)
{
    if (Takes(id) && !Control(id).readOnly && KindOf(id) == TxFormKind::KeyCapture)
        OnKeyPressed(id, key);
}

bool CTxFormDialog::FormEnterPressed(UINT id) { return Takes(id) && Control(id).keepsEnter; }

void CTxFormDialog::FormClicked(UINT id)
{
    if (!Takes(id))
        return;
    switch (KindOf(id)) {
    case TxFormKind::CheckBox: Control(id).checked = !Control(id).checked; break;
    case TxFormKind::RadioButton: {
        // the group is the run of radio buttons around the one clicked
        const auto clicked = std::find_if(m_entries.begin(), m_entries.end(),
                                          [id](const TxFormEntry& entry) { return entry.id == id; });
        auto first = clicked;
        // RadioGroup only looks forward, so the start of the run must be found first. In a run A,
        // B, C a click on C goes back to A, and the loop below then unchecks A and B.
        while (first != m_entries.begin() && std::prev(first)->kind == TxFormKind::RadioButton)
            --first;
        const UINT firstId = first->id;
        for (UINT member : RadioGroup(firstId))
            Control(member).checked = member == id;
        break;
    }
    case TxFormKind::BrowseEdit:
        if (!Control(id).readOnly)
            OnBrowse(id);
        break;
    case TxFormKind::PushButton: OnButton(id); break;
    default: break;
    }
}

void CTxFormDialog::FormSelected(UINT id, int index)
{
    if (!Takes(id))
        return;
    const TxFormKind kind = KindOf(id);
    // Stores selection and text together; an index outside the list clears both. For a tab this is
    // also the page switch, since IsShown compares pages with the selection.
    if (choosesItem(kind))
        TxFormExchange(*this, false).Index(id, index);
    if (kind == TxFormKind::MenuButton && index >= 0 && index < static_cast<int>(Control(id).items.size())) {
        // Stored before OnMenu, so the handler already finds the new choice in the control.
        Control(id).selection = index;
        OnMenu(id, index);
    }
    // the position tells equal colours of the palette apart; the colour follows
    if (kind == TxFormKind::ColorButton && index >= 0 && index < static_cast<int>(Control(id).palette.size()))
        Control(id).selection = index;
}

void CTxFormDialog::FormColored(UINT id, COLORREF color)
{
    if (Takes(id) && (KindOf(id) == TxFormKind::ColorButton || KindOf(id) == TxFormKind::ColourGrid))
        Control(id).color = color;
}

void CTxFormDialog::FormTreeChecked(UINT id, TxTreeItem* item, bool checked)
{
    if (Takes(id) && KindOf(id) == TxFormKind::CheckTree)
        if (CTreeCtrl* tree = FormTree(id))
            tree->SetCheck(item, checked);
}

void CTxFormDialog::FormTreeSelected(UINT id, TxTreeItem* item)
{
    if (Takes(id) && KindOf(id) == TxFormKind::CheckTree)
        if (CTreeCtrl* tree = FormTree(id))
            tree->SelectItem(item);
}

void CTxFormDialog::FormTreeDoubleClicked(UINT id, TxTreeItem* item)
{
    // FormTree returns the base class, while the label click belongs to CTxTreeCtrlEx, hence the
    // cast.
    if (Takes(id) && KindOf(id) == TxFormKind::CheckTree)
        if (auto* tree = DynamicDownCast<CTxTreeCtrlEx>(FormTree(id)))
            tree->DoubleClickLabel(item);
}

void CTxFormDialog::FormTreeRightClicked(UINT id, TxTreeItem* item)
{
    if (Takes(id) && KindOf(id) == TxFormKind::CheckTree)
        if (auto* tree = DynamicDownCast<CTxTreeCtrlEx>(FormTree(id)))
            tree->RightClickItem(item);
}

// For an id without a list this returns the shared m_scratchList, so the caller needs no check.
// FormList answers the same case with null, for callers that must tell the difference.
CTxListCtrlEx& CTxFormDialog::List(UINT id)
{
    const auto found = m_lists.find(id);
    return found == m_lists.end() ? m_scratchList : *found->second;
}

CTxTreeCtrlEx& CTxFormDialog::Tree(UINT id)
{
    const auto found = m_trees.find(id);
    return found == m_trees.end() ? m_scratchTree : *found->second;
}

CTxListCtrlEx* CTxFormDialog::FormList(UINT id)
{
    const auto found = m_lists.find(id);
    return found == m_lists.end() ? nullptr : found->second.get();
}

CTreeCtrl* CTxFormDialog::FormTree(UINT id)
{
    const auto found = m_trees.find(id);
    return found == m_trees.end() ? nullptr : found->second.get();
}

void CTxFormDialog::SetImage(UINT id, const CTxImageList& images, int index)
{
    // An index outside the image list gives a null icon, which removes the control's image.
    std::unique_ptr<TxIcon> icon = images.GetIcon(index);
    Control(id).image = std::shared_ptr<const TxIcon>(std::move(icon));
}

// The surface is borrowed, not owned. PreviewSurface hands it out until it is replaced or removed
// with null, so it must be removed before it is destroyed.
void CTxFormDialog::FormSurface(UINT id, PlatDrawSurface* surface)
{
    if (surface)
        m_surfaces[id] = surface;
    else
        m_surfaces.erase(id);
}

// A surface registered through FormSurface comes first. Without one, the dialog makes an offscreen
// surface on the first request and keeps it; width and height matter only for that creation. A
// failed creation leaves the slot null, so the next call tries again.
PlatDrawSurface* CTxFormDialog::PreviewSurface(UINT id, int width, int height)
{
    if (KindOf(id) != TxFormKind::Preview)
        return nullptr;
    if (const auto shown = m_surfaces.find(id); shown != m_surfaces.end())
        return shown->second;
    std::unique_ptr<PlatDrawSurface>& own = m_offscreen[id];
    if (!own) {
        std::string error;
        own = platCreatePbufferSurface(width, height, &error);
    }
    return own.get();
}

void CTxFormDialog::RedrawPreview(UINT id)
{
    // With no surface, or one that cannot be made current, OnPreviewPaint is skipped. Done follows
    // only a successful MakeCurrent.
    PlatDrawSurface* surface = PreviewSurface(id);
    if (!surface || !surface->MakeCurrent())
        return;
    OnPreviewPaint(id, *surface);
    surface->Done();
}

void CTxFormDialog::FormCaretMoved(UINT id, int start, int end)
{
    TxFormControl& control = Control(id);
    control.selectionStart = start;
    control.selectionEnd = end;
}

void CTxFormDialog::FormMoved(UINT id, int position)
{
    // Position clamps the value to the control's range, so the caller may pass a raw one.
    if (Takes(id) && isRanged(KindOf(id)))
        TxFormExchange(*this, false).Position(id, position);
}

void CTxFormDialog::OnBrowse(UINT id)
{
    CFileDialog chooser;
    chooser.m_strInitialPath = Control(id).text;
    // Cancelling, or OK without a path, leaves the old text in place.
    if (chooser.DoModal() == IDOK && !chooser.GetPathName().empty())
        Control(id).text = chooser.GetPathName();
}
