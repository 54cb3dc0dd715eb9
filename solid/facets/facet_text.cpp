// The facet text format: "loop", three "vertex x y z" and three "normal nx ny nz colour"
// lines and "endloop" per triangle, read into a polygon mesh; and the two dumps that write
// meshes and triangle sets in it. Files are code page 932 with LF line ends; numbers are
// read and written in the C locale.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "facets/facet_internal.h"
#include "sl_facet_io.h"
#include "sl_text_items.h"
#include "tx_file.h"
#include "tx_format.h"

using namespace slfacet;

namespace {

constexpr int kFacetTextCodePage = 932;
constexpr size_t kLongestLine = 255;

enum Keyword : int32_t { kNormalLine = 1, kLoopLine, kEndLoopLine, kVertexLine, kFacetCountLine };

tagSLdeflang g_keywords[] = {
    {L"normal", kNormalLine, nullptr, 0},     {L"NORMAL", kNormalLine, nullptr, 0},
    {L"loop", kLoopLine, nullptr, 0},         {L"LOOP", kLoopLine, nullptr, 0},
    {L"endloop", kEndLoopLine, nullptr, 0},   {L"ENDLOOP", kEndLoopLine, nullptr, 0},
    {L"vertex", kVertexLine, nullptr, 0},     {L"VERTEX", kVertexLine, nullptr, 0},
    {L"facetcnt", kFacetCountLine, nullptr, 0}, {L"FACETCNT", kFacetCountLine, nullptr, 0},
    {nullptr, -1, nullptr, 0},
};

// A finite decimal number; a line holding anything else is refused.
bool ReadNumber(tagSLitem& item, double* value)
{
    *value = ItemNumber(item);
    return std::isfinite(*value);
}

// The low byte of an integer item, taken as a signed byte.
bool ReadLowByte(tagSLitem& item, int8_t* byte)
{
    double value = 0;
    if (!ReadNumber(item, &value) || std::fabs(value) > 9.0e18)
        return false;
    *byte = static_cast<int8_t>(static_cast<uint8_t>(static_cast<long long>(value) & 0xFF));
    return true;
}

struct TextTriangle {
    bool open = false;
    int vertexCount = 0;
    int normalCount = 0;
    txpos vertices[3]{};
    txpos normals[3]{};
    long colour = 0;
};

// One line's effect on the read; false when the line is refused.
bool HandleLine(SLfacet* mesh, TextTriangle& t, tagSLitem* items, int count)
{
    const long row = slWhichWord(g_keywords, items[0].text);
    switch (row < 0 ? -1 : g_keywords[row].code) {
    case kLoopLine:
        t.open = true;
        t.vertexCount = t.normalCount = 0;
        return true;
    case kNormalLine: {
        tagNrm8s packed{};
        if (!t.open || count < 4 || t.normalCount >= 3 || !ReadLowByte(items[1], &packed.x) ||
            !ReadLowByte(items[2], &packed.y) || !ReadLowByte(items[3], &packed.z))
            return false;
        t.normals[t.normalCount++] = UnpackNormal(packed);
        int8_t colour = 0;
        if (count >= 5 && !ReadLowByte(items[4], &colour))
            return false;
        t.colour = static_cast<uint8_t>(colour);
        return true;
    }
    case kVertexLine: {
        txpos& v = t.vertices[t.vertexCount];
        if (!t.open || count < 4 || t.vertexCount >= 3 || !ReadNumber(items[1], &v.x) ||
            !ReadNumber(items[2], &v.y) || !ReadNumber(items[3], &v.z))
            return false;
        ++t.vertexCount;
        return true;
    }
    case kEndLoopLine:
        // A triangle needs its three corners; missing normals stay zero.
        if (!t.open || t.vertexCount != 3)
            return false;
        t.open = false;
        return slAddFacet(mesh, t.vertices, t.normals, 3, t.colour, 1) == 0;
    default: // "facetcnt" belongs to the set dump, which is not meant to be read back
        return false;
    }
}

long ReadLines(SLfacet* mesh, CTxFile& file)
{
    std::vector<tagSLitem> items(kSlItemsPerLine);
    TextTriangle triangle;
    std::wstring line;
    while (file.ReadLine(line)) {
        if (line.size() > kLongestLine)
            return kSlErrGeneral;
        const int count = slGetItem(line.data(), items.data(), L'#');
        if (count <= 0)
            continue;
        if (!HandleLine(mesh, triangle, items.data(), count))
            return kSlErrGeneral;
    }
    return triangle.open ? kSlErrGeneral : 0;
}

// A dump file: code page 932, LF line ends, replaced only when complete.
class DumpFile {
public:
    DumpFile() : file_(kFacetTextCodePage) {}
    bool Open(const wchar_t* path)
    {
        return file_.Open(path, std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
    }
    template <typename... Args>
    void Line(const wchar_t* format, Args... args)
    {
        file_.WriteTextStr(TxFormatString(format, args...));
    }
    long Close() { return file_.Close() ? 0 : kSlErrWrite; }

private:
    CTxFile file_;
};

} // namespace

long slBuildFacetFCT(SLfacet* mesh, const wchar_t* path, txpos position)
{
    if (path == nullptr)
        return kSlErrOpenRead;
    if (mesh == nullptr)
        return kSlFacetNull;
    if (long status = slResetFacet(mesh); status != 0)
        return status;
    CTxFile file(kFacetTextCodePage);
    if (!TxFileExists(path) || TxIsDirectory(path) || !file.OpenIfExists(path))
        return kSlErrOpenRead;
    const long status = ReadLines(mesh, file);
    file.Close();
    if (status != 0) {
        slResetFacet(mesh); // no partial mesh: the caller sees an empty one with the error
        return status;
    }
    if (long moved = slTransFacet(mesh, position); moved != 0)
        return moved;
    return slSetMinMaxFacet(mesh);
}

long slOutputDbgSLfacet(const wchar_t* path, int16_t text, const SLfacet* mesh)
{
    if (mesh == nullptr || path == nullptr)
        return kSlFacetNull;
    if (text == 0)
        return kSlErrGeneral;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        if (p->count > 3)
            return kSlFacetNotTriangle;
    DumpFile file;
    if (!file.Open(path))
        return kSlErrOpenFile;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        file.Line(L"loop\n");
        for (int i = 0; i < 3 && i < p->count; ++i)
            file.Line(L"vertex %lf %lf %lf\n", p->vertices[i].x, p->vertices[i].y, p->vertices[i].z);
        const long colour = static_cast<uint8_t>(p->records[0].spare);
        for (int i = 0; i < 3 && i < p->count; ++i)
            file.Line(L"normal %ld %ld %ld %ld\n", static_cast<long>(p->records[i].x), static_cast<long>(p->records[i].y),
                      static_cast<long>(p->records[i].z), colour);
        file.Line(L"endloop\n");
    }
    return file.Close();
}

long slOutputDbgSLfacets(const wchar_t* path, int16_t text, const tagfacets* set)
{
    if (set == nullptr || path == nullptr)
        return kSlFacetNull;
    if (text == 0)
        return kSlErrGeneral;
    DumpFile file;
    if (!file.Open(path))
        return kSlErrOpenFile;
    file.Line(L"facetcnt %ld\n", static_cast<long>(set->triangleCount));
    for (int32_t t = 0; t < set->triangleCount; ++t) {
        const int32_t slot = set->triangleIndex[t];
        const double* v = slFacetsVertexSlot(set, slot);
        const float* n = slFacetsNormalSlot(set, slot);
        const long colour = static_cast<int8_t>(set->attributes[slot]);
        file.Line(L"loop\n");
        for (int i = 0; i < 3; ++i)
            file.Line(L"vertex %lf %lf %lf\n", v[3 * i], v[3 * i + 1], v[3 * i + 2]);
        for (int i = 0; i < 3; ++i)
            file.Line(L"normal %lf %lf %lf %ld\n", static_cast<double>(n[3 * i]), static_cast<double>(n[3 * i + 1]),
                      static_cast<double>(n[3 * i + 2]), colour);
        file.Line(L"endloop\n");
    }
    return file.Close();
}
