// Image lists built from bitmaps: a strip of equal images side by side, or a grid of them
// kept whole and cut into cells when one is asked for. Bitmaps are resources by number in a
// table entered at start-up, as the string table is; each keeps the colour depth it was
// drawn in, which decides the list's colour flags.
#pragma once
#include <memory>
#include <vector>

#include "tx_static.h"

struct TxBitmap {
    int bitsPerPixel = 24;
    TxPixels pixels;
};

// A later bitmap of an id replaces the earlier one; null for an id without one.
void AfxAddBitmap(UINT id, TxBitmap bitmap);
const TxBitmap* AfxFindBitmap(UINT id);

// Image-list creation flags.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList : public TxDynamic<CImageList, CObject, "CImageList"> {
public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Cuts the picture into images of the list's width, left to right; pixels of the mask
    // colour are transparent (-1: none). The index of the first image added, -1 on failure.
    int Add(const TxPixels& picture, COLORREF mask);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    TxSize GetImageSize() const { return {m_cx, m_cy}; }
    UINT GetFlags() const { return m_flags; }
    // A copy of the image as an icon; null for an index not in the list.
    std::unique_ptr<TxIcon> ExtractIcon(int index) const;

private:
    bool m_created = false;
    int m_cx = 0, m_cy = 0;
    UINT m_flags = 0;
    std::vector<TxIcon> m_images;
};

class CTxImageList : public TxDynamic<CTxImageList, CImageList, "CTxImageList"> {
public:
    // The bitmap resource as count images side by side.
    BOOL CreateFromResource(UINT bitmapId, int count, COLORREF mask);
    BOOL CreateFromBitmap(const TxBitmap& bitmap, int count, COLORREF mask);
    // A grid of rows x columns images, white transparent; one row is a strip.
    BOOL CreateFromBitmapGrid(const TxBitmap& bitmap, int rows, int columns);
    // The image as an icon the caller owns; null outside the list.
    std::unique_ptr<TxIcon> GetIcon(int index) const;
    std::unique_ptr<TxIcon> GetIcon(int row, int column) const;

    // The creation flags that follow a bitmap's colour depth.
    static UINT ColorFlagsFor(int bitsPerPixel);

    int m_nRows = 0;
    int m_nColumns = 0;
    int m_cxImage = 0;
    int m_cyImage = 0;
    UINT m_nColorFlags = ILC_MASK;
    COLORREF m_crMask = static_cast<COLORREF>(-1);
};
