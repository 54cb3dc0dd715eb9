// Revolved solid records: creation defaults, copies that leave the source alone and refuse
// an empty source, counting, numbering and lookup, and the pool handing back clean records.
#include <gtest/gtest.h>

#include "solid/rvl/rvl_fixture.h"

namespace {

TEST(RvlSolid, NewSolidHasDefaultsAndNoElements)
{
    tagRvls* solid = slCreateRvl();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->stepCount, kRvlDefaultStepCount);
    EXPECT_DOUBLE_EQ(solid->subGrid, kRvlDefaultSubGrid);
    EXPECT_EQ(solid->forms, nullptr);
    EXPECT_EQ(slCountRvlForm(solid), 0);
    // A null solid gives an error code, which keeps it distinct from the count of 0 for an empty
    // one.
    EXPECT_EQ(slCountRvlForm(nullptr), kSlErrGeneral);
    // The null return lets a caller destroy a solid and clear its pointer in one assignment, as
    // the copy test does with source.
    EXPECT_EQ(slDestroyRvl(solid), nullptr);
    EXPECT_EQ(slDestroyRvl(nullptr), nullptr);
}

TEST(RvlSolid, CopyIsDeepAndKeepsDestinationGridAndSection)
{
    tagRvls* source = MakeRectangleProfile(20, 50);
    tagRvls* copy = slCreateRvl();
    // This differs from the source's 0.002, so a copy that overwrote the destination's grid would
    // show.
    copy->subGrid = 0.5;
    ASSERT_EQ(slCopyRvl(copy, source), kSlOk);
    EXPECT_EQ(slCountRvlForm(copy), 4);
    EXPECT_EQ(copy->color, source->color);
    EXPECT_EQ(copy->stepCount, source->stepCount);
    EXPECT_DOUBLE_EQ(copy->subGrid, 0.5);
    for (tagRvlForms *a = source->forms, *b = copy->forms; a; a = a->next, b = b->next) {
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        // Compares the bytes from start up to, but not including, id, so it relies on start being
        // declared before id in the record. A difference in id goes unnoticed.
        EXPECT_EQ(std::memcmp(&a->start, &b->start, offsetof(tagRvlForms, id) - offsetof(tagRvlForms, start)), 0);
    }
    // The source goes first, so the count that follows would walk released records if the copy
    // shared any.
    source = slDestroyRvl(source);
    EXPECT_EQ(slCountRvlForm(copy), 4); // the copy owns its own records
    slDestroyRvl(copy);
}

TEST(RvlSolid, CopyRefusesNullAndEmptySourcesLeavingTheDestination)
{
    tagRvls* destination = MakeRectangleProfile(10, 10);
    tagRvls* empty = slCreateRvl();
    // An empty source has its own result code, apart from the one for null arguments.
    EXPECT_EQ(slCopyRvl(destination, empty), kSlErrNoMemory);
    EXPECT_EQ(slCopyRvl(destination, nullptr), kSlErrGeneral);
    EXPECT_EQ(slCopyRvl(nullptr, destination), kSlErrGeneral);
    EXPECT_EQ(slCountRvlForm(destination), 4);
    slDestroyRvl(empty);
    slDestroyRvl(destination);
}

TEST(RvlSolid, NumberingMakesIdsFindable)
{
    tagRvls* solid = MakeRectangleProfile(10, 10);
    // Overwrites the profile's own ids 1 to 4, so the lookup below can succeed only through the
    // renumbering.
    for (tagRvlForms* f = solid->forms; f; f = f->next)
        f->id = 99;
    slNumberingRvlForm(solid);
    // Ids run from 1 in list order, so 3 is the third element and 5 lies past the last of the
    // four.
    EXPECT_EQ(slGetRvlFormFromID(solid, 3), solid->forms->next->next);
    EXPECT_EQ(slGetRvlFormFromID(solid, 5), nullptr);
    slDestroyRvl(solid);
}

TEST(RvlSolid, RecycledRecordsComeBackWithCallerFieldsCleared)
{
    tagRvls* keepAlive = slCreateRvl(); // the pool keeps spares while a solid lives
    tagRvlForms* form = slGetRvlFormHeap();
    form->state = 3;
    form->attr = 4;
    form->auxPtr = form;
    form->radius = 2;
    form->tag = 9;
    std::memset(&form->aux, 0xAB, sizeof form->aux);
    slFreeRvlForm(form);
    // Nothing asserts that this is the same record as form; the fields must be clear either way.
    tagRvlForms* again = slGetRvlFormHeap();
    EXPECT_EQ(again->state, 0);
    EXPECT_EQ(again->attr, 0);
    EXPECT_EQ(again->auxPtr, nullptr);
    EXPECT_EQ(again->radius, 0);
    EXPECT_EQ(again->tag, 0);
    // The fill above set this byte to 0xAB, so a zero here shows that clearing reaches well into
    // aux and not just its first bytes.
    EXPECT_EQ(again->aux.bytes[47], 0);
    slFreeRvlForm(again);
    slDestroyRvl(keepAlive);
}

} // namespace
