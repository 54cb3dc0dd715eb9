// The pictures of the tool kinds: line drawings made by the program, black on white, one
// per milling kind, insert kind, holder kind, offset kind, channel and attachment kind.
// The picture set keeps them as a grid the lists and the tree cut their images from:
// rows 0 to 119 every tool and insert kind in one of the 120 cut colours (column = its
// position among the kind names), row 120 the holders, 121 the D, H and P offsets, 122 one
// picture per channel, 123 the attachments.
#pragma once
#include <cstdint>

#include "image_list.h"

constexpr int kPictureColumns = 30, kPictureRows = 124, kPictureCutColours = 120;
constexpr int kPictureRowHolders = 120, kPictureRowOffsets = 121, kPictureRowChannels = 122,
              kPictureRowAttachments = 123;
// The bitmaps of the kind buttons: the milling kinds (17) and the insert kinds (12, the
// unnamed one left out) side by side.
constexpr unsigned kMillButtonBitmap = 452, kInsertButtonBitmap = 463;
constexpr int kMillButtonImages = 17, kInsertButtonImages = 12;
// The holder kinds' buttons (6) and the library's button (1).
constexpr unsigned kHolderButtonBitmap = 465, kLibraryButtonBitmap = 749;
constexpr int kHolderButtonImages = 6;
constexpr unsigned kAttachmentButtonBitmap = 471;
constexpr int kAttachmentButtonImages = 9;
// The attachment dialog's kind pictures: the same nine, white as the mask colour.
constexpr unsigned kAttachmentKindBitmap = 470;
// The tap beside the hole page's tap values.
constexpr unsigned kTapBitmap = 469;
// The grid's sources: one row of the tool pictures (tinted into rows 0 to 119), and the
// rows 120 to 123 as they stand.
constexpr unsigned kToolRowBitmap = 772, kOtherRowsBitmap = 773;

// Draws the picture of cell (row, column) of the grid's layout, black on white, into a
// square of that size at (x, y); rows below 120 all draw the same tool pictures.
void TxDrawToolPicture(TxPixels& into, int x, int y, int size, int row, int column);

// A strip of pictures that lists cut their images from, filled from the program's bitmaps.
class CToolBitmap : public TxBitmap {
public:
    // Copies the bitmap into the cell (row, column) of the strip, its cells the bitmap's size,
    // its strokes tinted: pixels that differ from the bitmap's top-left one become colour OR
    // their own colour (black strokes turn into the colour), the others keep the background.
    // False, drawing nothing, when the cell lies outside the strip or there is no such bitmap.
    bool AddTintedImage(UINT bitmap, int row, int column, COLORREF colour);
    // Copies the rows' bitmap (kOtherRowsBitmap) as it stands with its top-left corner at
    // (0, y); false, drawing nothing, when it does not fit.
    bool CopyImageAt(int y);
};

class CToolPictureSet {
public:
    static constexpr int kCell = 20;
    // The grid in the engine's cut colours (black ones without an engine colour table).
    CToolPictureSet();
    const CToolBitmap& KindStrip() const { return m_kindStrip; }
    // The cell's picture index in the image list cut as 124 rows x 30 columns.
    static int Index(int row, int column) { return row * kPictureColumns + column; }
    // The tool rows tinted again in the engine's current cut colours.
    void Retint();

private:
    CToolBitmap m_kindStrip;
};

// The program's picture set, built at its first use; the button bitmaps are entered then.
CToolPictureSet& TxToolPictures();
