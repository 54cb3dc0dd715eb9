// The STL view's file side: both forms read into the view's model, and the export moved or
// cut in two by a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine_fixture.h"
#include "work/stl_view_file.h"

namespace {

// One facet in the order binary STL stores it: 12 bytes of normal, then 36 of vertices. binaryStl
// copies both arrays raw, so their types and layout must stay as they are.
struct Tri {
    float n[3];
    float v[3][3];
};

// Joins an 80-byte header, a four-byte count and 50 bytes per facet. The count is written as
// given, not taken from tris, so a test can make the two disagree. The header text must fit in 80
// bytes.
std::string binaryStl(const std::vector<Tri>& tris, uint32_t count, const char* header = "")
{
    std::string out(80, '\0');
    std::memcpy(out.data(), header, std::strlen(header));
    out.append(reinterpret_cast<const char*>(&count), 4);
    for (const Tri& t : tris) {
        out.append(reinterpret_cast<const char*>(t.n), 12);
        out.append(reinterpret_cast<const char*>(t.v), 36);
        // The two attribute bytes that close a facet; without them the next facet would start
        // after 48 bytes instead of 50.
        out.append(2, '\0');
    }
    return out;
}

// Crosses the plane x = 0 with one vertex at -1 and two at 1: a cut leaves a triangle below and a
// four-sided piece above, which takes two facets.
const Tri kSplitTri{{0, 0, 1}, {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}}};

class StlViewFileTest : public EngineTest {
protected:
    void TearDown() override
    {
        // The settings outlive the test, so an export or a split left on would carry over into the
        // next one.
        stlViewSettings() = StlViewSettings{};
        EngineTest::TearDown();
    }
    // Calls that give no name all write model.stl, so each replaces the file of the call before.
    std::wstring stl(const std::string& bytes, const wchar_t* name = L"model.stl")
    {
        const std::wstring path = tempFolder_ + name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before load opens it.
        std::ofstream(platToUtf8(path), std::ios::binary) << bytes;
        files_.push_back(path);
        return path;
    }
    long load(const std::wstring& path, txpos offset = {0, 0, 0})
    {
        return stlViewLoadFacets(model_, offset, path.c_str());
    }
    static std::string read(const std::wstring& path)
    {
        // Binary mode, so that the CR LF pairs the text export test looks for arrive unchanged.
        std::ifstream in(platToUtf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The count follows the 80 header bytes, so the string must hold at least 84.
    static uint32_t headerCount(const std::string& bytes)
    {
        uint32_t n = 0;
        std::memcpy(&n, bytes.data() + 80, 4);
        return n;
    }
    StlViewModel model_;
};

TEST_F(StlViewFileTest, BinaryFilesAreReadWhateverTheirHeaderAndCountSay)
{
    const std::vector<Tri> three{kSplitTri, kSplitTri, {{0, 0, 2}, {{0, 0, 5}, {1, 0, 5}, {0, 1, 7}}}};
    // The cut file has 84 + 100 + 30 = 214 bytes: two whole facets and 30 bytes of a third, which
    // is dropped although the header counts three.
    const struct {
        const char* name;
        std::string bytes;
        long count;
    } cases[] = {
        {"header beginning with solid", binaryStl(three, 3, "solid made by a binary writer"), 3},
        {"count too large", binaryStl(three, 10), 3},
        {"count zero", binaryStl(three, 0), 3},
        {"last facet cut short", binaryStl(three, 3).substr(0, 84 + 2 * 50 + 30), 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(load(stl(c.bytes)), 0) << c.name;
        EXPECT_EQ(model_.count, c.count) << c.name;
        EXPECT_TRUE(stlViewSettings().format & kStlInputBinary) << c.name;
    }
    ASSERT_EQ(load(stl(binaryStl(three, 3)), txpos{10, 20, 30}), 0);
    // A facet takes 12 floats, nine of vertices and then the normal. The third facet starts at 24,
    // so 24 + 8 is its last z: 7 + 30 = 37.
    EXPECT_FLOAT_EQ(model_.facets[2 * 12 + 8], 37); // vertex 2 z plus the offset
    // The file gives this normal as (0, 0, 2), so the reader has to scale it; the offset must not
    // touch it.
    EXPECT_FLOAT_EQ(model_.facets[2 * 12 + 11], 1); // the normal, unit length
    // The box includes the offset too: the lowest x is -1 + 10.
    EXPECT_DOUBLE_EQ(model_.min.x, 9);
    EXPECT_DOUBLE_EQ(model_.max.z, 37);
}

// The vertex text must end with a line break, as endloop follows it directly.
std::string asciiFacet(const char* vertices, const char* facet = "facet normal 0 0 1")
{
    return std::string(facet) + "\nouter loop\n" + vertices + "endloop\nendfacet\n";
}

TEST_F(StlViewFileTest, TextFilesFollowTheKeywordTable)
{
    const std::string three = "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n";
    const struct {
        const char* name;
        std::string text;
        // 0, or the code expected in the last message; load itself returns -1 for all of these
        // failures.
        long result;
        long count;
    } cases[] = {
        {"plain", "solid a\n" + asciiFacet(three.c_str()) + "endsolid a\n", 0, 1},
        {"upper case and comments", "SOLID\nFACET NORMAL 0 0 1 # up\nOUTER LOOP\nVERTEX 0 0 0\nVERTEX 1 0 0\n"
                                    "VERTEX 0 1 0\nENDLOOP\nEND FACET\nEND SOLID\n", 0, 1},
        {"four vertices", "solid\n" + asciiFacet((three + "vertex 1 1 0\n").c_str()), 0, 1},
        {"a fifth vertex", "solid\n" + asciiFacet((three + "vertex 1 1 0\nvertex 2 2 0\n").c_str()), kStlViewErrFifth, 0},
        {"mixed case", "solid\n" + asciiFacet("Vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"), kStlViewErrKeyword, 0},
        {"end of what", "solid\n" + asciiFacet(three.c_str()) + "end part\n", kStlViewErrKeyword, 0},
        {"short facet line", "solid\n" + asciiFacet(three.c_str(), "facet normal 0 0"), kStlViewErrFacet, 0},
        {"NaN vertex", "solid\n" + asciiFacet("vertex nan 0 0\nvertex 1 0 0\nvertex 0 1 0\n"), kEngErrNotNumber, 0},
        {"short vertex line", "solid\n" + asciiFacet("vertex 0 0\n"), kStlViewErrVertex, 0},
        {"a long line", "solid\n" + asciiFacet(three.c_str(), ("facet normal 0 0 1 " + std::string(5000, 'x')).c_str()),
         0, 1},
    };
    for (const auto& c : cases) {
        // A fresh model, so that a count of 0 after a failure cannot be confused with what an
        // earlier case left.
        model_ = StlViewModel{};
        EXPECT_EQ(load(stl(c.text)), c.result == 0 ? 0 : -1) << c.name;
        if (c.result != 0) {
            ASSERT_NE(msgList()->last, nullptr);
            EXPECT_EQ(msgList()->last->msg.code, c.result) << c.name;
        }
        EXPECT_EQ(model_.count, c.count) << c.name;
    }
    std::string nanBinary = binaryStl({kSplitTri}, 1);
    const float nan = std::nanf("");
    // Overwrites the x of the first vertex: 84 bytes of header and count, then 12 of normal. The
    // binary reader must refuse NaN as the text reader does.
    std::memcpy(nanBinary.data() + 84 + 12, &nan, 4);
    EXPECT_EQ(load(stl(nanBinary)), -1);
    EXPECT_EQ(msgList()->last->msg.code, kEngErrNotNumber);
}

TEST_F(StlViewFileTest, ASplitExportWritesEachSideBesideTheInput)
{
    StlViewSettings& s = stlViewSettings();
    s.exportOn = 1;
    s.format = kStlOutputBinary;
    s.splitAxis = kStlSplitX;
    ASSERT_EQ(load(stl(binaryStl({kSplitTri}, 1))), 0);
    // An export is good for one load, so each further one has to switch it on again.
    EXPECT_EQ(s.exportOn, 0);
    // No output path is set, so the two sides go to these names in the input's folder.
    const std::wstring one = tempFolder_ + L"stlout-1.stl", two = tempFolder_ + L"stlout-2.stl";
    files_.insert(files_.end(), {one, two});
    const std::string below = read(one), above = read(two);
    ASSERT_EQ(below.size(), 84u + 50);
    ASSERT_EQ(above.size(), 84u + 100);
    EXPECT_EQ(headerCount(below), 1u);
    EXPECT_EQ(headerCount(above), 2u);
    EXPECT_EQ(below.compare(0, 44, "Binary STL file written by TARVEX/TARVEX Qor"), 0);
    // a triangle through a vertex of the plane: one piece on each side
    s.exportOn = 1;
    // The edge from (-1, 1) to (1, 1) is cut at (0, 1), and the cut runs through the corner at the
    // origin, so neither side needs a second facet.
    ASSERT_EQ(load(stl(binaryStl({{{0, 0, 1}, {{0, 0, 0}, {-1, 1, 0}, {1, 1, 0}}}}, 1))), 0);
    EXPECT_EQ(headerCount(read(one)), 1u);
    EXPECT_EQ(headerCount(read(two)), 1u);
    // nothing but the outputs is left beside them
    size_t entries = 0;
    // rfind from position 0 matches only at the start of a name; the finished outputs have no
    // leading dot and are not counted.
    for (const auto& e : std::filesystem::directory_iterator(platToUtf8(tempFolder_)))
        entries += e.path().filename().string().rfind(".stlout-", 0) == 0;
    EXPECT_EQ(entries, 0u);
}

TEST_F(StlViewFileTest, TextExportIsMovedAndWrittenWithCrLf)
{
    StlViewSettings& s = stlViewSettings();
    s.exportOn = 1;
    // Element 3 is the shift of x, so the vertices at -1 and 1 are written at 0 and 2.
    s.vertexTransform[3] = 1; // x + 1
    s.outPath1 = tempFolder_ + L"moved.stl";
    files_.push_back(s.outPath1);
    // a tiny negative normal is no unit vector and keeps its size; it is written without a sign
    ASSERT_EQ(load(stl(binaryStl({{{0, 0, -1e-12f}, {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}}}}, 1))), 0);
    const std::string text = read(tempFolder_ + L"moved.stl");
    EXPECT_EQ(text.rfind("SOLID\r\n  FACET NORMAL 0.000000 0.000000 0.000000 \r\n    OUTER LOOP \r\n", 0), 0u) << text;
    EXPECT_NE(text.find("      VERTEX   0.000000 0.000000 0.000000 \r\n"), std::string::npos);
    EXPECT_NE(text.find("      VERTEX   2.000000 0.000000 0.000000 \r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 11), "ENDSOLID \r\n");
    // the model takes the moved vertices of the export pass only for its box
    EXPECT_FLOAT_EQ(model_.facets[0], -1);
    // an output that cannot be made switches the export off and says where
    s.exportOn = 1;
    s.outPath1 = tempFolder_ + L"missing/folder/out.stl";
    // Unlike a bad input, which gives -1, a bad output path returns its own code.
    EXPECT_EQ(load(stl(binaryStl({kSplitTri}, 1))), kEngErrOpen);
    EXPECT_EQ(s.exportOn, 0);
    // a file that cannot be read ends the export too
    s.exportOn = 1;
    s.outPath1.clear();
    // The output path was cleared first, so the failure comes from the empty input and not from
    // the missing folder.
    EXPECT_EQ(load(stl("")), -1);
    EXPECT_EQ(s.exportOn, 0);
}

} // namespace
