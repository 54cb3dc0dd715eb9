// Work and jig definitions: the lists, the sample file read and written back, and the
// solids built from each shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <memory>
#include <string>

#include "sl_angle.h"
#include "sl_facets.h"
#include "support/scratch_folder.h"
#include "txl_cwj.h"

namespace {

// Holding each set in a unique_ptr with this deleter frees it even when a failed ASSERT leaves the
// test early. unique_ptr skips the deleter for a null pointer.
struct SetDeleter {
    void operator()(tagWorkJig* s) const { txlDestroyWorkJig(s); }
};
using WorkJig = std::unique_ptr<tagWorkJig, SetDeleter>;

std::wstring ExampleFile()
{
    return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/workjig_samples.txt");
}

// The record starts zeroed, so parameters not listed stay 0, the links stay null, and id and name
// keep a terminator even when the copy fills the rest. Values are stored from index 0 without a
// bound check, so the list must not be longer than params.
tagCwjDef Definition(const wchar_t* id, int32_t code, std::initializer_list<double> values = {})
{
    tagCwjDef d{};
    std::wcsncpy(d.id, id, kCwjIdChars - 1);
    std::wcsncpy(d.name, L"sample", kCwjNameChars - 1);
    d.code = code;
    int i = 0;
    for (const double v : values)
        d.params[i++] = v;
    return d;
}

// Counts records, not groups: a stepped stock of two pieces adds two. A null list counts 0.
int Count(const tagCwjDef* list)
{
    int n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

class SampleFile : public ::testing::Test {
protected:
    std::wstring File(const wchar_t* name) const { return scratch_.file(name); }
    // Writes the text to in.txt, over what an earlier call left there, and reads it into the set.
    // Reading adds to the set instead of clearing it, which the grouped-id test relies on when it
    // loads twice.
    long Load(tagWorkJig* set, const std::string& text) const
    {
        const std::wstring path = File(L"in.txt");
        writeBytes(path, text);
        return txlLoadWorkJig(set, path.c_str());
    }
    const TempFolder scratch_{"workjig-"};
};

TEST_F(SampleFile, ExampleHoldsEveryShapeAndSavesBackToTheSameBytes)
{
    WorkJig set(txlCreateWorkJig());
    ASSERT_EQ(txlLoadWorkJig(set.get(), ExampleFile().c_str()), kCwjReadToEnd);
    EXPECT_EQ(Count(set->stocks), 19);
    EXPECT_EQ(Count(set->chucks), 2);
    EXPECT_EQ(Count(set->jaws), 4);
    EXPECT_EQ(Count(set->jigs), 1);
    std::string saved[3];
    // Each round saves the set and reads the file into a fresh one. Since a new definition goes to
    // the front of its list, definitions A B C are held as C B A and saved in that order; the next
    // save gives A B C and the third C B A again. That is why the third save is compared with the
    // first and not with the second.
    for (int round = 0; round < 3; ++round) {
        const std::wstring path = File(L"saved.txt");
        // txlRestoreWorkJig is the writer: it stores the set under the path and returns 0 on
        // success.
        ASSERT_EQ(txlRestoreWorkJig(set.get(), path.c_str()), 0);
        saved[round] = readBytes(path);
        set.reset(txlCreateWorkJig());
        ASSERT_EQ(txlLoadWorkJig(set.get(), path.c_str()), kCwjReadToEnd);
    }
    EXPECT_EQ(saved[2], saved[0]);
    EXPECT_NE(saved[1], saved[0]); // a save reverses the ungrouped definitions
    EXPECT_NE(saved[0].find("STOCK 0018 Stepped 1@CYLINDER\r\n<  60.000 20.000\r\n"), std::string::npos);
    EXPECT_NE(saved[0].find("JIG 0001 \"Vice model\" STL\r\n"), std::string::npos);

    // The lookup needs a writable buffer because it can write an id back, as the free-id query in
    // FreeIdsGetAndErase shows.
    wchar_t id[kCwjIdChars] = L"0011";
    const tagCwjDef* tube = txlGetStock(set.get(), id, kCwjIdChars);
    ASSERT_NE(tube, nullptr);
    // A 0 would also appear if the fifth value were lost on the way, so the next test repeats the
    // check with 15.
    EXPECT_EQ(tube->params[4], 0.0);
    EXPECT_EQ(tube->params[3], 24.0);
    std::wcscpy(id, L"0001");
    const tagCwjDef* outer = txlGetJaw(set.get(), id, kCwjIdChars);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->params[7], 35.0); // the builder's eighth value is kept
}

TEST_F(SampleFile, FifthAndEighthValuesSurviveAndPathsKeepTheirBlanks)
{
    WorkJig set(txlCreateWorkJig());
    tagCwjDef tube = Definition(L"0001", 8964, {60, 30, 100, 24, 15});
    txlPutStock(set.get(), &tube);
    tagCwjDef jig = Definition(L"0001", 24960);
    std::wcscpy(jig.path, L"/data/my models/vice one.stl");
    txlPutJig(set.get(), &jig);
    const std::wstring path = File(L"out.txt");
    ASSERT_EQ(txlRestoreWorkJig(set.get(), path.c_str()), 0);
    // Blanks inside a path are written as backspace characters and turned back into blanks by the
    // reader, as the last check shows.
    EXPECT_NE(readBytes(path).find("/data/my\bmodels/vice\bone.stl"), std::string::npos);
    WorkJig back(txlCreateWorkJig());
    ASSERT_EQ(txlLoadWorkJig(back.get(), path.c_str()), kCwjReadToEnd);
    EXPECT_EQ(back->stocks->params[4], 15.0);
    EXPECT_STREQ(back->jigs->path, L"/data/my models/vice one.stl");
}

TEST_F(SampleFile, GroupsAreRenumberedFromOne)
{
    WorkJig set(txlCreateWorkJig());
    // The group number sits above the low 16 bits of the code and the shape below it: 8706 with
    // group 7 is 8706 + 7 * 65536 = 467458.
    tagCwjDef a = Definition(L"0001", 8706 | (7 << 16), {60, 20});
    tagCwjDef b = Definition(L"0002", 9219 | (3 << 16), {60, 30, 10});
    txlPutStock(set.get(), &a);
    txlPutStock(set.get(), &b);
    const std::wstring path = File(L"groups.txt");
    ASSERT_EQ(txlRestoreWorkJig(set.get(), path.c_str()), 0);
    const std::string text = readBytes(path);
    // The cone was put last and so stands first in the list. The writer numbers groups in list
    // order, so group 3 becomes 1 and group 7 becomes 2.
    EXPECT_NE(text.find("STOCK 0002 sample 1@CONE"), std::string::npos) << text;
    EXPECT_NE(text.find("STOCK 0001 sample 2@CYLINDER"), std::string::npos) << text;
}

TEST_F(SampleFile, BadInputStopsTheRead)
{
    struct Case {
        const char* text;
        long status;
        int stocks; // definitions kept from before the error
    };
    // BOX takes exactly three numbers, which may be spread over several "<" lines. Too few are
    // refused both at the end of the file and when the next STOCK line arrives. Keywords are
    // case-sensitive, words after the keyword are ignored, and so are leading blank lines. In the
    // first case 0001 is complete before 0002 breaks off, so it stays in the set.
    const Case cases[] = {
        {"STOCK 0001 a BOX\r\n<  1 2 3\r\nSTOCK 0002 b\r\n", kCwjErrWord, 1},
        {"BLOCK 0001 a BOX\r\n<  1 2 3\r\n", kCwjErrWord, 0},
        {"STOCK 0001 a SPHERE\r\n<  1\r\n", kCwjErrWord, 0},
        {"STOCK 0001 a box\r\n<  1 2 3\r\n", kCwjErrWord, 0},
        {"STOCK 0001 a 99999@BOX\r\n<  1 2 3\r\n", kCwjErrWord, 0},
        {"STOCK 0001 a BOX\r\n<  1 2 3 4\r\n", kTxlErrRefused, 0},
        {"STOCK 0001 a BOX\r\n<  1 2\r\n", kTxlErrRefused, 0},
        {"STOCK 0001 a BOX\r\n<  1 2\r\nSTOCK 0002 b BOX\r\n", kTxlErrRefused, 0},
        {"STOCK 0001 a BOX\r\n<  1 two 3\r\n", kTxlErrRefused, 0},
        {"STOCK 0001 a STL\r\n", kTxlErrRefused, 0},
        {"STOCK 0001 a STL\r\nmodel.stl\r\n", kTxlErrRefused, 0},
        {"STOCK 0001 a BOX\r\n<  1\r\n< 2\r\n<  3\r\n", kCwjReadToEnd, 1},
        {"\r\n\r\nSTOCK 0001 a BOX extra words\r\n<  1 2 3\r\n", kCwjReadToEnd, 1},
    };
    for (const Case& c : cases) {
        // A fresh set per case is needed because reading adds to what is there; with a shared one
        // the counts would run on.
        WorkJig set(txlCreateWorkJig());
        EXPECT_EQ(Load(set.get(), c.text), c.status) << c.text;
        EXPECT_EQ(Count(set->stocks), c.stocks) << c.text;
    }
    WorkJig set(txlCreateWorkJig());
    EXPECT_EQ(txlLoadWorkJig(set.get(), File(L"missing.txt").c_str()), kCwjCannotOpen);
    // A name of 400 characters fails the read, while the 100-character one below is accepted and
    // cut to 63, as the id is cut to 14. The failed read stores nothing, so the head of the list
    // afterwards is the shortened definition.
    EXPECT_EQ(Load(set.get(), "STOCK 0001 " + std::string(400, 'n') + " BOX\r\n<  1 2 3\r\n"), kCwjErrWord);
    EXPECT_EQ(Load(set.get(), "STOCK 00000000000000000001 " + std::string(100, 'n') + " BOX\r\n<  1 2 3\r\n"),
              kCwjReadToEnd);
    EXPECT_EQ(std::wcslen(set->stocks->id), 14u);
    EXPECT_EQ(std::wcslen(set->stocks->name), 63u);
}

TEST_F(SampleFile, AnIdAgainOverwritesItsDefinitionInPlace)
{
    WorkJig set(txlCreateWorkJig());
    EXPECT_EQ(Load(set.get(), "STOCK 0001 a BOX\r\n<  1 2 3\r\nSTOCK 0002 b BOX\r\n<  1 2 3\r\n"
                              "STOCK 0001 c CYLINDER\r\n<  5 6\r\nJAW 0001 j UDEF\r\nJAW 0001 k UDEF\r\n"),
              kCwjReadToEnd);
    // After the first two definitions the list is 0002, 0001. The repeated 0001 is overwritten
    // where it stands, so it is still the second record and the count stays 2, though its shape
    // changed from BOX to CYLINDER.
    ASSERT_EQ(Count(set->stocks), 2);
    EXPECT_STREQ(set->stocks->next->name, L"c");
    EXPECT_EQ(set->stocks->next->code, 8706);
    EXPECT_EQ(Count(set->jaws), 1);
    EXPECT_STREQ(set->jaws->name, L"k");
}

// A grouped stock's id read again: in the same group the piece joins the group behind its
// members; in another group the old group goes whole and the new piece stands alone.
TEST_F(SampleFile, AGroupedIdAgainJoinsItsGroupOrReplacesIt)
{
    WorkJig set(txlCreateWorkJig());
    const std::string group1 = "STOCK 0005 s 1@CYLINDER\r\n<  60 20\r\nSTOCK 0005 s 1@CONE\r\n<  60 30 10\r\n";
    EXPECT_EQ(Load(set.get(), "STOCK 0001 a BOX\r\n<  1 2 3\r\n" + group1), kCwjReadToEnd);
    // The box was read first, so the group stands ahead of it. The group's own pieces keep their
    // file order, cylinder then cone.
    ASSERT_EQ(Count(set->stocks), 3);
    EXPECT_EQ(set->stocks->code, 8706 | (1 << 16));
    EXPECT_EQ(set->stocks->next->code, 9219 | (1 << 16));
    EXPECT_STREQ(set->stocks->next->next->id, L"0001");
    EXPECT_EQ(Load(set.get(), "STOCK 0005 t 2@CYLINDER\r\n<  40 10\r\n"), kCwjReadToEnd);
    // Both pieces of group 1 are gone and one piece of group 2 has come: 3 - 2 + 1 = 2.
    ASSERT_EQ(Count(set->stocks), 2);
    EXPECT_EQ(set->stocks->code, 8706 | (2 << 16));
    EXPECT_STREQ(set->stocks->name, L"t");
}

TEST_F(SampleFile, AWriterThatCannotStoreADefinitionSaysSoAndKeepsTheFile)
{
    WorkJig set(txlCreateWorkJig());
    // No stock keyword stands for the sweep-file code, so the writer has nothing to put on the
    // STOCK line.
    tagCwjDef sweep = Definition(L"0001", kCwjSweepFile);
    txlPutStock(set.get(), &sweep);
    const std::wstring path = File(L"kept.txt");
    writeBytes(path, "STOCK 0009 old BOX\r\n<  1 2 3\r\n");
    EXPECT_EQ(txlRestoreWorkJig(set.get(), path.c_str()), kCwjErrWord);
    EXPECT_EQ(readBytes(path), "STOCK 0009 old BOX\r\n<  1 2 3\r\n");
    struct Unstorable {
        const wchar_t* name;
        double value;
    };
    // A quote or a line feed would break the quoted name on its line, and neither 1e300 nor NaN is
    // accepted as a value. Every case saves to the same path, so the single check after the loop
    // covers all four refusals.
    for (const Unstorable u : {Unstorable{L"a\"b", 1}, Unstorable{L"line\nfeed", 1}, Unstorable{L"ok", 1e300},
                               Unstorable{L"ok", std::nan("")}}) {
        WorkJig one(txlCreateWorkJig());
        tagCwjDef box = Definition(L"0001", 8451, {u.value, 1, 1});
        std::wcscpy(box.name, u.name);
        txlPutStock(one.get(), &box);
        EXPECT_EQ(txlRestoreWorkJig(one.get(), path.c_str()), kCwjErrWord) << u.value;
    }
    EXPECT_EQ(readBytes(path), "STOCK 0009 old BOX\r\n<  1 2 3\r\n");
    WorkJig empty(txlCreateWorkJig());
    // An empty set leaves the path as the cause of failure: -1004 when its folder does not exist,
    // -1005 when the path names a folder itself.
    EXPECT_EQ(txlRestoreWorkJig(empty.get(), File(L"no/such/folder.txt").c_str()), -1004);
    EXPECT_EQ(txlRestoreWorkJig(empty.get(), scratch_.folder().c_str()), -1005);
}

TEST(WorkJigLists, FreeIdsGetAndErase)
{
    WorkJig set(txlCreateWorkJig());
    for (const wchar_t* id : {L"0001", L"0002", L"0004"}) {
        tagCwjDef d = Definition(id, 8451, {1, 2, 3});
        txlPutStock(set.get(), &d);
    }
    // An id of a single line feed asks for a free id. The lookup returns null and writes the
    // lowest unused number into the buffer: with 1, 2 and 4 taken, that is 0003.
    wchar_t query[kCwjIdChars] = L"\n";
    EXPECT_EQ(txlGetStock(set.get(), query, kCwjIdChars), nullptr);
    EXPECT_STREQ(query, L"0003");
    wchar_t id[kCwjIdChars] = L"0002";
    tagCwjDef* two = txlGetStock(set.get(), id, kCwjIdChars);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(txlEraseStock(set.get(), two), 0);
    EXPECT_EQ(txlGetStock(set.get(), id, kCwjIdChars), nullptr);
    tagCwjDef stranger = Definition(L"0009", 8451);
    EXPECT_EQ(txlEraseStock(set.get(), &stranger), -1);

    // A group goes to the front together and is erased together.
    tagCwjDef steps[2] = {Definition(L"0010", 8706 | (5 << 16), {60, 20}),
                          Definition(L"0010", 9219 | (5 << 16), {60, 30, 10})};
    // One put follows the next link and takes both pieces, so the count goes from 2 to 4. The
    // pieces are copied into the set's own records; the local array stays the caller's.
    steps[0].next = &steps[1];
    tagCwjDef* first = txlPutStock(set.get(), &steps[0]);
    ASSERT_EQ(first, set->stocks);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->code, 9219 | (5 << 16));
    EXPECT_EQ(Count(set->stocks), 4);
    EXPECT_EQ(txlEraseStock(set.get(), first), 0);
    EXPECT_EQ(Count(set->stocks), 2);
    // A copy takes a grouped source's following pieces into new records behind it and
    // keeps the destination's place in its list.
    tagCwjDef* box = set->stocks;
    // Taken before the copy, because the copy puts a new record between box and its old neighbour.
    tagCwjDef* after = box->next;
    ASSERT_EQ(txlCopyCwjCells(box, &steps[0]), 0);
    EXPECT_EQ(box->code, 8706 | (5 << 16));
    ASSERT_NE(box->next, nullptr);
    EXPECT_EQ(box->next->code, 9219 | (5 << 16));
    EXPECT_EQ(box->next->next, after);
    EXPECT_EQ(Count(set->stocks), 3);

    // Chucks, jaws and jigs go to the front of their own lists and are erased one by one.
    tagCwjDef bar = Definition(L"0001", 16642, {50, 20}), vice = Definition(L"0001", 24960);
    txlPutChuck(set.get(), &bar);
    // Putting the same id twice makes two records. Merging by id belongs to reading a file, where
    // a repeated JAW id overwrites the first.
    tagCwjDef* second = txlPutChuck(set.get(), &bar);
    EXPECT_EQ(second, set->chucks);
    EXPECT_EQ(txlEraseChuck(set.get(), second), 0);
    EXPECT_EQ(Count(set->chucks), 1);
    // Each erase looks in its own list, so a record from another list gets -1 and stays where it
    // is.
    EXPECT_EQ(txlEraseJig(set.get(), set->chucks), -1);
    tagCwjDef* jig = txlPutJig(set.get(), &vice);
    EXPECT_EQ(txlEraseJaw(set.get(), jig), -1);
    EXPECT_EQ(txlEraseJig(set.get(), jig), 0);
    EXPECT_EQ(set->jigs, nullptr);
    EXPECT_EQ(txlCwjLangToCode(txlCwjJawLang, L"OUTER")->code, 20743);
    EXPECT_EQ(txlCwjCodeToLang(txlCwjStockLang, kCwjSweepFile), nullptr);
}

// values refers to a temporary array that lives as long as the braced table it initialises. A
// Shape copied out of the table must not outlive it.
struct Shape {
    int32_t code;
    std::initializer_list<double> values;
    double volume;
};

// Takes the diameter, as the definitions do, not the radius.
double Cylinder(double d, double h) { return kPi * d * d / 4 * h; }
// The usual h / 3 for a frustum with radii becomes h / 12 with diameters. For 60, 30 and 50: pi *
// 50 * (3600 + 1800 + 900) / 12, about 82467.
double Frustum(double d1, double d2, double h) { return kPi * h * (d1 * d1 + d1 * d2 + d2 * d2) / 12; }

TEST(WorkJigShapes, BuiltShapesAreClosedMeshesOfTheirVolume)
{
    const Shape shapes[] = {
        {8451, {100, 80, 30}, 100 * 80 * 30},
        {8706, {60, 120}, Cylinder(60, 120)},
        {16642, {60, 120}, Cylinder(60, 120)},
        {11266, {10, 50}, Cylinder(10, 50)},
        {11522, {10, 50}, Cylinder(10, 50)},
        {9219, {60, 30, 50}, Frustum(60, 30, 50)},
        {8964, {60, 30, 100, 0, 0}, Cylinder(60, 100) - Cylinder(30, 100)},
    };
    for (const Shape& s : shapes) {
        tagCwjDef d = Definition(L"0001", s.code, s.values);
        ASSERT_EQ(txlBuildCwjShape(&d, 180), 0) << s.code;
        ASSERT_NE(d.facet, nullptr);
        // Round shapes are built from flat facets, so their volume misses the formula slightly;
        // the margin is 0.5 % of each volume, for example 1200 for the box of 240000.
        EXPECT_NEAR(slVolumeFacet(d.facet), s.volume, s.volume * 0.005) << s.code;
        // The mesh hangs on a local definition, so each successful build is paired with a reset
        // before that definition goes away or is built again.
        txlResetCwjCell(&d);
    }
    tagCwjDef unknown = Definition(L"0001", 4242);
    EXPECT_EQ(txlBuildCwjShape(&unknown, 0), kCwjErrShape);
    EXPECT_EQ(unknown.facet, nullptr);
}

// A definition naming a sweep file (no keyword writes one) builds the outline extruded.
TEST(WorkJigShapes, SweepFileDefinitionsBuildTheirOutline)
{
    const TempFolder scratch{"cwj-sweep-"};
    const std::wstring path = scratch.file(L"plate.swp");
    // A rectangle of 30 by 20 between heights 0 and 10, giving 6000. The lines after "line" carry
    // on without the keyword, and the side back to the start point is not written.
    writeBytes(path, "xyplane 0 10\nfrom 0 0\nline 30 0\n30 20\n0 20\n");
    tagCwjDef d = Definition(L"0001", kCwjSweepFile);
    std::wcsncpy(d.path, path.c_str(), kCwjPathChars - 1);
    ASSERT_EQ(txlBuildCwjShape(&d, 0), 0);
    ASSERT_NE(d.facet, nullptr);
    EXPECT_NEAR(slVolumeFacet(d.facet), 30 * 20 * 10, 1e-6);
    txlResetCwjCell(&d);
    // wcsncpy fills the rest of the buffer with zeros, so no tail of the earlier path is left
    // behind.
    std::wcsncpy(d.path, scratch.file(L"missing.swp").c_str(), kCwjPathChars - 1);
    EXPECT_NE(txlBuildCwjShape(&d, 0), 0);
    txlResetCwjCell(&d);
}

TEST(WorkJigShapes, CylindersAlongXAndY)
{
    for (const int32_t code : {11266, 11522}) {
        tagCwjDef d = Definition(L"0001", code, {10, 50});
        ASSERT_EQ(txlBuildCwjShape(&d, 36), 0);
        txpos low{}, high{};
        slMinMaxFacet(&low, &high, d.facet);
        // Code 11266 lies along X and 11522 along Y. The length is exact because the end faces are
        // flat, while the height in Z may fall short of the diameter where no corner of the
        // faceted circle sits at the top or bottom.
        const double along = code == 11266 ? high.x - low.x : high.y - low.y;
        EXPECT_NEAR(along, 50, 1e-9) << code;
        EXPECT_NEAR(high.z - low.z, 10, 0.1) << code;
        txlResetCwjCell(&d);
    }
}

TEST(WorkJigShapes, JawCopiesTurnAboutTheChuckAxis)
{
    // Block jaw: length 30, 3 copies, 40 from the axis, a 10 x 20 profile.
    tagCwjDef one = Definition(L"0001", kCwjBlockJaw, {30, 1, 40, 10, 0, 20});
    tagCwjDef three = Definition(L"0001", kCwjBlockJaw, {30, 3, 40, 10, 0, 20});
    ASSERT_EQ(txlBuildCwjShape(&one, 0), 0);
    ASSERT_EQ(txlBuildCwjShape(&three, 0), 0);
    // The copies' volumes simply add up: 3 * 6000 = 18000.
    EXPECT_NEAR(slVolumeFacet(three.facet), 3 * slVolumeFacet(one.facet), 1e-6 * slVolumeFacet(one.facet));
    EXPECT_NEAR(slVolumeFacet(one.facet), 30 * 10 * 20, 1e-6);
    // The copies' centroids lie 120 degrees apart at one distance from the axis.
    const txpos c1 = slGravityFacet(one.facet);
    const double r = std::hypot(c1.x, c1.y);
    // A single jaw already centred on the axis would make the balance check below pass without any
    // turning, so its centroid must first be shown to lie off the axis.
    EXPECT_GT(r, 1);
    const txpos c3 = slGravityFacet(three.facet); // three copies 120 degrees apart balance on the axis
    EXPECT_NEAR(std::hypot(c3.x, c3.y), 0, 1e-6 * r);
    EXPECT_NEAR(c3.z, c1.z, 1e-6 * r);
    tagCwjDef tooMany = Definition(L"0001", kCwjBlockJaw, {30, 361, 40, 10, 0, 20});
    EXPECT_EQ(txlBuildCwjShape(&tooMany, 0), kTxlErrArgument);
    txlResetCwjCell(&one);
    txlResetCwjCell(&three);
}

TEST(WorkJigShapes, SteppedStockStacksItsPiecesAndWritesItsBarProfile)
{
    tagCwjDef steps[2] = {Definition(L"0001", 8706 | (1 << 16), {60, 20}),
                          Definition(L"0001", 9219 | (1 << 16), {60, 30, 10})};
    // The link joins the pieces into one stack. Building through the first piece places the second
    // on top, 20 + 10 = 30 high, and leaves the mesh on the first.
    steps[0].next = &steps[1];
    ASSERT_EQ(txlBuildCwjShape(&steps[0], 90), 0);
    txpos low{}, high{};
    slMinMaxFacet(&low, &high, steps[0].facet);
    EXPECT_NEAR(high.z - low.z, 30, 1e-9);
    EXPECT_NEAR(slVolumeFacet(steps[0].facet), Cylinder(60, 20) + Frustum(60, 30, 10),
                (Cylinder(60, 20) + Frustum(60, 30, 10)) * 0.005);
    txlResetCwjCell(&steps[0]);

    const TempFolder scratch("workjig-");
    const std::wstring path = scratch.file(L"bar.swp");
    std::wcsncpy(steps[0].path, path.c_str(), kCwjPathChars - 1);
    // The reset above left codes, values and link in place, so both pieces still reach the
    // profile. It climbs at radius 30 to height 20, narrows to 15 at height 30 and returns to the
    // axis. The cone starts at the cylinder's diameter, so no extra point is needed between them.
    ASSERT_EQ(txlAttachCwjRvl(&steps[0]), 0);
    // the profile runs at the pieces' radii: revolved, it is the stack again
    EXPECT_EQ(readBytes(path), "ZXPLANE\r\nFROM 0.0 0.0\r\nLINE 30.000000 0.000000\r\nLINE 30.000000 20.000000\r\n"
                               "LINE 15.000000 30.000000\r\nLINE 0.000000 30.000000\r\n");
}

TEST(WorkJigShapes, ShapeParametersMapToDimensionSlots)
{
    // Every slot holds a different number, so each result tells which slot it came from: the box
    // takes slots 0, 1 and 4. The -1 put into params beforehand shows that a parameter the shape
    // does not use is left untouched.
    double slots[kTxlShapeSlots] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    double params[kTxlShapeParams] = {};
    params[5] = -1;
    EXPECT_EQ(txlConvShapeParams(8451, slots, params, 1), 0);
    EXPECT_EQ(params[0], 1);
    EXPECT_EQ(params[1], 2);
    EXPECT_EQ(params[2], 5);
    EXPECT_EQ(params[5], -1);
}

} // namespace
