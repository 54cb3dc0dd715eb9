// The assembly dialog as a form: the engine's list of items in a list, the current item's
// position beside it, the preview of the whole assembly and the item menu.
#include "workdlg/assem_dlg.h"

#include <cwchar>

#include "engine_status_codes.h"
#include "gui_assembly.h"
#include "gui_assembly_views.h"
#include "gui_files.h"
#include "gui_view.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"
#include "view.h"
#include "workdlg/setup_format.h"
#include "workdlg/wrkjig_item_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

// Lets the user build an assembly from items that the engine keeps; the form holds only row
// numbers, labels, and the current and copied index. Each change is packed into a parameter block
// and sent with guiSetListAssem, where takes() says which kind of change it is. After an item is
// added, changed or deleted, FillItemTree reads the whole list back, selects a row and fits the
// preview. The engine's list has to be started with the assembly type before any of this, and the
// preview ends before the dialog does. OK has the engine assemble the items and can then save the
// result and open it as the work file.
constexpr UINT kTextStockCaption = 31210, kTextJigCaption = 31211, kTextStockItem = 31212, kTextJigItem = 31213,
               kTextBox = 31214, kTextBar = 31215, kTextRotation = 31216, kTextAdd = 31217, kTextDelete = 31218,
               kTextItems = 31219, kTextMenu = 31220, kTextNew = 31221, kTextDeleteItem = 31222, kTextCopy = 31223,
               kTextPaste = 31224, kTextCorners = 31225, kTextCornerName = 31226, kTextPosition = 31227,
               kTextAssemble = 31228, kTextClose = 31229, kTextPointSource = 31233, kTextNoStock = 31237;
using D = CAssem;

#include "workdlg/assem_dlg.txres.inc"

constexpr int kLabelWidth = 260;
constexpr int kNameChars = 64;

// The length is limited to the 64 characters of the field, so a name that fills it without a
// closing zero is still read correctly.
std::wstring nameOf(const tagGUIPackParams& block)
{
    const GuiAssemItem item{block};
    return std::wstring(item.name(), wcsnlen(item.name(), kNameChars));
}

// A failed call counts as no stock. Only the first of the three counts is asked for.
bool hasStock()
{
    long works = 0;
    return guiGetAllItemCntWJ(&works, nullptr, nullptr) == 0 && works > 0;
}

} // namespace

// Left and right click share one handler, so a right click also makes the row the current item.
const TxMessageMap* CAssem::GetThisMessageMap()
{
    return msgmap::Chain<CAssem, CTxFormDialog>({
        msgmap::OnMessage<&CAssem::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CAssem::OnRowClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CAssem::OnRowClick>(UM_LIST_RCLICK),
        msgmap::OnMessage<&CAssem::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

// Any type other than the jig assembly is taken as the stock assembly, so the rest of the class
// needs to tell only two cases apart.
CAssem::CAssem(int type, TxAssemServices services, CWnd* parent)
    : TxDynamic(IDD, parent, kPreview, nullptr, false), m_nType(type == kJigAssembly ? kJigAssembly : kStockAssembly),
      m_services(std::move(services))
{
}

// Also covers a dialog that is destroyed without OK or Cancel; after either of them the preview's
// Term runs here a second time. The engine's list is ended only if OnInitDialog got as far as
// starting it.
CAssem::~CAssem()
{
    m_preview.Term();
    // the engine keeps the list of this type for the next time
    if (m_bInitialised)
        guiTermAssem();
}

// The callback is optional; without it the engine's messages are not shown from here.
void CAssem::ShowErrors()
{
    if (m_services.showErrors)
        m_services.showErrors();
}

BOOL CAssem::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    SetWindowText(TxLoadString(m_nType == kJigAssembly ? kTextJigCaption : kTextStockCaption).c_str());
    tagGUIPackParams init{};
    const GuiAssemList assembly{init};
    // The type goes into the block before the call, as it tells the engine which of its lists to
    // start.
    assembly.type() = m_nType;
    if (guiInitAssem(&init) < 0)
        ShowErrors();
    m_bInitialised = true;
    CTxListCtrlEx& list = List(kItems);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click reshapes the item, it edits no cell
    if (list.GetColumnCount() == 0)
        list.InsertColumn(0, TxLoadString(kTextItems).c_str(), kLabelWidth);
    Control(kPointSource).items = m_services.pointSources;
    // Enter in a position takes it, as leaving the field does; Assemble is the user's click
    for (UINT id : {kPosX, kPosX + 1, kPosX + 2, kAngle})
        Control(id).keepsEnter = true;
    // The preview has to be set up before the list is filled, because selecting a row already
    // redraws it. A failure is reported and the dialog opens all the same.
    if (m_preview.Init(kPreviewKind) != 0)
        ShowErrors();
    FillItemTree(0);
    return shown;
}

// Joins the item text with the index counted from 1, then the name if there is one, then the
// shape. An unnamed STL item at index 2 ends in "3 / STL"; a shape code other than the three known
// ones adds nothing.
std::wstring CAssem::ItemLabel(int32_t code, int index, const std::wstring& name) const
{
    std::wstring label = TxLoadString(m_nType == kJigAssembly ? kTextJigItem : kTextStockItem) + std::to_wstring(index + 1);
    if (!name.empty())
        label += L" / " + name;
    if (code == kBox)
        label += L" / " + TxLoadString(kTextBox);
    else if (code == kCylinder)
        label += L" / " + TxLoadString(kTextBar);
    else if (code == kStl)
        label += L" / STL";
    return label;
}

// Rebuilds rows and labels from the engine and then selects the item with the given index. If
// there is no such item, the last row is taken: with three items, asking for 5 selects row 2. An
// empty list gives row -1, which SelectRow treats as no selection.
void CAssem::FillItemTree(int select)
{
    m_rows.clear();
    m_labels.clear();
    // Puts the engine's reading back to the first item. The loop asks with index -1 for the next
    // item each time, so without this reset a second fill would not begin at the start.
    guiResetListAssem();
    for (int index = 0;; ++index) {
        tagGUIPackParams block{};
        const GuiAssemItem item{block};
        item.index() = -1;
        if (guiGetListAssem(&block) != 1)
            break;
        m_rows.push_back(index);
        m_labels.push_back(ItemLabel(item.shape(), index, nameOf(block)));
    }
    CTxListCtrlEx& list = List(kItems);
    // The list is given only a row count and fetches its texts through OnCellInfo, so the labels
    // must be complete before this call.
    list.SetItemCountEx(static_cast<int>(m_rows.size()));
    int row = -1;
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r] == select)
            row = static_cast<int>(r);
    if (row < 0)
        row = static_cast<int>(m_rows.size()) - 1;
    SelectRow(row);
    m_preview.ApplyFit(true);
}

// Makes a row the current item, in the list, in the fields and in the engine.
void CAssem::SelectRow(int row)
{
    CTxListCtrlEx& list = List(kItems);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        list.ClearSelection();
        // With no selection the current index is 0, which looks like the first item. Code that
        // uses it therefore tests first whether there are any rows.
        m_nCurrent = 0;
        for (UINT id : {kPosX, kPosX + 1, kPosX + 2, kAngle, kPointSource})
            Control(id).enabled = false;
        Control(kDelete).enabled = false;
        UpdateMenu();
        return;
    }
    list.SelectItem(row);
    m_nCurrent = m_rows[static_cast<size_t>(row)];
    tagGUIPackParams block{};
    const GuiAssemItem item{block};
    item.index() = m_nCurrent;
    guiGetListAssem(&block);
    // The ids of the three position fields follow one another, X first, so axis 0 to 2 can be
    // added to kPosX; FormTyped relies on the same order.
    for (int axis = 0; axis < 3; ++axis) {
        Control(kPosX + static_cast<UINT>(axis)).enabled = true;
        Control(kPosX + static_cast<UINT>(axis)).text = TxSetupNumberText(item.position(axis));
    }
    // The first value is an angle only for an STL item. Other shapes show 0 in a disabled field,
    // and SetPosition later sends that 0 along.
    const bool stl = item.shape() == kStl;
    Control(kAngle).enabled = stl;
    Control(kAngle).text = TxSetupNumberText(stl ? item.value(0) : 0.0);
    Control(kDelete).enabled = true;
    Control(kPointSource).enabled = true;
    // The engine is told of the selection before the preview is redrawn, so that the drawing can
    // follow it.
    tagGUIPackParams chosen{};
    const GuiAssemSelection selection{chosen};
    selection.select() = 1;
    selection.index() = m_nCurrent;
    guiSelectedListAssem(&chosen);
    UpdateMenu();
    RedrawPreview(kPreview);
}

// Builds the list of commands possible right now. A negative copied index means that nothing has
// been copied. The corner jigs are offered only in a jig assembly while Ctrl is held, which the
// high bit of GetKeyState shows.
std::vector<UINT> CAssem::MenuCommands() const
{
    // the form's menus have no greyed items: what cannot be done now is not offered
    std::vector<UINT> commands{kNewItem};
    if (!m_rows.empty()) {
        commands.push_back(kDeleteItem);
        commands.push_back(kCopyItem);
    }
    if (m_nCopied >= 0)
        commands.push_back(kPasteItem);
    if (m_nType == kJigAssembly && (GetKeyState(VK_CONTROL) & 0x8000))
        commands.push_back(kCornerJigs);
    return commands;
}

void CAssem::UpdateMenu()
{
    // The texts are made in the order of the stored commands, because OnMenu gets back only the
    // position of the chosen entry and looks the command up by it.
    m_menu = MenuCommands();
    std::vector<std::wstring> texts;
    for (UINT command : m_menu) {
        const UINT text = command == kNewItem      ? kTextNew
                          : command == kDeleteItem ? kTextDeleteItem
                          : command == kCopyItem   ? kTextCopy
                          : command == kPasteItem  ? kTextPaste
                                                   : kTextCorners;
        texts.push_back(TxLoadString(text));
    }
    SetItems(kItemMenu, std::move(texts));
}

// A negative index makes a new item, any other changes the shape of that item. Cancelling the
// shape dialog changes nothing, as only the local block has been touched.
void CAssem::EditItemShape(int index)
{
    // the block goes to the shape dialog as a shape and comes back to the list as an item
    tagGUIPackParams block{};
    // The three views lie over the same block, so what is written through one can be read by the
    // others. The shape code is kept separately for the dialog and for the item, which is why it
    // is copied one way before the dialog and back after it.
    const GuiPackShape shape{block};
    const GuiPackCounts count{block};
    const GuiAssemItem item{block};
    if (index < 0) {
        shape.code() = kBox;
        count.dbls() = 13;
        // A new item starts as a box with these three values at 100; the block's other values are
        // still zero.
        shape.value(0) = shape.value(1) = shape.value(4) = 100.0;
    } else {
        item.index() = index;
        if (guiGetListAssem(&block) != 1)
            return;
        shape.code() = item.shape();
        count.dbls() = 13;
    }
    count.ints() = 1;
    CSetWrkJigShape shapeDialog;
    shapeDialog.m_showErrors = m_services.showErrors;
    // the shapes an assembly holds: boxes, bars and STL solids
    tagGUIPackParams excluded{};
    const GuiExcludedShapes excludedKinds{excluded};
    const GuiPackCounts excludedCount{excluded};
    // Collects every kind except the three allowed ones. The count is also the next free place:
    // the first excluded code goes to place 0 and the count becomes 1.
    for (const TxShapeKind& kind : TxShapeKinds())
        if (kind.code != kBox && kind.code != kCylinder && kind.code != kStl)
            excludedKinds.code(excludedCount.ints()++) = kind.code;
    shapeDialog.Chooser().SetExcludedKinds(excluded);
    if (shapeDialog.RunModal(CSetWrkJigShape::kAssemblyPart, false, &block) != IDOK)
        return;
    item.shape() = shape.code();
    item.partKind() = m_nType;
    if (index < 0) {
        item.takes() = 3;
        item.index() = 0;
        guiSetListAssem(&block);
        ShowErrors();
        // The new item comes last, so its index is the old number of rows: with two items it is 2.
        // If the engine refused it, there is no such row and the last existing one is selected.
        FillItemTree(static_cast<int>(m_rows.size()));
        return;
    }
    item.takes() = 2;
    item.index() = index;
    guiSetListAssem(&block);
    ShowErrors();
    FillItemTree(index);
}

// Sends all three coordinates and the angle together, read from the fields, whichever of them was
// changed. If the engine refuses, the message is shown and the fields keep what was typed.
void CAssem::SetPosition()
{
    if (m_rows.empty())
        return;
    tagGUIPackParams block{};
    const GuiAssemItem item{block};
    item.index() = m_nCurrent;
    item.takes() = 4;
    for (int axis = 0; axis < 3; ++axis)
        item.position(axis) = TxSetupTypedNumber(Control(kPosX + static_cast<UINT>(axis)).text);
    item.value(0) = TxSetupTypedNumber(Control(kAngle).text);
    if (guiSetListAssem(&block) < 0) {
        ShowErrors();
        return;
    }
    m_preview.ApplyFit(true);
}

void CAssem::TakePoint(int source)
{
    txpos point{};
    // Without an item, without the service or when the service gives no point, the fields stay as
    // they are.
    if (m_rows.empty() || !m_services.pointFrom || !m_services.pointFrom(source, point))
        return;
    const double values[] = {point.x, point.y, point.z};
    // The point is written into the fields first and then taken from there, so it goes the same
    // way as typed coordinates and is rounded to what the fields show.
    for (int axis = 0; axis < 3; ++axis)
        Control(kPosX + static_cast<UINT>(axis)).text = TxSetupNumberText(values[axis]);
    SetPosition();
}

// Carries out a command from the item menu or from the Delete button. The conditions are tested
// again here because the button does not go through MenuCommands.
void CAssem::RunCommand(UINT command)
{
    switch (command) {
    case kNewItem: EditItemShape(-1); break;
    case kDeleteItem:
        if (m_rows.empty())
            return;
        guiDeleteListAssem(m_nCurrent);
        // The copy is remembered only as an index and has to follow the list. With item 3 copied,
        // deleting item 3 forgets the copy, deleting item 1 makes it 2, and deleting item 5 leaves
        // it at 3.
        if (m_nCopied == m_nCurrent)
            m_nCopied = -1;
        else if (m_nCopied > m_nCurrent)
            --m_nCopied; // the engine's indexes close up behind the deleted item
        FillItemTree(0);
        break;
    case kCopyItem:
        if (!m_rows.empty())
            m_nCopied = m_nCurrent;
        UpdateMenu();
        break;
    case kPasteItem: {
        tagGUIPackParams block{};
        const GuiAssemItem item{block};
        // The item is read at the time of pasting, so changes made to it after Copy are pasted
        // too.
        item.index() = m_nCopied;
        // The negative index has to be refused before the call, as -1 would ask the engine for the
        // next item in its reading order.
        if (m_nCopied < 0 || guiGetListAssem(&block) != 1)
            return;
        item.takes() = 7;
        item.partKind() = m_nType;
        guiSetListAssem(&block);
        ShowErrors();
        FillItemTree(static_cast<int>(m_rows.size()));
        break;
    }
    case kCornerJigs: {
        // Four jigs, one in each quadrant at 70 from both axes, named with the numbers 1 to 4 in
        // this order.
        const struct {
            double x, y;
        } corners[] = {{70, 70}, {70, -70}, {-70, 70}, {-70, -70}};
        int n = 0;
        for (const auto& corner : corners) {
            tagGUIPackParams block{};
            const GuiAssemItem item{block};
            item.takes() = 7;
            item.shape() = kStl;
            item.partKind() = m_nType;
            // The file name is put directly behind the folder, so projectFolder has to end with a
            // separator.
            TxCopyToField(m_services.projectFolder + L"jig.stl", item.file(), kGuiPathChars);
            TxCopyToField(TxLoadString(kTextCornerName) + std::to_wstring(++n), item.name(), kNameChars);
            item.position(0) = corner.x;
            item.position(1) = corner.y;
            guiSetListAssem(&block);
        }
        // Messages are shown once after all four items, not after each.
        ShowErrors();
        FillItemTree(0);
        break;
    }
    default: break;
    }
}

void CAssem::OnButton(UINT id)
{
    if (id == kAdd)
        EditItemShape(-1);
    else if (id == kDelete)
        RunCommand(kDeleteItem);
    else
        CTxFormDialog::OnButton(id);
}

// For the item menu the index is a position in the stored commands and is checked against them;
// for the point source it is passed on as the number of the source.
void CAssem::OnMenu(UINT id, int index)
{
    if (id == kItemMenu && index >= 0 && index < static_cast<int>(m_menu.size()))
        RunCommand(m_menu[static_cast<size_t>(index)]);
    else if (id == kPointSource)
        TakePoint(index);
}

void CAssem::FormClicked(UINT id)
{
    // the menu is offered as things stand when the user opens it (Ctrl held or not)
    if (id == kItemMenu)
        UpdateMenu();
    CTxFormDialog::FormClicked(id);
}

void CAssem::FormTyped(UINT id, const std::wstring& text)
{
    // The base class gets the typed text first because SetPosition reads the fields and not this
    // argument.
    CTxFormDialog::FormTyped(id, text);
    if ((id >= kPosX && id <= kPosX + 2) || id == kAngle)
        SetPosition();
}

LRESULT CAssem::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // The message says which list is asking; other lists, rows out of range and a missing cell are
    // left unanswered.
    if (reinterpret_cast<CWnd*>(wParam) != &List(kItems) || !cell || cell->nItem < 0 ||
        cell->nItem >= static_cast<int>(m_labels.size()))
        return 0;
    cell->strText = m_labels[static_cast<size_t>(cell->nItem)];
    return 0;
}

LRESULT CAssem::OnRowClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click beside the rows has a negative item and keeps the current selection.
    if (reinterpret_cast<CWnd*>(wParam) == &List(kItems) && click && click->nItem >= 0)
        SelectRow(click->nItem);
    return 0;
}

LRESULT CAssem::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // Here lParam is the row number itself, not a pointer to a click record as in OnRowClick.
    const int row = static_cast<int>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) == &List(kItems) && row >= 0 && row < static_cast<int>(m_rows.size()))
        EditItemShape(m_rows[static_cast<size_t>(row)]);
    return 0;
}

void CAssem::EndPreview() { m_preview.Term(); }

std::wstring CAssem::FormOkText() { return TxLoadString(kTextAssemble); }

std::wstring CAssem::FormCancelText() { return TxLoadString(kTextClose); }

// Assembles, shows the engine's messages, and on success offers to save the work and opens it from
// the file. The dialog closes with IDOK in every case, also when assembling failed or no file was
// chosen.
void CAssem::OnOK()
{
    const long assembled = guiGoAssem();
    ShowErrors();
    // the engine's message names the failure and, for an engine without a height grid, its
    // cause; without a stock it gives none, though there is nothing to lay the parts into
    if (assembled != 0 && assembled != kMsgAssemblyNeedsGrid && m_nType == kStockAssembly && !hasStock())
        AfxMessageBox(TxLoadString(kTextNoStock).c_str(), MB_OK | MB_ICONEXCLAMATION, kTextNoStock);
    if (assembled == 0 && m_services.chooseWorkFile) {
        const std::wstring path = m_services.chooseWorkFile();
        // An empty path means that no file was chosen, so nothing is saved or opened.
        if (!path.empty()) {
            // Without a save service the result counts as not written, and so no file is opened.
            const long written = m_services.saveWork ? m_services.saveWork(path) : -1;
            // The file is opened only after it was written, and the views are redrawn only after
            // it was opened.
            if (written == 0 && guiFileOpenWrk(0, path.c_str()) == 0) {
                if (m_services.redrawViews)
                    m_services.redrawViews();
            } else if (written == 0) {
                ShowErrors();
            }
        }
    }
    // The preview is ended while the dialog still exists; OnCancel keeps the same order.
    EndPreview();
    EndDialog(IDOK);
}

void CAssem::OnCancel()
{
    EndPreview();
    CTxFormDialog::OnCancel();
}
