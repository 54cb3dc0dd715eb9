// STL files: writing and reading back both forms, form detection, the text grammar, the
// delivery rules of loops, the failures, and meshes built from STL files.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "sl_primitives.h"
#include "sl_stl.h"
#include "sl_timing.h"
#include "solid/facets/facet_test_util.h"
#include "support/admesh_report.h"

namespace fs = std::filesystem;

namespace {

// Exercises the STL writer, reader and builders through files in a scratch folder. A test either
// writes triangles with the library or lays down exact bytes by hand, then reads the file with
// Collect as the callback and compares what arrived in g_delivered with the source. The library
// keeps its write form, normal inversion, forced format and bounds between calls, so the order of
// calls within a test matters; SetUp returns the write form to binary and empties the collector.
// Later tests build facet sets and meshes from such files and pass closed primitives to admesh.
struct Triangle {
    txpos n, a, b, c;
};
// Triangles in order of arrival. A second read in the same test appends to them, so a test must
// clear the list or index past the earlier ones.
std::vector<Triangle> g_delivered;
// What Collect answers: 0 lets the read go on, while the 7 set in CallbackResultStopsTheRead ends
// it and becomes the result of slReadSTL.
int32_t g_answer = 0;

int32_t Collect(txpos n, txpos a, txpos b, txpos c)
{
    g_delivered.push_back({n, a, b, c});
    return g_answer;
}

class StlFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the
        // folder.
        dir_ = fs::temp_directory_path() / ("txstl-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        g_delivered.clear();
        g_answer = 0;
        // Back to the binary form: the setting outlives a test, so one that wrote text would
        // otherwise change the form for the next.
        slSetWriteTypeSTL(0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::wstring Path(const char* name) const { return (dir_ / name).wstring(); }

    std::wstring WriteFile(const char* name, const std::string& bytes) const
    {
        // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before a reader gets the path. An existing file of that name is
        // replaced.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return Path(name);
    }

    // Writes every triangle of a set as STL in the chosen form.
    std::wstring WriteSet(const char* name, const tagfacets* set, bool text) const
    {
        slSetWriteTypeSTL(text);
        std::wstring path = Path(name);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a path.
        EXPECT_EQ(slOpenFileSTL(path.c_str()), 0);
        for (long t = 0; t < slGetFacetsCount(set); ++t) {
            txpos v[3], n;
            slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
            slGetNrmFacets(&n, set, t, 1);
            EXPECT_EQ(slWriteTriangleSTL(n, v[0], v[1], v[2]), 0);
        }
        EXPECT_EQ(slCloseFileSTL(), 0);
        return path;
    }

    fs::path dir_;
};

// Accepts a vertex list of whatever length, so the tests can also form loops of four or five
// vertices. The result has no "solid" line; callers put one in front.
std::string Facet(const char* normal, const std::vector<const char*>& vertices, const char* indent = "  ")
{
    std::string text = std::string(indent) + "facet normal " + normal + "\n" + indent + " outer loop\n";
    for (const char* v : vertices)
        text += std::string(indent) + "  vertex " + v + "\n";
    return text + indent + " endloop\n" + indent + "endfacet\n";
}

const std::string kUnitTriangle = Facet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"});

TEST_F(StlFiles, BinaryWriteIsSizedAndReadsBackIdentical)
{
    SetPtr box(slBoxFacets(1.5, 2.25, 3.125));
    // A stale count that must not reach the file. The low byte of 999 is 231, so the check of byte
    // 80 below would see it in place of 12.
    slSetFacetCntSTL(999);
    std::wstring path = WriteSet("box.stl", box.get(), false);
    // An 80-byte header and a 4-byte count, then 50 bytes for each of the box's 12 triangles: 684
    // in all.
    EXPECT_EQ(fs::file_size(dir_ / "box.stl"), 84u + 50u * 12u);
    std::ifstream in(dir_ / "box.stl", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.compare(0, 5, "solid"), 0);
    // The count is little-endian, so its lowest byte comes first, directly after the header.
    EXPECT_EQ(static_cast<unsigned char>(bytes[80]), 12);
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    ASSERT_EQ(g_delivered.size(), 12u);
    for (long t = 0; t < 12; ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], box.get(), t);
        // Binary STL holds floats. The box's sides are short binary fractions that a float
        // represents exactly, so a tolerance of 0 is fair; a side such as 0.1 would fail here.
        EXPECT_POS_NEAR(g_delivered[t].a, v[0].x, v[0].y, v[0].z, 0);
        EXPECT_POS_NEAR(g_delivered[t].c, v[2].x, v[2].y, v[2].z, 0);
    }
    EXPECT_EQ(slGetFacetNumSTL(), 12);
}

TEST_F(StlFiles, TextWriteHasSevenLinesPerTriangleAndReadsBack)
{
    SetPtr one = MakeTaggedSet(1);
    std::wstring path = WriteSet("one.stl", one.get(), true);
    std::ifstream in(dir_ / "one.stl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "solid");
    EXPECT_EQ(lines[1], "facet normal 0.000000 0.000000 1.000000");
    EXPECT_EQ(lines[3], "vertex 0.000000 0.000000 0.000000");
    EXPECT_EQ(lines[8], "endsolid");
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    ASSERT_EQ(g_delivered.size(), 1u);
    EXPECT_POS_NEAR(g_delivered[0].b, 1, 0, 0, 0);
}

TEST_F(StlFiles, TextWriteKeepsHugeCoordinatesWhole)
{
    slSetWriteTypeSTL(1);
    std::wstring path = Path("huge.stl");
    ASSERT_EQ(slOpenFileSTL(path.c_str()), 0);
    slWriteTriangleSTL({0, 0, 1}, {-1e300, 0, 0}, {1e300, 0, 0}, {0, 1e300, 0});
    ASSERT_EQ(slCloseFileSTL(), 0);
    std::ifstream in(dir_ / "huge.stl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 9u);
    // 1e300 has 301 digits before the point, so the line is 16 + 301 + 7 + 9 = 333 characters
    // long. A writer with a short fixed line buffer would cut it or overrun.
    const std::string& last = lines[5]; // vertex 0 1e300 0, written out in full
    EXPECT_EQ(last.rfind("vertex 0.000000 1000", 0), 0u);
    EXPECT_EQ(last.substr(last.size() - 16), ".000000 0.000000");
    EXPECT_GT(last.size(), 300u);
}

TEST_F(StlFiles, TextKeywordsInEitherCase)
{
    std::string lower = "solid part\n" + kUnitTriangle + "endsolid part\n";
    std::string upper = "SOLID PART\n  FACET NORMAL 0 0 1\n OUTER LOOP\n VERTEX 0 0 0\n VERTEX 1 0 0\n"
                        " VERTEX 0 1 0\n ENDLOOP\nEND FACET\nENDSOLID\n";
    std::string endForms = "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 2 0 0\nvertex 0 2 0\n"
                           "end loop\nend facet\nend solid\n";
    // The forms are all lower or all upper case, and the end keywords may be one word or two. A
    // mix such as "Facet" is refused, as the next test shows.
    for (const std::string& text : {lower, upper, endForms}) {
        g_delivered.clear();
        EXPECT_EQ(slReadSTL(WriteFile("case.stl", text).c_str(), Collect), 0) << text;
        EXPECT_EQ(g_delivered.size(), 1u) << text;
        EXPECT_EQ(slGetFacetNumSTL(), 1) << text;
    }
}

TEST_F(StlFiles, BrokenOrTruncatedTextIsAnError)
{
    struct Case {
        const char* name;
        std::string text;
        // Triangles that reach the callback before the error. They are not taken back, so a caller
        // must expect partial data from a failed read.
        size_t delivered;
    };
    // The bad part follows a complete facet in the cases that expect 1 and comes first in those
    // that expect 0. Five vertices deliver nothing, although a loop of four is accepted and split.
    const Case cases[] = {
        {"unknown keyword", "solid\n" + kUnitTriangle + "color 1 0 0\n" + kUnitTriangle + "endsolid\n", 1},
        {"capitalised keyword", "solid\n" + kUnitTriangle + "Facet normal 0 0 1\n", 1},
        {"short vertex line", "solid\n facet normal 0 0 1\n outer loop\n vertex 0 0\n", 0},
        {"facet without normal", "solid\n facet 0 0 1\n", 0},
        {"five vertices", "solid\n" + Facet("0 0 1", {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 2 0"}), 0},
        {"cut inside a facet", "solid\n" + kUnitTriangle + " facet normal 0 0 1\n  outer loop\n  vertex 0 0 0\n", 1},
        {"end of what", "solid\n" + kUnitTriangle + "end part\n", 1},
    };
    for (const Case& c : cases) {
        g_delivered.clear();
        EXPECT_EQ(slReadSTL(WriteFile("broken.stl", c.text).c_str(), Collect), kSlErrGeneral) << c.name;
        EXPECT_EQ(g_delivered.size(), c.delivered) << c.name;
    }
}

TEST_F(StlFiles, CommentsAndBlankLinesAreSkipped)
{
    // Covers an empty line, a line of blanks and a tab, a comment line between facets, and a
    // comment trailing a keyword line.
    std::string text = "solid x\n" + kUnitTriangle + "\n# a comment\n" + kUnitTriangle + "   \t\nendsolid x # done\n";
    EXPECT_EQ(slReadSTL(WriteFile("comments.stl", text).c_str(), Collect), 0);
    EXPECT_EQ(g_delivered.size(), 2u);
}

// At namespace scope because the progress callback is a lambda without captures and could not
// reach a local counter.
int g_progressCalls = 0;

TEST_F(StlFiles, CancelFlagStopsTheTextRead)
{
    int cancel = 1;
    g_progressCalls = 0;
    // The library holds on to the address of the local flag, so setting cancel to 0 further down
    // takes effect without a second registration.
    slInitProcess(&cancel, [](int, int) { ++g_progressCalls; });
    std::wstring path = WriteFile("cancel.stl", "solid\n" + kUnitTriangle + kUnitTriangle);
    // A cancelled read still returns 0. The caller has to look at its own flag to tell it from a
    // complete one.
    EXPECT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_EQ(g_delivered.size(), 0u);
    EXPECT_EQ(g_progressCalls, 1);
    cancel = 0;
    EXPECT_EQ(slReadSTL(path.c_str(), Collect), 0);
    // The file has no "endsolid" line: ending after a complete facet is accepted, unlike ending
    // inside one.
    EXPECT_EQ(g_delivered.size(), 2u);
    // Must come before cancel goes out of scope, or later reads would follow a dangling pointer.
    slInitProcess(nullptr, nullptr);
}

TEST_F(StlFiles, LoopDeliveryRules)
{
    // The square arrives as two triangles. The second facet has its three points on one line, so
    // it is neither delivered nor counted, and the total stays 2 rather than 3.
    std::string text = "solid\n" + Facet("0 0 2", {"0 0 0", "1 0 0", "1 1 0", "0 1 0"}) +
                       Facet("0 0 1", {"0 0 0", "1 1 1", "2 2 2"}) + "endsolid\n";
    std::wstring path = WriteFile("loops.stl", text);
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    ASSERT_EQ(g_delivered.size(), 2u);
    // The second half of the square ends with the loop's third and fourth vertices, (1,1,0) and
    // (0,1,0).
    EXPECT_POS_NEAR(g_delivered[1].b, 1, 1, 0, 0);
    EXPECT_POS_NEAR(g_delivered[1].c, 0, 1, 0, 0);
    // The file's normal 0 0 2 is delivered at unit length.
    EXPECT_POS_NEAR(g_delivered[0].n, 0, 0, 1, 0);
    EXPECT_EQ(slGetFacetNumSTL(), 2);
    EXPECT_EQ(slCountSTL(path.c_str()), 2);
}

TEST_F(StlFiles, NormalRuleAndInverse)
{
    std::string zero = "solid\n" + Facet("0 0 0", {"0 0 0", "1 0 0", "0 1 0"});
    ASSERT_EQ(slReadSTL(WriteFile("zero.stl", zero).c_str(), Collect), 0);
    // A zero normal is passed on as zero, not computed from the vertices, which would give 0 0 1.
    EXPECT_POS_NEAR(g_delivered[0].n, 0, 0, 0, 0);
    std::string down = "solid\n" + Facet("0 0 -5", {"0 0 0", "1 0 0", "0 1 0"});
    std::wstring path = WriteFile("down.stl", down);
    // Applies to one read: 0 0 -5 first comes back as 0 0 1, and the read after that gives 0 0 -1
    // again. The list is not cleared in between, hence the indices 1 and 2.
    slChangeSTLinverse();
    EXPECT_EQ(slReadSTL(L"", Collect), kSlErrOpenRead); // an early failure keeps the setting
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_POS_NEAR(g_delivered[1].n, 0, 0, 1, 0);
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_POS_NEAR(g_delivered[2].n, 0, 0, -1, 0);
}

TEST_F(StlFiles, CallbackResultStopsTheRead)
{
    g_answer = 7;
    struct Case {
        const char* name;
        std::string text;
        int32_t result;
        size_t delivered;
    };
    // The answer 7 does not always stop at the very first triangle. A four-vertex loop delivers
    // both its halves first, and after the two-word "end loop" the next facet is still delivered,
    // so those cases expect 2.
    const Case cases[] = {
        {"triangle", "solid\n" + kUnitTriangle + kUnitTriangle, 7, 1},
        {"four-vertex loop", "solid\n" + Facet("0 0 1", {"0 0 0", "1 0 0", "1 1 0", "0 1 0"}) + kUnitTriangle, 7, 2},
        {"end loop", "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                     "end loop\nendfacet\n" + kUnitTriangle, 7, 2},
    };
    for (const Case& c : cases) {
        g_delivered.clear();
        EXPECT_EQ(slReadSTL(WriteFile("stop.stl", c.text).c_str(), Collect), c.result) << c.name;
        EXPECT_EQ(g_delivered.size(), c.delivered) << c.name;
    }
}

TEST_F(StlFiles, FormDetection)
{
    std::string text = "solid part\n" + Facet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"}, "  ");
    EXPECT_EQ(slReadSTL(WriteFile("text.stl", text + "endsolid\n").c_str(), Collect), 0);
    EXPECT_EQ(g_delivered.size(), 1u);
    g_delivered.clear();
    // "Solid" in mixed case does not mark a text file. The 119 bytes leave 35 after the 84-byte
    // binary start, fewer than the 50 of one record.
    std::string mixed = "Solid part\n" + kUnitTriangle;
    EXPECT_EQ(slReadSTL(WriteFile("mixed.stl", mixed).c_str(), Collect), kSlErrGeneral);
    EXPECT_EQ(slGetFacetNumSTL(), 0); // read as a binary file whose first record is cut

    // A binary file whose header begins with "solid" and whose first record looks like a
    // text line still reads as binary when its size matches its records.
    SetPtr box(slBoxFacets(1, 1, 1));
    std::wstring path = WriteSet("solid-header.stl", box.get(), false);
    std::fstream patch(dir_ / "solid-header.stl", std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites 15 bytes, all inside the 80-byte header. Opening for both input and output does
    // not truncate, so the size stays 84 + 50 * 12 = 684 and still matches the count.
    patch << "solid x\n  facet";
    patch.close();
    g_delivered.clear();
    EXPECT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_EQ(g_delivered.size(), 12u);

    // Forces the form for the next read alone. Even a read that fails on the content uses the
    // setting up.
    slChangeSTLformat(1);
    EXPECT_EQ(slReadSTL(path.c_str(), Collect), kSlErrGeneral); // forced text on binary bytes
    g_delivered.clear();
    EXPECT_EQ(slReadSTL(path.c_str(), Collect), 0); // detection is back
    EXPECT_EQ(g_delivered.size(), 12u);
}

TEST_F(StlFiles, BinaryEdgesAndFailures)
{
    EXPECT_EQ(slReadSTL(nullptr, Collect), kSlErrOpenRead);
    EXPECT_EQ(slReadSTL(Path("missing.stl").c_str(), Collect), kSlErrOpenRead);
    EXPECT_EQ(slReadSTL(dir_.wstring().c_str(), Collect), kSlErrOpenRead);
    // A zeroed header and a count of 0 make a valid binary file without triangles. The 60 bytes
    // further down do not even fill the header and are an error.
    std::string header(84, '\0');
    EXPECT_EQ(slReadSTL(WriteFile("empty.stl", header).c_str(), Collect), 0);
    EXPECT_EQ(slGetFacetNumSTL(), 0);
    EXPECT_EQ(slReadSTL(WriteFile("short.stl", std::string(60, '\0')).c_str(), Collect), kSlErrGeneral);

    SetPtr box(slBoxFacets(1, 1, 1));
    WriteSet("cut.stl", box.get(), false);
    // Keeps three whole records and 20 bytes of the fourth. The three are delivered before the cut
    // is noticed.
    fs::resize_file(dir_ / "cut.stl", 84 + 50 * 3 + 20);
    EXPECT_EQ(slReadSTL(Path("cut.stl").c_str(), Collect), kSlErrGeneral);
    EXPECT_EQ(g_delivered.size(), 3u);
}

// Values that are no finite number, in either form, are refused rather than read as 0 or
// taken as a point at infinity.
TEST_F(StlFiles, NotANumberIsReported)
{
    std::string text = "solid\n" + Facet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"});
    std::vector<std::string> files;
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        std::string record(50, '\0');
        // Normal first, then the three vertices, so bad sits in the x of the last one. The 48
        // bytes leave the record's final two at zero.
        const float values[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, bad, 1, 0};
        std::memcpy(&record[0], values, sizeof(values));
        // The explicit length 4 is needed: the literal holds zero bytes, and without it the string
        // would end after the first byte.
        files.push_back(std::string(80, '\0') + std::string("\1\0\0\0", 4) + record);
    }
    for (const char* bad : {"1 nan 0", "1 inf 0", "-inf 1 0", "1 abc 0"})
        files.push_back("solid\n" + Facet("0 0 1", {"0 0 0", bad, "0 1 0"}) + "endsolid\n");
    for (const std::string& file : files) {
        std::wstring path = WriteFile("bad.stl", file);
        EXPECT_EQ(slReadSTL(path.c_str(), Collect), kSlErrNotNumber) << file.substr(0, 60);
        EXPECT_EQ(slCheckSTL(path.c_str()), kSlErrNotNumber);
        // The count function returns the error code in place of a count, so its result must be
        // checked before it is used as a number.
        EXPECT_EQ(slCountSTL(path.c_str()), kSlErrNotNumber);
    }
    EXPECT_EQ(slCheckSTL(WriteFile("fine.stl", text + "endsolid\n").c_str()), 0);
}

TEST_F(StlFiles, BoundsReadWithoutCallback)
{
    // No single vertex holds all the extremes: the largest x and y come from the third, the
    // largest z from the second.
    std::string text = "solid\n" + Facet("0 0 1", {"-1 2 3", "4 -5 6", "7 8 -9"}) + "endsolid\n";
    ASSERT_EQ(slReadSTL(WriteFile("bounds.stl", text).c_str(), nullptr), 0);
    EXPECT_POS_NEAR(slGetMinPointSTL(), -1, -5, -9, 0);
    EXPECT_POS_NEAR(slGetMaxPointSTL(), 7, 8, 6, 0);
    slCountSTL(Path("bounds.stl").c_str());
    EXPECT_POS_NEAR(slGetMaxPointSTL(), 7, 8, 6, 0);
    ASSERT_EQ(slReadSTL(WriteFile("none.stl", "solid\nendsolid\n").c_str(), nullptr), kSlErrGeneral);
    // A read without triangles leaves the bounds inverted, with the minimum above the maximum, and
    // not at the values of the file before. Callers must not treat them as a box.
    EXPECT_EQ(slGetMinPointSTL().x, DBL_MAX);
    EXPECT_EQ(slGetMaxPointSTL().z, -DBL_MAX);
}

TEST_F(StlFiles, WriterFailures)
{
    EXPECT_EQ(slOpenFileSTL(nullptr), kSlErrGeneral);
    EXPECT_EQ(slOpenFileSTL(Path("no/such/folder/x.stl").c_str()), kSlErrOpenFile);
    // No file is open after the two failed opens, so writing and closing are both refused.
    EXPECT_EQ(slWriteTriangleSTL({}, {}, {}, {}), kSlErrGeneral);
    EXPECT_EQ(slCloseFileSTL(), kSlErrGeneral);
}

TEST_F(StlFiles, SetBuilderKeepsBlockOrder)
{
    slSetWriteTypeSTL(0);
    std::wstring path = Path("many.stl");
    ASSERT_EQ(slOpenFileSTL(path.c_str()), 0);
    for (int t = 0; t < 25000; ++t)
        slWriteTriangleSTL({0, 0, 1}, {double(t), 0, 0}, {double(t) + 1, 0, 0}, {double(t), 1, 0});
    ASSERT_EQ(slCloseFileSTL(), 0);
    SetPtr set(slBuildFacetsSTL(path.c_str(), 4, {0, 0, 1}));
    ASSERT_EQ(slGetFacetsCount(set.get()), 25000);
    // The set holds blocks of 10000 triangles, last block first: 20000 to 24999 at position 0,
    // then 10000 onwards at 5000, then 0 onwards at 15000. Code that relies on file order must
    // allow for this.
    EXPECT_EQ(FirstX(set.get(), 0), 20000);
    EXPECT_EQ(FirstX(set.get(), 5000), 10000);
    EXPECT_EQ(FirstX(set.get(), 15000), 0);
    EXPECT_EQ(ColourOf(set.get(), 24999), 4);
    // The triangles lie at z = 0, so the 1 comes from the offset given to the builder.
    EXPECT_EQ(set->boxMin.z, 1);
    EXPECT_GT(set->sphereRadius, 0);

    // Clears what earlier calls left, so the code read below belongs to the missing file. The
    // builder itself reports failure with a null set.
    slResetFacetError();
    EXPECT_EQ(slBuildFacetsSTL(Path("missing.stl").c_str(), 0, {}), nullptr);
    EXPECT_EQ(slGetFacetLastError(), kSlErrOpenRead);
    EXPECT_EQ(slBuildFacetsSTL(L"", 0, {}), nullptr);
}

TEST_F(StlFiles, MeshBuilderPlacesTheMesh)
{
    std::wstring path = WriteFile("tri.stl", "solid\n" + kUnitTriangle + "endsolid\n");
    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slBuildFacetSTL(mesh.get(), path.c_str(), 6, {10, 0, 0}), 0);
    ASSERT_EQ(slCountFacet(mesh.get()), 1);
    EXPECT_EQ(mesh->polygons->vertices[0].x, 10);
    EXPECT_EQ(mesh->polygons->records[2].z, 127);
    EXPECT_EQ(mesh->polygons->records[0].spare, 6);
    // The largest x is 1, moved by 10, and the box reaches 0.01 beyond it.
    EXPECT_DOUBLE_EQ(mesh->boxMax.x, 11.01);
    EXPECT_EQ(slBuildFacetSTL(mesh.get(), nullptr, 0, {}), kSlErrOpenRead);
    EXPECT_EQ(slBuildFacetSTL(nullptr, path.c_str(), 0, {}), kSlFacetNull);
}

// admesh's verdict on a closed primitive written as binary STL: every facet connected on
// all three edges and no edge needing a fix.
TEST_F(StlFiles, ClosedPrimitivesAreManifoldForAdmesh)
{
    if (std::system("command -v admesh > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "admesh is not on PATH";
    struct Case {
        const char* name;
        tagfacets* (*build)();
    };
    // Functions rather than ready-made sets, so a set is built inside the loop and owned by its
    // SetPtr from the start.
    const Case cases[] = {
        {"box", [] { return slBoxFacets(10, 20, 30); }},
        {"cylinder", [] { return slCylinderFacets(20, 50); }},
        {"sphere", [] { return slSphereFacets(15); }},
        {"tube", [] { return slCylinderExFacets(20, 8, 10, 0, 0); }},
    };
    for (const Case& c : cases) {
        SetPtr set(c.build());
        std::wstring path = WriteSet("closed.stl", set.get(), false);
        std::string report = (dir_ / "admesh.txt").string();
        // The exact mode matches edges whose end points are identical, so corners shared by
        // neighbouring facets must round to the same floats in the file.
        std::string command = "admesh --exact " + (dir_ / "closed.stl").string() + " > " + report + " 2>&1";
        // Fatal, because without a completed run the report has no figures to compare.
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
        std::ifstream in(report);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const char* label : {"Total disconnected facets", "Backwards edges", "Normals fixed", "Facets reversed"})
            EXPECT_EQ(AdmeshCount(text, label), 0) << c.name << ": " << label << "\n" << text;
    }
}

} // namespace
