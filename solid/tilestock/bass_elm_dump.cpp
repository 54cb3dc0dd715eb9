// A readable text of one board of one tile: the stock's grid and placement, then one line
// per bar, either decoded (normals as numbers, flags as short words) or as raw bytes.
// The text goes into the caller's buffer and is cut to fit.
#include <cmath>
#include <cwchar>
#include <string>

#include "sl_bass_debug.h"
#include "sl_geom_status.h"
#include "tilestock/bass_record.h"
#include "tx_format.h"

namespace {

// The text so far, cut to the caller's buffer (terminator included).
class CutText {
public:
    CutText(wchar_t* buffer, unsigned size) : buffer_(buffer), size_(size)
    {
        // Done before the dump makes its checks, so a call that fails early still leaves the
        // caller an ended, empty string.
        if (buffer_ && size_ > 0)
            buffer_[0] = L'\0';
    }
    // Keeps what fits and drops the rest silently. With size 10 and 7 characters used, room is 2:
    // a piece of 5 adds 2, the terminator lands in buffer_[9], and later pieces add nothing. A
    // null buffer or size 0 turns every call into a no-op.
    void Append(const std::wstring& piece)
    {
        if (!buffer_ || size_ == 0)
            return;
        const size_t room = size_ - 1 - used_;
        const size_t n = std::min(room, std::min(piece.size(), kScratchChars - 1));
        std::wmemcpy(buffer_ + used_, piece.data(), n);
        used_ += n;
        buffer_[used_] = L'\0';
    }

private:
    static constexpr size_t kScratchChars = 1024; // one formatted line at most
    wchar_t* buffer_;
    size_t size_;
    // Characters written, terminator not counted. It must not pass size_ - 1, or the unsigned room
    // in Append would wrap to a huge count.
    size_t used_ = 0;
};

// A packed normal byte as the number a tester reads: c / 127 to three decimals, -128 as 0.
double Component(int8_t c)
{
    // The formula would turn -128 into -1.008, outside the range -1 to 1 that the other bytes
    // give.
    if (c == -128)
        return 0.0;
    // For example 64 / 127 = 0.50394 becomes 0.504, which DecodedLine prints as 0.50.
    return static_cast<float>(std::round(c / 127.0 * 1000.0) / 1000.0);
}

// The padded words are all five characters wide, like UpLow, so the columns after them line up in
// RawLine; DecodedLine takes the short ones.
const wchar_t* MaterialWord(uint8_t aux, bool padded)
{
    const bool up = aux & kBarUpperSolid, low = aux & kBarLowerSolid;
    if (up && low)
        return L"UpLow";
    if (low)
        return padded ? L"Low  " : L"Low";
    if (up)
        return padded ? L"Up   " : L"Up";
    return padded ? L"None " : L"Non";
}

std::wstring DecodedLine(long k, const BassBar& b)
{
    return TxFormatString(
        L" %2ld: L(%5.2lf %5.2lf %5.2lf) U(%5.2lf %5.2lf %5.2lf)\t(CL,CU,XY,SM,SLD,\u00B1,W)=(%2ld,%2ld,%s,%s,%s,%s,%s) "
        L"(%03ld, %06ld)\r\n",
        k, Component(b.L[0]), Component(b.L[1]), Component(b.L[2]), Component(b.U[0]), Component(b.U[1]),
        Component(b.U[2]), static_cast<long>(b.CL), static_cast<long>(b.CU), (b.Aux & kBarXBoard) ? L"X" : L"Y",
        (b.Aux & kBarSmooth) ? L"On" : L"Off", MaterialWord(b.Aux, false), (b.Aux & kBarSign) ? L"-" : L"+",
        (b.Aux & kBarWall) ? L"w" : L"s", static_cast<long>(b.Position()), static_cast<long>(b.Z()));
}

std::wstring RawLine(long k, const BassBar& b)
{
    return TxFormatString(
        L"%2ld:L=%02x%02x%02x U=%02x%02x%02x \u8272L=%1x,U=%1x Aux=%02x(%s,%s,%s,%s%s) AttrL=%02x AttrU=%02x "
        L"BZ=%08x(%03ld,%06ld), Lijk(%d,%d,%d), Uijk(%d,%d,%d)\r\n",
        k, b.L[0], b.L[1], b.L[2], b.U[0], b.U[1], b.U[2], b.CL, b.CU, b.Aux,
        (b.Aux & kBarXBoard) ? L"X\u677F" : L"Y\u677F", (b.Aux & kBarSmooth) ? L"\u66F2" : L"\u76F4",
        MaterialWord(b.Aux, true), (b.Aux & kBarSign) ? L"Ms" : L"Ps", (b.Aux & kBarWall) ? L"),W" : L"  ", b.AttrL,
        b.AttrU, b.BZ, static_cast<long>(b.Position()), static_cast<long>(b.Z()), b.L[0], b.L[1], b.L[2], b.U[0],
        b.U[1], b.U[2]);
}

// Uses pTiles unchecked, so the caller has to test it first. x and y are the zero-based column and
// row.
void Header(CutText& text, const SLbass* s, long n, long x, long y)
{
    const BassTiles& t = *s->pTiles;
    text.Append(TxFormatString(L" dTileSize=%lf, nTileCntX=%ld, nTileCntY=%ld\r\n", s->dTileSize,
                               static_cast<long>(t.nTileCntX), static_cast<long>(t.nTileCntY)));
    text.Append(TxFormatString(L"                ### TileNo= %ld ( 0x%x ) ###  X= %ld ( 0x%x ) Y= %ld ( 0x%x ) ### \r\n",
                               n, static_cast<unsigned>(n), x, static_cast<unsigned>(x), y, static_cast<unsigned>(y)));
    text.Append(TxFormatString(
        L"BassOriginInBody=%.3lf, %.3lf, %.3lf MinInBody=%.3lf, %.3lf, %.3lf  MaxInBody=%.3lf ,%.3lf ,%.3lf \r\n",
        s->BassOriginInBody.x, s->BassOriginInBody.y, s->BassOriginInBody.z, s->MinInBody.x, s->MinInBody.y,
        s->MinInBody.z, s->MaxInBody.x, s->MaxInBody.y, s->MaxInBody.z));
    text.Append(TxFormatString(
        L"BodyOriginInWorld=%.3lf, %.3lf, %.3lf BassOriginInWorld=%.3lf, %.3lf, %.3lf  dRotB=%.3lf  dRotC=%.3lf\r\n",
        s->BodyOriginInWorld.x, s->BodyOriginInWorld.y, s->BodyOriginInWorld.z, s->BassOriginInWorld.x,
        s->BassOriginInWorld.y, s->BassOriginInWorld.z, s->dRotB, s->dRotC));
    text.Append(std::wstring(128, L'~') + L"\r\n");
}

} // namespace

// A negative tile asks for the bars without the header: -7 gives those of tile 7. The result is
// the number of bars, even when the text was cut or the buffer is null. Any set other than 0 means
// board 1.
int slDumpBassElmTxt(SLbass* stock, int tile, int set, int, wchar_t* buffer, unsigned size, int form)
{
    CutText text(buffer, size);
    if (!stock || !stock->pTiles)
        return kSlErrGeneral;
    const BassTiles& t = *stock->pTiles;
    const long n = std::labs(static_cast<long>(tile));
    // At least 1, because the column and row below are found by dividing by it.
    const long nx = t.nTileCntX > 0 ? t.nTileCntX : 1;
    // Written before the number is checked, so the grid counts also stand above an "Invalid
    // TileNo". Numbers start at 1: with 10 columns, tile 23 is column 22 % 10 = 2 and row 22 / 10
    // = 2.
    if (tile >= 0)
        Header(text, stock, n, (n - 1) % nx, (n - 1) / nx);
    const BassBarVector* bars = n >= 1 && n <= static_cast<long>(t.nTileCntX) * t.nTileCntY
                                    ? BassBoard(stock, set == 0 ? 0 : 1, static_cast<int32_t>(n))
                                    : nullptr;
    if (!bars) {
        text.Append(L"Invalid TileNo");
        return kSlErrGeneral;
    }
    if (bars->empty()) {
        text.Append(L"Empty Tile");
        return 0;
    }
    long k = 0;
    // Only the chosen branch runs its k++, so k goes up once per bar and ends as the count
    // returned.
    for (const BassBar& b : *bars)
        text.Append(form == 1 ? DecodedLine(k++, b) : RawLine(k++, b));
    return static_cast<int>(k);
}
