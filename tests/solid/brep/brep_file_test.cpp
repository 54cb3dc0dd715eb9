// B-rep files: the own image with its round trip and refusals, STL and VRML output.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "solid/brep/brep_fixture.h"
#include "support/admesh_report.h"
#include "support/scratch_folder.h"

namespace {

// Writes solids into a temporary folder, compares the bytes with the expected layout, and reads
// them back or hands them to another reader. The image tests start from the reference box: one
// writes and reads it until two images must match, the other spoils a good image at chosen offsets
// and expects a refusal. Those offsets follow from the table capacities, so they hold only for
// this box. The STL and VRML tests check sizes and line counts, and admesh, where installed,
// judges the STL edges.
class BrepFiles : public ::testing::Test {
protected:
    TempFolder dir_{"tx-brep-"};
    std::wstring Path(const wchar_t* name) const { return dir_.file(name); }
};

// Counts the line ends between start and end, less the one that closes the start line: "point ["
// with ten points below it has 11 before "]", which gives 10. A text without start gives -1,
// because a search from npos finds nothing, so a missing list differs from an empty one.
int CountLinesWith(const std::string& text, const std::string& start, const std::string& end)
{
    size_t from = text.find(start), to = text.find(end, from);
    int lines = 0;
    for (size_t at = text.find('\n', from); at < to; at = text.find('\n', at + 1))
        ++lines;
    return lines - 1;
}

TEST_F(BrepFiles, RoundTripIsByteIdenticalAndKeepsColourZero)
{
    BrepPtr box = ReferenceBox();
    box->color = 7;
    ASSERT_EQ(slOutputBrep(Path(L"a.brp").c_str(), box.get(), nullptr), 0);
    std::string first = readBytes(Path(L"a.brp"));
    // Each table is written at its full capacity, not just its used part: 224 leading bytes, 1016
    // facets of 120, 1024 wels of 80 and 1010 vertices of 32 make 224 + 121920 + 81920 + 32320 =
    // 236384.
    ASSERT_EQ(first.size(), 236384u);
    // With no title given the field is filled with blanks, seen here as two 16-bit little-endian
    // characters.
    EXPECT_EQ(first.substr(0, 4), std::string("\x20\0\x20\0", 4));

    BrepPtr read = NewBrep();
    wchar_t title[16];
    ASSERT_EQ(slInputBrep(Path(L"a.brp").c_str(), read.get(), title), 0);
    // All 16 places belong to the title, so no terminating null follows and a string has to be
    // built with the explicit length 16.
    EXPECT_EQ(title[15], L' ');
    // The 7 set before writing does not come back; the solid read has colour 0.
    EXPECT_EQ(read->color, 0);
    EXPECT_EQ(read->ftbl_sav, nullptr);
    EXPECT_EQ(read->fcap, 1016);
    EXPECT_EQ(std::memcmp(read->wtbl, box->wtbl, 24 * sizeof(tagBrepWels)), 0);
    EXPECT_EQ(brCHECKtopology(read.get()), nullptr);
    ASSERT_EQ(slOutputBrep(Path(L"b.brp").c_str(), read.get(), L"title of sixteen"), 0);
    BrepPtr again = NewBrep();
    ASSERT_EQ(slInputBrep(Path(L"b.brp").c_str(), again.get(), title), 0);
    EXPECT_EQ(std::wstring(title, 16), L"title of sixteen");
    ASSERT_EQ(slOutputBrep(Path(L"c.brp").c_str(), again.get(), L"title of sixteen"), 0);
    // Both images carry the same title, while a.brp has a blank one, so these are the two that can
    // match byte for byte.
    EXPECT_EQ(readBytes(Path(L"b.brp")), readBytes(Path(L"c.brp")));
}

TEST_F(BrepFiles, BrokenFilesAreRefusedBeforeTheSolidIsTouched)
{
    BrepPtr box = ReferenceBox();
    ASSERT_EQ(slOutputBrep(Path(L"a.brp").c_str(), box.get(), nullptr), 0);
    const std::string good = readBytes(Path(L"a.brp"));
    // Overwrites four bytes in a fresh copy, so each patched case has a single broken field.
    auto patched = [&](size_t offset, int32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        long status;
    };
    // Limits are exceeded by just one: 1017 facets for a capacity of 1016, vertex 10 where 0 to 9
    // exist, wel 24 where 0 to 23 exist. Facets start at 224 and wels 120 * 1016 bytes later. The
    // huge capacity asks for more than the file holds and gets -9, as the truncated files below
    // do.
    const Case cases[] = {
        {"facet size 121", patched(36, 121), -10},
        {"count above capacity", patched(48 + 16, 1017), -10},
        {"huge capacity", patched(48 + 28, 0x7FFFFFF0), -9},
        {"negative capacity", patched(48 + 36, -5), -10},
        {"longer than its tables", good + "x", -10},
        {"wel naming a vertex outside", patched(224 + 120 * 1016 + 4, 10), -10},
        {"facet naming a wel outside", patched(224 + 24, 24), -10},
        {"empty", std::string(), -9},
    };
    const std::wstring path = Path(L"bad.brp");
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        BrepPtr kept = ReferenceBox();
        EXPECT_EQ(slInputBrep(path.c_str(), kept.get(), nullptr), c.status) << c.name;
        EXPECT_EQ(kept->fcnt, 16) << c.name;
        EXPECT_DOUBLE_EQ(slVolumeBrep(kept.get()), 48) << c.name;
    }
    double nan = std::nan("");
    std::string nonFinite = good;
    // Skips the facet and wel tables to put the NaN into the first vertex record.
    std::memcpy(nonFinite.data() + 224 + 120 * 1016 + 80 * 1024 + 8, &nan, 8);
    writeBytes(path, nonFinite);
    BrepPtr s = NewBrep();
    EXPECT_EQ(slInputBrep(path.c_str(), s.get(), nullptr), -10);
    for (size_t length : {size_t{31}, size_t{40}, size_t{100}, good.size() / 2, good.size() - 1}) {
        writeBytes(path, good.substr(0, length));
        EXPECT_EQ(slInputBrep(path.c_str(), s.get(), nullptr), -9) << length;
    }
    EXPECT_EQ(slInputBrep(Path(L"missing.brp").c_str(), s.get(), nullptr), -5);
}

TEST_F(BrepFiles, StlAndVrmlOfTheBox)
{
    BrepPtr box = ReferenceBox();
    ASSERT_EQ(slOutputStlBrep(Path(L"box.stl").c_str(), 0, box.get()), 0);
    std::string stl = readBytes(Path(L"box.stl"));
    // Binary STL takes 80 header bytes, a 4-byte count and 50 bytes per facet: 84 + 16 * 50 = 884.
    ASSERT_EQ(stl.size(), 884u);
    uint32_t count = 0;
    std::memcpy(&count, stl.data() + 80, 4);
    EXPECT_EQ(count, 16u);

    ASSERT_EQ(slOutputVRMLBrep(Path(L"box.wrl").c_str(), 0, box.get()), 0);
    std::string vrml = readBytes(Path(L"box.wrl"));
    EXPECT_EQ(CountLinesWith(vrml, "point [", "]"), 10);
    // Vertices are shared but normals are not: 16 facets with 3 corners each give 48, so the last
    // facet's indices are 45, 46 and 47.
    EXPECT_EQ(CountLinesWith(vrml, "vector [", "]"), 48);
    EXPECT_EQ(CountLinesWith(vrml, "coordIndex [", "]"), 16);
    EXPECT_EQ(CountLinesWith(vrml, "normalIndex [", "]"), 16);
    EXPECT_NE(vrml.find("                    45, 46, 47, -1,\n"), std::string::npos);
    EXPECT_NE(vrml.find("               2.000000 1.000000 1.000000 \n"), std::string::npos);
    EXPECT_EQ(vrml.find('\r'), std::string::npos);
    EXPECT_EQ(slOutputVRMLBrep(nullptr, 0, box.get()), -1);
    EXPECT_EQ(slOutputStlBrep(Path(L"x.stl").c_str(), 0, nullptr), -1);

    // A dead facet is left out of both.
    box->ftbl[3].life = 0;
    ASSERT_EQ(slOutputStlBrep(Path(L"dead.stl").c_str(), 0, box.get()), 0);
    // One 50-byte record fewer than the 884 above.
    EXPECT_EQ(readBytes(Path(L"dead.stl")).size(), 834u);
}

} // namespace

namespace {

// admesh's verdict on the binary STL of the box and the cylinder: every edge closed.
TEST_F(BrepFiles, StlOfClosedSolidsIsClosedForAdmesh)
{
    if (std::system("command -v admesh > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "admesh is not on PATH";
    BrepPtr cylinder = NewBrep();
    ASSERT_EQ(slBuildBrepCylinder(cylinder.get(), 20, 20, 30, 1, 36, {0, 0, 0}), 0);
    BrepPtr box = ReferenceBox();
    for (const tagBreps* solid : {box.get(), cylinder.get()}) {
        const std::wstring stl = Path(L"closed.stl");
        ASSERT_EQ(slOutputStlBrep(stl.c_str(), 0, solid), 0);
        const std::string report = platToUtf8(Path(L"admesh.txt"));
        // With --exact only edges whose corners agree exactly are matched, so neighbouring facets
        // must write identical single-precision coordinates for a shared corner.
        const std::string command = "admesh --exact " + platToUtf8(stl) + " > " + report + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string text = readBytes(Path(L"admesh.txt"));
        for (const char* label : {"Total disconnected facets", "Backwards edges", "Facets reversed"})
            EXPECT_EQ(AdmeshCount(text, label), 0) << label << "\n" << text;
    }
}

} // namespace
