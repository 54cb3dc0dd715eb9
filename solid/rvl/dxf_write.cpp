// Writing minimal ASCII DXF files: the section frame with the line-type and layer tables,
// and the lines, arcs and circles of a wireframe. The text is built in memory (numbers in
// the C locale) and written in code page 932 with CR LF line ends through the shared text
// file class, whose temporary copy replaces the target only when everything was written.
#include "rvl/dxf_internal.h"
#include "rvl/wire_internal.h"

#include "tx_file.h"

#include <array>
#include <charconv>
#include <string>

namespace {

// The text of the file that this thread's slOutputDXF call is writing, and the
// wireframe that slWriteWireFrameToDXF hands to its entity writer.
thread_local std::wstring* t_text = nullptr;
thread_local const tagWireframe* t_entities = nullptr;

std::wstring fixed6(double v)
{
    std::array<char, 400> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::wstring(buffer.data(), end) : L"0.000000";
}

void put(const std::wstring& s) { *t_text += s; }

void putGroup(const wchar_t* code, const std::wstring& value)
{
    put(code);
    put(value);
    put(L"\n");
}

void putPoint(const txpos& p, const wchar_t* x, const wchar_t* y, const wchar_t* z)
{
    putGroup(x, fixed6(p.x));
    putGroup(y, fixed6(p.y));
    putGroup(z, fixed6(p.z));
}

void putTables(long flags)
{
    const tagLayerMap* map = slGetCurentLayerMap();
    const bool withLayers = (flags & kWfDxfWithLayers) && map;
    put(L"  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n 2\nLTYPE\n70\n 3\n");
    if (withLayers)
        put(L"  0\nLTYPE\n 2\nDASHLINE\n70\n 0\n 3\ndash line\n72\n 65\n73\n 2\n40\n3.0\n49\n1.5\n49\n-1.5\n");
    put(L"  0\nLTYPE\n 2\nCONTINUOUS\n 70\n 0\n 3\nsolid line\n72\n 65\n73\n 0\n40\n0.0\n 0\nENDTAB\n");
    const long count = withLayers ? dxf::layerCount(map) : 0;
    put(L"  0\nTABLE\n 2\nLAYER\n70\n " + std::to_wstring(count) + L"\n");
    if (!withLayers) {
        put(L"  0\nLAYER\n 2\n0\n 70\n  0\n62\n  8\n 6\nCONTINUOUS\n");
        return;
    }
    for (long row = 0; row < count; ++row) {
        const tagLayerMap& r = map[row];
        const bool solid = std::wstring(r.lineType) == dxf::kSolidLine;
        put(L"  0\nLAYER\n 2\n" + std::wstring(r.name) + L"\n 70\n  0\n62\n  " +
            std::to_wstring(dxf::dxfColorFromCode(r.color)) + L"\n 6\n" + (solid ? L"CONTINUOUS" : L"DASHLINE") +
            L"\n");
    }
}

std::wstring layerName(const tagWireframe* w)
{
    const tagLayerMap* map = slGetCurentLayerMap();
    if (map && w->layer >= 0 && w->layer < dxf::layerCount(map))
        return map[w->layer].name;
    return L"0";
}

long writeWireframeEntities(long flags)
{
    const bool withLayers = (flags & kWfDxfWithLayers) && slGetCurentLayerMap();
    for (const tagWireframe* w = t_entities; w; w = w->next) {
        if (wire::isLine(w)) {
            put(L" 0\nLINE\n");
            putPoint(w->start, L" 10\n", L" 20\n", L" 30\n");
            putPoint(w->end, L" 11\n", L" 21\n", L" 31\n");
        } else if (wire::isCircle(w) || wire::isArc(w)) {
            put(wire::isCircle(w) ? L" 0\nCIRCLE\n" : L" 0\nARC\n");
            putPoint(w->center, L" 10\n", L" 20\n", L" 30\n");
            putGroup(L" 40\n", fixed6(w->radius));
            if (wire::isArc(w)) {
                // DXF arcs run counter-clockwise: a clockwise one is written from its end.
                const bool ccw = w->dir == kWfCcw;
                putGroup(L" 50\n", fixed6(ccw ? w->startAngle : w->endAngle));
                putGroup(L" 51\n", fixed6(ccw ? w->endAngle : w->startAngle));
            }
        } else {
            continue;
        }
        if (withLayers) {
            putGroup(L" 8\n", layerName(w));
        } else {
            putGroup(L" 8\n", L"0");
            putGroup(L" 62\n", std::to_wstring(dxf::dxfColorFromCode(w->color)));
        }
    }
    return kSlOk;
}

// Writes the whole text to the path in one go; false when any step failed.
bool writeFile(const wchar_t* path, const std::wstring& text)
{
    CTxFile file(dxf::kCodePage);
    if (!file.OpenWrite(path))
        return false;
    file.WriteTextStr(text);
    const bool good = !file.m_stream.fail();
    return file.Close() && good;
}

} // namespace

long slOutputDXF(const wchar_t* path, SLdxfEntityWriter writer, long flags)
{
    if (!path)
        return kWfErrDxfNullPath;
    std::wstring text;
    std::wstring* outer = t_text;
    t_text = &text;
    put(L"  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n");
    putTables(flags);
    put(L"  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n");
    const long rc = writer ? writer(flags) : kSlOk;
    put(L"  0\nENDSEC\n  0\nEOF\n");
    t_text = outer;
    if (rc < 0)
        return kSlErrGeneral;
    return writeFile(path, text) ? kSlOk : kSlErrGeneral;
}

long slWriteWireFrameToDXF(const wchar_t* path, const tagWireframe* list, long flags)
{
    if (!path)
        return kSlErrOpenRead;
    if (!list)
        return kSlErrGeneral;
    const tagWireframe* outer = t_entities;
    t_entities = list;
    const long rc = slOutputDXF(path, writeWireframeEntities, flags);
    t_entities = outer;
    return rc;
}
