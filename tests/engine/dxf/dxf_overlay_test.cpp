// Drawings loaded into the overlay's layer table: entity counts of the ezdxf-made drawing,
// the limits of 8 drawings and 64 layers, a second load of a path, and bad drawings refused
// with -3914 leaving the table as it was.
#include "dxf_fixture.h"

#include <cwchar>
#include <sstream>

namespace {

using DxfOverlayTest = DxfEngineTest;

// Asks for the shape counts by table index, not by layer name, so the index from entryNamed must
// be checked as not negative before it is used.
TEST_F(DxfOverlayTest, CountsEachEntityKindOfALayer)
{
    ASSERT_NE(guiGetDxfLayerDraw(), nullptr);
    EXPECT_TRUE(guiGetDxfLayerDraw()->empty());
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    const long part = entryNamed(L"PART");
    ASSERT_GE(part, 0);
    tagGUIPackParams params{};
    ASSERT_EQ(guiGetLayerShapeCount(part, &params), 0);
    // This value is not the sum of the shapes, which would be 3+2+4+1+1+5+2 = 18. It matches the
    // seven per-kind counts listed below.
    EXPECT_EQ(params.leadInts[0], 7);
    const int expected[kDxfShapeKinds] = {3, 2, 4, 1, 1, 5, 2};
    for (int k = 0; k < kDxfShapeKinds; ++k)
        EXPECT_EQ(params.ints[k], expected[k]) << "kind " << k;
    EXPECT_EQ(guiGetDxfCircleCenterCount(part), 4);
    // Index 99 lies past the 64-layer limit, so it is out of range whatever shapes.dxf holds. A
    // null result pointer gives the same -1 even for a valid layer.
    EXPECT_EQ(guiGetLayerShapeCount(99, &params), -1);
    EXPECT_EQ(guiGetLayerShapeCount(part, nullptr), -1);

    const txDxfLayerDraw& entry = (*guiGetDxfLayerDraw())[static_cast<size_t>(part)];
    EXPECT_EQ(entry.visible, 1);
    EXPECT_EQ(entry.drawing, 0);
    EXPECT_EQ(entry.red, 255);

    // Loading a path that is already loaded reports success but adds nothing: the table keeps its
    // size, and setting 3 still reads 1 after two calls.
    const size_t entries = guiGetDxfLayerDraw()->size();
    EXPECT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    EXPECT_EQ(guiGetDxfLayerDraw()->size(), entries);
    tagGUIPackParams setting{};
    guiGetDxfDisplaySetting(3, &setting);
    EXPECT_EQ(setting.ints[0], 1);
}

// Meets the two limits separately: first many drawings with one layer each, then few drawings with
// many layers.
TEST_F(DxfOverlayTest, RefusesANinthDrawingAndASixtyFifthLayer)
{
    // Each file has its single point on a layer called L, yet every load adds an entry, because
    // equal layer names from different drawings are not merged. Eight loads therefore give eight
    // entries.
    for (int i = 0; i < kDxfMaxDrawings; ++i) {
        const std::wstring path = writeFile((L"d" + std::to_wstring(i) + L".dxf").c_str(),
                                            "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nL\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n");
        ASSERT_EQ(guiLoadDxfDisplay(path.c_str(), 1), 0) << i;
    }
    // This drawing loads without trouble when there is room for it, so the refusal here comes from
    // the number of drawings and not from the file's contents.
    const std::wstring ninth = dxfData("profile.dxf");
    EXPECT_EQ(guiLoadDxfDisplay(ninth.c_str(), 1), -1);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->code, kDxfErrRead);
    EXPECT_NE(std::wcsstr(lastMessage()->detail, L"profile.dxf"), nullptr);
    EXPECT_EQ(guiGetDxfLayerDraw()->size(), size_t{kDxfMaxDrawings});

    // Starts again from an empty table, so that many_layers.dxf goes over the layer limit by
    // itself. The table must then still be empty: a refused drawing does not leave the layers that
    // would have fitted.
    guiAllUnloadDxfDisplay();
    EXPECT_TRUE(guiGetDxfLayerDraw()->empty());
    EXPECT_EQ(guiLoadDxfDisplay(dxfData("many_layers.dxf").c_str(), 1), -1);
    EXPECT_EQ(lastMessage()->code, kDxfErrRead);
    EXPECT_TRUE(guiGetDxfLayerDraw()->empty());
    // further layers fit beside shapes.dxf's as long as the total stays at 64
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    std::ostringstream sixtyOne;
    sixtyOne << "0\nSECTION\n2\nENTITIES\n";
    // Starts at the current table size, so the file fills exactly the places left. If shapes.dxf
    // took 3 entries, for example, this writes L3 to L63, which is 61 layers, and the total is 64.
    for (size_t i = guiGetDxfLayerDraw()->size(); i < kDxfMaxLayers; ++i)
        sixtyOne << "0\nPOINT\n8\nL" << i << "\n10\n0\n20\n0\n";
    const std::string frame = "0\nENDSEC\n0\nEOF\n";
    EXPECT_EQ(guiLoadDxfDisplay(writeFile(L"fits.dxf", sixtyOne.str() + frame).c_str(), 1), 0);
    EXPECT_EQ(guiGetDxfLayerDraw()->size(), size_t{kDxfMaxLayers});
    // This is only the third drawing, far from the limit of 8, so its one new layer is what causes
    // the refusal, being the 65th.
    EXPECT_EQ(guiLoadDxfDisplay(writeFile(L"one_more.dxf",
                                          "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nX\n10\n0\n20\n0\n" + frame)
                                    .c_str(),
                                1),
              -1);
}

// Every bad text is tried beside a loaded drawing, so a refusal that dropped or added entries
// would show in the table size.
TEST_F(DxfOverlayTest, RefusesBadDrawingsAndKeepsTheLoadedOnes)
{
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    // Taken as a copy, because the loads below work on the very table this pointer leads to.
    const std::vector<txDxfLayerDraw> before = *guiGetDxfLayerDraw();
    const std::string head = "0\nSECTION\n2\nENTITIES\n", tail = "0\nENDSEC\n0\nEOF\n";
    // SELF inserts itself, so expanding it would never end. The block is only drawn once the
    // ENTITIES section inserts it, which the "self insert" case does.
    const std::string blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSELF\n0\nINSERT\n2\nSELF\n0\nENDBLK\n0\nENDSEC\n";
    std::string deep = "0\nSECTION\n2\nBLOCKS\n";
    // B0 to B17 each insert the next block and B18 holds the point. With the INSERT of B0 among
    // the entities, that makes a chain of 19 inserts.
    for (int i = 0; i < 18; ++i)
        deep += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n0\nENDBLK\n";
    deep += "0\nBLOCK\n2\nB18\n0\nPOINT\n0\nENDBLK\n0\nENDSEC\n";
    // The binary case gives its length explicitly, since a string built from the bare literal
    // would end at the first zero byte. The two count cases declare 3 and 1 vertices for a
    // polyline that has 2. 1e999 is too large for a double, and the long digit string in the
    // polyline flags exceeds even 64 bits.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0\x01", 24) + "\x02\x00SECTION"},
        {"truncated", head + "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n"},
        {"no EOF", head + "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n"},
        {"not finite", head + "0\nLINE\n8\nA\n10\nnan\n20\n0\n11\n1\n21\n1\n" + tail},
        {"infinite", head + "0\nCIRCLE\n8\nA\n10\n1e999\n20\n0\n40\n1\n" + tail},
        {"count too high", head + "0\nLWPOLYLINE\n8\nA\n90\n3\n10\n0\n20\n0\n10\n1\n20\n0\n" + tail},
        {"count too low", head + "0\nLWPOLYLINE\n8\nA\n90\n1\n10\n0\n20\n0\n10\n1\n20\n0\n" + tail},
        {"no SEQEND", head + "0\nPOLYLINE\n8\nA\n0\nVERTEX\n10\n0\n20\n0\n0\nLINE\n8\nA\n" + tail},
        {"missing block", head + "0\nINSERT\n8\nA\n2\nNONE\n" + tail},
        {"self insert", blocks + head + "0\nINSERT\n8\nA\n2\nSELF\n" + tail},
        {"nesting 18 deep", deep + head + "0\nINSERT\n8\nA\n2\nB0\n" + tail},
        {"no layers", head + tail},
        {"code not a number", head + "0\nLINE\nxx\nA\n" + tail},
        {"polyline flags beyond 16 bits", head + "0\nPOLYLINE\n8\nA\n70\n22222222222222222222\n0\nVERTEX\n10\n0\n20\n0\n"
                                          "0\nVERTEX\n10\n1\n20\n0\n0\nSEQEND\n" + tail},
        {"vertex flags not finite", head + "0\nPOLYLINE\n8\nA\n0\nVERTEX\n10\n0\n20\n0\n70\nnan\n0\nSEQEND\n" + tail},
        {"arc end angle beyond a million turns", head + "0\nARC\n8\nA\n10\n0\n20\n0\n40\n1\n50\n0\n51\n1e130\n" + tail},
        {"arc start angle beyond a million turns", head + "0\nARC\n8\nA\n10\n0\n20\n0\n40\n1\n50\n1e130\n51\n0\n" + tail},
        {"light polyline flags beyond 16 bits",
         head + "0\nLWPOLYLINE\n8\nA\n90\n2\n70\n-1e300\n10\n0\n20\n0\n10\n1\n20\n0\n" + tail},
    };
    // All cases reuse one path. If a bad file were accepted it would stay loaded, and later loads
    // of that path could return 0 as repeats, so the size check is an ASSERT that ends the loop at
    // the first such case.
    for (const auto& c : cases) {
        const std::wstring path = writeFile(L"bad.dxf", c.text);
        EXPECT_EQ(guiLoadDxfDisplay(path.c_str(), 1), -1) << c.what;
        ASSERT_NE(lastMessage(), nullptr) << c.what;
        EXPECT_EQ(lastMessage()->code, kDxfErrRead) << c.what;
        EXPECT_NE(std::wcsstr(lastMessage()->detail, L"bad.dxf"), nullptr) << c.what;
        ASSERT_EQ(guiGetDxfLayerDraw()->size(), before.size()) << c.what;
    }
    EXPECT_EQ(guiLoadDxfDisplay(nullptr, 1), -1);
    EXPECT_EQ(guiLoadDxfDisplay(L"/no/such/drawing.dxf", 1), -1);
    // nesting up to 16 is a drawing like any other
    std::string sixteen = "0\nSECTION\n2\nBLOCKS\n";
    // B0 to B14 insert the next block and B15 holds the point, so with the INSERT of B0 among the
    // entities there are exactly 16 nested inserts, the deepest chain accepted.
    for (int i = 0; i < 15; ++i)
        sixteen += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n0\nENDBLK\n";
    sixteen += "0\nBLOCK\n2\nB15\n0\nPOINT\n0\nENDBLK\n0\nENDSEC\n";
    EXPECT_EQ(guiLoadDxfDisplay(writeFile(L"sixteen.dxf", sixteen + head + "0\nINSERT\n8\nA\n2\nB0\n" + tail).c_str(), 1), 0);
}

// The drawing's own LAYER table switches a layer off with a negative colour and freezes it
// with flag 1; loaded without all layers, those start hidden, still in the table. A state
// word out of shape leaves its layer switched on.
TEST_F(DxfOverlayTest, LayersTheDrawingSwitchesOffStartHiddenUnlessAllAreLoaded)
{
    // In each LAYER record, code 70 carries the state flags and code 62 the colour. OFF differs
    // from ON only in the sign of its colour, while FROZEN has a positive colour and flag 1, so
    // each way of hiding is tested alone.
    const std::string layers = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                               "0\nLAYER\n2\nON\n70\n0\n62\n3\n"
                               "0\nLAYER\n2\nOFF\n70\n0\n62\n-3\n"
                               "0\nLAYER\n2\nFROZEN\n70\n1\n62\n5\n"
                               "0\nLAYER\n2\nODD\n70\n1e300\n62\n2\n"
                               "0\nENDTAB\n0\nENDSEC\n";
    std::string entities = "0\nSECTION\n2\nENTITIES\n";
    for (const char* layer : {"ON", "OFF", "FROZEN", "ODD"})
        entities += std::string("0\nLINE\n8\n") + layer + "\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const std::wstring path = writeFile(L"switched.dxf", layers + entities + "0\nENDSEC\n0\nEOF\n");
    const struct {
        long allLayers;
        uint8_t on, off, frozen;
    } cases[] = {{1, 1, 1, 1}, {0, 1, 0, 0}};
    // With allLayers at 1 all the layers start visible; with 0, OFF and FROZEN start hidden. The
    // table has four entries both times, as hiding a layer does not remove it.
    for (const auto& c : cases) {
        ASSERT_EQ(guiLoadDxfDisplay(path.c_str(), c.allLayers), 0) << c.allLayers;
        ASSERT_EQ(guiGetDxfLayerDraw()->size(), 4u) << c.allLayers;
        const std::vector<txDxfLayerDraw>& table = *guiGetDxfLayerDraw();
        EXPECT_EQ(table[static_cast<size_t>(entryNamed(L"ON"))].visible, c.on) << c.allLayers;
        EXPECT_EQ(table[static_cast<size_t>(entryNamed(L"OFF"))].visible, c.off) << c.allLayers;
        EXPECT_EQ(table[static_cast<size_t>(entryNamed(L"FROZEN"))].visible, c.frozen) << c.allLayers;
        // 1e300 does not fit a flag word, so it must not be taken as frozen. The layer is expected
        // to be visible in both runs.
        EXPECT_EQ(table[static_cast<size_t>(entryNamed(L"ODD"))].visible, 1) << "a state word out of shape";
        // Without this the second round would load a path already in the table, which adds
        // nothing, and the entries would keep the visibility of the first round.
        guiAllUnloadDxfDisplay();
    }
}

// Unloads the drawing that was loaded first, since only then does the remaining one have to change
// its number, from 1 to 0.
TEST_F(DxfOverlayTest, UnloadRemovesOneDrawingAndRenumbersTheRest)
{
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("profile.dxf").c_str(), 1), 0);
    ASSERT_EQ(guiLoadDxfDisplay(dxfData("shapes.dxf").c_str(), 1), 0);
    EXPECT_EQ(guiUnloadDxfDisplay(dxfData("profile.dxf").c_str()), 0);
    for (const txDxfLayerDraw& e : *guiGetDxfLayerDraw())
        EXPECT_EQ(e.drawing, 0);
    const long part = entryNamed(L"PART");
    ASSERT_GE(part, 0);
    // The count is the same 4 as when shapes.dxf is loaded alone, so the layer still finds its own
    // shapes after the renumbering.
    EXPECT_EQ(guiGetDxfCircleCenterCount(part), 4);
    tagGUIPackParams params{};
    // For setting 2, ints[0] goes in as the drawing number and the path comes back in paths[0].
    // Number 0 now means shapes.dxf.
    params.ints[0] = 0;
    guiGetDxfDisplaySetting(2, &params);
    EXPECT_EQ(std::wstring(params.paths[0]), dxfData("shapes.dxf"));
}

TEST(DxfSettingsTest, StandardSettingAndLineWidthKeepOnlyWidthsOneToThree)
{
    txDxfStdSettingParam s{10, 20, 30, 3};
    guiSetDxfStdSetting(s);
    // Only the width is refused: the colours of this call are taken, so red reads 40 afterwards,
    // while the width stays at the 3 set before.
    guiSetDxfStdSetting({40, 50, 60, 7});
    txDxfStdSettingParam got;
    guiGetDxfStdSetting(got);
    EXPECT_EQ(got.red, 40);
    EXPECT_EQ(got.lineWidth, 3);
    guiSetDxfDisplayLineWidth(2);
    EXPECT_EQ(guiGetDxfDisplayLineWidth(), 2);
    // A width of 0 does not leave the previous 2 in place; the getter then returns 3, the same
    // width the standard setting holds at this point.
    guiSetDxfDisplayLineWidth(0);
    EXPECT_EQ(guiGetDxfDisplayLineWidth(), 3);
    EXPECT_EQ(guiGetChCount(), 1);
}

} // namespace
