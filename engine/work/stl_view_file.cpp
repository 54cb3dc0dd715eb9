// The STL view's files: ASCII or binary STL read in two passes (measure, store) into the view's
// facet model, and facets written out again transformed, whole or cut in two by a plane.
#include "work/stl_view_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "plat_files.h"
#include "plat_text.h"
#include "tx_file.h"
#include "tx_format.h"
#include "stockengine/stock_engine.h"

namespace {

// Reads an STL file twice through the same code: the first pass counts facets, grows the box and
// writes any export, the second fills an array sized from that count. stlViewLoadFacets drives
// both passes, and stlReadPass picks the binary or ASCII reader for each. Both readers hand points
// to takeVertex and finished facets to stlViewStoreFacet and stlOutFacet, sharing one StlReader.
// Exports grow in temporary files that replace their targets only after a successful pass. The
// facet counter has to restart at zero between the passes, as it is also the storage index.
constexpr long kStlFunction = 283;
constexpr int kFlagInverseNormals = 17;
constexpr int kFlagByteOrder = 19;
constexpr int kFlagForceAscii = 20;
constexpr int kFlagForceBinary = 21;
constexpr int kCodePage = 932;
constexpr size_t kLineChars = 256;
constexpr size_t kProbeBytes = 160;
constexpr double kTinyLength = 1e-10;
constexpr char kBinaryHeader[] = "Binary STL file written by TARVEX/TARVEX Qor";
constexpr size_t kHeaderBytes = 80;

enum class Pass { Measure, Store };

// Keyword codes.
enum Keyword { kEnd = 9000, kSolid = 1000, kEndSolid = 1009, kFacet = 2000, kNormal = 2001, kEndFacet = 2009,
               kOuter = 3000, kLoop = 3001, kEndLoop = 3009, kVertex = 5000, kUnknown = 0 };

struct KeywordRow {
    const char* lower;
    Keyword code;
};
constexpr KeywordRow kKeywords[] = {{"end", kEnd},         {"solid", kSolid},     {"endsolid", kEndSolid},
                                    {"facet", kFacet},     {"normal", kNormal},   {"endfacet", kEndFacet},
                                    {"outer", kOuter},     {"loop", kLoop},       {"endloop", kEndLoop},
                                    {"vertex", kVertex}};

// A word matches in all lower or all upper case only.
Keyword keywordOf(const std::string& word)
{
    for (const KeywordRow& row : kKeywords) {
        std::string upper = row.lower;
        // The shift to upper case works for plain lower-case letters only, so a new table word may
        // hold nothing else.
        for (char& c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        if (word == row.lower || word == upper)
            return row.code;
    }
    return kUnknown;
}

// One export file: written under temp and moved to target on success. The count is patched into a
// binary header at the end.
struct Output {
    std::FILE* file = nullptr;
    std::wstring target, temp;
    long count = 0;
};

// The state of one load: input, pass, box, the current facet and the outputs.
struct StlReader {
    std::wstring path;
    txpos offset{};
    StlViewModel* model = nullptr;
    StlViewSettings* settings = nullptr;
    Pass pass = Pass::Measure;
    // Facets finished in this pass, and so also the slot of the next one stored.
    long counter = 0;
    // Minimum x, y, z followed by maximum x, y, z, without the load offset.
    double box[6] = {};
    bool boxSet = false;
    // A unit is one line of an ASCII file or one three-float record of a binary file, four to a
    // facet. The total comes from the measuring pass and scales the progress of the storing pass.
    int64_t total = 0, units = 0, step = 1;
    double normal[3] = {0, 0, 1};
    double vertex[4][3] = {};
    // Points met since the loop began; it may exceed the three that are kept.
    int vertexIndex = 0;
    bool exporting = false;
    Output out[2];
    long result = 0;
};

// Stores the code in r.result, which stlReadPass tests after format detection, and returns it so
// that a caller can report and leave in one statement.
long fail(StlReader& r, long code, int item, const std::wstring& detail)
{
    ncSetErrorText(detail.c_str());
    msgReport(code, 0, msgLocation(kStlFunction, item), 0);
    r.result = code;
    return code;
}

void transform(const double m[12], double p[3])
{
    // The inputs are copied first because p is overwritten row by row. The matrix has three rows
    // of four with the shift last: a first row of 1, 0, 0, 5 takes x = 2 to 7.
    const double x = p[0], y = p[1], z = p[2];
    for (int row = 0; row < 3; ++row)
        p[row] = m[4 * row] * x + m[4 * row + 1] * y + m[4 * row + 2] * z + m[4 * row + 3];
}

void normalise(double n[3])
{
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A vector too short to have a direction is divided by 1 and so stays as it is, instead of
    // blowing up or becoming NaN.
    if (length < kTinyLength)
        length = 1;
    for (int i = 0; i < 3; ++i)
        n[i] /= length;
}

// A value written never carries the minus sign of a tiny negative.
double cleaned(double v) { return v < 0 && v > -kTinyLength ? -v : v; }

bool binaryOutput(const StlReader& r) { return (r.settings->format & kStlOutputBinary) != 0; }
bool splitting(const StlReader& r) { return r.settings->splitAxis != kStlSplitNone; }

void putFloat(std::FILE* f, double v)
{
    const float value = static_cast<float>(cleaned(v));
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4); // the engine's hosts are little-endian, as the format is
    std::fwrite(bytes, 1, 4, f);
}

void putCount(std::FILE* f, long count)
{
    const uint32_t n = static_cast<uint32_t>(count);
    // Shifting fixes the byte order whatever the host: 258 is written as 2, 1, 0, 0.
    const uint8_t bytes[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                              static_cast<uint8_t>(n >> 24)};
    std::fwrite(bytes, 1, 4, f);
}

void putText(std::FILE* f, const std::wstring& text)
{
    std::string narrow(text.begin(), text.end()); // numbers and keywords only: plain ASCII
    std::fwrite(narrow.data(), 1, narrow.size(), f);
}

void putPoint(std::FILE* f, const wchar_t* format, const double p[3])
{
    putText(f, TxFormatString(format, cleaned(p[0]), cleaned(p[1]), cleaned(p[2])));
}

void stlOutWriteFacet(Output& o, bool binary, const double n[3], const double* v0, const double* v1, const double* v2)
{
    ++o.count;
    if (binary) {
        // The normal goes first, then the three vertices: 48 bytes of floats and 2 of attribute
        // make the format's 50 per facet.
        for (const double* p : {n, v0, v1, v2})
            for (int i = 0; i < 3; ++i)
                putFloat(o.file, p[i]);
        const uint8_t attribute[2] = {0, 0};
        std::fwrite(attribute, 1, 2, o.file);
        return;
    }
    putPoint(o.file, L"  FACET NORMAL %lf %lf %lf \r\n", n);
    putText(o.file, L"    OUTER LOOP \r\n");
    for (const double* p : {v0, v1, v2})
        putPoint(o.file, L"      VERTEX   %lf %lf %lf \r\n", p);
    putText(o.file, L"    ENDLOOP \r\n  ENDFACET \r\n");
}

// The code becomes an index into a point's coordinates, so it must lie in the range that
// stlViewLoadFacets enforces before reading.
int axisIndex(int32_t code) { return code - kStlSplitX; }

// One facet cut by the split plane; each piece goes to the side it lies on (file 1 at or
// below the position). A triangle through a vertex of the plane is cut there too.
void stlOutSplitFacet(StlReader& r, const double n[3], const double* const v[3])
{
    const int axis = axisIndex(r.settings->splitAxis);
    const double pos = r.settings->splitPosition;
    const bool binary = binaryOutput(r);
    double d[3];
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        d[i] = v[i][axis] - pos;
        // Vertices exactly on the plane count for neither side.
        below += d[i] < 0;
        above += d[i] > 0;
    }
    auto sideOf = [&](int i) -> Output& { return r.out[d[i] <= 0 ? 0 : 1]; };
    // With no vertex on one side there is nothing to cut. Distances 0, 1, 2 send the whole facet
    // to the second file, and a facet lying in the plane goes to the first.
    if (above == 0 || below == 0) {
        stlOutWriteFacet(r.out[above == 0 ? 0 : 1], binary, n, v[0], v[1], v[2]);
        return;
    }
    auto hit = [&](int a, int b, double out[3]) {
        // The two ends lie on opposite sides, so the divisor is never zero: distances -1 and 3
        // give t = -1 / -4 = 0.25.
        const double t = d[a] / (d[a] - d[b]);
        for (int k = 0; k < 3; ++k)
            out[k] = v[a][k] + t * (v[b][k] - v[a][k]);
    };
    if (below + above == 2) { // one vertex on the plane, the opposite edge crossing it
        int u = 0;
        // The search ends because exactly one distance is zero in this branch.
        while (d[u] != 0)
            ++u;
        const int a = (u + 1) % 3, b = (u + 2) % 3;
        double x[3];
        hit(a, b, x);
        // Both halves list their corners in the order of the original facet, which keeps the
        // winding in line with the normal they share.
        stlOutWriteFacet(sideOf(a), binary, n, v[u], v[a], x);
        stlOutWriteFacet(sideOf(b), binary, n, v[u], x, v[b]);
        return;
    }
    // U alone on its side, V and W the next two in order
    int u = 0;
    // All three vertices are off the plane here, split one against two, so exactly one matches:
    // distances -1, 2, 3 give u = 0.
    for (int i = 0; i < 3; ++i)
        if ((d[i] < 0 && below == 1) || (d[i] > 0 && above == 1))
            u = i;
    const int vv = (u + 1) % 3, w = (u + 2) % 3;
    double q[3], p[3];
    hit(u, vv, q);
    hit(w, u, p);
    // The lone corner forms one triangle and the remaining four-sided piece two, divided from vv
    // to p. With u = 0, q lies on edge 0-1 and p on edge 2-0, and all three keep the original
    // winding.
    stlOutWriteFacet(sideOf(u), binary, n, v[u], q, p);
    stlOutWriteFacet(sideOf(vv), binary, n, v[vv], v[w], p);
    stlOutWriteFacet(sideOf(vv), binary, n, p, q, v[vv]);
}

void stlOutFacet(StlReader& r)
{
    // The points are already transformed here, since takeVertex does that as it reads them while
    // exporting.
    const double* const v[3] = {r.vertex[0], r.vertex[1], r.vertex[2]};
    if (splitting(r))
        stlOutSplitFacet(r, r.normal, v);
    else
        stlOutWriteFacet(r.out[0], binaryOutput(r), r.normal, v[0], v[1], v[2]);
}

void closeOutputs(StlReader& r, bool keep)
{
    for (Output& o : r.out) {
        if (!o.file)
            continue;
        if (keep && binaryOutput(r)) {
            uint8_t header[kHeaderBytes] = {};
            std::memcpy(header, kBinaryHeader, sizeof kBinaryHeader - 1);
            // Rewinding overwrites the zeros that stlOutOpen reserved, and the count follows
            // directly at byte 80. It cannot be written earlier because the number of facets,
            // split ones included, is known only now.
            keep = std::fseek(o.file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, kHeaderBytes, o.file) == kHeaderBytes;
            putCount(o.file, o.count);
        } else if (keep) {
            putText(o.file, L"ENDSOLID \r\n");
        }
        keep = std::ferror(o.file) == 0 && keep;
        // Closing flushes buffered data and can fail even when the writes looked good. The call
        // stands before the && so that the file is closed in every case.
        keep = std::fclose(o.file) == 0 && keep;
        o.file = nullptr;
        // keep carries over to the next output, so a write error in the first file also discards
        // the second.
        if (!keep || !platMoveFileOver(o.temp.c_str(), o.target.c_str()))
            platRemoveFile(o.temp.c_str());
    }
}

long stlOutOpen(StlReader& r)
{
    std::wstring paths[2];
    stlViewOutputPaths(*r.settings, r.path.c_str(), paths[0], paths[1]);
    for (int i = 0; i < (splitting(r) ? 2 : 1); ++i) {
        Output& o = r.out[i];
        o = Output{};
        o.target = paths[i];
        const size_t slash = o.target.find_last_of(L"/\\");
        const std::wstring folder = slash == std::wstring::npos ? L"./" : o.target.substr(0, slash + 1);
        // The temporary file is made in the target's own folder, so the closing move stays within
        // one directory.
        if (platMakeTempFile(folder, L".stlout-", &o.temp))
            o.file = std::fopen(platToUtf8(o.temp).c_str(), "wb");
        if (!o.file) {
            // closeOutputs skips an output without an open file, so this name is removed here. The
            // call after it discards a first output that did open.
            platRemoveFile(o.temp.c_str());
            closeOutputs(r, false);
            r.settings->exportOn = 0;
            r.exporting = false;
            return fail(r, kEngErrOpen, 14, paths[i]);
        }
        // Reserves the 84 bytes of header and count that closeOutputs fills in later.
        if (binaryOutput(r)) {
            const uint8_t zeros[kHeaderBytes] = {};
            std::fwrite(zeros, 1, kHeaderBytes, o.file);
            putCount(o.file, 0);
        } else {
            putText(o.file, L"SOLID\r\n");
        }
    }
    return 0;
}

void stlViewStoreFacet(StlReader& r)
{
    // The count was fixed by the measuring pass and the array sized from it. Should the second
    // reading meet more facets, the surplus is dropped rather than written past the end.
    if (r.pass != Pass::Store || r.counter >= r.model->count)
        return;
    // Each facet takes 12 floats, nine for the vertices and three for the normal, so facet 2
    // starts at index 24. Only the vertices are moved by the offset.
    float* f = &r.model->facets[static_cast<size_t>(r.counter) * 12];
    const double shift[3] = {r.offset.x, r.offset.y, r.offset.z};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            f[3 * k + i] = static_cast<float>(r.vertex[k][i] + shift[i]);
    for (int i = 0; i < 3; ++i)
        f[9 + i] = static_cast<float>(r.normal[i]);
}

// A vertex of the current loop: checked, transformed when exporting, measured.
bool takeVertex(StlReader& r, double p[3], const std::wstring& detail, int item)
{
    // Checked before the box is updated, as a NaN would spoil its comparisons.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
        fail(r, kEngErrNotNumber, item, detail);
        return false;
    }
    if (r.exporting)
        transform(r.settings->vertexTransform, p);
    if (r.pass == Pass::Measure) {
        for (int i = 0; i < 3; ++i) {
            r.box[i] = r.boxSet ? std::min(r.box[i], p[i]) : p[i];
            r.box[i + 3] = r.boxSet ? std::max(r.box[i + 3], p[i]) : p[i];
        }
        r.boxSet = true;
    }
    // A fourth point is still measured and counted, but only the first three are kept.
    if (r.vertexIndex < 3)
        std::copy(p, p + 3, r.vertex[r.vertexIndex]);
    ++r.vertexIndex;
    return true;
}

// Progress and the build failure flag after each unit; false when the pass must stop.
bool unitDone(StlReader& r)
{
    ++r.units;
    // With a total of 1000 and a step of 50, messages go out at units 1, 50, 100 and so on, unit
    // 50 reporting 5 percent. The cap covers a second pass that meets more units than the first.
    if (r.pass == Pass::Store && (r.units == 1 || r.units % r.step == 0) && r.total > 0)
        engPostToFrame(kWmEngineProgress, static_cast<WPARAM>(std::min<int64_t>(100, 100 * r.units / r.total)), 0);
    return stkBuildFailed() == 0;
}

bool detectBinary(StlReader& r)
{
    std::FILE* f = std::fopen(platToUtf8(r.path).c_str(), "rb");
    if (!f) {
        fail(r, kEngErrNoFile, 1, r.path);
        return false;
    }
    char probe[kProbeBytes + 1] = {};
    const size_t got = std::fread(probe, 1, kProbeBytes, f);
    std::fclose(f);
    for (size_t i = 0; i < got; ++i)
        if (probe[i] == '\t')
            probe[i] = ' ';
    const std::string text(probe, got);
    size_t end = 0;
    while (end < got && text[end] != '\n' && text[end] != 1 && text[end] != 2 && text[end] != 3 && text[end] != 0)
        ++end;
    // If no line end lies within the probe, this position is past the data, no second line is
    // found and the file counts as binary.
    size_t second = end + 1;
    while (second < got && text[second] == ' ')
        ++second;
    auto startsWith = [&](size_t at, const char* word) { return text.compare(at, std::strlen(word), word) == 0; };
    const bool solid = startsWith(0, "solid") || startsWith(0, "SOLID") || startsWith(0, " solid") ||
                       startsWith(0, " SOLID");
    // The bound must be tested first, since compare throws when its start lies beyond the text.
    const bool facet = second < got && (startsWith(second, "facet") || startsWith(second, "FACET"));
    return !(solid && facet);
}

bool readRecord(std::FILE* f, double p[3], bool swap)
{
    uint8_t bytes[12];
    if (std::fread(bytes, 1, 12, f) != 12)
        return false;
    for (int i = 0; i < 3; ++i) {
        // Each float's four bytes are reversed on their own; the order of x, y and z stays.
        if (swap)
            std::reverse(bytes + 4 * i, bytes + 4 * i + 4);
        float v;
        std::memcpy(&v, bytes + 4 * i, 4);
        p[i] = v;
    }
    return true;
}

long readBinary(StlReader& r)
{
    std::FILE* f = std::fopen(platToUtf8(r.path).c_str(), "rb");
    if (!f)
        return fail(r, kEngErrNoFile, 10, r.path);
    uint8_t header[kHeaderBytes + 4];
    // Header and count are read separately so that the message item tells which was cut short, 11
    // or 12.
    const bool headerRead = std::fread(header, 1, kHeaderBytes, f) == kHeaderBytes;
    if (!headerRead || std::fread(header, 1, 4, f) != 4) {
        std::fclose(f);
        return fail(r, kEngErrRead, headerRead ? 12 : 11, r.path);
    }
    const bool swap = engStartup().flag(kFlagByteOrder);
    // the count field is not trusted: every complete facet is read
    for (;;) {
        double n[3];
        // Running out of data at a normal is the regular end of the file, not an error.
        if (!readRecord(f, n, swap) || !unitDone(r))
            break;
        if (r.exporting)
            transform(r.settings->normalTransform, n);
        // Done after the transform, so a matrix that scales still yields a unit normal.
        normalise(n);
        std::copy(n, n + 3, r.normal);
        r.vertexIndex = 0;
        bool whole = true;
        for (int k = 0; k < 3 && whole; ++k) {
            double p[3];
            whole = readRecord(f, p, swap) && unitDone(r);
            if (whole && !takeVertex(r, p, r.path, 13)) {
                std::fclose(f);
                return kEngFailed;
            }
        }
        uint8_t attribute[2];
        // A facet cut off within its vertices is dropped.
        if (!whole)
            break;
        // Stored before the counter moves on, because the counter is the slot. It also precedes
        // the attribute read, so a last facet lacking only those two bytes is kept.
        stlViewStoreFacet(r);
        ++r.counter;
        if (r.exporting)
            stlOutFacet(r);
        if (std::fread(attribute, 1, 2, f) != 2)
            break;
    }
    std::fclose(f);
    // The loop also ends when the build failure flag is raised, so the flag is asked again to tell
    // that from the end of the file.
    return stkBuildFailed() ? kEngFailed : 0;
}

std::vector<std::string> wordsOf(const std::wstring& line)
{
    std::vector<std::string> words;
    std::string word;
    // Characters from a # or beyond the first 256 are ignored: "VERTEX 1 2 3 # top" gives four
    // words.
    for (size_t i = 0; i < line.size() && i < kLineChars && line[i] != L'#'; ++i) {
        const wchar_t c = line[i];
        if (c == L' ' || c == L'\t' || c == L'\r') {
            if (!word.empty())
                words.push_back(word), word.clear();
        } else {
            // A character outside ASCII becomes a question mark, so such a word matches no
            // keyword.
            word += c < 0x80 ? static_cast<char>(c) : '?';
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

double number(const std::string& word)
{
    const char* first = word.data();
    // from_chars accepts a minus sign but no leading plus.
    if (*first == '+')
        ++first;
    double v = 0;
    // Reads a decimal point whatever the locale. A word that is no number leaves 0, while nan and
    // inf do parse and are refused for vertices by takeVertex.
    std::from_chars(first, word.data() + word.size(), v);
    return v;
}

// One ASCII line; false when the pass fails.
bool asciiLine(StlReader& r, const std::wstring& line)
{
    const std::vector<std::string> w = wordsOf(line);
    if (w.empty())
        return true;
    Keyword k = keywordOf(w[0]);
    // The two-word forms are folded into the joined ones: "end facet" continues as endfacet. "end
    // solid" needs no action and is accepted at once.
    if (k == kEnd) {
        const Keyword second = w.size() > 1 ? keywordOf(w[1]) : kUnknown;
        if (second == kSolid)
            return true;
        if (second != kFacet && second != kLoop)
            return fail(r, kStlViewErrKeyword, 2, line), false;
        k = second == kFacet ? kEndFacet : kEndLoop;
    }
    switch (k) {
    case kFacet: {
        // The keyword, the word normal and three numbers make five words; extra words are ignored.
        if (w.size() < 5)
            return fail(r, kStlViewErrFacet, 3, line), false;
        if (keywordOf(w[1]) != kNormal)
            return fail(r, kStlViewErrFacet, 4, line), false;
        double n[3] = {number(w[2]), number(w[3]), number(w[4])};
        if (engStartup().flag(kFlagInverseNormals))
            n[2] = -n[2];
        normalise(n);
        if (r.exporting)
            transform(r.settings->normalTransform, n);
        std::copy(n, n + 3, r.normal);
        return true;
    }
    case kOuter:
        if (w.size() < 2)
            return fail(r, kStlViewErrLoop, 5, line), false;
        if (keywordOf(w[1]) != kLoop)
            return fail(r, kStlViewErrLoop, 6, line), false;
        // Each loop refills the vertices from the first slot.
        r.vertexIndex = 0;
        return true;
    case kVertex: {
        if (w.size() < 4)
            return fail(r, kStlViewErrVertex, 7, line), false;
        // Indices 0 to 3 pass, so a fourth vertex is accepted and a fifth is an error.
        if (r.vertexIndex >= 4)
            return fail(r, kStlViewErrFifth, 8, line), false;
        double p[3] = {number(w[1]), number(w[2]), number(w[3])};
        return takeVertex(r, p, line, 13);
    }
    case kEndLoop:
        // The loop's end stores the facet while the counter waits for endfacet, so a second loop
        // in one facet writes the same slot again.
        stlViewStoreFacet(r);
        return true;
    case kEndFacet:
        if (r.exporting)
            stlOutFacet(r);
        // The normal returns to its default so that it cannot carry over into the next facet.
        r.normal[0] = r.normal[1] = 0;
        r.normal[2] = 1;
        ++r.counter;
        return true;
    case kSolid:
    case kEndSolid:
    case kNormal:
    case kLoop:
        return true;
    default:
        return fail(r, kStlViewErrKeyword, 9, line), false;
    }
}

long readAscii(StlReader& r)
{
    CTxFile file(kCodePage);
    if (!file.Open(r.path.c_str(), std::ios_base::in))
        return fail(r, kEngErrNoFile, 10, r.path);
    std::wstring line;
    while (file.ReadLine(line))
        if (!asciiLine(r, line) || !unitDone(r)) {
            file.Close();
            return kEngFailed;
        }
    file.Close();
    return 0;
}

long stlReadPass(StlReader& r, Pass pass)
{
    r.pass = pass;
    // A twentieth of the total gives about twenty progress messages; the minimum of 1 avoids a
    // remainder by zero on short files.
    r.step = pass == Pass::Store ? std::max<int64_t>(r.total / 20, 1) : 1;
    r.units = 0;
    r.vertexIndex = 0;
    r.exporting = pass == Pass::Measure && r.settings->exportOn != 0;
    // The outputs must be open before reading starts, since facets are written as they are read.
    if (r.exporting && stlOutOpen(r) != 0)
        return r.result;
    bool binary = true;
    // The binary flag wins when both are set, and the file is probed only when neither is.
    if (!engStartup().flag(kFlagForceBinary))
        binary = engStartup().flag(kFlagForceAscii) ? false : detectBinary(r);
    if (r.result != 0) {
        closeOutputs(r, false);
        return kEngFailed;
    }
    // Only the input bit changes, so the output format chosen in the same field survives.
    if (binary)
        r.settings->format |= kStlInputBinary;
    else
        r.settings->format &= static_cast<uint16_t>(~kStlInputBinary);
    const long result = binary ? readBinary(r) : readAscii(r);
    // Temporary files become real ones only after a clean read. In the storing pass no output is
    // open and the call does nothing.
    closeOutputs(r, result == 0);
    if (pass == Pass::Measure)
        r.total = r.units;
    return result == 0 ? 0 : kEngFailed;
}

} // namespace

StlViewSettings& stlViewSettings()
{
    static StlViewSettings settings;
    return settings;
}

StlViewModel& stlViewModel()
{
    static StlViewModel model;
    return model;
}

void stlViewOutputPaths(const StlViewSettings& settings, const wchar_t* input, std::wstring& path1,
                        std::wstring& path2)
{
    const std::wstring in = input ? input : L"";
    const size_t slash = in.find_last_of(L"/\\");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : in.substr(0, slash + 1);
    const bool split = settings.splitAxis != kStlSplitNone;
    // An explicit path wins for each file separately. Otherwise "/a/b.stl" gives "/a/stlout.stl",
    // or "/a/stlout-1.stl" and "/a/stlout-2.stl" when splitting.
    path1 = !settings.outPath1.empty() ? settings.outPath1 : folder + (split ? L"stlout-1.stl" : L"stlout.stl");
    path2 = !settings.outPath2.empty() ? settings.outPath2 : folder + L"stlout-2.stl";
}

long stlViewLoadFacets(StlViewModel& model, txpos offset, const wchar_t* path)
{
    StlReader r;
    r.offset = offset;
    r.model = &model;
    r.settings = &stlViewSettings();
    // A null path becomes an empty one, and anything past 260 characters is cut off.
    r.path = std::wstring(path ? path : L"").substr(0, 260);
    // An axis outside X to Z would index past a point's three coordinates, so it turns splitting
    // off.
    if (r.settings->splitAxis != kStlSplitNone &&
        (r.settings->splitAxis < kStlSplitX || r.settings->splitAxis > kStlSplitZ))
        r.settings->splitAxis = kStlSplitNone;
    // the export belongs to the first pass, whatever it met: a failed load never leaves
    // the next one exporting
    const long measured = stlReadPass(r, Pass::Measure);
    r.settings->exportOn = 0;
    // A failed first pass returns before the model is touched, so its previous facets stay.
    if (measured != 0)
        return measured;
    const double shift[3] = {offset.x, offset.y, offset.z};
    // Set before the storing pass, which checks each slot against it.
    model.count = r.counter;
    // A file without vertices leaves the model's box as it was.
    if (r.boxSet) {
        model.min = txpos{shift[0] + r.box[0], shift[1] + r.box[1], shift[2] + r.box[2]};
        model.max = txpos{shift[0] + r.box[3], shift[1] + r.box[4], shift[2] + r.box[5]};
    }
    try {
        model.facets.assign(static_cast<size_t>(r.counter) * 12, 0.0f);
    } catch (const std::bad_alloc&) {
        // The count must not promise facets that the array does not hold.
        model.count = 0;
        fail(r, kEngNoMemory, 15, r.path);
        return kEngFailed;
    }
    r.counter = 0;
    return stlReadPass(r, Pass::Store);
}
