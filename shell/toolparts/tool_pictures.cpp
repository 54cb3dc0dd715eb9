// The tool pictures drawn as polylines in a unit square (y downwards, the tool's tip at
// the bottom, an insert's cutting corner at the lower left).
#include "toolparts/tool_pictures.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "gui_types.h"
#include "gui_view.h"
#include "gui_view_colours.h"
#include "tx_math.h"

namespace {

// Draws the tool pictures from line shapes and assembles them into the picture sheet and the
// button bitmaps. pictureOf picks the shape for a row and column, and TxDrawToolPicture clears the
// cell and plots the shape's lines in it. On first use TxToolPictures registers the generated
// bitmaps and only then creates the CToolPictureSet, whose constructor looks two of them up by id.
// The sheet's cut-colour rows are tinted copies of one black row, which Retint renews from the
// engine's colours.
struct Point {
    double x, y;
};
using Line = std::vector<Point>;
using Picture = std::vector<Line>;

// The ink has to be black, because tinting combines it with the colour by OR: 0x000000 takes on
// the colour exactly, while a lighter ink would mix with it.
constexpr COLORREF kInk = 0x000000, kPaper = 0xFFFFFF;

// A circular arc from angle a0 to a1 (degrees, 0 to the right, 90 downwards).
Line arc(double cx, double cy, double r, double a0, double a1)
{
    Line line;
    // Twelve chords, so thirteen points with both ends included. The ball mill's arc from 0 to 180
    // degrees starts at (0.7, 0.75), passes (0.5, 0.95) at the sixth step and ends at (0.3, 0.75),
    // where the sides of the body end.
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
        line.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return line;
}

// The first corner is repeated at the end because lines are not closed when drawn.
Line box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// The shank every milling tool has above its cutting part.
const Line kShank = {{0.4, 0.05}, {0.4, 0.4}, {0.6, 0.4}, {0.6, 0.05}, {0.4, 0.05}};

// Column numbers 0 to 16 of the grid come here unchanged, so the order of the cases is the order
// of the pictures. An unknown kind gives an empty picture, which leaves a blank cell.
Picture millPicture(int kind)
{
    switch (kind) {
    case 0: return {kShank, box(0.3, 0.4, 0.7, 0.95)};                                            // flat
    case 1: return {kShank, {{0.3, 0.75}, {0.3, 0.4}, {0.7, 0.4}, {0.7, 0.75}}, arc(0.5, 0.75, 0.2, 0, 180)}; // ball
    // The two quarter circles join the sides to the bottom line: the left one runs from (0.4,
    // 0.95) up to (0.3, 0.85), the right one from (0.7, 0.85) down to (0.6, 0.95). Changing the
    // radius means moving these end points too.
    case 2: return {kShank, {{0.3, 0.85}, {0.3, 0.4}, {0.7, 0.4}, {0.7, 0.85}}, arc(0.4, 0.85, 0.1, 90, 180),
                    arc(0.6, 0.85, 0.1, 0, 90), {{0.4, 0.95}, {0.6, 0.95}}};                        // bull nose
    case 3: return {kShank, {{0.3, 0.4}, {0.7, 0.4}, {0.6, 0.95}, {0.4, 0.95}, {0.3, 0.4}}};       // tapered
    case 4: return {kShank, box(0.28, 0.4, 0.72, 0.6), {{0.35, 0.6}, {0.42, 0.95}, {0.58, 0.95}, {0.65, 0.6}}}; // step taper
    case 5: return {kShank, box(0.44, 0.4, 0.56, 0.75), box(0.15, 0.75, 0.85, 0.92)};              // T-slot
    case 6: return {kShank, box(0.44, 0.4, 0.56, 0.6), box(0.25, 0.6, 0.75, 0.72), box(0.15, 0.8, 0.85, 0.92)};
    case 7: return {kShank, {{0.35, 0.4}, {0.65, 0.4}, {0.7, 0.5}, {0.6, 0.6}, {0.7, 0.7}, {0.6, 0.8}, {0.55, 0.95},
                             {0.45, 0.95}, {0.4, 0.8}, {0.3, 0.7}, {0.4, 0.6}, {0.3, 0.5}, {0.35, 0.4}}}; // tap
    case 8: return {kShank, box(0.44, 0.4, 0.56, 0.9), {{0.56, 0.82}, {0.72, 0.86}, {0.56, 0.9}}}; // boring bar
    case 9: return {kShank, {{0.35, 0.4}, {0.35, 0.8}, {0.5, 0.95}, {0.65, 0.8}, {0.65, 0.4}, {0.35, 0.4}}}; // drill
    case 10: return {kShank, box(0.3, 0.4, 0.7, 0.95), {{0.3, 0.6}, {0.7, 0.5}}, {{0.3, 0.8}, {0.7, 0.7}}}; // mill
    case 11: return {kShank, {{0.3, 0.4}, {0.3, 0.7}, {0.4, 0.95}, {0.55, 0.8}, {0.7, 0.95}, {0.7, 0.4}, {0.3, 0.4}}};
    case 12: return {kShank, {{0.3, 0.4}, {0.42, 0.85}}, {{0.7, 0.4}, {0.58, 0.85}}, {{0.3, 0.4}, {0.7, 0.4}},
                     arc(0.5, 0.85, 0.08, 0, 180)};                                                 // tapered ball
    case 13: return {kShank, {{0.3, 0.4}, {0.7, 0.4}, {0.62, 0.95}, {0.38, 0.95}, {0.3, 0.4}}};    // tapered flat
    case 14: return {kShank, box(0.1, 0.4, 0.9, 0.8), box(0.1, 0.8, 0.22, 0.92), box(0.78, 0.8, 0.9, 0.92)}; // face mill
    case 15: return {kShank, {{0.3, 0.4}, {0.3, 0.6}, {0.5, 0.95}, {0.7, 0.6}, {0.7, 0.4}, {0.3, 0.4}}}; // chamfer
    case 16: return {kShank, box(0.44, 0.4, 0.56, 0.8), box(0.2, 0.8, 0.8, 0.92), {{0.2, 0.8}, {0.44, 0.7}}}; // back bore
    default: return {};
    }
}

// Inserts: the outer ones held from the right, the inner ones on a bar from the right.
const Line kBar = {{0.95, 0.4}, {0.45, 0.4}, {0.45, 0.6}, {0.95, 0.6}};

// The kind here is the grid column less 17, so cases 0 to 12 are columns 17 to 29.
Picture insertPicture(int kind)
{
    switch (kind) {
    case 0: return {box(0.5, 0.3, 0.95, 0.7), {{0.1, 0.9}, {0.3, 0.45}, {0.7, 0.3}, {0.5, 0.75}, {0.1, 0.9}}}; // outer cut
    case 1: return {box(0.55, 0.3, 0.95, 0.7), arc(0.35, 0.6, 0.25, 0, 360)};                       // outer profile
    case 2: return {box(0.5, 0.3, 0.95, 0.6), box(0.2, 0.45, 0.5, 0.6), box(0.2, 0.6, 0.32, 0.9)};   // outer groove
    case 3: return {box(0.5, 0.3, 0.95, 0.6), {{0.5, 0.45}, {0.2, 0.45}, {0.3, 0.9}, {0.4, 0.45}}}; // outer thread
    case 4: return {kBar, {{0.05, 0.75}, {0.2, 0.4}, {0.45, 0.4}, {0.45, 0.6}, {0.3, 0.6}, {0.05, 0.75}}}; // inner cut
    case 5: return {kBar, arc(0.3, 0.55, 0.15, 0, 360)};                                               // inner profile
    case 6: return {kBar, box(0.25, 0.4, 0.45, 0.55), box(0.25, 0.55, 0.35, 0.85)};                   // inner groove
    case 7: return {kBar, {{0.45, 0.5}, {0.25, 0.5}, {0.3, 0.85}, {0.4, 0.5}}};                        // inner thread
    case 8: return {box(0.45, 0.35, 0.95, 0.65), {{0.45, 0.35}, {0.1, 0.35}, {0.02, 0.5}, {0.1, 0.65}, {0.45, 0.65}}};
    case 9: return {box(0.5, 0.38, 0.95, 0.62), {{0.5, 0.38}, {0.2, 0.38}, {0.1, 0.5}, {0.2, 0.62}, {0.5, 0.62}},
                    {{0.2, 0.38}, {0.35, 0.62}}};                                                       // inner drill
    // This is column 27, the one TxToolPictures leaves out of the insert buttons.
    case 10: return {box(0.4, 0.35, 0.95, 0.65), {{0.4, 0.5}, {0.1, 0.5}}};                           // unnamed
    case 11: return {box(0.55, 0.3, 0.95, 0.7), {{0.1, 0.85}, {0.2, 0.4}, {0.55, 0.35}, {0.55, 0.65}, {0.1, 0.85}},
                     arc(0.15, 0.8, 0.06, 0, 360)};                                                     // user, radii
    case 12: return {box(0.55, 0.3, 0.95, 0.7), {{0.1, 0.85}, {0.2, 0.4}, {0.55, 0.35}, {0.55, 0.65}, {0.1, 0.85}}};
    default: return {};
    }
}

Picture holderPicture(int kind)
{
    switch (kind) {
    case 0: return {box(0.3, 0.1, 0.7, 0.9)};
    case 1: return {{{0.2, 0.1}, {0.8, 0.1}, {0.62, 0.9}, {0.38, 0.9}, {0.2, 0.1}}};
    case 2: return {box(0.2, 0.1, 0.8, 0.5), box(0.35, 0.5, 0.65, 0.9)};
    case 3: return {box(0.2, 0.1, 0.8, 0.4), {{0.3, 0.4}, {0.4, 0.9}, {0.6, 0.9}, {0.7, 0.4}}};
    case 4: return {{{0.3, 0.1}, {0.7, 0.1}, {0.8, 0.4}, {0.6, 0.6}, {0.65, 0.9}, {0.35, 0.9}, {0.4, 0.6}, {0.2, 0.4}, {0.3, 0.1}}};
    case 5: return {box(0.2, 0.1, 0.8, 0.35), box(0.3, 0.35, 0.7, 0.6), box(0.4, 0.6, 0.6, 0.9)};
    default: return {};
    }
}

Picture offsetPicture(int kind)
{
    switch (kind) {
    case 0: return {arc(0.5, 0.5, 0.35, 0, 360), {{0.15, 0.5}, {0.85, 0.5}}};                 // D: a radius
    case 1: return {{{0.5, 0.1}, {0.5, 0.9}}, {{0.3, 0.1}, {0.7, 0.1}}, {{0.3, 0.9}, {0.7, 0.9}}}; // H: a length
    case 2: return {{{0.1, 0.5}, {0.9, 0.5}}, {{0.5, 0.1}, {0.5, 0.9}}, arc(0.5, 0.5, 0.2, 0, 360)}; // P: a position
    default: return {};
    }
}

// A channel: a turret with as many teeth as its number.
Picture channelPicture(int channel)
{
    // Column 0 has one tooth, column 3 has four, and from column 11 on there are twelve, which at
    // 30 degrees apart fill the circle. The first points right and the next ones follow clockwise,
    // as y grows downwards.
    Picture picture = {arc(0.5, 0.5, 0.3, 0, 360)};
    for (int i = 0; i <= channel && i < 12; ++i) {
        const double a = i * 30.0 * kPi / 180.0;
        picture.push_back({{0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a)},
                           {0.5 + 0.45 * std::cos(a), 0.5 + 0.45 * std::sin(a)}});
    }
    return picture;
}

Picture attachmentPicture(int kind)
{
    // Without this check any other number would get the common body drawn below.
    if (kind < 0 || kind > 8)
        return {};
    Picture picture = {box(0.15, 0.15, 0.85, 0.55), box(0.35, 0.55, 0.65, 0.9)};
    // Replaces the common body, while the next condition adds a stroke to it. Kinds 0, 1 and 2
    // pass both and share one picture.
    if (kind >= 5 && kind <= 7) // the turning attachments: a spindle block
        picture = {box(0.1, 0.3, 0.9, 0.7), arc(0.5, 0.5, 0.12, 0, 360)};
    if (kind == 3 || kind == 4 || kind == 8) // the universal heads: a tilted body
        picture.push_back({{0.35, 0.9}, {0.8, 0.95}});
    return picture;
}

// Every cut-colour row gives the same shapes, as the colour is applied later by tinting. Columns
// below 17 are mills and the rest inserts, so column 20 is insert kind 3.
Picture pictureOf(int row, int column)
{
    if (row < kPictureCutColours) {
        if (column < 17)
            return millPicture(column);
        return insertPicture(column - 17);
    }
    switch (row) {
    case kPictureRowHolders: return holderPicture(column);
    case kPictureRowOffsets: return offsetPicture(column);
    case kPictureRowChannels: return channelPicture(column);
    case kPictureRowAttachments: return attachmentPicture(column);
    default: return {};
    }
}

void drawSegment(TxPixels& into, int x, int y, int size, Point a, Point b)
{
    // With size - 1 the coordinate 1.0 falls on the last pixel of the cell and not in the next
    // one: in a cell of 32 it becomes 31.
    const double scale = size - 1;
    const double ax = x + a.x * scale, ay = y + a.y * scale, bx = x + b.x * scale, by = y + b.y * scale;
    // One step more than the longer side in pixels, so neighbouring samples are less than a pixel
    // apart and the line has no gaps. An edge from 0.1 to 0.9 in a cell of 32 is 24.8 pixels long
    // and takes 26 steps. The added 1 also keeps the division below valid when both ends coincide.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        into.Set(static_cast<int>(std::lround(ax + (bx - ax) * t)), static_cast<int>(std::lround(ay + (by - ay) * t)), kInk);
    }
}

} // namespace

void TxDrawToolPicture(TxPixels& into, int x, int y, int size, int row, int column)
{
    // The cell is cleared first, so an unknown row or column leaves it blank and an old picture
    // does not show through.
    into.FillRect({x, y, x + size, y + size}, kPaper);
    for (const Line& line : pictureOf(row, column))
        for (size_t i = 1; i < line.size(); ++i)
            drawSegment(into, x, y, size, line[i - 1], line[i]);
}

// Row and column count in units of the whole source bitmap. With the tool row as source, column 0
// therefore covers a complete row of the strip.
bool CToolBitmap::AddTintedImage(UINT bitmap, int row, int column, COLORREF colour)
{
    const TxBitmap* source = AfxFindBitmap(bitmap);
    if (!source)
        return false;
    const TxPixels& picture = source->pixels;
    TxPixels& strip = pixels;
    const int w = picture.width, h = picture.height;
    // The whole image must fit before a pixel is written, so a refused call leaves the strip
    // unchanged. A source 16 high at row 2 needs a strip at least 48 high.
    if (w <= 0 || h <= 0 || strip.height < (row + 1) * h || strip.width < (column + 1) * w)
        return false;
    // The top left pixel stands for the background, so a picture must not draw there.
    const COLORREF background = picture.At(0, 0);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const COLORREF c = picture.At(px, py);
            // Background pixels are copied as they are; the others take on the colour's bits, so
            // black becomes the colour itself.
            strip.Set(column * w + px, row * h + py, c == background ? c : (c | colour));
        }
    return true;
}

// Copies the remaining rows without tinting, with y as the top edge in pixels. Nothing is copied
// unless the whole source fits.
bool CToolBitmap::CopyImageAt(int y)
{
    const TxBitmap* source = AfxFindBitmap(kOtherRowsBitmap);
    if (!source || y < 0 || pixels.width < source->pixels.width || pixels.height < y + source->pixels.height)
        return false;
    for (int py = 0; py < source->pixels.height; ++py)
        for (int px = 0; px < source->pixels.width; ++px)
            pixels.Set(px, y + py, source->pixels.At(px, py));
    return true;
}

CToolPictureSet::CToolPictureSet()
{
    const TxBitmap* tools = AfxFindBitmap(kToolRowBitmap);
    // The sheet's cell size follows the registered tool row; kCell is used only when that bitmap
    // is not found.
    const int w = tools ? tools->pixels.width : kPictureColumns * kCell, h = tools ? tools->pixels.height : kCell;
    m_kindStrip.bitsPerPixel = tools ? tools->bitsPerPixel : 24;
    m_kindStrip.pixels = TxPixels(w, kPictureRows * h, kPaper);
    Retint();
    // Placed directly below the tinted rows, so the sheet keeps the row order that pictureOf uses.
    m_kindStrip.CopyImageAt(kPictureCutColours * h);
}

// Tints from the registered black row and not from the sheet itself. Repeated calls therefore
// replace the colours, where an OR over already tinted pixels would pile them up. The rows below
// the cut colours are not touched.
void CToolPictureSet::Retint()
{
    tagGUIPackParams colours{};
    guiGetCutColor(&colours);
    for (int i = 0; i < kPictureCutColours; ++i)
        m_kindStrip.AddTintedImage(kToolRowBitmap, i, 0, guiColorOfBlock(colours, i));
}

namespace {

// Column 7 has to stay in step with the tap's case in millPicture.
constexpr int kButtonCell = 32, kTapColumn = 7;

// A button bitmap: the pictures of the row's columns given, side by side, black on white.
TxBitmap buttonBitmap(int firstColumn, int count, int skipped, int row = 0)
{
    TxBitmap bitmap;
    bitmap.pixels = TxPixels(count * kButtonCell, kButtonCell, kPaper);
    for (int i = 0, column = firstColumn; i < count; ++i, ++column) {
        // Steps over one column without leaving a gap in the bitmap. Starting at 17 with 27
        // skipped, images 0 to 9 show columns 17 to 26 and image 10 shows column 28. Passing -1
        // skips nothing, because the columns only count up from firstColumn.
        if (column == skipped)
            ++column;
        TxDrawToolPicture(bitmap.pixels, i * kButtonCell, 0, kButtonCell, row, column);
    }
    return bitmap;
}

// The library: three tools standing in a rack.
TxBitmap libraryBitmap()
{
    TxBitmap bitmap;
    bitmap.pixels = TxPixels(kButtonCell, kButtonCell, kPaper);
    // The rack has no place in the grid of rows and columns, so its lines are drawn directly and
    // not through TxDrawToolPicture.
    const Picture rack = {box(0.1, 0.75, 0.9, 0.9), box(0.18, 0.2, 0.32, 0.75), box(0.43, 0.1, 0.57, 0.75),
                          {{0.68, 0.3}, {0.68, 0.65}, {0.75, 0.75}, {0.82, 0.65}, {0.82, 0.3}, {0.68, 0.3}}};
    for (const Line& line : rack)
        for (size_t i = 1; i < line.size(); ++i)
            drawSegment(bitmap.pixels, 0, 0, kButtonCell, line[i - 1], line[i]);
    return bitmap;
}

// Rows of the grid's pictures, kCell high each, black on white.
TxBitmap gridRows(int firstRow, int rows)
{
    // firstRow only chooses the pictures; the bitmap itself starts at its top with that row.
    TxBitmap bitmap;
    bitmap.pixels = TxPixels(kPictureColumns * CToolPictureSet::kCell, rows * CToolPictureSet::kCell, kPaper);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < kPictureColumns; ++column)
            TxDrawToolPicture(bitmap.pixels, column * CToolPictureSet::kCell, row * CToolPictureSet::kCell,
                              CToolPictureSet::kCell, firstRow + row, column);
    return bitmap;
}

} // namespace

CToolPictureSet& TxToolPictures()
{
    // The initialiser runs once, at the first call, and the set is never deleted, so references to
    // it stay valid until the program ends.
    static CToolPictureSet* pictures = [] {
        // the insert buttons leave out the unnamed insert kind (column 27)
        AfxAddBitmap(kMillButtonBitmap, buttonBitmap(0, kMillButtonImages, -1));
        AfxAddBitmap(kInsertButtonBitmap, buttonBitmap(17, kInsertButtonImages, 27));
        AfxAddBitmap(kHolderButtonBitmap, buttonBitmap(0, kHolderButtonImages, -1, kPictureRowHolders));
        AfxAddBitmap(kAttachmentButtonBitmap, buttonBitmap(0, kAttachmentButtonImages, -1, kPictureRowAttachments));
        // The same pictures as the line before, registered under a second id.
        AfxAddBitmap(kAttachmentKindBitmap, buttonBitmap(0, kAttachmentButtonImages, -1, kPictureRowAttachments));
        AfxAddBitmap(kLibraryButtonBitmap, libraryBitmap());
        AfxAddBitmap(kTapBitmap, buttonBitmap(kTapColumn, 1, -1));
        // One row is enough as the source for all cut colours, since their shapes are the same.
        AfxAddBitmap(kToolRowBitmap, gridRows(0, 1));
        AfxAddBitmap(kOtherRowsBitmap, gridRows(kPictureCutColours, kPictureRows - kPictureCutColours));
        // Must come after the registrations above: the constructor finds the tool row and the
        // other rows by id, and without them the sheet would stay blank.
        return new CToolPictureSet();
    }();
    return *pictures;
}
