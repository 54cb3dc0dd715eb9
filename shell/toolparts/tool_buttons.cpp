// The kind buttons: captions from the kind catalogue, pictures from the buttons' bitmaps.
#include "toolparts/tool_buttons.h"

#include "image_list.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_pictures.h"

namespace {

constexpr int32_t kMillWithoutButton = 90011, kInsertWithoutButton = 80010, kInsertPointsOnly = 80111;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int32_t kFirstHolderKind = 100001;
constexpr unsigned kTextLibrary = 20638;

std::wstring text(unsigned id)
{
    std::wstring value;
    if (id)
        AfxLoadString(id, value);
    return value;
}

// each caption its own text, so that a form that takes captions from its layout shows them
struct AttachmentButton {
    int32_t kind;
    unsigned caption;
};
// in the order of the strip's pictures
constexpr AttachmentButton kAttachmentButtons[] = {
    {0x00000001, 29507}, {0x00000002, 29508}, {0x00000004, 29509}, {0x20000008, 29510}, {0x20000010, 29511},
    {0x10000001, 29512}, {0x10000002, 29513}, {0x10000004, 29514}, {0x20000020, 29515},
};
#include "toolparts/tool_buttons.txres.inc"

} // namespace

void CTxToolButton::Bind(CTxFormDialog& dialog, UINT buttonId, UINT imageId)
{
    m_pDialog = &dialog;
    m_nButton = buttonId;
    m_nImage = imageId;
}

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
    const int image = index < 0 ? -1 : kind == kInsertPointsOnly || kind == 80011 ? index - 1 : index;
    Show(kInsertButtonBitmap, kInsertButtonImages, row ? text(row->nameId) : std::wstring(), image);
}

void CTxToolButtonHolder::SetToolKind(int32_t kind)
{
    // the strip holds the holder kinds in their key order
    const unsigned name = TxHolderKindNameId(kind);
    Show(kHolderButtonBitmap, kHolderButtonImages, text(name), name ? static_cast<int>(kind - kFirstHolderKind) : -1);
}

unsigned TxAttachmentCaptionId(int32_t kind)
{
    for (const AttachmentButton& button : kAttachmentButtons)
        if (button.kind == kind)
            return button.caption;
    return 0;
}

void CTxToolButtonAtt::SetToolKind(int32_t kind)
{
    for (size_t i = 0; i < std::size(kAttachmentButtons); ++i)
        if (kAttachmentButtons[i].kind == kind) {
            Show(kAttachmentButtonBitmap, kAttachmentButtonImages, text(kAttachmentButtons[i].caption), static_cast<int>(i));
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
