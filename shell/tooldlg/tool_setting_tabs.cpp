// The tool setting dialog's kind pages as parts of its form.
#include "tooldlg/tool_setting_tabs.h"

#include <iterator>
#include <span>

#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_launchers.h"
#include "toolparts/tool_services.h"
#include "tooldlg/tool_setting_lib.h"

namespace {

// String table ids. Both pages head their kinds with kTextNewLabel and their attachments with
// kTextAttachmentsLabel.
constexpr UINT kTextNewLabel = 20117, kTextAttachmentsLabel = 2314, kTextLibraryCaption = 20638,
               kTextLibraryMillTools = 29500, kTextLibraryHolders = 29501, kTextLibraryAttachments = 29506;
// A button's picture is a control of its own, whose id is the button's plus kPictureOfButton:
// button 1706 has picture 31706. AddItems creates the pair and Bind finds it by the same sum, so a
// new button id must leave both numbers free in the form.
constexpr UINT kMillLabel = 1703, kInsertLabel = 1704, kPictureOfButton = 30000;
// Library types as CToolSettingLib takes them. They are not the menu's positions, which count from
// 0; OnMenu translates one into the other.
constexpr long kToolLibrary = 1, kHolderLibrary = 2, kAttachmentLibrary = 3;

#include "tooldlg/tool_setting_tabs.txres.inc"

// (arrays: the dialog builds its layout from them while the program starts)
constexpr TxKindButton kMillButtons[] = {
    {1706, 90001}, {1707, 90002}, {1708, 90003}, {1709, 90004}, {1710, 90005}, {1711, 90013}, {1712, 90014},
    {1713, 90006}, {1714, 90007}, {1715, 90008}, {1716, 90009}, {1717, 90010}, {1718, 90012}, {2603, 90015},
    {2616, 90016}, {2745, 90017},
};
// A button's index is its place in the grid, so a new entry shifts those behind it. These twelve
// fill places 0 to 11, and the insert library takes place 12, the first of the third row.
constexpr TxKindButton kInsertButtons[] = {
    {1727, 80000}, {1728, 80001}, {1729, 80002}, {1730, 80003}, {1731, 80004},
    {1732, 80005}, {1733, 80006}, {1734, 80007}, {1735, 80008}, {1736, 80009},
    {1737, 80011}, {1738, 80111},
};
// Six holders fill a whole row, which sends the library menu behind them to column 0 of the next
// one.
constexpr TxKindButton kHolderButtons[] = {
    {1722, 100001}, {1723, 100002}, {1724, 100003}, {1725, 100004}, {1726, 100005}, {2593, 100006},
};
// The turning page's three cannot share the milling page's ids: both pages are one form.
constexpr TxKindButton kMillAttachmentButtons[] = {
    {2315, 1}, {2316, 2}, {2317, 4}, {2318, 0x20000008}, {2319, 0x20000010}, {2404, 0x20000020},
};
constexpr TxKindButton kTurnAttachmentButtons[] = {
    {2405, 0x10000001}, {2406, 0x10000002}, {2494, 0x10000004},
};
// Returns a pointer into the table, or null when the id is not in it. The OnButton methods rely on
// the null to try their next table and, after the last one, to report the id as not theirs.
const TxKindButton* buttonOf(std::span<const TxKindButton> buttons, UINT id)
{
    for (const TxKindButton& button : buttons)
        if (button.id == id)
            return &button;
    return nullptr;
}

using K = TxFormKind;
// six to a row, as many as the page's columns: the dialog keeps within a 1,000-pixel screen
constexpr size_t kPerRow = 6;

// The place of the row after the last of `count` places.
size_t nextRow(size_t count) { return (count + kPerRow - 1) / kPerRow * kPerRow; }

// The buttons in rows of six from the grid's place `first` on, below the page's first row;
// a kind's picture above its button.
void addKindButtons(std::vector<TxFormItem>& items, std::span<const TxKindButton> buttons, int page, int row,
                    size_t first = 0, int rowShift = 0)
{
    // A place is one column wide and two form rows high, picture over button. With first = 18 the
    // holder at i = 2 has place 20: column 2, picture on row + 7, button on row + 8.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int32_t kind = buttons[i].kind;
        // The kind alone decides the caption. The lookups are asked in a fixed order, milling
        // tool, insert, attachment, holder, and the first that knows the kind wins, so a new kind
        // value must not be known to an earlier one.
        const TxMillKind* mill = TxFindMillKind(kind);
        const TxInsertKind* insert = TxFindInsertKind(kind);
        // an attachment's caption is its button's own
        const UINT name = mill ? mill->nameId : insert ? insert->nameId : TxAttachmentCaptionId(kind) ? TxAttachmentCaptionId(kind) : TxHolderKindNameId(kind);
        const size_t place = first + i;
        const int at = row + 1 + 2 * static_cast<int>(place / kPerRow) + rowShift, column = static_cast<int>(place % kPerRow);
        items.push_back({buttons[i].id + kPictureOfButton, K::Image, 0, at, column, 1, 1, page});
        items.push_back({buttons[i].id, K::PushButton, name, at + 1, column, 1, 1, page});
    }
}

// The attachments in rows of their own below their label.
void addAttachments(std::vector<TxFormItem>& items, std::span<const TxKindButton> buttons, int page, int row,
                    size_t first, UINT label)
{
    // The label takes the row where the pictures would start, and the row shift of 1 moves
    // pictures and buttons below it. On the milling page first is 30: label on row + 11, pictures
    // on row + 12, buttons on row + 13. As the label starts in column 0, first must be the start
    // of a row.
    items.push_back({label, K::Label, kTextAttachmentsLabel, row + 1 + 2 * static_cast<int>(first / kPerRow), 0, 1, 6, page});
    addKindButtons(items, buttons, page, row, first, 1);
}

// Serves the pages' different button classes, which need Bind and SetToolKind for it. Element i
// belongs to table entry i; assign drops what an earlier call left.
template <class Button>
void bindButtons(std::vector<Button>& into, CTxFormDialog& form, std::span<const TxKindButton> buttons)
{
    into.assign(buttons.size(), {});
    for (size_t i = 0; i < buttons.size(); ++i) {
        into[i].Bind(form, buttons[i].id, buttons[i].id + kPictureOfButton);
        into[i].SetToolKind(buttons[i].kind);
    }
}

// The page's own channel replaces the one in the dialog's target. This is done in a copy, so the
// caller's target stays as it was.
TxEditorTarget onChannel(const TxEditorTarget& target, long channel)
{
    TxEditorTarget on = target;
    on.channel = channel;
    return on;
}

} // namespace

// ---- milling ---------------------------------------------------------------------------------

const std::vector<int32_t>& CToolSettingTabMill::MillKindButtons()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<int32_t> kinds = [] {
        std::vector<int32_t> all;
        for (const TxKindButton& button : kMillButtons)
            all.push_back(button.kind);
        return all;
    }();
    return kinds;
}

// Describes the controls that Bind later looks up by id. The 16 tools take places 0 to 15, the
// holders start at nextRow(16) = 18, the menu takes place 24 and the attachments start at
// nextRow(25) = 30.
void CToolSettingTabMill::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    items.push_back({kMillLabel, K::Label, kTextNewLabel, row, 0, 1, 6, page});
    addKindButtons(items, kMillButtons, page, row);
    // the holders start a row of their own
    const size_t firstHolder = nextRow(std::size(kMillButtons));
    addKindButtons(items, kHolderButtons, page, row, firstHolder);
    // the tool library's menu after the last holder's button
    const size_t library = firstHolder + std::size(kHolderButtons);
    const int libraryRow = row + 1 + 2 * static_cast<int>(library / kPerRow), libraryColumn = static_cast<int>(library % kPerRow);
    items.push_back({kLibraryMenu + kPictureOfButton, K::Image, 0, libraryRow, libraryColumn, 1, 1, page});
    items.push_back({kLibraryMenu, K::MenuButton, kTextLibraryCaption, libraryRow + 1, libraryColumn, 1, 1, page});
    addAttachments(items, kMillAttachmentButtons, page, row, nextRow(library + 1), kAttachmentLabel);
}

void CToolSettingTabMill::Bind(CTxFormDialog& form, DWORD edition)
{
    bindButtons(m_millButtons, form, kMillButtons);
    bindButtons(m_holderButtons, form, kHolderButtons);
    bindButtons(m_attachmentButtons, form, kMillAttachmentButtons);
    m_libraryMenu.Bind(form, kLibraryMenu, kLibraryMenu + kPictureOfButton);
    m_libraryMenu.InitToolImage();
    // The order must match LibraryItem, since OnMenu compares the chosen position with it. The
    // attachments come last, so leaving them out moves no other entry.
    std::vector<std::wstring> entries = {TxLoadString(kTextLibraryMillTools), TxLoadString(kTextLibraryHolders)};
    // the milling-only edition has no attachments: neither their buttons nor their library
    const bool attachments = (edition & kEditionMillingOnly) == 0;
    if (attachments)
        entries.push_back(TxLoadString(kTextLibraryAttachments));
    form.SetItems(kLibraryMenu, std::move(entries));
    // AddItems does not know the edition and lays the attachments out in any case, so they are
    // hidden here: label, buttons and pictures.
    form.Control(kAttachmentLabel).visible = attachments;
    for (const TxKindButton& button : kMillAttachmentButtons)
        form.Control(button.id).visible = form.Control(button.id + kPictureOfButton).visible = attachments;
}

// True means that the id belonged to this page, not that a tool was stored: what the launchers
// return is not looked at.
bool CToolSettingTabMill::OnButton(UINT id, const TxEditorTarget& target)
{
    const TxEditorTarget on = onChannel(target, m_nChannel);
    if (const TxKindButton* mill = buttonOf(kMillButtons, id))
        NewMillTool(on, mill->kind);
    else if (const TxKindButton* holder = buttonOf(kHolderButtons, id))
        NewHolder(on, holder->kind);
    else if (const TxKindButton* attachment = buttonOf(kMillAttachmentButtons, id))
        NewAttachment(on, attachment->kind);
    else
        return false;
    return true;
}

bool CToolSettingTabMill::OnMenu(UINT id, int item, const TxEditorTarget& target)
{
    if (id != kLibraryMenu || item < kLibraryMillTools || item > kLibraryAttachments)
        return false;
    // Position 1 gives library 2, position 2 gives library 3, and position 0, all that the test
    // above leaves, gives library 1.
    const long library = item == kLibraryHolders ? kHolderLibrary : item == kLibraryAttachments ? kAttachmentLibrary : kToolLibrary;
    // The browser holds the services by reference, so they must live until DoModal returns.
    CToolSettingLib browser(m_nChannel, library, 1, target.parent, target.services ? *target.services : TxNoToolServices());
    browser.DoModal();
    return true;
}

// ---- turning ---------------------------------------------------------------------------------

void CToolSettingTabBite::AddItems(std::vector<TxFormItem>& items, int page, int row)
{
    items.push_back({kInsertLabel, K::Label, kTextNewLabel, row, 0, 1, 6, page});
    addKindButtons(items, kInsertButtons, page, row);
    const size_t insertLibrary = std::size(kInsertButtons);
    // The + 1 counts the insert library's button: nextRow(13) is 18. Without it nextRow(12) would
    // be 12, and the attachments' label would land on that button's picture.
    const size_t firstTurnAttachment = nextRow(insertLibrary + 1);
    addAttachments(items, kTurnAttachmentButtons, page, row, firstTurnAttachment, kAttachmentLabel);
    // the attachment library after the last attachment's button
    const size_t attachmentLibrary = firstTurnAttachment + std::size(kTurnAttachmentButtons);
    // Counts from row + 2 instead of row + 1 because the label pushed the attachments down by one.
    // Place 21 gives row + 8 and column 3, right beside the last attachment.
    const int attachmentLibraryRow = row + 2 + 2 * static_cast<int>(attachmentLibrary / kPerRow);
    const int attachmentLibraryColumn = static_cast<int>(attachmentLibrary % kPerRow);
    items.push_back({kAttachmentLibraryButton + kPictureOfButton, K::Image, 0, attachmentLibraryRow, attachmentLibraryColumn, 1, 1, page});
    items.push_back({kAttachmentLibraryButton, K::PushButton, kTextLibraryCaption, attachmentLibraryRow + 1, attachmentLibraryColumn, 1, 1, page});
    // the library's inserts after the last kind's button, its picture above it
    const int insertLibraryRow = row + 1 + 2 * static_cast<int>(insertLibrary / kPerRow);
    const int insertLibraryColumn = static_cast<int>(insertLibrary % kPerRow);
    items.push_back({kInsertLibrary + kPictureOfButton, K::Image, 0, insertLibraryRow, insertLibraryColumn, 1, 1, page});
    // The button's id is its text id as well.
    items.push_back({kInsertLibrary, K::PushButton, kInsertLibrary, insertLibraryRow + 1, insertLibraryColumn, 1, 2, page});
}

void CToolSettingTabBite::Bind(CTxFormDialog& form)
{
    bindButtons(m_insertButtons, form, kInsertButtons);
    bindButtons(m_attachmentButtons, form, kTurnAttachmentButtons);
    m_libraryButton.Bind(form, kInsertLibrary, kInsertLibrary + kPictureOfButton);
    // The library buttons start no kind of their own; they get 0, a value that none of the kind
    // tables holds.
    m_libraryButton.SetToolKind(0);
    m_attachmentLibraryButton.Bind(form, kAttachmentLibraryButton, kAttachmentLibraryButton + kPictureOfButton);
    m_attachmentLibraryButton.SetToolKind(0);
}

bool CToolSettingTabBite::OnButton(UINT id, const TxEditorTarget& target)
{
    const TxEditorTarget on = onChannel(target, m_nChannel);
    if (id == kInsertLibrary || id == kAttachmentLibraryButton) {
        // subset 0: the inserts, or the turning attachments
        CToolSettingLib browser(m_nChannel, id == kAttachmentLibraryButton ? kAttachmentLibrary : kToolLibrary, 0,
                                target.parent, target.services ? *target.services : TxNoToolServices());
        browser.DoModal();
    } else if (const TxKindButton* insert = buttonOf(kInsertButtons, id)) {
        NewBiteTool(on, insert->kind);
    } else if (const TxKindButton* attachment = buttonOf(kTurnAttachmentButtons, id)) {
        NewAttachment(on, attachment->kind);
    } else {
        return false;
    }
    return true;
}
