// The kind buttons: captions from the kind catalogue, pictures from the buttons' bitmaps.
#include "tooldlg/tool_buttons.h"

#include "mfc/image_list.h"
#include "mfc/string_table.h"
#include "tooldlg/tool_kinds.h"
#include "tooldlg/tool_pictures.h"

namespace {

// Kinds that depart from the plain index lookup: the first two get image -1, so an empty caption,
// and kInsertPointsOnly takes the picture one before its index.
constexpr int32_t kMillWithoutButton = 90011, kInsertWithoutButton = 80010, kInsertPointsOnly = 80111;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int32_t kFirstHolderKind = 100001;
constexpr unsigned kTextLibrary = 20638;

// Id 0 means no text and gives an empty string without a lookup, so a kind that has no name id
// needs no check at the caller.
std::wstring text(unsigned id)
{
    std::wstring value;
    if (id)
        AfxLoadString(id, value);
    return value;
}

constexpr unsigned kTextIndexHeadGroup = 29504, kTextUniversalGroup = 29505, kTextTurningGroup = 20072;
constexpr TxStringEntry kStrings[] = {{kTextIndexHeadGroup, L"Index head "}, {kTextUniversalGroup, L"Universal head "}};
// The comma expression registers the strings while static objects are initialised, before a dialog
// asks text() for a group name; the bool exists only to carry that call.
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

// The caption is the group's text followed by the suffix: kind 0x20000008 gives "Universal head
// BC". The row's position is the picture index, here 3, so a new row must match the strip.
struct AttachmentButton {
    int32_t kind;
    unsigned group;
    const wchar_t* suffix;
};
// in the order of the strip's pictures
constexpr AttachmentButton kAttachmentButtons[] = {
    {0x00000001, kTextIndexHeadGroup, L"C"},    {0x00000002, kTextIndexHeadGroup, L"BC"},
    {0x00000004, kTextIndexHeadGroup, L"FILE"}, {0x20000008, kTextUniversalGroup, L"BC"},
    {0x20000010, kTextUniversalGroup, L"D-BC"}, {0x10000001, kTextTurningGroup, L"FILE"},
    {0x10000002, kTextTurningGroup, L"BOX"},    {0x10000004, kTextTurningGroup, L"CYL"},
    {0x20000020, kTextUniversalGroup, L"BC-EX"},
};

} // namespace

// The dialog is kept as a pointer and must outlive the use of this button. Until Bind has run,
// Show returns without doing anything.
void CTxToolButton::Bind(CTxFormDialog& dialog, UINT buttonId, UINT imageId)
{
    m_pDialog = &dialog;
    m_nButton = buttonId;
    m_nImage = imageId;
}

// The one place where a kind reaches the dialog: each SetToolKind only works out strip, caption
// and index. A negative image also blanks the caption, whatever text was passed.
void CTxToolButton::Show(unsigned bitmap, int count, const std::wstring& caption, int image)
{
    if (!m_pDialog)
        return;
    TxToolPictures(); // enters the buttons' bitmaps
    CTxImageList images;
    images.CreateFromResource(bitmap, count, kWhite);
    m_pDialog->SetImage(m_nImage, images, image);
    m_pDialog->Control(m_nButton).text = image < 0 ? std::wstring() : caption;
}

void CTxToolButtonMill::SetToolKind(int32_t kind)
{
    // the strip holds every milling kind in catalogue order; MILL has no button
    const TxMillKind* row = kind == kMillWithoutButton ? nullptr : TxFindMillKind(kind);
    Show(kMillButtonBitmap, kMillButtonImages, row ? text(row->nameId) : std::wstring(),
         row ? GetToolKindIndex(kind) : -1);
}

void CTxToolButtonBite::SetToolKind(int32_t kind)
{
    // the strip leaves out the unnamed kind: the kinds after it are one image earlier
    const TxInsertKind* row = kind == kInsertWithoutButton ? nullptr : TxFindInsertKind(kind);
    const int index = row ? GetToolKindIndex(kind) : -1;
    // Only the two user-defined kinds follow the gap: if 80011 had index 10, it would show picture
    // 9. A kind that is not found stays at -1.
    const int image = index < 0 ? -1 : kind == kInsertPointsOnly || kind == 80011 ? index - 1 : index;
    Show(kInsertButtonBitmap, kInsertButtonImages, row ? text(row->nameId) : std::wstring(), image);
}

void CTxToolButtonHolder::SetToolKind(int32_t kind)
{
    // the strip holds the holder kinds in their key order
    const unsigned name = TxHolderKindNameId(kind);
    // The index is the distance from the first key: 100001 gives 0 and 100006 gives 5. A kind
    // without a name id gives -1.
    Show(kHolderButtonBitmap, kHolderButtonImages, text(name), name ? static_cast<int>(kind - kFirstHolderKind) : -1);
}

void CTxToolButtonAtt::SetToolKind(int32_t kind)
{
    // The kind is compared as a whole value, not bit by bit, so a combination of two listed kinds
    // matches no row and ends at the blank picture below.
    for (size_t i = 0; i < std::size(kAttachmentButtons); ++i)
        if (kAttachmentButtons[i].kind == kind) {
            Show(kAttachmentButtonBitmap, kAttachmentButtonImages,
                 text(kAttachmentButtons[i].group) + kAttachmentButtons[i].suffix, static_cast<int>(i));
            return;
        }
    Show(kAttachmentButtonBitmap, kAttachmentButtonImages, std::wstring(), -1);
}

void CTxToolButtonLib::SetToolKind(int32_t)
{
    Show(kLibraryButtonBitmap, 1, text(kTextLibrary), 0);
}

void CTxToolMenuButtonLib::InitToolImage()
{
    Show(kLibraryButtonBitmap, 1, text(kTextLibrary), 0);
}
