// B-rep files: the own binary image of the record and its tables, STL through the mesh
// library's writer, and VRML 1.0 text.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plat_text.h"
#include "sl_brep.h"
#include "sl_geom_status.h"
#include "sl_stl.h"

namespace {

// Saves a solid in three file formats and loads it back from one of them. The own format is a
// title, four element sizes, the record image and then the facet, wel and vertex tables, each
// stretched to its capacity. slInputBrep follows the same layout, gathers the data in a local
// solid and checks sizes and indices before it replaces the caller's. The own format keeps dead
// elements in place, so indices stay valid, while the STL and VRML writers leave dead facets out.
constexpr int32_t kRecordBytes = kBrepRecordBytes;
constexpr int32_t kFacetBytes = 120;
constexpr int32_t kWelBytes = 80;
constexpr int32_t kVertexBytes = 32;
constexpr int kTitleChars = 16;

// Closes the file on every return path of its holder. Code that needs the result of fclose must
// take the pointer out and set file to null, or the file would be closed twice.
struct FileCloser {
    std::FILE* file;
    ~FileCloser()
    {
        if (file != nullptr)
            std::fclose(file);
    }
};

std::FILE* OpenFile(const wchar_t* path, const char* mode)
{
    return std::fopen(platToUtf8(path).c_str(), mode);
}

// Little-endian byte image of the solid record; address slots are written as 0.
class RecordWriter {
public:
    void I32(int32_t v) { Bytes(&v, 4); }
    void Box(const tagMinMax3& b) { Bytes(&b, sizeof(b)); }
    void Bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<uint8_t> bytes;
};

// Reads with memcpy, so the fields need no alignment. It knows no end: the caller must have enough
// bytes behind the pointer.
class RecordReader {
public:
    explicit RecordReader(const uint8_t* p) : at(p) {}
    int32_t I32()
    {
        int32_t v = 0;
        std::memcpy(&v, at, 4);
        at += 4;
        return v;
    }
    tagMinMax3 Box()
    {
        tagMinMax3 b{};
        std::memcpy(&b, at, sizeof(b));
        at += sizeof(b);
        return b;
    }
    void Skip(size_t n) { at += n; }

private:
    const uint8_t* at;
};

// Both halves of the record have one shape: colour and three zero slots (16 bytes), six counts and
// capacities (24), a box of six doubles (48). That is 88 bytes a half and 176 in all. slInputBrep
// reads the first half in this order, so a change here must be made there too.
std::vector<uint8_t> SolidRecord(const tagBreps* s)
{
    RecordWriter w;
    w.I32(s->color);
    for (int k = 0; k < 3; ++k)
        w.I32(0);
    for (int32_t v : {s->fcnt, s->wcnt, s->vcnt, s->fcap, s->wcap, s->vcap})
        w.I32(v);
    w.Box(s->minmax);
    w.I32(s->color_sav);
    for (int k = 0; k < 3; ++k)
        w.I32(0);
    for (int32_t v : {s->fcnt_sav, s->wcnt_sav, s->vcnt_sav, s->fcap_sav, s->wcap_sav, s->vcap_sav})
        w.I32(v);
    w.Box(s->minmax_sav);
    return w.bytes;
}

// Writes a table up to its capacity: the records in use, then zeros above the count.
template <typename T>
bool WriteTable(std::FILE* file, const T* table, int32_t count, int32_t capacity)
{
    if (count > 0 && std::fwrite(table, sizeof(T), static_cast<size_t>(count), file) != static_cast<size_t>(count))
        return false;
    // A count of 3 with a capacity of 5 gives three records and two zero ones. slInputBrep works
    // out the file length from the capacities, so the unused slots must be written.
    static const T zero{};
    for (int32_t i = count > 0 ? count : 0; i < capacity; ++i)
        if (std::fwrite(&zero, sizeof(T), 1, file) != 1)
            return false;
    return true;
}

bool Finite(const double* v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

bool FiniteBox(const tagMinMax3& b)
{
    return Finite(&b.minx, 6);
}

bool Inside(int32_t index, int32_t count)
{
    return index >= 0 && index < count;
}

// Every live element below the counts names elements inside the tables and holds finite numbers.
bool TablesConsistent(const tagBreps& s)
{
    // Vertices are tested whether live or not: one position that is not finite fails the solid
    // even if no live facet uses it.
    for (int32_t i = 0; i < s.vcnt; ++i)
        if (!Finite(&s.vtbl[i].pos.x, 3))
            return false;
    for (int32_t i = 0; i < s.fcnt; ++i) {
        const tagBrepFacets& f = s.ftbl[i];
        if ((f.life & kBrepAlive) == 0)
            continue;
        for (int k = 0; k < 3; ++k)
            if (!Inside(f.vid[k], s.vcnt) || !Inside(f.wid[k], s.wcnt))
                return false;
        if (!FiniteBox(f.minmax) || !Finite(&f.pnrm.x, 3))
            return false;
    }
    for (int32_t i = 0; i < s.wcnt; ++i) {
        const tagBrepWels& w = s.wtbl[i];
        if ((w.life & kBrepAlive) == 0)
            continue;
        // A live wel needs a facet on both sides. One with fr at -1, as on an open border, makes
        // the whole solid inconsistent.
        if (!Inside(w.vs, s.vcnt) || !Inside(w.ve, s.vcnt) || !Inside(w.wl, s.wcnt) || !Inside(w.wr, s.wcnt)
            || !Inside(w.fl, s.fcnt) || !Inside(w.fr, s.fcnt) || !FiniteBox(w.minmax))
            return false;
    }
    return true;
}

bool CountsFit(int32_t count, int32_t capacity)
{
    return count >= 0 && capacity >= 0 && count <= capacity;
}

// Allocates at least one record, so an empty table still gets a pointer and null can only mean
// that memory ran out. After a short read the memory stays in *table, and slInputBrep gives it up
// through slResetBrep.
template <typename T>
long ReadTable(std::FILE* file, T** table, int32_t capacity)
{
    *table = static_cast<T*>(std::calloc(capacity > 0 ? static_cast<size_t>(capacity) : 1, sizeof(T)));
    if (*table == nullptr)
        return kSlErrNoMemory;
    if (capacity > 0 && std::fread(*table, sizeof(T), static_cast<size_t>(capacity), file) != static_cast<size_t>(capacity))
        return kSlErrRead;
    return 0;
}

// "%lf" of a single-precision value, independent of the process locale.
void AppendFixed(std::string& out, double v)
{
    // The largest float has 39 digits before the point, so sign, point and six decimals make 47
    // characters at most. Through the rounding to float, 16777217 comes out as 16777216.000000.
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof(buf), static_cast<double>(static_cast<float>(v)),
                                std::chars_format::fixed, 6);
    out.append(buf, result.ptr);
}

void AppendTriple(std::string& out, double x, double y, double z)
{
    out += "               ";
    for (double v : {x, y, z}) {
        AppendFixed(out, v);
        out += ' ';
    }
    out += '\n';
}

void AppendIndices(std::string& out, const char* indent, long a, long b, long c)
{
    out += indent;
    out += std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + ", -1,\n";
}

std::string VrmlText(const tagBreps* s)
{
    std::string out =
        "#VRML V1.0 ascii\nSeparator {\n    Material { diffuseColor 0.997055 0.725272 0.928663 }\n"
        "    NormalBinding { value PER_VERTEX_INDEXED }\n    Coordinate3 {\n        point [\n";
    // All vertices below the count are written, used or not, so a facet's vid can serve as the
    // coordinate index unchanged.
    for (int32_t i = 0; i < s->vcnt; ++i)
        AppendTriple(out, s->vtbl[i].pos.x, s->vtbl[i].pos.y, s->vtbl[i].pos.z);
    out += "              ]\n    }\n    Normal {\n        vector [\n";
    for (int32_t i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            for (const tagNrm8s& n : s->ftbl[i].nrm)
                AppendTriple(out, n.x / 127.0, n.y / 127.0, n.z / 127.0);
    out += "               ]\n    }\n    IndexedFaceSet {\n        coordIndex [\n";
    for (int32_t i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            AppendIndices(out, "                   ", s->ftbl[i].vid[0], s->ftbl[i].vid[1], s->ftbl[i].vid[2]);
    out += "                   ]\n        normalIndex [\n";
    // Normals were written for live facets alone, three each, so their indices follow a running
    // count and not the facet number. With facets 0 and 2 live and 1 dead, facet 2 gets normals 3,
    // 4 and 5.
    long written = 0;
    for (int32_t i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive) {
            AppendIndices(out, "                    ", 3 * written, 3 * written + 1, 3 * written + 2);
            ++written;
        }
    out += "                    ]\n    }\n}\n";
    return out;
}

long LiveFacetCount(const tagBreps* s)
{
    long live = 0;
    for (int32_t i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            ++live;
    return live;
}

} // namespace

SL_API void slBrepRecordImage(const tagBreps* solid, uint8_t out[kBrepRecordBytes])
{
    const std::vector<uint8_t> image = SolidRecord(solid);
    std::memcpy(out, image.data(), kBrepRecordBytes);
}

SL_API bool slBrepTablesFit(const tagBreps* solid)
{
    // The counts are tested first, because TablesConsistent runs up to them and would read beyond
    // a table whose count exceeds its capacity.
    return CountsFit(solid->fcnt, solid->fcap) && CountsFit(solid->wcnt, solid->wcap)
           && CountsFit(solid->vcnt, solid->vcap) && FiniteBox(solid->minmax) && TablesConsistent(*solid);
}

SL_API long slOutputBrep(const wchar_t* path, const tagBreps* s, const wchar_t* title)
{
    if (path == nullptr || s == nullptr)
        return kSlErrOpenFile;
    FileCloser closer{OpenFile(path, "wb")};
    if (closer.file == nullptr)
        return kSlErrOpenFile;
    RecordWriter head;
    // A title shorter than the field ends at its terminator; the rest of the field is zero.
    bool ended = false;
    for (int k = 0; k < kTitleChars; ++k) {
        // Without a title the field holds 16 spaces. Otherwise title is copied up to its
        // terminator and not read beyond it: "ab" gives a, b and fourteen zeros. A title of 16 or
        // more characters fills the field and leaves no terminator.
        uint16_t unit = title == nullptr ? uint16_t{0x20} : ended ? uint16_t{0} : static_cast<uint16_t>(title[k]);
        ended = ended || (title != nullptr && title[k] == 0);
        head.Bytes(&unit, 2);
    }
    for (int32_t size : {kRecordBytes, kFacetBytes, kWelBytes, kVertexBytes})
        head.I32(size);
    std::vector<uint8_t> record = SolidRecord(s);
    head.Bytes(record.data(), record.size());
    if (std::fwrite(head.bytes.data(), 1, head.bytes.size(), closer.file) != head.bytes.size()
        || !WriteTable(closer.file, s->ftbl, s->fcnt, s->fcap) || !WriteTable(closer.file, s->wtbl, s->wcnt, s->wcap)
        || !WriteTable(closer.file, s->vtbl, s->vcnt, s->vcap))
        return kSlErrWrite;
    // Output is buffered, so a full disk may show up only in fclose, and its result decides the
    // return value. The pointer is cleared first to keep FileCloser from closing again.
    std::FILE* file = closer.file;
    closer.file = nullptr;
    return std::fclose(file) == 0 ? 0 : kSlErrWrite;
}

// The solid is changed only once the whole file has been read and found consistent.
SL_API long slInputBrep(const wchar_t* path, tagBreps* s, wchar_t* title)
{
    if (path == nullptr || s == nullptr)
        return kSlErrOpenRead;
    FileCloser closer{OpenFile(path, "rb")};
    if (closer.file == nullptr)
        return kSlErrOpenRead;
    uint8_t head[kBrepFileHeaderBytes];
    if (std::fread(head, 1, 32, closer.file) != 32)
        return kSlErrRead;
    const int32_t sizes[4] = {kRecordBytes, kFacetBytes, kWelBytes, kVertexBytes};
    for (int k = 0; k < 4; ++k) {
        if (std::fread(head + 32 + 4 * k, 1, 4, closer.file) != 4)
            return kSlErrRead;
        int32_t size = 0;
        std::memcpy(&size, head + 32 + 4 * k, 4);
        // Other element sizes mean another table layout, and the tables could not be read into
        // these structures.
        if (size != sizes[k])
            return kBrepErrFileSizes;
    }
    if (std::fread(head + 48, 1, kRecordBytes, closer.file) != static_cast<size_t>(kRecordBytes))
        return kSlErrRead;
    RecordReader r(head + 48);
    // Skips the colour and the three zero slots. Neither the colour nor the second half of the
    // record is taken over from the file.
    r.Skip(16);
    tagBreps read{};
    read.fcnt = r.I32();
    read.wcnt = r.I32();
    read.vcnt = r.I32();
    read.fcap = r.I32();
    read.wcap = r.I32();
    read.vcap = r.I32();
    read.minmax = r.Box();
    if (!CountsFit(read.fcnt, read.fcap) || !CountsFit(read.wcnt, read.wcap) || !CountsFit(read.vcnt, read.vcap))
        return kBrepErrFileSizes;
    // The length is checked before a table is allocated, so a damaged capacity cannot ask for a
    // huge block. The LL factors keep the sum in 64 bits: 20 million facets alone need 2.4 billion
    // bytes, more than a signed 32-bit value holds.
    const long long expected = kBrepFileHeaderBytes + 120LL * read.fcap + 80LL * read.wcap + 32LL * read.vcap;
    if (std::fseek(closer.file, 0, SEEK_END) != 0)
        return kSlErrRead;
    const long long length = std::ftell(closer.file);
    // A file cut short counts as a read error, one with extra bytes at the end as a size error.
    if (length < expected)
        return kSlErrRead;
    if (length != expected)
        return kBrepErrFileSizes;
    if (std::fseek(closer.file, kBrepFileHeaderBytes, SEEK_SET) != 0)
        return kSlErrRead;
    long status = ReadTable(closer.file, &read.ftbl, read.fcap);
    if (status == 0)
        status = ReadTable(closer.file, &read.wtbl, read.wcap);
    if (status == 0)
        status = ReadTable(closer.file, &read.vtbl, read.vcap);
    if (status == 0 && (!FiniteBox(read.minmax) || !TablesConsistent(read)))
        status = -10;
    if (status != 0) {
        slResetBrep(&read);
        return status;
    }
    // The old content goes first, then the plain copy hands the new tables to s. They belong to s
    // from here on, so read must not be reset on this path.
    slResetBrep(s);
    *s = read;
    // title needs room for 16 characters and gets no terminator added, so a full field comes back
    // unterminated. The low byte comes first: bytes 0x41 0x00 give 0x41.
    if (title != nullptr)
        for (int k = 0; k < kTitleChars; ++k)
            title[k] = static_cast<wchar_t>(head[2 * k] | (head[2 * k + 1] << 8));
    return 0;
}

SL_API long slOutputStlBrep(const wchar_t* path, wchar_t mode, const tagBreps* s)
{
    if (path == nullptr || s == nullptr)
        return kSlErrGeneral;
    // The write type and, for mode 0, the facet count are set before the file is opened. The count
    // has to match the triangles written below, so both leave out dead facets.
    slSetWriteTypeSTL(mode != 0 ? 1 : 0);
    if (mode == 0)
        slSetFacetCntSTL(static_cast<int>(LiveFacetCount(s)));
    if (int opened = slOpenFileSTL(path); opened != 0)
        return opened;
    for (int32_t i = 0; i < s->fcnt; ++i) {
        const tagBrepFacets& f = s->ftbl[i];
        if ((f.life & kBrepAlive) == 0)
            continue;
        int written = slWriteTriangleSTL(brGETnormal_of_facet(s, &f, 1), s->vtbl[f.vid[0]].pos,
                                         s->vtbl[f.vid[1]].pos, s->vtbl[f.vid[2]].pos);
        if (written != 0) {
            slCloseFileSTL();
            return written;
        }
    }
    return slCloseFileSTL();
}

SL_API long slOutputVRMLBrep(const wchar_t* path, long, const tagBreps* s)
{
    if (path == nullptr || s == nullptr)
        return kSlErrGeneral;
    FileCloser closer{OpenFile(path, "w")};
    if (closer.file == nullptr)
        return kSlErrOpenFile;
    std::string text = VrmlText(s);
    if (std::fwrite(text.data(), 1, text.size(), closer.file) != text.size())
        return kSlErrWrite;
    return 0;
}
