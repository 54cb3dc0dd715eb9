// Packet debug files: the raster entry pairs a tile received, appended to one text file per
// tile in the configured debug folder (none by default), loaded back and drawn in a frame
// of one tile (100 units wide, the Z range 200 high) for a developer to look at.
#include <GL/gl.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "sl_bass_debug.h"
#include "sl_geom_status.h"
#include "tilestock/bass_raster.h"
#include "tilestock/bass_record.h"
#include "tx_file.h"
#include "tx_format.h"

namespace {

// Appends the entry pairs of a tile to a text file, reads such a file back into linked lists and
// draws them with OpenGL. Writer and reader share one format: a header line starting with '>', two
// lines of eleven whole numbers per pair, and a file name that begins with tile, column and row.
// In the lists two neighbouring nodes form a pair, and drawing relies on that layout. Drawing
// needs a current GL context and obeys the options of the info record, which are 0 after loading,
// so the caller has to set them first.
constexpr int kDebugCodePage = 932;
constexpr size_t kLongestName = 260;
constexpr size_t kEntryFields = 11;
constexpr int kHeaderFields = 7;
constexpr uint8_t kFlatPiece = 0x01;
constexpr uint8_t kMarker = 0x02;

// Drawing options.
constexpr uint32_t kDrawXList = 0x400;
constexpr uint32_t kDrawYList = 0x800;
constexpr uint32_t kDrawNames = 0x10000;
constexpr uint32_t kDrawFrame = 0x20000;
constexpr uint32_t kDrawOutline = 0x40000;
constexpr uint32_t kDrawLines = 0x80000;
constexpr uint32_t kDrawNormals = 0x100000;
constexpr uint32_t kDrawSelection = 0x200000;

std::wstring g_debugFolder;

// Empty parts are kept, so fields do not shift: "a,,b" gives three parts and an empty text gives
// one.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    size_t at = 0;
    for (;;) {
        const size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::wstring::npos)
            return parts;
        at = next + 1;
    }
}

bool WholeNumber(const std::wstring& text, long* value)
{
    wchar_t* end = nullptr;
    *value = std::wcstol(text.c_str(), &end, 10);
    // The whole text has to be used up and hold at least one digit, so "12x" and an empty field
    // fail.
    return end != text.c_str() && *end == L'\0';
}

bool ReadEntry(const std::wstring& line, DbgPacketEntry* e)
{
    const std::vector<std::wstring> f = Split(line, L',');
    long v[kEntryFields];
    if (f.size() != kEntryFields)
        return false;
    for (size_t k = 0; k < kEntryFields; ++k)
        if (!WholeNumber(f[k], &v[k]))
            return false;
    *e = {};
    e->z = static_cast<int32_t>(v[0]);
    e->position = static_cast<int32_t>(v[1]);
    // The line holds the last three bytes first, as EntryLine writes them: the third number after
    // the position is the flag byte and lands in bytes[8].
    const int order[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2}; // the byte each later field fills
    for (int k = 0; k < 9; ++k)
        e->bytes[order[k]] = static_cast<uint8_t>(v[2 + k]);
    return true;
}

bool ReadHeader(const std::wstring& line, double header[kHeaderFields])
{
    const std::vector<std::wstring> f = Split(line.substr(1), L',');
    if (f.size() != kHeaderFields)
        return false;
    for (int k = 0; k < kHeaderFields; ++k) {
        wchar_t* end = nullptr;
        header[k] = std::wcstod(f[k].c_str(), &end);
        // Unlike in the entries, text after a number passes here: "1.5x" reads as 1.5.
        if (end == f[k].c_str())
            return false;
    }
    return true;
}

void FreeList(DbgPacketEntry* e)
{
    while (e) {
        DbgPacketEntry* next = e->next;
        std::free(e);
        e = next;
    }
}

std::wstring EntryLine(int z, int position, const tagNrm8x2s& e)
{
    // The format takes longs, so each argument is cast. The field order must match the table in
    // ReadEntry, or files would load with their bytes swapped.
    return TxFormatString(L"%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld\n", static_cast<long>(z),
                          static_cast<long>(position), static_cast<long>(e.colourLow), static_cast<long>(e.colour),
                          static_cast<long>(e.flags), static_cast<long>(e.n2[0]), static_cast<long>(e.n2[1]),
                          static_cast<long>(e.n2[2]), static_cast<long>(e.n1[0]), static_cast<long>(e.n1[1]),
                          static_cast<long>(e.n1[2]));
}

// --- drawing ------------------------------------------------------------------------------

struct EndGeometry {
    double boundary; // along the board, 0..100
    double from;     // the board end the material is measured from
    double z;
};

EndGeometry Geometry(const DbgPacketEntry& e)
{
    // Position 256 scales to 25: a signed end then lies at 25 and is measured from 0, an unsigned
    // one at 75 and is measured from 100. Height 2097151 scales to 200.
    const int32_t p = e.position > 1024 ? 1024 : e.position;
    const double a = p * 100.0 / 1024.0;
    const bool fromStart = e.bytes[8] & kBarSign;
    return {fromStart ? a : 100.0 - a, fromStart ? 0.0 : 100.0, e.z * 200.0 / 2097151.0};
}

void Vertex(bool xBoard, double along, double z)
{
    // The two boards stand at right angles and meet where `along` is 0.
    if (xBoard)
        glVertex3d(along, 0, z);
    else
        glVertex3d(0, along, z);
}

void Line(bool xBoard, double a0, double z0, double a1, double z1)
{
    glBegin(GL_LINES);
    Vertex(xBoard, a0, z0);
    Vertex(xBoard, a1, z1);
    glEnd();
}

void Points(bool xBoard, const EndGeometry& g1, const EndGeometry& g2)
{
    // The size has to be set ahead of glBegin, because GL rejects this call between glBegin and
    // glEnd.
    glPointSize(6);
    glBegin(GL_POINTS);
    Vertex(xBoard, g1.boundary, g1.z);
    Vertex(xBoard, g2.boundary, g2.z);
    glEnd();
}

void NormalLines(bool xBoard, const DbgPacketEntry& first, const EndGeometry& at)
{
    const int8_t* b = reinterpret_cast<const int8_t*>(first.bytes);
    const float colours[2][3] = {{0.8f, 0.2f, 0.2f}, {0.2f, 0.6f, 0.8f}};
    for (int n = 0; n < 2; ++n) {
        glColor3fv(colours[n]);
        // Normal bytes are scaled so that 127 means one, which makes a full component 10 units
        // long. The first three bytes are drawn in red, the next three in blue.
        const double i = b[3 * n] / 127.0, j = b[3 * n + 1] / 127.0, k = b[3 * n + 2] / 127.0;
        glBegin(GL_LINES);
        Vertex(xBoard, at.boundary, at.z);
        glVertex3d((xBoard ? at.boundary : 0) + 10 * i, (xBoard ? 0 : at.boundary) + 10 * j, at.z + 10 * k);
        glEnd();
    }
}

void DrawPair(uint32_t options, int32_t tile, bool xBoard, const DbgPacketEntry& e1, bool selected)
{
    const DbgPacketEntry* e2 = e1.next;
    // A missing partner, or one flagged as a marker, leaves just the first end to draw, and g2
    // then repeats g1.
    const bool marker = !e2 || (e2->bytes[8] & kMarker);
    const bool flat = e1.bytes[8] & kFlatPiece;
    const EndGeometry g1 = Geometry(e1), g2 = marker ? g1 : Geometry(*e2);
    // GL reports this name for hits in selection mode, which leads a pick back to the tile; in
    // other modes the call is ignored.
    if (options & kDrawNames)
        glLoadName(static_cast<GLuint>(tile));
    glLineWidth(selected ? 4.0f : 1.0f);
    if (options & kDrawLines) {
        glColor3f(0, xBoard ? 0.0f : 1.0f, xBoard ? 1.0f : 0.0f);
        if (flat) {
            Line(xBoard, g1.boundary, g1.z, g2.boundary, g2.z);
            Points(xBoard, g1, g2);
        } else {
            for (const DbgPacketEntry* e : {&e1, marker ? nullptr : e2}) {
                if (!e)
                    continue;
                const EndGeometry g = Geometry(*e);
                Line(xBoard, g.boundary, g.z, g.from, g.z);
            }
        }
    }
    if (options & kDrawOutline) {
        if (options & kDrawNames)
            glLoadName(static_cast<GLuint>(tile));
        glColor3f(1, 1, 1);
        if (marker)
            Line(xBoard, g1.boundary, g1.z, g1.from, g1.z);
        else
            Line(xBoard, g1.boundary, g1.z, g2.boundary, g2.z);
    }
    if (options & kDrawNormals) {
        NormalLines(xBoard, e1, g1);
        // The second end is drawn with the first entry's normals as well.
        if (!marker)
            NormalLines(xBoard, e1, g2);
    }
    if (selected) {
        glColor3f(0.8f, 0.8f, 0.8f);
        if (marker || flat) {
            glLineWidth(marker ? 4.0f : 6.0f);
            if (marker)
                Line(xBoard, g1.boundary, g1.z, g1.from, g1.z);
            else
                Line(xBoard, g1.boundary, g1.z, g2.boundary, g2.z);
        } else {
            // The corners go round the area between the two ends and the board ends they are
            // measured from.
            glBegin(GL_POLYGON);
            Vertex(xBoard, g1.boundary, g1.z);
            Vertex(xBoard, g2.boundary, g2.z);
            Vertex(xBoard, g2.from, g2.z);
            Vertex(xBoard, g1.from, g1.z);
            glEnd();
        }
    }
    // Line width is GL state and would otherwise carry over into whatever is drawn next.
    glLineWidth(1.0f);
}

void DrawList(const tagDbgShowPacketInfo& info, const DbgPacketEntry* list, bool xBoard)
{
    int32_t drawn = 0;
    // The walk moves on by two nodes, and a last node without a partner ends it.
    for (const DbgPacketEntry* e = list; e; e = e->next ? e->next->next : nullptr) {
        if (e->bytes[8] & kMarker)
            continue;
        // selectedPair counts drawn pairs, leaving out those that start with a marker. Loading
        // puts each pair at the front, so in a loaded list without markers pair 0 is the board's
        // last pair in the file.
        const bool selected = (info.options & kDrawSelection) && info.selectedBoard == (xBoard ? 1 : 0) &&
                              drawn == info.selectedPair;
        DrawPair(info.options, info.tile, xBoard, *e, selected);
        ++drawn;
    }
}

void DrawFrame()
{
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x00FF);
    glColor3f(0.3f, 0.3f, 0.3f);
    for (bool xBoard : {true, false}) {
        // The lines mark 0 and 100 along the board and heights 0 and 200, the limits that Geometry
        // scales to, and run on beyond them.
        Line(xBoard, 0, -1000, 0, 1000);
        Line(xBoard, 100, -1000, 100, 1000);
        Line(xBoard, -500, 0, 500, 0);
        Line(xBoard, -500, 200, 500, 200);
    }
    glDisable(GL_LINE_STIPPLE);
}

} // namespace

void slSetBassDebugFolder(const wchar_t* folder)
{
    // A null or empty folder turns the output off, since slDbgOutputPacket then returns an error
    // before it touches a file.
    g_debugFolder = folder ? folder : L"";
    if (!g_debugFolder.empty() && g_debugFolder.back() != L'/')
        g_debugFolder += L'/';
}

tagDbgShowPacketInfo* slDbgCreatePacketInfo()
{
    // Zeroed memory means empty lists and no options. The record is released with std::free, so it
    // must come from this family of allocators and not from new.
    return static_cast<tagDbgShowPacketInfo*>(std::calloc(1, sizeof(tagDbgShowPacketInfo)));
}

tagDbgShowPacketInfo* slDbgDestroyPacketInfo(tagDbgShowPacketInfo* info)
{
    if (info) {
        FreeList(info->xPairs);
        FreeList(info->yPairs);
        std::free(info);
    }
    return nullptr;
}

int slDbgOutputPacket(SLbass* stock, int tile, int index, const int* z, const int* position,
                      const tagNrm8x2s* entries, const int*, const int*)
{
    // Entries index and index + 1 are read below, so the three arrays need at least index + 2
    // elements.
    if (g_debugFolder.empty() || !stock || !stock->pTiles || !z || !position || !entries || tile < 1 || index < 0)
        return kSlErrGeneral;
    const BassTiles& t = *stock->pTiles;
    // Tile 13 in a grid 10 wide gives the name 13_2_1_Dbg_ShowPacket.txt. The minimum of 1 avoids
    // a division by zero.
    const long nx = t.nTileCntX > 0 ? t.nTileCntX : 1;
    const std::wstring path = TxFormatString(L"%s%ld_%ld_%ld_Dbg_ShowPacket.txt", g_debugFolder.c_str(),
                                             static_cast<long>(tile), (tile - 1) % nx, (tile - 1) / nx);
    if (path.empty() || path.size() >= kLongestName)
        return kSlErrGeneral;
    // This has to be asked before the file is opened, because opening for append creates it; the
    // header then goes in once, ahead of the first pair.
    const bool fresh = !TxFileExists(path.c_str()) || TxGetFileSize(path.c_str()) == 0;
    CTxFile file(kDebugCodePage);
    if (!file.Open(path.c_str(), std::ios_base::out | std::ios_base::app | std::ios_base::binary))
        return kSlErrGeneral;
    if (fresh)
        file.WriteTextStr(TxFormatString(L">%lf,%lf,%lf,%lf,%lf,%lf,%lf\n", t.dInvTileSize, t.dZScale,
                                         stock->BassOriginInWorld.x, stock->BassOriginInWorld.y,
                                         stock->BassOriginInWorld.z, (t.nTileCntX - 1) * stock->dTileSize,
                                         (t.nTileCntY - 1) * stock->dTileSize));
    for (int k = index; k <= index + 1; ++k)
        file.WriteTextStr(EntryLine(z[k], position[k], entries[k]));
    return file.Close() ? 0 : kSlErrGeneral;
}

tagDbgShowPacketInfo* slDbgInputPacket(const wchar_t* path)
{
    if (!path)
        return nullptr;
    std::wstring name = path;
    name = name.substr(name.find_last_of(L"/\\") == std::wstring::npos ? 0 : name.find_last_of(L"/\\") + 1);
    const std::vector<std::wstring> parts = Split(name, L'_');
    long numbers[3] = {};
    for (int k = 0; k < 3; ++k)
        if (parts.size() < 4 || !WholeNumber(parts[k], &numbers[k]))
            return nullptr;
    CTxFile file(kDebugCodePage);
    if (!TxFileExists(path) || TxIsDirectory(path) || !file.OpenIfExists(path))
        return nullptr;
    tagDbgShowPacketInfo* info = slDbgCreatePacketInfo();
    if (!info)
        return nullptr;
    info->tile = static_cast<int32_t>(numbers[0]);
    info->column = static_cast<int32_t>(numbers[1]);
    info->row = static_cast<int32_t>(numbers[2]);
    // 255 matches neither board number and -1 matches no pair, so nothing starts out selected.
    info->selectedBoard = 255;
    info->selectedPair = -1;
    std::wstring line, partner;
    bool ok = true;
    while (ok && file.ReadLine(line)) {
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!line.empty() && line[0] == L'>') {
            ok = ReadHeader(line, info->header);
            continue;
        }
        DbgPacketEntry first{}, second{};
        // An entry without a partner or a blank line fails here, and one bad pair discards
        // everything loaded so far.
        ok = file.ReadLine(partner) && ReadEntry(line, &first) && ReadEntry(partner, &second);
        auto* e1 = static_cast<DbgPacketEntry*>(std::malloc(sizeof(DbgPacketEntry)));
        auto* e2 = static_cast<DbgPacketEntry*>(std::malloc(sizeof(DbgPacketEntry)));
        if (!ok || !e1 || !e2) {
            std::free(e1), std::free(e2);
            ok = false;
            break;
        }
        *e1 = first, *e2 = second;
        // The first entry's flag decides the board for both. The pair goes in as two linked nodes,
        // which is what DrawList steps over.
        DbgPacketEntry*& list = (first.bytes[8] & kBarXBoard) ? info->xPairs : info->yPairs;
        e1->next = e2;
        e2->next = list;
        list = e1;
    }
    file.Close();
    return ok ? info : slDbgDestroyPacketInfo(info);
}

int slDbgShowPacketInfo(const tagDbgShowPacketInfo* info)
{
    if (!info)
        return kSlErrGeneral;
    if (info->options == 0)
        return 0; // nothing to draw: no GL call either
    if (info->options & kDrawXList)
        DrawList(*info, info->xPairs, true);
    glDisable(GL_LINE_STIPPLE);
    if (info->options & kDrawYList)
        DrawList(*info, info->yPairs, false);
    if (info->options & kDrawFrame)
        DrawFrame();
    return 0;
}
