// The magazine's record list, stations and kind tests, and the tool record's copies,
// which must never share the solids they own.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "sl_facets.h"
#include "txl_magazine.h"
#include "txl_toolshape.h"

namespace {

// Makes a heap record holding just what sorting and lookup use. The name is copied without a
// length check, so it must fit the record's array. The caller owns the record until a list or
// magazine that is freed takes it in.
tagToolList* Record(wchar_t letter, int number, const wchar_t* name = L"")
{
    tagToolList* r = txlMallocNewToolList();
    r->letter = letter;
    r->number = number;
    std::wcscpy(r->name, name);
    return r;
}

// Links the records in the order given and returns the first, or null for none. The last record's
// next is not touched, so it must already be null. Writing i + 1 < size() instead of i < size() -
// 1 keeps an empty vector from wrapping round to a huge count.
tagToolList* Chain(std::vector<tagToolList*> records)
{
    for (size_t i = 0; i + 1 < records.size(); ++i)
        records[i]->next = records[i + 1];
    return records.empty() ? nullptr : records.front();
}

TEST(ToolMagazine, SortOrdersTdhpAndKeepsEqualNumbersInOrder)
{
    // Two records with equal letter and number, told apart by their addresses, show whether the
    // sort is stable.
    tagToolList* firstT2 = Record(L'T', 2);
    tagToolList* secondT2 = Record(L'T', 2);
    tagToolList* head = Chain({Record(L'T', 5), Record(L'D', 1), firstT2, Record(L'H', 3), Record(L'T', -2, L"T$B"),
                               Record(L'T', -2, L"T$A"), Record(L'P', 1), secondT2});
    // The head has to be taken from the return value: T5 goes in first, but a T2 comes out first.
    head = txlSortToolList(head);
    const wchar_t letters[] = L"TTTTTDHP";
    // Within T the numbers rise, but the negative ones, which belong to the named tools, come
    // after the positive ones.
    const int numbers[] = {2, 2, 5, -2, -2, 1, 3, 1};
    int i = 0;
    for (const tagToolList* r = head; r; r = r->next, ++i) {
        // Stops before the two arrays are read past their eight entries if the sorted list is
        // longer than it should be.
        ASSERT_LT(i, 8);
        EXPECT_EQ(r->letter, letters[i]) << i;
        EXPECT_EQ(r->number, numbers[i]) << i;
    }
    EXPECT_EQ(i, 8);
    EXPECT_EQ(head, firstT2);
    EXPECT_EQ(head->next, secondT2);
    // Both named tools have number -2, so the name decides: T$A comes out before T$B although it
    // went in after it.
    EXPECT_STREQ(head->next->next->next->name, L"T$A");
    EXPECT_EQ(txlSortToolList(nullptr), nullptr);
    txlFreeToolList(head);
}

TEST(ToolMagazine, FindingRecordsAndDeletingThem)
{
    tagToolMagazine* m = txlCreateToolMagazine();
    // D4 stands before T4 on purpose, so that a lookup by number alone would return the wrong
    // record.
    m->toolList = Chain({Record(L'D', 4), Record(L'T', 4), Record(L'T', 6)});
    std::wcscpy(m->toolList->next->next->comment, L"ABC");
    EXPECT_EQ(txlGetToolAttr(m, 9), nullptr);
    tagToolList* t4 = txlGetToolAttr(m, 4);
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->letter, L'T');
    // The lookup is not a pure query: finding a tool marks it as in use, which in turn decides
    // whether the file writer changes its length.
    EXPECT_EQ(t4->inUse, 1);
    // Comments are matched with regard to case, and an empty search text finds nothing, even with
    // records that were given no comment.
    EXPECT_EQ(txlGetToolAttrByComment(m, L"abc"), nullptr);
    EXPECT_EQ(txlGetToolAttrByComment(m, L"ABC")->number, 6);
    EXPECT_EQ(txlGetToolAttrByComment(m, L""), nullptr);
    // The result must be stored, as deleting the first record changes the head. From here on t4
    // must not be used.
    m->toolList = txlDeleteToolList(m->toolList, t4);
    EXPECT_EQ(txlExistToolList(m, 4, L'T'), nullptr);
    tagToolList* last = m->toolList->next;
    m->toolList = txlDeleteToolList(m->toolList, last);
    EXPECT_EQ(m->toolList->next, nullptr);
    // The return value is only compared here, so the magazine still points at the deleted record.
    // The next statement clears that pointer before the magazine is destroyed, which would
    // otherwise reach the record again.
    EXPECT_EQ(txlDeleteToolList(m->toolList, m->toolList), nullptr);
    m->toolList = nullptr;
    txlDestroyToolMagazine(m);
}

TEST(ToolMagazine, StationsAreUniqueByNumber)
{
    tagToolMagazine* m = txlCreateToolMagazine();
    m->toolList = Chain({Record(L'T', 3)});
    tagToolStation* s = txlAddToolStation(m, 3);
    // Adding a number a second time returns the existing station, and the null next below shows
    // that no second one was linked.
    EXPECT_EQ(txlAddToolStation(m, 3), s);
    EXPECT_EQ(s->next, nullptr);
    EXPECT_EQ(txlSetStationToollist(m, 3, 3), 0);
    EXPECT_EQ(s->tool, m->toolList);
    // Tool 8 does not exist. The call still returns 0 and the station keeps its old tool, so the
    // return value does not tell a caller whether the tool was found.
    EXPECT_EQ(txlSetStationToollist(m, 3, 8), 0);
    EXPECT_EQ(s->tool, m->toolList);
    // An unknown station is an error for the setters, while deleting one, as with 99 below, counts
    // as success.
    EXPECT_EQ(txlSetStationToollist(m, 4, 3), kTxlErrArgument);
    EXPECT_EQ(txlSetStationAttachment(m, 4, 1), kTxlErrArgument);
    EXPECT_EQ(txlDeleteToolStation(m, 99), 0);
    EXPECT_EQ(txlDeleteToolStation(m, 3), 0);
    EXPECT_EQ(txlGetToolStation(m, 3), nullptr);
    EXPECT_EQ(txlDeleteToolStation(nullptr, 3), kTxlErrArgument);
    txlDestroyToolMagazine(m);
}

TEST(ToolMagazine, StationLookupWalksFromEachStationsTool)
{
    tagToolMagazine* m = txlCreateToolMagazine();
    tagToolList* d1 = Record(L'D', 1);
    tagToolList* t2 = Record(L'T', 2);
    tagToolList* h2 = Record(L'H', 2);
    m->toolList = Chain({d1, t2, h2});
    // The record is in the list, but the search starts at stations, so without any it finds
    // nothing.
    EXPECT_EQ(txlGetToolList(m, 2, L'H'), nullptr); // no stations yet
    // With the station on T2 the walk along next reaches H2 but cannot go back to D1. The result
    // therefore depends on the order of the tool list.
    txlAddToolStation(m, 2)->tool = t2;
    EXPECT_EQ(txlGetToolList(m, 2, L'H'), h2);
    EXPECT_EQ(txlGetToolList(m, 1, L'D'), nullptr); // stands before every station's tool
    txlDestroyToolMagazine(m);
}

TEST(ToolMagazine, TaperTypeFollowsTheBallTangentDiameter)
{
    // At angle 0 a ball of tip radius 2 meets the cone at diameter 4. A diameter of 4 or less is a
    // ball taper, while 4.0002 already counts as tapered. A tip radius of 0.00005 is taken as no
    // ball at all and gives a flat taper.
    struct Case {
        double tipRadius, angle, dia;
        long type;
    } cases[] = {
        {0.00005, 0, 4, kToolFlatTaper},
        {2, 0, 4, kToolBallTaper},
        {2, 0, 4.0002, kToolTapered},
        {2, 0, 3, kToolBallTaper},
    };
    for (const Case& c : cases) {
        tagToolList r;
        r.kind = kToolTapered;
        r.param3 = c.tipRadius;
        r.param1 = c.angle;
        r.dia = c.dia;
        EXPECT_EQ(txlGetTaperMillType(&r), c.type) << c.dia;
    }
    tagToolList mill, turn;
    mill.kind = kToolFlat;
    turn.kind = kBiteOuterCut;
    // The two tests return 1 or 0 by the record's kind, and a null record is accepted as not being
    // a turning tool.
    EXPECT_EQ(txlIsMillTool(&mill), 1);
    EXPECT_EQ(txlIsMillTool(&turn), 0);
    EXPECT_EQ(txlIsTurnTool(&turn), 1);
    EXPECT_EQ(txlIsTurnTool(nullptr), 0);
}

TEST(ToolRecord, CopiesNeverShareOwnedSolids)
{
    tagToolList source;
    source.kind = kToolFlat;
    source.dia = 10;
    // Gives the source a solid of its own, so that a copied pointer would leave two records owning
    // the same one.
    source.millShape = txlCreateToolShape();
    source.millShape->toolFacet = slCreateFacets(1);
    // The link to itself gives next a value that Copy must not carry over, as checked below.
    source.next = &source;

    tagToolList copied(source);
    EXPECT_EQ(copied.millShape, nullptr);
    EXPECT_DOUBLE_EQ(copied.dia, 10);

    tagToolList assigned;
    assigned.millShape = txlCreateToolShape(); // released by the assignment
    assigned = source;
    EXPECT_EQ(assigned.millShape, nullptr);

    // Copy, like the constructor and the assignment, leaves the solid behind; it also clears next,
    // so the target does not end up inside the source's list.
    tagToolList target;
    target.Copy(source);
    EXPECT_EQ(target.next, nullptr);
    EXPECT_EQ(target.millShape, nullptr);
    EXPECT_NE(source.millShape, nullptr); // the source keeps its solids

    // Copying a record onto itself must not wipe it by clearing the target before reading the
    // source.
    target.Copy(target);
    EXPECT_DOUBLE_EQ(target.dia, 10);
    // Undoes the self-link before the record goes out of scope.
    source.next = nullptr;
}

TEST(ToolRecord, ColoursAndKindsOfTheRecord)
{
    tagToolList r;
    // From the stored 140 the two getters give values 136 above and 136 below it.
    r.cutColor = 140;
    EXPECT_EQ(r.GetCutColorSim(), 276);
    EXPECT_EQ(r.GetCutColorSave(), 4);
    r.kind = kToolChamfer;
    // Tiny tip values count as zero: 1e-10 is still an ordinary chamfer, while 1e-9 already makes
    // it an extended user tool.
    for (double tip : {0.0, 1e-10}) {
        r.param4 = tip;
        EXPECT_FALSE(r.IsUserDefToolEx()) << tip;
    }
    r.param4 = 1e-9;
    EXPECT_TRUE(r.IsUserDefToolEx());
    // The caller supplies the keyword's buffer.
    wchar_t keyword[32];
    EXPECT_TRUE(r.GetToolDefLang(keyword));
    EXPECT_STREQ(keyword, L"CHAMFER");
    // Before a solid is built the box is zero and the facet getters return null, so callers must
    // be ready for both.
    tagMinMax3 box = r.GetMinMax();
    EXPECT_DOUBLE_EQ(box.maxx, 0);
    EXPECT_EQ(r.GetFacet(), nullptr); // no solid built yet
    EXPECT_EQ(r.GetEdgeFacet(), nullptr);
}

TEST(ToolShapeRecord, RadiusOfToolAndHolderStations)
{
    // A null shape gives -1, which no real radius can be.
    EXPECT_DOUBLE_EQ(txlGetToolRadius(nullptr, 0), -1);
    tagToolShape* shape = txlCreateToolShape();
    shape->ringcount = 4;
    // Four rings in all, of which toolring says where the holder's begin. Part 0 gives the tool's
    // largest radius, 5, part 1 the holder's, 20, and part 3, which this shape does not have,
    // gives 0.
    shape->toolring = 2;
    const double radii[4] = {0, 5, 5, 20};
    for (int k = 0; k < 4; ++k)
        shape->ringpos[k][0] = radii[k];
    EXPECT_DOUBLE_EQ(txlGetToolRadius(shape, 0), 5);
    EXPECT_DOUBLE_EQ(txlGetToolRadius(shape, 1), 20);
    EXPECT_DOUBLE_EQ(txlGetToolRadius(shape, 3), 0);
    EXPECT_EQ(DestroyToolShape(shape), 0);
}

} // namespace
