// Facet text files (read back, the number rules, refused lines) and STL output of meshes
// and triangle sets (degenerate triangles left out, normals turned to the stored side).
#include <cstring>
#include <string>

#include "sl_box.h"
#include "sl_facet_io.h"
#include "sl_stl.h"
#include "solid/facets/facet_test_util.h"
#include "support/scratch_folder.h"

namespace {

// Writes small facet texts and meshes into a scratch folder and checks what the readers and
// writers make of them, by result code, triangle count and the bytes on disk. The fixture gives a
// test its own folder and an empty mesh, which is the target of a read or the source of a write; a
// second mesh is made where a written file has to be read back. The STL tests pick the file apart
// with BinaryCount and RecordFloat, which index into raw bytes, so the file size has to be
// asserted before they are called.
class FacetText : public ::testing::Test {
protected:
    // The name is the same on every call, so a test that needs two files at once must name the
    // other one itself.
    std::wstring Write(const std::string& text)
    {
        const std::wstring path = folder_.file(L"mesh.fct");
        writeBytes(path, text);
        return path;
    }
    TempFolder folder_;
    MeshPtr mesh_{slCreateFacet()};
};

TEST_F(FacetText, WrittenTriangleReadsBackEqual)
{
    const txpos v[3] = {{1.5, -2, 3}, {4, 5.25, 6}, {-7, 8, 9.125}};
    // A different axis for each corner, so normals stored in the wrong order would show. The final
    // 1 passed to slAddFacet goes with one normal per corner; the calls that pass 0 hand over a
    // single normal.
    const txpos n[3] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
    ASSERT_EQ(slAddFacet(mesh_.get(), v, n, 3, 200, 1), 0);
    const std::wstring path = folder_.file(L"one.fct");
    ASSERT_EQ(slOutputDbgSLfacet(path.c_str(), 1, mesh_.get()), 0);
    EXPECT_EQ(readBytes(path).find('\r'), std::string::npos);

    MeshPtr back(slCreateFacet());
    ASSERT_EQ(slBuildFacetFCT(back.get(), path.c_str(), {0, 0, 0}), 0);
    ASSERT_EQ(slCountFacet(back.get()), 1);
    const tagfacetlist* p = back->polygons;
    for (int i = 0; i < 3; ++i) {
        // Coordinates pass through decimal text and get a tolerance; the normal bytes below must
        // match exactly.
        EXPECT_POS_NEAR(p->vertices[i], v[i].x, v[i].y, v[i].z, 1e-6);
        EXPECT_EQ(p->records[i].x, mesh_->polygons->records[i].x);
        EXPECT_EQ(p->records[i].y, mesh_->polygons->records[i].y);
        EXPECT_EQ(p->records[i].z, mesh_->polygons->records[i].z);
    }
    // The colour sits in a signed byte, where 200 is held as -56; the cast brings 200 back.
    EXPECT_EQ(static_cast<uint8_t>(p->records[0].spare), 200);
}

TEST_F(FacetText, NormalBytesAndColourComeFromTheLowByte)
{
    // Also covers a skipped comment and blank line, an indented keyword and one in capitals.
    // Colours 7 and 300 are both given, and 300 & 0xFF = 44 is the one that stays.
    const std::wstring path = Write("# a comment line\n\nloop\n vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                                    "NORMAL 0 0 127\nnormal 0 0 383 7\nnormal 0 0 127 300\nendloop\n");
    ASSERT_EQ(slBuildFacetFCT(mesh_.get(), path.c_str(), {10, 0, 0}), 0);
    const tagfacetlist* p = mesh_->polygons;
    ASSERT_NE(p, nullptr);
    EXPECT_POS_NEAR(slNrm8ToFPos3(p->records[0]), 0, 0, 1, 1e-9);
    EXPECT_POS_NEAR(slNrm8ToFPos3(p->records[1]), 0, 0, 1, 1e-9); // 383 & 0xFF = 127
    EXPECT_EQ(static_cast<uint8_t>(p->records[0].spare), 44); // the last colour item read
    EXPECT_POS_NEAR(p->vertices[1], 11, 0, 0, 1e-12);
    EXPECT_NEAR(mesh_->boxMin.x, 10, 0.02);
}

TEST_F(FacetText, MalformedFilesAreRefusedAndLeaveNoMesh)
{
    // A complete triangle goes into every case, so where the bad line follows it, the refusal must
    // also drop a triangle that was already read.
    const std::string good = "loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a vertex with two numbers", good + "loop\nvertex 0 0\n"},
        {"a fourth vertex", good + "loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 1 1 0\nendloop\n"},
        {"a facetcnt line", "facetcnt 1\n" + good},
        {"a nan coordinate", good + "loop\nvertex nan 0 0\n"},
        {"a word for a number", good + "loop\nvertex 0 x 0\n"},
        {"a fourth normal", good + "loop\nnormal 0 0 1\nnormal 0 0 1\nnormal 0 0 1\nnormal 0 0 1\n"},
        {"an unknown keyword", good + "facet\n"},
        {"an endloop short of corners", good + "loop\nvertex 0 0 0\nendloop\n"},
        {"a loop left open", good + "loop\nvertex 0 0 0\n"},
        {"an overlong line", good + "# " + std::string(300, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        const std::wstring path = Write(c.text);
        EXPECT_EQ(slBuildFacetFCT(mesh_.get(), path.c_str(), {0, 0, 0}), -1) << c.what;
        EXPECT_EQ(slCountFacet(mesh_.get()), 0) << c.what;
    }
}

TEST_F(FacetText, ArgumentsAndFilesThatCannotBeUsed)
{
    EXPECT_EQ(slBuildFacetFCT(mesh_.get(), nullptr, {0, 0, 0}), -5);
    EXPECT_EQ(slBuildFacetFCT(mesh_.get(), folder_.file(L"missing.fct").c_str(), {0, 0, 0}), -5);
    // The file exists here, so the code can only come from the null mesh.
    EXPECT_EQ(slBuildFacetFCT(nullptr, Write("").c_str(), {0, 0, 0}), -626);
    const std::wstring out = folder_.file(L"out.fct");
    EXPECT_EQ(slOutputDbgSLfacet(out.c_str(), 0, mesh_.get()), -1);
    EXPECT_EQ(slOutputDbgSLfacet(nullptr, 1, mesh_.get()), -626);
    EXPECT_EQ(slOutputDbgSLfacet(folder_.file(L"no/such/folder.fct").c_str(), 1, mesh_.get()), -7);
    const txpos quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const txpos n{0, 0, 1};
    // Added after the other text-output checks, because a polygon of four corners is itself a
    // reason for refusal (-628) in both the text and the STL writer.
    ASSERT_EQ(slAddFacet(mesh_.get(), quad, &n, 4, 0, 0), 0);
    EXPECT_EQ(slOutputDbgSLfacet(out.c_str(), 1, mesh_.get()), -628);
    EXPECT_EQ(slOutputSTLFacet(out.c_str(), 0, mesh_.get()), -628);
    EXPECT_EQ(slOutputSTLFacets(out.c_str(), 0, nullptr), -626);
}

TEST_F(FacetText, SetDumpStartsWithItsCountAndSignedColours)
{
    SetPtr set = MakeTaggedSet(2);
    // The last argument is a slot in the attributes array, not a triangle number, hence the lookup
    // through triangleIndex.
    slChangeColorSpecifyFacets(set.get(), 200, set->triangleIndex[1]);
    const std::wstring path = folder_.file(L"set.txt");
    ASSERT_EQ(slOutputDbgSLfacets(path.c_str(), 1, set.get()), 0);
    const std::string text = readBytes(path);
    EXPECT_EQ(text.rfind("facetcnt 2\nloop\nvertex 0.000000 0.000000 0.000000\n", 0), 0u) << text;
    EXPECT_NE(text.find("normal 0.000000 0.000000 1.000000 -56\n"), std::string::npos) << text;
    MeshPtr back(slCreateFacet());
    // The leading facetcnt line makes a set dump unreadable for the mesh reader.
    EXPECT_EQ(slBuildFacetFCT(back.get(), path.c_str(), {0, 0, 0}), -1);
}

// Binary STL has an 80-byte header and then a 32-bit count. The bytes are copied because that
// offset in a string need not be aligned for a uint32_t.
uint32_t BinaryCount(const std::string& bytes)
{
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    return count;
}

// A record is 50 bytes: twelve floats and a two-byte attribute. Indices 0 to 2 are the normal, so
// record 0 with index 2 reads byte 84 + 8 = 92, the normal's z.
float RecordFloat(const std::string& bytes, int record, int index)
{
    float f = 0;
    std::memcpy(&f, bytes.data() + 84 + 50 * record + 4 * index, 4);
    return f;
}

TEST_F(FacetText, StlOfASetLeavesOutDegenerateTriangles)
{
    SetPtr set(slCreateFacets(2));
    // Three corners on one line give no area, so only the second triangle may reach the file.
    slInputFposFacets(set.get(), 0, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 0, 0);
    slInputFposFacets(set.get(), 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}, 0, 0);
    const std::wstring path = folder_.file(L"set.stl");
    ASSERT_EQ(slOutputSTLFacets(path.c_str(), 0, set.get()), 0);
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 84u + 50u);
    EXPECT_EQ(BinaryCount(bytes), 1u);
    EXPECT_FLOAT_EQ(RecordFloat(bytes, 0, 2), -1.0f); // stored normal below: written turned down
}

TEST_F(FacetText, StlOfAMeshTurnsTrianglesWoundAgainstTheirNormals)
{
    // This winding gives (2,0,0) x (0,2,0) = (0,0,4), upwards, against the stored normal.
    const txpos v[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const txpos down{0, 0, -1};
    ASSERT_EQ(slAddFacet(mesh_.get(), v, &down, 3, 0, 0), 0);
    const std::wstring path = folder_.file(L"mesh.stl");
    ASSERT_EQ(slOutputSTLFacet(path.c_str(), 0, mesh_.get()), 0);
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 84u + 50u);
    EXPECT_FLOAT_EQ(RecordFloat(bytes, 0, 2), -1.0f);
    // Mode 1 writes text where mode 0 wrote binary, over the same path.
    ASSERT_EQ(slOutputSTLFacet(path.c_str(), 1, mesh_.get()), 0);
    EXPECT_NE(readBytes(path).find("facet normal 0.000000 0.000000 -1.000000\n"), std::string::npos);
}

} // namespace
