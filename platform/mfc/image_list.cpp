// The bitmap table and the image lists cut from its bitmaps.
#include "image_list.h"
#include "plat_status.h"

#include <map>
#include <mutex>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// With all bits set it differs from any plain RGB colour, whose top byte is zero.
constexpr COLORREF kNoMask = static_cast<COLORREF>(-1);

std::mutex g_bitmapMutex;

std::map<UINT, TxBitmap>& bitmaps()
{
    static std::map<UINT, TxBitmap> table;
    return table;
}

// The part of the picture at (x, y) of the size given; pixels past its edge are the fill.
TxPixels cut(const TxPixels& picture, int x, int y, int cx, int cy, COLORREF fill)
{
    // The part starts as pure fill and only pixels inside the picture are copied over it. The loop
    // tests the right and bottom edges alone, so x and y must not be negative.
    TxPixels part(cx, cy, fill);
    for (int row = 0; row < cy; ++row)
        for (int column = 0; column < cx; ++column)
            if (x + column < picture.width && y + row < picture.height)
                part.Set(column, row, picture.At(x + column, y + row));
    return part;
}

TxIcon iconOf(const TxPixels& picture, COLORREF mask)
{
    TxIcon icon;
    icon.width = picture.width;
    icon.height = picture.height;
    icon.colour = picture.px;
    for (COLORREF c : picture.px) {
        // The top byte is ignored in the comparison. With a white mask, 0xFFFFFF becomes clear
        // (mask 1, alpha 0) and 0xFFFFFE stays opaque (mask 0, alpha 255).
        const bool clear = mask != kNoMask && (c & 0xFFFFFF) == (mask & 0xFFFFFF);
        icon.mask.push_back(clear ? 1 : 0);
        icon.alpha.push_back(clear ? 0 : 255);
    }
    return icon;
}

} // namespace

void AfxAddBitmap(UINT id, TxBitmap bitmap)
{
    std::lock_guard<std::mutex> lock(g_bitmapMutex);
    bitmaps()[id] = std::move(bitmap);
}

// The pointer outlives the lock; std::map keeps its nodes in place, so adding other bitmaps does
// not move this one.
const TxBitmap* AfxFindBitmap(UINT id)
{
    std::lock_guard<std::mutex> lock(g_bitmapMutex);
    const auto found = bitmaps().find(id);
    return found == bitmaps().end() ? nullptr : &found->second;
}

// ---- CImageList -----------------------------------------------------------------------

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_flags = flags;
    m_images.clear();
    m_images.reserve(static_cast<size_t>(std::max(initial, 0) + std::max(grow, 0)));
    m_created = true;
    return TRUE;
}

int CImageList::Add(const TxPixels& picture, COLORREF mask)
{
    // The list must be created first, and the picture must be at least one cell wide. A lower
    // picture is accepted: cut fills the missing rows with the mask colour, which iconOf then
    // makes clear.
    if (!m_created || picture.width < m_cx || picture.height <= 0)
        return kPlatFailed;
    const int first = GetImageCount();
    // One image per full cell from left to right: a width of 50 with 16-pixel cells gives images
    // at 0, 16 and 32, and the last two columns are dropped. The result is the index of the first
    // one added.
    for (int x = 0; x + m_cx <= picture.width; x += m_cx)
        m_images.push_back(iconOf(cut(picture, x, 0, m_cx, m_cy, mask == kNoMask ? 0 : mask), mask));
    return first;
}

// Returns a copy owned by the caller, so changing it leaves the list as it is.
std::unique_ptr<TxIcon> CImageList::ExtractIcon(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return nullptr;
    return std::make_unique<TxIcon>(m_images[static_cast<size_t>(index)]);
}

// ---- CTxImageList ---------------------------------------------------------------------

UINT CTxImageList::ColorFlagsFor(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8: return ILC_COLOR8 | ILC_MASK;
    case 16: return ILC_COLOR16 | ILC_MASK;
    case 24: return ILC_COLOR24 | ILC_MASK;
    case 32: return ILC_COLOR32 | ILC_MASK;
    // Other depths, 4 and 1 included, use the 4-bit flag.
    default: return ILC_COLOR4 | ILC_MASK;
    }
}

BOOL CTxImageList::CreateFromResource(UINT bitmapId, int count, COLORREF mask)
{
    const TxBitmap* bitmap = AfxFindBitmap(bitmapId);
    return bitmap ? CreateFromBitmap(*bitmap, count, mask) : FALSE;
}

BOOL CTxImageList::CreateFromBitmap(const TxBitmap& bitmap, int count, COLORREF mask)
{
    if (count <= 0 || bitmap.pixels.width <= 0 || bitmap.pixels.height <= 0)
        return FALSE;
    m_nColumns = count;
    m_nRows = 1;
    m_crMask = mask;
    // Integer division: a width of 100 in 3 images gives 33 each. If count exceeds the width the
    // result is 0, and Create refuses it.
    m_cxImage = bitmap.pixels.width / count;
    m_cyImage = bitmap.pixels.height;
    m_nColorFlags = ColorFlagsFor(bitmap.bitsPerPixel);
    if (!Create(m_cxImage, m_cyImage, m_nColorFlags, 0, count))
        return FALSE;
    return Add(bitmap.pixels, mask) >= 0;
}

BOOL CTxImageList::CreateFromBitmapGrid(const TxBitmap& bitmap, int rows, int columns)
{
    // A single row is stored as separate images, one per cell; GetIcon relies on the same
    // distinction through m_nRows.
    if (rows == 1)
        return CreateFromBitmap(bitmap, columns, kWhite);
    if (rows <= 0 || columns <= 0 || bitmap.pixels.width <= 0 || bitmap.pixels.height <= 0)
        return FALSE;
    m_nRows = rows;
    m_nColumns = columns;
    m_crMask = kWhite;
    m_cxImage = bitmap.pixels.width / columns;
    m_cyImage = bitmap.pixels.height / rows;
    m_nColorFlags = ColorFlagsFor(bitmap.bitsPerPixel);
    // the whole grid is the list's one image; cells are cut from it when asked for
    if (!Create(bitmap.pixels.width, bitmap.pixels.height, m_nColorFlags, 0, 1))
        return FALSE;
    return Add(bitmap.pixels, kWhite) >= 0;
}

std::unique_ptr<TxIcon> CTxImageList::GetIcon(int index) const
{
    if (m_nColumns <= 0 || index < 0 || index >= m_nRows * m_nColumns)
        return nullptr;
    // Cells are numbered row by row: with 2 rows of 4 columns, index 6 is row 1, column 2.
    return GetIcon(index / m_nColumns, index % m_nColumns);
}

std::unique_ptr<TxIcon> CTxImageList::GetIcon(int row, int column) const
{
    if (m_nRows <= 0 || m_nColumns <= 0 || row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns)
        return nullptr;
    // In a strip the column is the image's index in the list.
    if (m_nRows == 1)
        return row == 0 ? ExtractIcon(column) : nullptr;
    const std::unique_ptr<TxIcon> grid = ExtractIcon(0);
    if (!grid)
        return nullptr;
    TxPixels whole(grid->width, grid->height);
    // Only the colours of the whole grid are taken over; mask and alpha are worked out again for
    // the cell. With 16-pixel cells, row 1 and column 2 are cut from (32, 16).
    whole.px = grid->colour;
    return std::make_unique<TxIcon>(
        iconOf(cut(whole, column * m_cxImage, row * m_cyImage, m_cxImage, m_cyImage, m_crMask), m_crMask));
}
