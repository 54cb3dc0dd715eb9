// How the editor view draws a row: the mark column, the line-number gutter and the text
// in its colour runs with the selection; and the editor settings the colours come from.
#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>

#include "ncpanes/tarvex.h"

#include "image_list.h"
#include "ncpanes/nc_mark_icons.h"
#include "plat_image.h"

namespace {

// Painting goes top down: OnDraw settles metrics and font, walks the visible rows, and DrawRow
// cuts each into three side-by-side rectangles that fill their own backgrounds. DrawText turns the
// line's colour runs into segments, splits them at the selection and hands the pieces to DrawRun,
// whose returned x is where the next piece starts. Colours are looked up by pair number in the
// settings object that Shared returns, so views painting from the same object change together.
constexpr int kRunLimit = 1024; // characters one text call draws at most

// The colour pairs' defaults: text and background; kNone where a pair has none.
struct PairDefault {
    // The order counts: the table in Defaults is brace-initialised with the text colour first.
    COLORREF fore, back;
};

// The position in the table is the pair number used throughout the drawing: 0 plain text, 5 the
// selection, 6 the mark column, 7 read-only rows, 8 the gutter. Inserting a row in the middle
// would shift all later pairs.
std::array<PairDefault, TxNcEditorSettings::kPairs> Defaults()
{
    constexpr COLORREF none = TxNcEditorSettings::kNone;
    const COLORREF window = GetSysColor(TxSysColor::Window);
    return {{
        {GetSysColor(TxSysColor::WindowText), window},
        {RGB(0, 0, 255), none},
        {RGB(255, 0, 0), window},
        {RGB(0, 192, 192), window},
        {GetSysColor(TxSysColor::GrayText), none},
        {GetSysColor(TxSysColor::HighlightText), GetSysColor(TxSysColor::Highlight)},
        {none, GetSysColor(TxSysColor::ScrollBar)},
        {none, RGB(255, 255, 160)},
        {RGB(43, 145, 175), window},
    }};
}

} // namespace

TxNcEditorSettings::TxNcEditorSettings()
{
    // System colours are read here, once per object; a later change of the system scheme does not
    // reach settings that already exist.
    const auto defaults = Defaults();
    for (int i = 0; i < kPairs; ++i) {
        fore[i] = defaults[i].fore;
        back[i] = defaults[i].back;
    }
}

namespace {

TxNcEditorSettings& ownSettings()
{
    // Built on the first call rather than at program load, and kept until the program ends, so the
    // fallback pointer stays valid.
    static TxNcEditorSettings own;
    return own;
}

// Returns a reference to the pointer itself, so that Share can redirect it.
TxNcEditorSettings*& sharedSettings()
{
    static TxNcEditorSettings* shared = &ownSettings();
    return shared;
}

} // namespace

TxNcEditorSettings& TxNcEditorSettings::Shared() { return *sharedSettings(); }

void TxNcEditorSettings::Share(TxNcEditorSettings* settings)
{
    // Null goes back to the built-in settings, which keeps Shared free of a null check. The object
    // is not owned: the caller has to keep it alive while it is shared.
    sharedSettings() = settings ? settings : &ownSettings();
}

COLORREF CTarvex::Fore(int pair) const
{
    return TxNcEditorSettings::Shared().fore[pair];
}

COLORREF CTarvex::Back(int pair) const
{
    // The result can be kNone, by default for pairs 1 and 4; DrawText then puts the row's
    // background in its place. The pair number is not range-checked.
    return TxNcEditorSettings::Shared().back[pair];
}

void CTarvex::OnDraw(CDC* dc)
{
    if (!m_bReady)
        return;
    // The loop below steps by m_nLineHeight, so the metrics must be settled before it; with a
    // height of zero it would not end.
    EnsureMetrics();
    EnsureFont();
    dc->SelectObject(m_pFont);
    CRect client;
    GetClientRect(&client);
    // A partly visible last row is included: a client height of 100 with lines of 16 gives rows 0
    // to 6. Rows below the last line are drawn too, for their background.
    for (int row = 0; row * m_nLineHeight < client.bottom; ++row) {
        const CRect rowRect{0, row * m_nLineHeight, client.right, (row + 1) * m_nLineHeight};
        DrawRow(*dc, m_nTopLine + row, rowRect);
    }
}

void CTarvex::DrawRow(CDC& dc, int line, const CRect& rowRect)
{
    const int markRight = GetMarkWidth();
    DrawMarks(dc, line, {0, rowRect.top, markRight, rowRect.bottom});
    const int gutterRight = markRight + m_nGutterWidth;
    // With a width of zero the gutter must be skipped, since its separator at right - 1 would land
    // in the mark column.
    if (m_nGutterWidth)
        DrawGutter(dc, line, {markRight, rowRect.top, gutterRight, rowRect.bottom});
    DrawText(dc, line, {gutterRight, rowRect.top, rowRect.right, rowRect.bottom});
}

void CTarvex::DrawMarks(CDC& dc, int line, const CRect& rect)
{
    // Filled before the early return, so the column's background continues below the last line.
    dc.FillSolidRect(rect, Back(6));
    if (!m_pBuffer || line >= m_pBuffer->GetLineCount())
        return;
    const int flags = LineFlags(line);
    const int size = m_nMarkSize;
    // The icon is centred in the row: height 20 and size 16 put it 2 pixels down. The left edge of
    // 2 matches the markSize + 2 limit of the mouse's mark zone.
    const int x = 2, y = rect.top + (rect.Height() - size) / 2;
    // each on top of the one before
    constexpr std::pair<int, int> kIconOfFlag[] = {{kNcLineBookmark, kMarkIconBookmark},
                                                   {kNcLineBreak, kMarkIconBreak},
                                                   {kNcLineExec, kMarkIconExec}};
    for (const auto& [flag, icon] : kIconOfFlag)
        if (flags & flag)
            if (const std::unique_ptr<TxIcon> picture = MarkImages().GetIcon(icon))
                dc.DrawIcon({x, y, x + size, y + size}, *picture);
}

const CTxImageList& CTarvex::MarkImages()
{
    // Decoded once and shared by all views; if the PNG cannot be read the list stays empty for the
    // rest of the run.
    static const CTxImageList images = [] {
        constexpr COLORREF kClear = RGB(255, 0, 255);
        CTxImageList list;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        if (!platReadPng(kNcMarkIconsPng, kNcMarkIconsPngSize, &width, &height, &rgba))
            return list;
        TxBitmap bitmap{32, TxPixels(width, height)};
        for (size_t i = 0; i < bitmap.pixels.px.size(); ++i) {
            const uint8_t* p = &rgba[i * 4];
            // The image list gets one clear colour instead of an alpha channel, so alpha is cut at
            // half: 127 turns clear, 128 stays opaque.
            bitmap.pixels.px[i] = p[3] < 128 ? kClear : RGB(p[0], p[1], p[2]);
        }
        // The bitmap has to be registered under its id before the list is created from that id.
        AfxAddBitmap(kMarkBitmap, bitmap);
        list.CreateFromResource(kMarkBitmap, kMarkIconCount, kClear);
        return list;
    }();
    return images;
}

void CTarvex::DrawGutter(CDC& dc, int line, const CRect& rect)
{
    dc.FillSolidRect(rect, Back(8));
    if (m_pBuffer && line < m_pBuffer->GetLineCount()) {
        const std::wstring number = std::to_wstring(line + 1);
        // Fixed advances keep the digits in line whatever widths the font has.
        const std::vector<int> dx(number.size(), m_nCharWidth);
        dc.SetTextColor(Fore(8));
        dc.SetBkColor(Back(8));
        // Right-aligned with 7 pixels left free: for a right edge of 60 and cells of 8, "42"
        // starts at 60 - 7 - 16 = 37.
        const int x = rect.right - 7 - static_cast<int>(number.size()) * m_nCharWidth;
        dc.ExtTextOut(x, rect.top, ETO_CLIPPED, &rect, number.c_str(), static_cast<UINT>(number.size()), dx.data());
    }
    dc.FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, Fore(8));
}

void CTarvex::DrawText(CDC& dc, int line, const CRect& rect)
{
    const int lines = m_pBuffer ? m_pBuffer->GetLineCount() : 0;
    const bool real = line < lines;
    // Rows below the text take the flags of the last line, so a read-only tint runs on to the
    // bottom of the view.
    const int flagLine = real ? line : lines - 1;
    const bool readOnly = (LineFlags(flagLine) & kNcLineMaclib) != 0;
    const COLORREF rowBack = readOnly && Back(7) != TxNcEditorSettings::kNone ? Back(7) : Back(0);
    const std::wstring text = real ? m_pBuffer->GetLine(line) : std::wstring();
    if (!real) {
        dc.FillSolidRect(rect, rowBack);
        return;
    }
    NormalizeSelection();
    const bool showSel = (m_bHasFocus || m_bShowSelWithoutFocus) && HasSelection();
    const int length = static_cast<int>(text.size());
    // The selected part of this line in character indexes: [selFrom, selTo).
    const int selFrom = m_selStartIdx.line < line ? 0 : m_selStartIdx.line == line ? m_selStartIdx.col : length + 1;
    const int selTo = m_selEndIdx.line > line ? length + 1 : m_selEndIdx.line == line ? m_selEndIdx.col : -1;
    std::vector<CNcBuffer::ColorRun> runs;
    m_pBuffer->GetColorRuns(line, runs);
    struct Segment {
        int from, to;
        COLORREF fore, back;
    };
    std::vector<Segment> segments;
    const int firstRun = runs.empty() ? length : std::min(length, static_cast<int>(runs[0].start));
    if (firstRun > 0)
        segments.push_back({0, firstRun, Fore(0), rowBack});
    for (size_t i = 0; i < runs.size(); ++i) {
        const int from = std::clamp(static_cast<int>(runs[i].start), 0, length);
        // A run stores only its start, so it ends where the next begins. The clamping turns starts
        // beyond the text into empty segments.
        const int to = i + 1 < runs.size() ? std::clamp(static_cast<int>(runs[i + 1].start), from, length) : length;
        const COLORREF back = Back(runs[i].back);
        segments.push_back({from, to, Fore(runs[i].text), back == TxNcEditorSettings::kNone ? rowBack : back});
    }
    // Scrolled to the right, x begins left of the rectangle, and the clipping in DrawRun hides
    // what lies there.
    int x = rect.left - m_nLeftCol * m_nCharWidth;
    for (const Segment& segment : segments) {
        // split by the selection
        const int cuts[] = {segment.from, std::clamp(selFrom, segment.from, segment.to),
                            std::clamp(selTo, segment.from, segment.to), segment.to};
        // The parts are before, inside and after the selection: segment [0, 10) with selection [4,
        // 7) is cut at 0, 4, 7 and 10. Empty parts are skipped.
        for (int part = 0; part < 3; ++part) {
            if (cuts[part + 1] <= cuts[part])
                continue;
            const bool selected = showSel && part == 1;
            x = DrawRun(dc, text, cuts[part], cuts[part + 1] - cuts[part], x, rect, selected ? Fore(5) : segment.fore,
                        selected ? Back(5) : segment.back);
        }
    }
    // A line scrolled out to the left ends before the rectangle; without this the fills would
    // paint over the gutter.
    x = std::max(x, rect.left);
    if (showSel && IsInSelection(length, line)) {
        // the selected line break
        dc.FillSolidRect({x, rect.top, std::min(x + m_nCharWidth, rect.right), rect.bottom}, Back(5));
        x += m_nCharWidth;
    }
    if (x < rect.right)
        dc.FillSolidRect({x, rect.top, rect.right, rect.bottom}, rowBack);
}

// Draws count characters of text from index from at x; returns x after them.
int CTarvex::DrawRun(CDC& dc, const std::wstring& text, int from, int count, int x, const CRect& clip,
                     COLORREF fore, COLORREF back)
{
    const int length = static_cast<int>(text.size());
    // The width of a tab depends on the column it starts in, so the run's first column is needed.
    int col = TextIndexToColumn(text.c_str(), length, from);
    const int startCol = col;
    std::wstring out;
    std::vector<int> dx;
    int advance = 0;
    for (int i = from; i < from + count; ++i) {
        const wchar_t c = text[i];
        const int cells = TextCharColumns(c, col);
        col += cells;
        // The loop goes on instead of breaking, because the returned x must cover the whole run.
        if (x + advance > clip.right || static_cast<int>(out.size()) >= kRunLimit)
            continue; // past the row: only the columns still count
        if (c == L'\t') {
            // a tab shows as "^" and spaces up to the next tab stop
            for (int cell = 0; cell < cells; ++cell) {
                out += cell == 0 ? L'^' : L' ';
                dx.push_back(m_nCharWidth);
            }
        } else {
            out += c == 0x3000 ? wchar_t(0x25A1) : c; // the ideographic space shows as a square
            // Each character in out has one entry in dx; a wide character gets a single entry of
            // several cells.
            dx.push_back(cells * m_nCharWidth);
        }
        advance += cells * m_nCharWidth;
    }
    if (!out.empty()) {
        dc.SetTextColor(fore);
        dc.SetBkColor(back);
        dc.ExtTextOut(x, clip.top, ETO_CLIPPED, &clip, out.c_str(), static_cast<UINT>(out.size()), dx.data());
    }
    // Taken from the columns, since advance stops growing once characters are left out.
    return x + (col - startCol) * m_nCharWidth;
}
