// The STL reader: detects the form, streams text lines or binary records, applies the
// normal rule and delivers every loop to the caller's callback. Also the callers built
// on it: file check, triangle count and bounds.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "facets/facet_internal.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_geom_status.h"
#include "sl_stl.h"
#include "sl_text_items.h"
#include "support/process_settings.h"
#include "tx_file.h"

using namespace slfacet;

namespace {

// kFormDetect is the resting value of forcedForm; the other two name a form outright and skip
// detection.
constexpr int kFormDetect = 0;
constexpr int kFormBinary = 100;
constexpr int kFormText = 101;
constexpr int kDetectBytes = 160;
constexpr size_t kLineChars = 255;
constexpr int kStlCodePage = 932;

// Settings and results that outlive one read.
struct slReadSTLState {
    // Both switches serve one read: slReadSTL puts them back to these defaults after the text or
    // binary reader has run.
    int forcedForm = kFormDetect;
    bool inverse = false;
    // Counts facets as they occur in the file, including degenerate ones that are never delivered.
    // A four-cornered text facet counts once here although it is delivered as two triangles.
    int32_t facetCount = 0;
    txpos minPoint{0, 0, 0};
    txpos maxPoint{0, 0, 0};
};
slReadSTLState g_reader;

// State of one read.
struct Read {
    SLstlTriangleCallback callback = nullptr;
    // In a text read, the number of corners collected in the current loop. A binary read also uses
    // -1, meaning that the next vector is a normal.
    int vertexCount = 0;
    txpos vertices[4]{};
    txpos normal{0, 0, 1};
    RunningBox bounds;
    bool collectBounds = false;
};

// Scales the normal to unit length, with the z sign flipped first when inverse is set: (3, 0, 4)
// gives (0.6, 0, 0.8), or (0.6, 0, -0.8) inverted. A NaN component passes through and is caught
// later by DeliverLoop.
txpos NormalRule(double nx, double ny, double nz)
{
    if (g_reader.inverse)
        nz = -nz;
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A zero normal stays zero instead of being divided by zero.
    if (length < 1e-10)
        length = 1;
    txpos n{nx / length, ny / length, nz / length};
    // Clears rounding residue, and also the negative zero that flipping a z of 0 produces.
    if (std::fabs(n.z) < 1e-10)
        n.z = 0;
    return n;
}

// NaN or infinite: no triangle can be placed with it.
bool HasNaN(txpos p)
{
    return !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z);
}

// The bounds of a read without a callback: every corner widens the running box.
int32_t slMinMaxSTLCallback(Read& r, txpos a, txpos b, txpos c)
{
    r.bounds.Add(a), r.bounds.Add(b), r.bounds.Add(c);
    return 0;
}

// collectBounds is set exactly when the caller gave no callback, so testing it first keeps a null
// callback from being called.
int32_t Deliver(Read& r, txpos n, txpos a, txpos b, txpos c)
{
    if (r.collectBounds)
        return slMinMaxSTLCallback(r, a, b, c);
    return r.callback(n, a, b, c);
}

// Hands the collected loop (three or four vertices) to the callback; a degenerate loop
// delivers nothing.
int32_t DeliverLoop(Read& r)
{
    const txpos* v = r.vertices;
    if (slCheckTriangleDegenerate(v[0], v[1], v[2]))
        return 0;
    if (HasNaN(r.normal) || HasNaN(v[0]) || HasNaN(v[1]) || HasNaN(v[2]))
        return kSlErrNotNumber;
    if (r.vertexCount == 3)
        return Deliver(r, r.normal, v[0], v[1], v[2]);
    if (r.vertexCount == 4) {
        if (HasNaN(v[3]))
            return kSlErrNotNumber;
        // A quad is split along the diagonal from corner 0 to corner 2, which keeps the winding of
        // both halves.
        Deliver(r, r.normal, v[0], v[1], v[2]);
        return Deliver(r, r.normal, v[0], v[2], v[3]);
    }
    return 0;
}

// --- detection ------------------------------------------------------------------------------

uint32_t ReadLE32(const unsigned char* p)
{
    // Assembles the value byte by byte, so the result does not depend on the byte order or
    // alignment rules of the machine.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool StartsWith(const unsigned char* p, const char* word)
{
    return std::strncmp(reinterpret_cast<const char*>(p), word, std::strlen(word)) == 0;
}

// Text when the file begins with the solid keyword and its second line with the facet
// keyword; binary otherwise, and always when its size is exactly that of its records.
long DetectForm(const wchar_t* path, int* form)
{
    std::FILE* file = std::fopen(platToUtf8(path).c_str(), "rb");
    if (file == nullptr)
        return kSlErrOpenRead;
    unsigned char buffer[256] = {};
    size_t got = std::fread(buffer, 1, kDetectBytes, file);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fclose(file);
    // The size test comes before the keywords because a binary header may itself begin with
    // "solid". The triangle count is at offset 80, after the free header text; with the standard
    // 84-byte header and 50-byte records, 12 triangles make 684 bytes.
    if (got >= static_cast<size_t>(kSlStlHeaderBytes) &&
        size == kSlStlHeaderBytes + kSlStlRecordBytes * static_cast<long>(ReadLE32(buffer + 80))) {
        *form = kFormBinary;
        return 0;
    }
    // A line break planted behind the bytes read ends the scan below even if the file has none. A
    // first line that fills all 160 bytes therefore leaves no second line to test, and the file
    // counts as binary.
    buffer[kDetectBytes] = buffer[kDetectBytes + 1] = '\n';
    int i = 0;
    while (buffer[i] != '\n' && buffer[i] != 1 && buffer[i] != 0)
        ++i;
    int j = i + 1;
    while (j < kDetectBytes && (buffer[j] == ' ' || buffer[j] == '\t'))
        ++j;
    // Allows for one leading space before the keyword. The words match in all lower or all upper
    // case only, so "Solid" leads to the binary form.
    const unsigned char* start = buffer[0] == ' ' ? buffer + 1 : buffer;
    bool solid = StartsWith(start, "solid") || StartsWith(start, "SOLID");
    bool facet = StartsWith(buffer + j, "facet") || StartsWith(buffer + j, "FACET");
    *form = solid && facet ? kFormText : kFormBinary;
    return 0;
}

// --- text form --------------------------------------------------------------------------------

enum Keyword : int32_t { kSolid, kEndSolid, kFacet, kNormal, kOuter, kLoop, kVertex, kEndLoop, kEndFacet, kEnd };

// Each keyword is listed in both accepted spellings with the same code; the null row ends the
// table.
tagSLdeflang g_keywords[] = {
    {L"solid", kSolid, nullptr, 0},       {L"SOLID", kSolid, nullptr, 0},
    {L"endsolid", kEndSolid, nullptr, 0}, {L"ENDSOLID", kEndSolid, nullptr, 0},
    {L"facet", kFacet, nullptr, 0},       {L"FACET", kFacet, nullptr, 0},
    {L"normal", kNormal, nullptr, 0},     {L"NORMAL", kNormal, nullptr, 0},
    {L"outer", kOuter, nullptr, 0},       {L"OUTER", kOuter, nullptr, 0},
    {L"loop", kLoop, nullptr, 0},         {L"LOOP", kLoop, nullptr, 0},
    {L"vertex", kVertex, nullptr, 0},     {L"VERTEX", kVertex, nullptr, 0},
    {L"endloop", kEndLoop, nullptr, 0},   {L"ENDLOOP", kEndLoop, nullptr, 0},
    {L"endfacet", kEndFacet, nullptr, 0}, {L"ENDFACET", kEndFacet, nullptr, 0},
    {L"end", kEnd, nullptr, 0},           {L"END", kEnd, nullptr, 0},
    {nullptr, -1, nullptr, 0},
};

// Turns an item into its Keyword code, or kSlNoIndex when the word is not in the table, which
// sends the callers' switches to their default branch.
int32_t KeywordOf(tagSLitem& item)
{
    long row = slWhichWord(g_keywords, item.text);
    return row < 0 ? kSlNoIndex : g_keywords[row].code;
}

double Number(tagSLitem& item)
{
    return ItemNumber(item);
}

// Reads three consecutive items, so the caller must first check that the line has that many.
txpos Point(tagSLitem* items)
{
    return {Number(items[0]), Number(items[1]), Number(items[2])};
}

// What one text line does to the read.
enum class LineResult { kGoOn, kStop, kUnrecognised };

// Interprets the file one line at a time. The item array is reused for every line, so entries at
// or beyond the current count must not be read.
struct TextRead {
    Read& read;
    std::vector<tagSLitem> items = std::vector<tagSLitem>(kSlItemsPerLine);
    bool facetOpen = false; // a facet has begun and not yet ended
    int32_t result = 0;

    LineResult EndLoop(bool useResult)
    {
        int32_t status = DeliverLoop(read);
        if (useResult && status != 0) {
            result = status;
            return LineResult::kStop;
        }
        return LineResult::kGoOn;
    }

    // Restores the default normal so that a loop without its own facet line does not inherit the
    // previous facet's.
    LineResult EndFacet()
    {
        ++g_reader.facetCount;
        read.normal = {0, 0, 1};
        facetOpen = false;
        return LineResult::kGoOn;
    }

    // Checks the item count before touching the operands: "facet normal 0 0 1" gives five items
    // and "vertex 1 2 3" four. Text after "solid" or "endsolid", such as a name, is ignored.
    LineResult Handle(int count)
    {
        switch (KeywordOf(items[0])) {
        case kSolid:
        case kEndSolid:
            return LineResult::kGoOn;
        case kFacet:
            if (count < 5 || KeywordOf(items[1]) != kNormal)
                return LineResult::kUnrecognised;
            read.normal = NormalRule(Number(items[2]), Number(items[3]), Number(items[4]));
            facetOpen = true;
            return LineResult::kGoOn;
        case kOuter:
            if (count < 2 || KeywordOf(items[1]) != kLoop)
                return LineResult::kUnrecognised;
            // Each loop starts collecting afresh here; nothing at the end of a loop resets the
            // count.
            read.vertexCount = 0;
            facetOpen = true;
            return LineResult::kGoOn;
        case kVertex:
            // The array holds four corners, so a fifth vertex in a loop is refused before it can
            // be stored, and the read ends with an error.
            if (count < 4 || read.vertexCount >= 4)
                return LineResult::kUnrecognised;
            read.vertices[read.vertexCount++] = Point(&items[1]);
            return LineResult::kGoOn;
        case kEndLoop:
            return EndLoop(true);
        case kEndFacet:
            return EndFacet();
        case kEnd:
            return HandleEnd(count);
        default:
            return LineResult::kUnrecognised;
        }
    }

    // Handles the closing keywords written as two words, "end solid", "end facet" and "end loop".
    // A lone "end" maps to -1, which matches no keyword, and so counts as unrecognised.
    LineResult HandleEnd(int count)
    {
        switch (count < 2 ? -1 : KeywordOf(items[1])) {
        case kSolid:
            return LineResult::kGoOn;
        case kFacet:
            return EndFacet();
        case kLoop:
            return EndLoop(false);
        default:
            return LineResult::kUnrecognised;
        }
    }
};

// A read stopped by the user ends without an error and without the end-of-file checks.
int32_t CancelledRead(CTxFile& file)
{
    file.Close();
    return 0;
}

// Feeds the file line by line to TextRead, which delivers each triangle as its loop closes.
// Triangles already delivered are not taken back when a later line fails, so a caller must look at
// the status before keeping them.
int32_t slReadAsciiSTL(const wchar_t* path, Read& read)
{
    CTxFile file(kStlCodePage);
    if (!platPathExists(path) || platIsDirectory(path) || !file.OpenIfExists(path))
        return kSlErrOpenRead;
    TextRead text{read};
    std::wstring line;
    while (file.ReadLine(line)) {
        // Anything past 255 characters is cut off before the line is split into items.
        if (line.size() > kLineChars)
            line.resize(kLineChars);
        int count = slGetItem(line.data(), text.items.data(), L'#');
        if (count <= 0)
            continue;
        LineResult r = text.Handle(count);
        if (r == LineResult::kStop)
            break;
        if (r == LineResult::kUnrecognised) {
            // A line the reader does not know means the file is not what it claims: the
            // triangles read so far stay delivered, but the read is not a success.
            text.result = kSlErrGeneral;
            break;
        }
        slProcessReportProgress(100, 100);
        // Cancellation is polled after each handled line; blank lines skip it.
        if (slProcessCancelRequested())
            return CancelledRead(file);
    }
    file.Close();
    // A file that ends inside a facet has lost its tail.
    if (text.result == 0 && text.facetOpen)
        text.result = kSlErrGeneral;
    return text.result;
}

// --- binary form ------------------------------------------------------------------------------

// Reads one vector of three floats; returns the number of bytes read (12 when complete).
size_t ReadVector(std::FILE* file, txpos* v)
{
    // A short read leaves *v untouched and returns the smaller byte count, from which the caller
    // tells a clean end of file from a cut record.
    unsigned char bytes[12];
    size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    if (got != sizeof(bytes))
        return got;
    float f[3];
    for (int k = 0; k < 3; ++k) {
        uint32_t word = ReadLE32(bytes + 4 * k);
        // Copying the bits is the well-defined way to reinterpret the integer as a float.
        std::memcpy(&f[k], &word, sizeof(float));
    }
    *v = {f[0], f[1], f[2]};
    return got;
}

// Runs as a small state machine on vertexCount: -1 expects a normal, 0 to 2 expect corners. A
// record is thus four vectors of 12 bytes and 2 attribute bytes, 50 in all. Records are read until
// the file ends; the count in the header is not consulted.
int32_t ReadBinaryRecords(std::FILE* file, Read& read)
{
    for (;;) {
        txpos v;
        size_t got = ReadVector(file, &v);
        if (got != 12) {
            // The end of the file is fine between records; inside one the file was cut.
            return got == 0 && read.vertexCount < 0 ? 0 : kSlErrGeneral;
        }
        if (read.vertexCount < 0) {
            read.normal = NormalRule(v.x, v.y, v.z);
            read.vertexCount = 0;
            continue;
        }
        read.vertices[read.vertexCount++] = v;
        if (read.vertexCount < 3)
            continue;
        ++g_reader.facetCount;
        int32_t status = DeliverLoop(read);
        if (status != 0)
            return status;
        // The attribute is not used but must be consumed, or every later record would be read two
        // bytes off.
        unsigned char attribute[2];
        if (std::fread(attribute, 1, 2, file) != 2)
            return kSlErrGeneral;
        read.vertexCount = -1;
    }
}

int32_t slReadBinarySTL(const wchar_t* path, Read& read)
{
    // Must precede the first record, since Read starts at 0, which would take the first normal for
    // a corner.
    read.vertexCount = -1;
    std::FILE* file = std::fopen(platToUtf8(path).c_str(), "rb");
    if (file == nullptr)
        return kSlErrOpenRead;
    unsigned char header[kSlStlHeaderBytes];
    // Starts as an error so that a file too short for its header is reported as one.
    int32_t status = kSlErrGeneral;
    if (std::fread(header, 1, sizeof(header), file) == sizeof(header))
        status = ReadBinaryRecords(file, read);
    std::fclose(file);
    return status;
}

} // namespace

// Settles the form, runs the matching reader and delivers triangles to the callback as they are
// read. Passing a null callback collects the bounds instead, to be fetched with slGetMinPointSTL
// and slGetMaxPointSTL. A nonzero value returned by the callback can end the read and become its
// result.
int32_t slReadSTL(const wchar_t* path, SLstlTriangleCallback callback)
{
    if (path == nullptr || path[0] == L'\0' || platIsDirectory(path))
        return kSlErrOpenRead;
    g_reader.facetCount = 0;
    Read read;
    read.callback = callback;
    read.collectBounds = callback == nullptr;
    int form = g_reader.forcedForm;
    if (form == kFormDetect) {
        long status = DetectForm(path, &form);
        if (status != 0)
            return status;
    }
    int32_t result = form == kFormText ? slReadAsciiSTL(path, read) : slReadBinarySTL(path, read);
    if (read.collectBounds) {
        // When no triangle was delivered the box is stored inverted, with min above max, so a
        // caller can recognise an empty result. Reads with a callback leave the stored bounds as
        // they were.
        g_reader.minPoint = read.bounds.empty ? txpos{DBL_MAX, DBL_MAX, DBL_MAX} : read.bounds.min;
        g_reader.maxPoint = read.bounds.empty ? txpos{-DBL_MAX, -DBL_MAX, -DBL_MAX} : read.bounds.max;
    }
    g_reader.forcedForm = kFormDetect;
    g_reader.inverse = false;
    return result;
}

namespace {

int32_t CheckCallback(txpos n, txpos a, txpos b, txpos c)
{
    return HasNaN(n) || HasNaN(a) || HasNaN(b) || HasNaN(c) ? kSlErrNotNumber : 0;
}

// The callback has no parameter for caller data, so the running count lives outside it;
// thread_local gives each thread its own.
thread_local int t_counted = 0;

int32_t CountCallback(txpos, txpos, txpos, txpos)
{
    ++t_counted;
    return 0;
}

} // namespace

// Runs a full read for its status alone. The callback keeps nothing, but it has to be there: a
// null one would switch to collecting bounds and overwrite the stored box.
int32_t slCheckSTL(const wchar_t* path)
{
    return slReadSTL(path, CheckCallback);
}

// Counts delivered triangles, so a quad adds two and a degenerate facet none, unlike
// slGetFacetNumSTL. If the read fails, the status is returned in place of the count.
int slCountSTL(const wchar_t* path)
{
    t_counted = 0;
    int32_t status = slReadSTL(path, CountCallback);
    return status != 0 ? status : t_counted;
}

int slGetFacetNumSTL()
{
    return g_reader.facetCount;
}

txpos slGetMinPointSTL()
{
    return g_reader.minPoint;
}

txpos slGetMaxPointSTL()
{
    return g_reader.maxPoint;
}

// Call it before the read it is meant for: nonzero forces the text form, zero the binary form, and
// detection is skipped.
void slChangeSTLformat(int16_t text)
{
    g_reader.forcedForm = text ? kFormText : kFormBinary;
}

void slChangeSTLinverse()
{
    g_reader.inverse = true;
}
