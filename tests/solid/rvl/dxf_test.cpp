// DXF files: reading layers and entities, writing them back, the layer map and its
// colour tables, and files that are out of shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rvl/dxf_internal.h"
#include "solid/rvl/wire_fixture.h"
#include "support/scratch_folder.h"

namespace {

// The terminator follows every line, the last one included, and can be changed to try other line
// ends.
std::string join(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string out;
    for (const std::string& l : lines)
        out += l + end;
    return out;
}

// A DXF group is two lines, a code and then its value, so body needs an even number of strings. An
// odd one would make the reader take ENDSEC's code as a value.
std::string entitiesOnly(const std::vector<std::string>& body)
{
    std::vector<std::string> lines = {"0", "SECTION", "2", "ENTITIES"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
    return join(lines);
}

// A file with a LAYER table of the given entries ({name, colour}) and the entity groups.
std::string withLayers(const std::vector<std::pair<std::string, std::string>>& layers,
                       const std::vector<std::string>& body)
{
    // The count after code 70 stays 1 however many layers follow. Tests with two layers expect
    // both to be read, so the reader must go by the entries and not by this number.
    std::vector<std::string> lines = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1"};
    for (const auto& [name, color] : layers)
        lines.insert(lines.end(), {"0", "LAYER", "2", name, "70", "0", "62", color, "6", "CONTINUOUS"});
    lines.insert(lines.end(), {"0", "ENDTAB", "0", "ENDSEC"});
    const std::string head = join(lines);
    return head + entitiesOnly(body);
}

// Codes 10, 20, 30 give the start and 11, 21, 31 the end. Index 3 is the layer name, which other
// tests overwrite by position, so the order of the first four strings must stay.
const std::vector<std::string> kLine = {"0", "LINE", "8", "0", "10", "1.5", "20", "2", "30", "0",
                                        "11", "4", "21", "6", "31", "0"};

class DxfTest : public ::testing::Test {
protected:
    // The current layer table is shared by the whole process, so it is put back to the default
    // before the next test runs.
    void TearDown() override { slSetDefaultLayerMap(); }

    std::wstring write(const std::string& bytes, const std::wstring& name = L"in.dxf")
    {
        writeBytes(folder.file(name), bytes);
        return folder.file(name);
    }

    // Each call overwrites in.dxf and reuses the same list, whose head holds the first element
    // itself. A later read replaces the earlier elements instead of adding to them. The temporary
    // path lives until the full expression ends, so c_str() stays valid during the call.
    long read(const std::string& bytes, tagLayerMap* map = nullptr)
    {
        return slBuildWireFrameDXF(list.get(), map, write(bytes).c_str());
    }

    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted for
        // comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder{"tx-dxf-"};
    WireList list;
};

TEST_F(DxfTest, LoneLineOnLayerZeroWithoutTables)
{
    ASSERT_EQ(read(entitiesOnly(kLine)), 0);
    EXPECT_EQ(list->kind, kWfLine);
    EXPECT_EQ(list->layer, 0);
    EXPECT_EQ(list->color, 0);
    EXPECT_EQ(list->dir, kWfCcw);
    EXPECT_EQ(list->start.x, 1.5);
    EXPECT_EQ(list->end.y, 6);
    EXPECT_EQ(list->next, nullptr);

    // A negative colour number keeps its magnitude: -3 is stored as dxfColor 3, which maps to
    // colour code 1. With no code 62 and no layer table the colour above is 0.
    std::vector<std::string> coloured = kLine;
    coloured.insert(coloured.end(), {"62", "-3"});
    ASSERT_EQ(read(entitiesOnly(coloured)), 0);
    EXPECT_EQ(list->dxfColor, 3);
    EXPECT_EQ(list->color, 1);
}

TEST_F(DxfTest, EntitiesComeBackInReverseFileOrder)
{
    // The TEXT entity is passed over without its values being parsed, or the x after its code 10
    // would fail the read. The LINE has no codes 30 and 31, which shows that z may be left out.
    const std::vector<std::string> body = {
        "0", "CIRCLE", "8", "0", "10", "1", "20", "1", "40", "2",
        "0", "TEXT", "8", "0", "10", "x", "1", "ignored text",
        "0", "ARC", "8", "0", "10", "0", "20", "0", "40", "3", "50", "30", "51", "60", "210", "0", "220", "0", "230", "-1",
        "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1e-11",
    };
    ASSERT_EQ(read(entitiesOnly(body)), 0);
    const auto e = elementsOf(list.get());
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0]->kind, kWfLine);
    EXPECT_EQ(e[0]->end.y, 0); // magnitudes up to 1e-10 read as 0
    EXPECT_EQ(e[1]->kind, kWfArc);
    EXPECT_EQ(e[1]->startAngle, 30);
    EXPECT_EQ(e[1]->normal.z, -1);
    EXPECT_EQ(e[2]->kind, kWfCircle);
    EXPECT_EQ(e[2]->radius, 2);
}

TEST_F(DxfTest, LayerNamesAndTheLayerTable)
{
    const std::vector<std::string> onLayer = {"0", "LINE", "8", "  Layer 1 ", "10", "0", "20", "0",
                                              "11", "1", "21", "1"};
    tagLayerMap* map = slCreateLayerMap();
    // The blanks around the entity's layer name are dropped before it is looked up. Rows follow
    // the order of the table, so Layer 1 gets row 1. Its colour -1 hides the layer and maps to
    // code 6, and the row after the last entry is marked with number -1.
    ASSERT_EQ(read(withLayers({{"0", "7"}, {"Layer 1", "-1"}}, onLayer), map), 0);
    EXPECT_EQ(list->layer, 1);
    EXPECT_EQ(list->color, 6); // the layer's colour when the entity gives none
    EXPECT_STREQ(map[1].name, L"Layer 1");
    EXPECT_EQ(map[1].show, 0);
    EXPECT_EQ(map[2].number, -1);
    EXPECT_EQ(slGetCurentLayerMap(), map);
    EXPECT_EQ(slGetCurentLayerCnt(), 2);
    EXPECT_EQ(slGetLayerNumFromName(map, L"Layer 1"), 1);

    // Without a caller's map the row is not handed out: the element is on layer 0.
    ASSERT_EQ(read(withLayers({{"0", "7"}, {"Layer 1", "1"}}, onLayer)), 0);
    EXPECT_EQ(list->layer, 0);
    EXPECT_EQ(slGetCurentLayerMap(), dxf::defaultTable());

    // A layer the table does not list fails the read and leaves the caller's map alone.
    EXPECT_EQ(read(withLayers({{"0", "7"}}, onLayer), map), kWfErrDxfMalformed);
    EXPECT_STREQ(map[1].name, L"Layer 1");
    EXPECT_EQ(list->next, nullptr);
    // Without any table every layer reads as layer 0.
    ASSERT_EQ(read(entitiesOnly(onLayer), map), 0);
    EXPECT_EQ(list->layer, 0);
    // Destroying the table in force makes the default one current again, so no pointer to the
    // freed rows is left behind.
    slDestroyLayerMap(map);
    EXPECT_EQ(slGetCurentLayerMap(), dxf::defaultTable());
}

TEST_F(DxfTest, LayerEntries)
{
    tagLayerMap* map = slCreateLayerMap();
    // Colour 7 maps to code 0 and 30 to code 5; the minus sign only clears show. CONTINUOUS is
    // stored as SOLIDLINE.
    ASSERT_EQ(slInputLayerDXF(write(withLayers({{"A", "-7"}, {"B", "30"}}, {})).c_str(), map), 0);
    EXPECT_EQ(map[0].show, 0);
    EXPECT_EQ(map[0].color, 0);
    EXPECT_STREQ(map[0].lineType, L"SOLIDLINE");
    EXPECT_EQ(map[1].color, 5);
    EXPECT_EQ(map[1].show, 1);
    const std::string dashed = join({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "0", "ENDTAB",
                                     "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "D", "6", "DASHED", "0", "ENDTAB"});
    // The LTYPE table ahead of LAYER is skipped. The map still held two rows from the read above,
    // so the -1 in row 1 is what keeps the old layer B from counting.
    ASSERT_EQ(slInputLayerDXF(write(dashed).c_str(), map), 0);
    EXPECT_STREQ(map[0].lineType, L"DASHLINE");
    EXPECT_EQ(map[0].show, 0); // no colour group: hidden, colour 0
    EXPECT_EQ(map[1].number, -1);

    struct Case {
        const char* name;
        std::string file;
        long expected;
    } cases[] = {
        {"no table", entitiesOnly(kLine), kWfErrDxfNoTables},
        {"tables without LAYER", join({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "0", "ENDTAB"}),
         kWfErrDxfMalformed},
        {"name twice", join({"0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "A", "2", "B", "0", "ENDTAB"}),
         kWfErrDxfMalformed},
        {"colour not a number", join({"0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "A", "62", "red", "0", "ENDTAB"}),
         kWfErrDxfMalformed},
        {"no ENDTAB", join({"0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "A"}), kWfErrDxfMalformed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slInputLayerDXF(write(c.file).c_str(), map), c.expected) << c.name;
    EXPECT_EQ(slInputLayerDXF(folder.file(L"missing.dxf").c_str(), map), kSlErrOpenRead);
    EXPECT_EQ(slInputLayerDXF(write(dashed).c_str(), nullptr), -1);
    slDestroyLayerMap(map);
}

// Numbers must be complete and finite: 1,5 is refused rather than read as 1, and 1e999 overflows a
// double. A group given twice fails as well, instead of the last value winning. The second spline
// announces three fit points with code 74 but gives one before the next entity starts.
TEST_F(DxfTest, MalformedEntitiesFail)
{
    struct Case {
        const char* name;
        std::vector<std::string> body;
    } cases[] = {
        {"arc without 51", {"0", "ARC", "8", "0", "10", "0", "20", "0", "40", "1", "50", "0"}},
        {"line without layer", {"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}},
        {"repeated group", {"0", "LINE", "8", "0", "10", "0", "10", "1", "20", "0", "11", "1", "21", "1"}},
        {"not finite", {"0", "CIRCLE", "8", "0", "10", "1e999", "20", "0", "40", "1"}},
        {"not a number", {"0", "CIRCLE", "8", "0", "10", "1,5", "20", "0", "40", "1"}},
        {"nan", {"0", "CIRCLE", "8", "0", "10", "nan", "20", "0", "40", "1"}},
        {"spline without its count", {"0", "SPLINE", "8", "0", "70", "0", "11", "0", "21", "0", "31", "0"}},
        {"spline short of its count",
         {"0", "SPLINE", "8", "0", "70", "0", "74", "3", "11", "0", "21", "0", "31", "0", "0", "LINE"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(entitiesOnly(c.body)), kWfErrDxfMalformed) << c.name;
    // A missing ENTITIES section is malformed, whereas a section that is there but empty gives the
    // plain -1.
    EXPECT_EQ(read(join({"0", "SECTION", "2", "HEADER", "0", "ENDSEC"})), kWfErrDxfMalformed); // no ENTITIES
    EXPECT_EQ(read(join({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC"})), -1);                  // nothing read
}

// Code 70 with value 1 closes the curve, so three fit points give three pieces, the last running
// from (4, 3) back to (0, 0). As elements come in reverse order, that closing piece stands first.
// The control point (9, 9) and the knot leave no trace in the result.
TEST_F(DxfTest, ClosedSplineJoinsItsFitPoints)
{
    const std::vector<std::string> body = {"0", "SPLINE", "8", "0", "62", "5", "70", "1", "71", "3", "74", "3",
                                           "40", "0", "10", "9", "20", "9", "30", "0", "11", "0", "21", "0", "31",
                                           "0", "11", "4", "21", "0", "31", "0", "11", "4", "21", "3", "31", "0"};
    ASSERT_EQ(read(entitiesOnly(body)), 0);
    const auto e = elementsOf(list.get());
    ASSERT_EQ(e.size(), 3u);
    const double expected[3][4] = {{4, 3, 0, 0}, {4, 0, 4, 3}, {0, 0, 4, 0}}; // reverse order
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(e[i]->kind, kWfSpline);
        EXPECT_EQ(e[i]->start.x, expected[i][0]) << i;
        EXPECT_EQ(e[i]->start.y, expected[i][1]) << i;
        EXPECT_EQ(e[i]->end.x, expected[i][2]) << i;
        EXPECT_EQ(e[i]->end.y, expected[i][3]) << i;
        EXPECT_EQ(e[i]->color, 2);
    }
}

TEST_F(DxfTest, EveryLineEndReadsTheSameAndNothingIsWrittenBesideTheFile)
{
    std::vector<std::string> body = kLine;
    body.insert(body.end(), {"0", "CIRCLE", "8", "0", "10", "1", "20", "1", "40", "2"});
    const std::vector<std::string> names = folderNames();
    // The loop covers line feed, carriage return with line feed, and carriage return alone. The
    // count of 2 in each round also shows that the list is refilled and does not grow.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::vector<std::string> lines = {"0", "SECTION", "2", "ENTITIES"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
        ASSERT_EQ(read(join(lines, end)), 0);
        EXPECT_EQ(slCntWireFrame(list.get(), 0), 2);
        EXPECT_EQ(list->kind, kWfCircle);
    }
    std::vector<std::string> expected = {"in.dxf"};
    EXPECT_EQ(folderNames(), expected);
    EXPECT_FALSE(std::filesystem::exists("def_dxf.dxf"));
}

TEST_F(DxfTest, HostileFilesFailWithoutHarm)
{
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({"L" + std::to_string(i), "1"});
    std::vector<std::string> longToken = kLine;
    longToken[3] = std::string(300, 'A');
    // The length is given because the text ends in a zero byte, where a plain C string would stop:
    // 18 characters, two for the line end, then 0x1a and 0, which makes 22.
    std::string binary("AutoCAD Binary DXF\r\n\x1a\0", 22);
    for (int i = 0; i < 200; ++i)
        binary += static_cast<char>(i * 37);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"300 layers", withLayers(many, kLine)},
        {"300-character token", entitiesOnly(longToken)},
        {"line of 2000 characters", entitiesOnly({"0", "LINE", "8", std::string(2000, ' ') + "0"})},
        {"binary DXF", binary},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        const long rc = read(c.file);
        EXPECT_TRUE(rc == kWfErrDxfMalformed || rc == kWfErrDxfNoTables) << c.name << " " << rc;
    }

    // Cut after every line of a complete file: each cut fails cleanly.
    tagLayerMap* map = slCreateLayerMap();
    const std::string whole = withLayers({{"0", "7"}, {"A", "3"}}, kLine);
    size_t cut = 0;
    // The increment puts the line feed into the prefix and moves the search past it; without it
    // find would return the same place for ever. The limit of 8 stops the loop ahead of the cut
    // after ENDSEC, from where the entities are complete. The last cut tried ends just before
    // ENDSEC.
    while ((cut = whole.find('\n', cut)) != std::string::npos && cut + 1 < whole.size() - 8) {
        const long rc = read(whole.substr(0, ++cut), map);
        EXPECT_TRUE(rc == kWfErrDxfMalformed || rc == kWfErrDxfNoTables) << cut << " " << rc;
    }
    // The same map and list then take the whole file, so the failed reads left nothing that blocks
    // a good one.
    ASSERT_EQ(read(whole, map), 0);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"in.dxf"});
    slDestroyLayerMap(map);
}

TEST_F(DxfTest, ReadArgumentsAreChecked)
{
    EXPECT_EQ(slBuildWireFrameDXF(list.get(), nullptr, nullptr), kSlErrOpenRead);
    EXPECT_EQ(slBuildWireFrameDXF(list.get(), nullptr, L""), kWfErrEmptyPath);
    // The file x.dxf was not created, yet the answer is -1 and not the open error, so a null list
    // is reported first.
    EXPECT_EQ(slBuildWireFrameDXF(nullptr, nullptr, folder.file(L"x.dxf").c_str()), -1);
    EXPECT_EQ(slBuildWireFrameDXF(list.get(), nullptr, folder.file(L"missing.dxf").c_str()), kSlErrOpenRead);
}

// Returns the raw bytes, so that tests can check line ends and blanks exactly. EXPECT is used
// because ASSERT can't stand in a function that returns a value.
std::string writeAndLoad(const TempFolder& folder, const tagWireframe* list, long flags)
{
    const std::wstring path = folder.file(L"out.dxf");
    EXPECT_EQ(slWriteWireFrameToDXF(path.c_str(), list, flags), 0);
    return readBytes(path);
}

TEST_F(DxfTest, WriterWithoutLayerTable)
{
    // DXF arcs run counterclockwise, so the clockwise arc from 60 to 30 is written as 30 to 60 and
    // both arcs share one tail, which must be found twice. Without the layer flag the element on
    // layer 5 is written on layer 0, and colour code 0 becomes 7.
    WireList arcs(linkElements({arc(0, 0, 2, 30, 60, kWfCcw), arc(0, 0, 2, 60, 30, kWfCw),
                                slBuildWireFrameLine1(0, 0, 0, 1, 2, 3)}));
    arcs->layer = 5;
    const std::string text = writeAndLoad(folder, arcs.get(), 0);
    // Both arcs, the clockwise one written from its end.
    const std::string arcTail = " 40\r\n2.000000\r\n 50\r\n30.000000\r\n 51\r\n60.000000\r\n 8\r\n0\r\n 62\r\n7\r\n";
    const size_t first = text.find(arcTail);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find(arcTail, first + 1), std::string::npos);
    EXPECT_NE(text.find(" 0\r\nLINE\r\n 10\r\n0.000000\r\n 20\r\n0.000000\r\n 30\r\n0.000000\r\n 11\r\n1.000000"),
              std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(text.substr(0, 12), "  0\r\nSECTION");
    EXPECT_EQ(text.substr(text.size() - 10), "  0\r\nEOF\r\n");
    EXPECT_NE(text.find("  0\r\nTABLE\r\n 2\r\nLAYER\r\n70\r\n 0\r\n  0\r\nLAYER\r\n 2\r\n0\r\n"), std::string::npos);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"out.dxf"}); // no temporary file left

    EXPECT_EQ(slWriteWireFrameToDXF(nullptr, arcs.get(), 0), kSlErrOpenRead);
    EXPECT_EQ(slWriteWireFrameToDXF(folder.file(L"x.dxf").c_str(), nullptr, 0), -1);
    EXPECT_EQ(slWriteWireFrameToDXF(folder.file(L"no/such/folder.dxf").c_str(), arcs.get(), 0), -1);
    EXPECT_EQ(slOutputDXF(nullptr, nullptr, 0), kWfErrDxfNullPath);
}

TEST_F(DxfTest, WriterWithLayerTable)
{
    tagLayerMap* map = slCreateLayerMap();
    // slChangeLayer takes no map and works on the current table, which slCreateLayerMap has just
    // set to map. The numbers are then filled in by hand: -1 in row 3 ends the table, so rows 0 to
    // 2 are written and the count in the file is 3.
    slChangeLayer(1, L"Cut part", 4, L"DASHLINE", 1);
    slChangeLayer(2, L"End", 0, L"SOLIDLINE", 1);
    map[1].number = 1;
    map[2].number = 2;
    map[3].number = -1;
    WireList line(slBuildWireFrameLine1(0, 0, 0, 1, 0, 0));
    line->layer = 1;
    const std::string text = writeAndLoad(folder, line.get(), kWfDxfWithLayers);
    EXPECT_NE(text.find("LAYER\r\n70\r\n 3\r\n"), std::string::npos);
    EXPECT_NE(text.find("  0\r\nLAYER\r\n 2\r\nCut part\r\n 70\r\n  0\r\n62\r\n  190\r\n 6\r\nDASHLINE\r\n"),
              std::string::npos);
    EXPECT_NE(text.find(" 2\r\nDASHLINE\r\n70\r\n 0\r\n 3\r\ndash line\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 8\r\nCut part\r\n"), std::string::npos);
    // The entity leaves its colour to its layer. The blank before 62 matters in this search,
    // because the layer entry writes its own 62 without one.
    EXPECT_EQ(text.find(" 62\r\n"), std::string::npos);

    // Read back into a new map: the same layers, the element on its layer's row.
    tagLayerMap* back = slCreateLayerMap();
    ASSERT_EQ(slBuildWireFrameDXF(list.get(), back, folder.file(L"out.dxf").c_str()), 0);
    EXPECT_STREQ(back[1].name, L"Cut part");
    EXPECT_STREQ(back[1].lineType, L"DASHLINE");
    EXPECT_EQ(back[1].color, 12); // 190 reads back as code 12: the tables are not inverses
    EXPECT_EQ(list->layer, 1);
    slDestroyLayerMap(back);
    slDestroyLayerMap(map);
}

// Codes can shift again with each write and read: 10 becomes 4, 4 becomes 12 and 12 becomes 2,
// where it stays. Code 13, one past the last, is written as 1, and the colour number 255 reads as
// 0.
TEST_F(DxfTest, ColourCodesThroughWriteAndRead)
{
    const int expected[13] = {0, 1, 2, 3, 12, 5, 6, 7, 8, 3, 4, 6, 2};
    for (int code = 0; code < 13; ++code) {
        WireList line(slBuildWireFrameLine1(0, 0, 0, 1, 0, 0));
        line->color = code;
        writeAndLoad(folder, line.get(), 0);
        ASSERT_EQ(slBuildWireFrameDXF(list.get(), nullptr, folder.file(L"out.dxf").c_str()), 0);
        EXPECT_EQ(list->color, expected[code]) << code;
    }
    EXPECT_EQ(dxf::dxfColorFromCode(13), 1);
    EXPECT_EQ(dxf::codeFromDxfColor(255), 0);
}

TEST_F(DxfTest, LayerMapRowsAreChecked)
{
    EXPECT_EQ(slGetLayerNumFromName(slGetCurentLayerMap(), L"0"), 0);
    EXPECT_EQ(slGetLayerNumFromName(slGetCurentLayerMap(), L"A"), -1);
    EXPECT_EQ(slGetLayerNumFromName(nullptr, L"A"), -1);
    EXPECT_EQ(slGetShowflgFromLayer(0), 1);
    EXPECT_EQ(slGetColorFromLayer(-1), 0);
    // Rows outside the table answer 0 for colour and show flag, while a change to such a row is
    // refused with -1.
    EXPECT_EQ(slGetShowflgFromLayer(kLayerMapRows), 0);
    EXPECT_EQ(slChangeLayer(kLayerMapRows, L"x", 1, L"SOLIDLINE", 1), -1);
    tagLayerMap* map = slCreateLayerMap();
    ASSERT_EQ(slChangeLayer(0, std::wstring(100, L'n').c_str(), 3, L"SOLIDLINE", 0), 0);
    // A name of 100 characters is cut to 63, without failing the call.
    EXPECT_EQ(std::wstring(map[0].name).size(), 63u);
    EXPECT_EQ(slGetColorFromLayer(0), 3);
    EXPECT_EQ(slGetShowflgFromLayer(0), 0);
    slDestroyLayerMap(map);
    EXPECT_EQ(slGetShowflgFromLayer(0), 1); // the default table again
}

TEST_F(DxfTest, JapaneseLayerNamesInCodePage932)
{
    // "工具" in code page 932, as a drawing saved with that code page holds it.
    const std::string name = "\x8d\x48\x8b\xef";
    std::vector<std::string> body = kLine;
    body[3] = name;
    tagLayerMap* map = slCreateLayerMap();
    ASSERT_EQ(read(withLayers({{"0", "7"}, {name, "5"}}, body), map), 0);
    EXPECT_STREQ(map[1].name, L"\u5de5\u5177");
    EXPECT_EQ(list->layer, 1);
    // The writer takes the name from the current table and turns it back into the same four bytes,
    // so the map must not be destroyed before this call.
    const std::string text = writeAndLoad(folder, list.get(), kWfDxfWithLayers);
    EXPECT_NE(text.find(" 8\r\n" + name + "\r\n"), std::string::npos);
    slDestroyLayerMap(map);
}

} // namespace
