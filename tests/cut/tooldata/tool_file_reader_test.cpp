// The tool file reader: single lines to records or recorded errors, attribute lines,
// duplicates, appending, the read procedure, stations and the shared fixture file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "cut/tooldata/tool_file_test_util.h"
#include "txl_checks.h"

namespace {

// One input for the reader and what it must leave behind. The text is read as a whole file, so a
// case may hold a tool line followed by its attribute lines.
struct LineCase {
    const char* text;
    int errorId;   // expected head of the error list; 0 with errorCode 0 for none
    // Decides which half of the expectation counts: with 0 the error list must be empty and
    // errorId is not looked at.
    int errorCode;
    // Runs for refused lines as well as accepted ones, so every case has to supply one; calling an
    // empty std::function would throw.
    std::function<void(tagToolMagazine*)> check;
};

// Serves two outcomes: lines refused with a recorded error, and lines dropped without one, such as
// a lone T, D5 with two numbers or P3 with eight numbers instead of nine.
void ExpectNoRecords(tagToolMagazine* m)
{
    EXPECT_EQ(m->toolList, nullptr);
}

// Each text becomes a file of its own, so numbers may repeat from case to case. Many checks go
// straight to toolList, because a file with one record has it at the head.
const LineCase kLineCases[] = {
    {"T1 FLAT 10", 0, 0,
     [](tagToolMagazine* m) {
         const tagToolList* t = txlExistToolList(m, 1, L'T');
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->kind, kToolFlat);
         EXPECT_DOUBLE_EQ(t->dia, 10);
         // Only the diameter is given, so the length takes its default of 170 and the edge length
         // follows it. With a length of 50 and no edge, as in the next case, the edge becomes 50
         // instead.
         EXPECT_DOUBLE_EQ(t->length, 170);
         EXPECT_DOUBLE_EQ(t->edgeLength, 170);
         EXPECT_EQ(t->cutColor, 136);
     }},
    {"T1 FLAT 10 50", 0, 0, [](tagToolMagazine* m) { EXPECT_DOUBLE_EQ(m->toolList->edgeLength, 50); }},
    {"T1 FLAT 10 50 -1", 0, 0, [](tagToolMagazine* m) { EXPECT_DOUBLE_EQ(m->toolList->edgeLength, 5); }},
    {"T1 FLAT 10 50 60", 1, kTxlErrMillLine, ExpectNoRecords},
    // Sizes that are no number, not positive, or beyond any cutter are refused, not replaced.
    {"T1 FLAT 0 50", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T1 FLAT -6 50", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T1 FLAT abc 50", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T1 FLAT 1e20 50", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T1 FLAT 1e400 50", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T1 FLAT 10 1e20 5", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T1 FLAT 10000 10000 5", 0, 0, [](tagToolMagazine* m) { EXPECT_DOUBLE_EQ(m->toolList->dia, 10000); }},
    {"T1 TAPERED 0 50 10 2 0 10", 0, 0, [](tagToolMagazine* m) { EXPECT_NEAR(m->toolList->dia, 4, 1e-12); }},
    {"T1 BULLNOSE 10 50 20 6", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T-7 FLAT 10", 0, 0, [](tagToolMagazine* m) { EXPECT_EQ(m->toolList->number, 7); }},
    {"T$BIG FLAT 10", 0, 0,
     [](tagToolMagazine* m) {
         // A tool named with $ has no number of its own and carries -2 instead. The name keeps the
         // leading T, so it is the whole first item of the line.
         EXPECT_EQ(m->toolList->number, -2);
         EXPECT_STREQ(m->toolList->name, L"T$BIG");
     }},
    {"T1 FLAT 10 50 5 3 /12 B # rough", 0, 0,
     [](tagToolMagazine* m) {
         const tagToolList* t = m->toolList;
         EXPECT_EQ(t->holderNo, 12);
         EXPECT_EQ(t->flagB, 1);
         // The colour item is stored on top of a base: a line without one gives 136, and the 3
         // here gives 136 + 3 = 139. The bite line further down gives 138 from its 2.
         EXPECT_EQ(t->cutColor, 139);
         EXPECT_STREQ(t->comment, L"rough");
     }},
    {"T1 FLAT 10 50 5 3 ##rough", 0, 0, [](tagToolMagazine* m) { EXPECT_STREQ(m->toolList->comment, L"rough"); }},
    {"T1 FLAT 10 /200000000", 0, 0, [](tagToolMagazine* m) { EXPECT_EQ(m->toolList->holderNo, 0); }},
    {"T1 FLAT", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T", 0, 0, ExpectNoRecords},
    {"D5 2.5", 0, 0,
     [](tagToolMagazine* m) {
         // The letter is part of the lookup, so D5 and a tool T5 are different records.
         const tagToolList* d = txlExistToolList(m, 5, L'D');
         ASSERT_NE(d, nullptr);
         EXPECT_DOUBLE_EQ(d->radiusOffset, 2.5);
     }},
    {"D5 2.5 1", 0, 0, ExpectNoRecords},
    {"H2 -3.25", 0, 0, [](tagToolMagazine* m) { EXPECT_DOUBLE_EQ(m->toolList->lengthOffset, -3.25); }},
    {"L3 1 2 3 4 5 6 7 8 9", 0, 0,
     [](tagToolMagazine* m) {
         // A line starting with L is filed under the letter P, so the lookup must ask for P. Of
         // its nine numbers the first is the offset number and the other eight, 2 to 9, fill
         // pOffsets, which puts 9 at index 7.
         const tagToolList* p = txlExistToolList(m, 3, L'P');
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->pOffsetNo, 1);
         EXPECT_FLOAT_EQ(p->pOffsets[7], 9);
     }},
    {"P3 1 2 3 4 5 6 7 8", 0, 0, ExpectNoRecords},
    {"T1 USERDEFTOOL 20 0 0 0 5 0 5 20 0 30", 0, 0,
     [](tagToolMagazine* m) {
         const tagToolList* t = m->toolList;
         // Only 5 0 5 20 is kept from the line, the outline points (5, 0) and (5, 20). The
         // diameter is twice the radius, 2 * 5 = 10, and the length is the height 20, not the 30
         // of the last pair. The count is asserted first because the next lines index into the
         // values.
         ASSERT_EQ(t->biteParamCount, 4);
         EXPECT_FLOAT_EQ(t->biteParams[0].item.value, 5);
         EXPECT_FLOAT_EQ(t->biteParams[3].item.value, 20);
         EXPECT_DOUBLE_EQ(t->length, 20);
         EXPECT_DOUBLE_EQ(t->dia, 10);
     }},
    // An outline value beyond single precision would be kept as infinity: the line is refused.
    {"T1 USERDEFTOOL 20 0 0 0 5 0 5 1e39 0 30", 1, kTxlErrArgument, ExpectNoRecords},
    {"T6 0 1 0 USERDEFBITE 1e39 2 L3 4 5", 6, kTxlErrArgument, ExpectNoRecords},
    // The outline falls from height 52 to 0; the lone coordinate after it must not hide
    // that point as a zero point (the tool then read with diameter 0).
    {"T3 USERDEFTOOL 0 5 0 52 R3 10 0 0", 3, kTxlErrMillLine, ExpectNoRecords},
    {"T5 95 2 LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 0.8", 0, 0,
     [](tagToolMagazine* m) {
         const tagToolList* t = m->toolList;
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->biteKind, kBiteOuterCut);
         EXPECT_EQ(t->hand, kHandLeft);
         // The 3 after OUTERCUT is the sub type and not a parameter. The six numbers from 95 to 40
         // are the first parameter group, the letter S ends it, and 12.7 and 0.8 form the second
         // group.
         EXPECT_EQ(t->biteSub, 3);
         EXPECT_EQ(t->biteParamCount, 6);
         EXPECT_EQ(t->biteSideLetter, L'S');
         EXPECT_EQ(t->biteParam2Count, 2);
         EXPECT_EQ(t->cutColor, 138);
     }},
    {"T5 95 2 LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 12.7", 5, kTxlErrArgument, ExpectNoRecords},
    // A number that is not finite, or beyond the single precision several values are kept
    // in, could not be written back: its line is refused and named.
    {"L3 1 2 3 4 5 6 7 8 1e39", 3, kTxlErrArgument, ExpectNoRecords},
    {"P3 1 2 3 4 5 6 7 8 1e999", 3, kTxlErrArgument, ExpectNoRecords},
    {"D5 1e999", 5, kTxlErrArgument, ExpectNoRecords},
    {"H2 -1e39", 2, kTxlErrArgument, ExpectNoRecords},
    {"T1 FLAT 10 50 5 1 C1e999", 1, kTxlErrMillLine, ExpectNoRecords},
    {"T5 1e999 2 LEFTBITE OUTERCUT 3 95 20 10 25 30 40 S 12.7 0.8", 5, kTxlErrArgument, ExpectNoRecords},
    {"T11 BORE 12 60 20 9\n<    HOLE_CONDITION 1e39", 11, kTxlErrArgument,
     [](tagToolMagazine* m) {
         // The tool line itself was good, so its record stays and only the attribute's value is
         // dropped. The error is listed under 11, the number of the tool the attribute belongs to.
         ASSERT_NE(m->toolList, nullptr);
         EXPECT_TRUE(std::isfinite(m->toolList->param3));
     }},
    {"T11 BORE 12 60 20 9\n<    CUT_CONDITION 1 2 1e999", 11, kTxlErrArgument,
     [](tagToolMagazine* m) { EXPECT_EQ(m->toolList->cutCondition[2], 0.0); }},
    // Text values are no numbers, whatever they begin with.
    {"T7 FACEMILL CIRCLE 10\n<    COMMENT \"1e999 teeth\"", 0, 0,
     [](tagToolMagazine* m) { EXPECT_STREQ(m->toolList->comment, L"1e999 teeth"); }},
    // The items of a comment read back joined by one blank: a run of blanks is kept as one.
    {"T1 FLAT 10 50 5 3 # two  blanks\tand \"a   quote\"", 0, 0,
     [](tagToolMagazine* m) { EXPECT_STREQ(m->toolList->comment, L"two blanks and \"a quote\""); }},
};

TEST(ToolFileReader, SingleLinesGiveRecordsOrRecordedErrors)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.text);
        // A fresh magazine for each case keeps records and errors of one line from showing up in
        // the next.
        ToolFileFixture file;
        // Read gives 0 even when the line is refused: a bad line is reported through the error
        // list, not through the result of the whole read.
        ASSERT_EQ(file.Read(std::string(c.text) + "\n"), 0);
        tagToolMagazine* m = file.magazine();
        if (c.errorCode == 0) {
            EXPECT_EQ(m->errorList, nullptr);
        } else {
            ASSERT_NE(m->errorList, nullptr);
            EXPECT_EQ(m->errorList->id, c.errorId);
            EXPECT_EQ(m->errorList->code, c.errorCode);
        }
        // An ASSERT failing inside the check only leaves the check, so the remaining cases still
        // run; one failing directly in this loop ends the test.
        c.check(m);
    }
}

TEST(ToolFileReader, DuplicatesKeepTheFirstRecordAndAreListed)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T7 FLAT 10\nT7 BALL 10\nT$A FLAT 1\nT$A BALL 1\nH5 1\nH5 2\n"), 0);
    tagToolMagazine* m = file.magazine();
    EXPECT_EQ(txlExistToolList(m, 7, L'T')->kind, kToolFlat);
    // Named tools share the number -2, so counting that number shows whether the second T$A was
    // kept.
    int named = 0;
    for (const tagToolList* t = m->toolList; t; t = t->next)
        named += t->number == -2;
    EXPECT_EQ(named, 1);
    wchar_t text[64];
    EXPECT_EQ(CheckErrorTool(m, text, 64), kTxlErrArgument);
    EXPECT_STREQ(text, L"H5, T7"); // newest first; the named duplicate is not listed
}

TEST(ToolFileReader, DuplicatesWithTheWidestNumbersAreListedWhole)
{
    // Ten digits is the most a positive 32-bit number can have. Two such entries with their
    // letters and the separator take 11 + 2 + 11 = 24 characters, well within the buffer of 64.
    ToolFileFixture file;
    ASSERT_EQ(file.Read("D1111111111 5\nD1111111111 6\nH2147483647 1\nH2147483647 2\n"), 0);
    wchar_t text[64];
    EXPECT_EQ(CheckErrorTool(file.magazine(), text, 64), kTxlErrArgument);
    EXPECT_STREQ(text, L"H2147483647, D1111111111");
}

TEST(ToolFileReader, AttributeLinesApplyToTheRecordOfTheLineBefore)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("T1 FLAT 10\n< CUT_CONDITION 100 200 300 1 2 3\n"
                        "T2 TAP 10 50 20\n< HOLE_CONDITION 1 2 3 4\n< SETANGLE 30\n"
                        "T3 FLAT 10 /200000000\n< SAMEHOLE\n"),
              0);
    const tagToolList* t1 = txlExistToolList(file.magazine(), 1, L'T');
    EXPECT_DOUBLE_EQ(t1->cutCondition[2], 300);
    // The last three numbers of CUT_CONDITION, 1 2 3, each fill two neighbouring values, and the
    // seventh value stays 0. The first three numbers go to cutCondition, where index 2 holds 300.
    const double values[7] = {1, 1, 2, 2, 3, 3, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(t1->cutConditionValues[i], values[i]) << i;
    const tagToolList* t2 = txlExistToolList(file.magazine(), 2, L'T');
    EXPECT_DOUBLE_EQ(t2->param3, 0); // HOLE_CONDITION of a tap needs exactly 7 items
    // The refused HOLE_CONDITION does not end the current record: SETANGLE on the line after it
    // still reaches T2.
    EXPECT_DOUBLE_EQ(t2->setAngle, 30);
    EXPECT_EQ(txlExistToolList(file.magazine(), 3, L'T')->sameHole, 0); // the line failed: no current record
}

// The read procedure is a plain function pointer that can't capture anything, so the count lives
// outside the test.
long g_procLines = 0;
long CountLines(long, tagSLitem*, wchar_t*)
{
    // The result grows from 1 to 3 over the read, and reading still goes on to the end and returns
    // 0.
    return ++g_procLines;
}

TEST(ToolFileReader, LinesNotTakenReachTheReadProcedure)
{
    ToolFileFixture file;
    // Has to be set before Read, as the lines are handed over while the file is being read.
    txlSetUserProcToolMagazine(file.magazine(), CountLines, nullptr);
    g_procLines = 0;
    // The second line leaves a T1 record despite its bad holder number, which is what makes the
    // third line a duplicate. Comment and blank lines are not handed over.
    ASSERT_EQ(file.Read("X1 something\nT1 FLAT 10 /200000000\nT1 FLAT 10\n# only a comment\n\n"), 0);
    EXPECT_EQ(g_procLines, 3); // the foreign line, the bad holder number and the duplicate
}

TEST(ToolFileReader, CommentsOnlyGiveTheDefaultHolderAlone)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("# nothing here\n\n   # still nothing\n"), 0);
    // The default holder comes from the sizes the fixture passes, 40 x 100, and not from the file.
    // It has id 0, the number a tool without a holder item refers to.
    const tagHolderList* h = file.magazine()->holderList;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->next, nullptr);
    EXPECT_EQ(h->id, 0);
    EXPECT_EQ(h->kind, kHolderStd);
    EXPECT_DOUBLE_EQ(h->values[0], 40);
    EXPECT_DOUBLE_EQ(h->length, 100);
    EXPECT_EQ(file.magazine()->toolList, nullptr);
}

TEST(ToolFileReader, MissingFileIsRefusedAfterPreparingTheMagazine)
{
    ToolFileFixture file;
    // Fills the magazine first, so that the empty tool list below proves the failed open still
    // cleared the old records.
    ASSERT_EQ(file.Read("T1 FLAT 10\n"), 0);
    EXPECT_EQ(txlBuildToolMagazine(file.magazine(), L"/nonexistent/tools.tol", 40, 100, false), kTxlErrOpen);
    EXPECT_EQ(file.magazine()->toolList, nullptr);
    EXPECT_EQ(txlBuildToolMagazine(file.magazine(), nullptr, 40, 100, false), kTxlErrArgument);
}

TEST(ToolFileReader, AppendingKeepsEarlierHoldersAndRecordsTheClash)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("/3 STD_HOLDER 20 30\nT1 FLAT 10 /3\n"), 0);
    // Appending keeps T1 and adds T2, but the second /3 loses to the first: its width stays 20,
    // and the clash is recorded under the holder's number.
    ASSERT_EQ(file.Read("/3 STD_HOLDER 50 60\nT2 BALL 8\n", true), 0);
    tagToolMagazine* m = file.magazine();
    EXPECT_DOUBLE_EQ(txlGetHolderList(m, 3)->values[0], 20);
    ASSERT_NE(m->errorList, nullptr);
    EXPECT_EQ(m->errorList->id, 3);
    EXPECT_EQ(m->errorList->code, kTxlErrDuplicateHolder);
    EXPECT_NE(txlExistToolList(m, 1, L'T'), nullptr);
    EXPECT_NE(txlExistToolList(m, 2, L'T'), nullptr);
}

TEST(ToolFileReader, StationsBindEachToolToItsHolder)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("/3 STD_HOLDER 20 30\nT1 FLAT 10 /3\nT2 BALL 8\nD1 1\n"), 0);
    tagToolMagazine* m = file.magazine();
    const tagToolStation* s1 = txlGetToolStation(m, 1);
    ASSERT_NE(s1, nullptr);
    // Compares pointers: a station refers to the records in the magazine's own lists and not to
    // copies.
    EXPECT_EQ(s1->tool, txlExistToolList(m, 1, L'T'));
    EXPECT_EQ(s1->holder, txlGetHolderList(m, 3));
    EXPECT_EQ(txlGetToolStation(m, 2)->holder, txlGetHolderList(m, 0)); // holder 0 is the default holder
    int stations = 0;
    for (const tagToolStation* s = m->stationList; s; s = s->next)
        ++stations;
    // Only T records get a station; D1 adds none, so four lines give two stations.
    EXPECT_EQ(stations, 2);
}

// A tool defined by one line joins a loaded magazine: it takes the place of the tool of its
// number and that tool's station; a line that makes no tool leaves the magazine as it was.
TEST(ToolFileReader, OneLineReplacesTheToolOfItsNumber)
{
    ToolFileFixture file;
    ASSERT_EQ(file.Read("/3 STD_HOLDER 20 30\nT1 FLAT 10 /3\nT99 BALL 8\n"), 0);
    tagToolMagazine* m = file.magazine();
    long status = 0;
    EXPECT_EQ(txlReadToolLine(L"T99 BULLNOSE 10 0 50 2 0", &status), nullptr) << "edge above the length";
    EXPECT_EQ(status, kTxlErrMillLine);
    // The lower-case keyword fails with a different code from the bad sizes above, so status tells
    // the two kinds of refusal apart.
    EXPECT_EQ(txlReadToolLine(L"T99 bullnose 10 50 20 2", &status), nullptr);
    EXPECT_EQ(status, kTxlErrArgument);
    // Neither failed line touched the magazine, because txlReadToolLine only builds a record;
    // joining it to the magazine is the separate step txlPutTool.
    EXPECT_EQ(txlExistToolList(m, 99, L'T')->kind, kToolBall);

    tagToolList* tool = txlReadToolLine(L"T99 BULLNOSE 10 50 20 2 3", &status);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(status, kTxlOk);
    ASSERT_EQ(txlPutTool(m, tool), kTxlOk);
    const tagToolList* t99 = txlExistToolList(m, 99, L'T');
    // The magazine now holds this very record, which is why the test does not destroy it. The
    // earlier T99 has been replaced, so pointers to it must be looked up again.
    EXPECT_EQ(t99, tool);
    EXPECT_DOUBLE_EQ(t99->param3, 2);
    EXPECT_EQ(txlGetToolStation(m, 99)->tool, tool);
    // The new line names no holder, so the station goes to the default holder 0, while the station
    // of T1 keeps holder 3.
    EXPECT_EQ(txlGetToolStation(m, 99)->holder, txlGetHolderList(m, 0));
    EXPECT_EQ(txlGetToolStation(m, 1)->holder, txlGetHolderList(m, 3));
    int tools = 0, stations = 0;
    for (const tagToolList* r = m->toolList; r; r = r->next)
        ++tools;
    for (const tagToolStation* s = m->stationList; s; s = s->next)
        ++stations;
    EXPECT_EQ(tools, 2);
    EXPECT_EQ(stations, 2);
}

TEST(ToolFileReader, SharedFixtureHoldsTheMillingTools)
{
    tagToolMagazine* m = txlCreateToolMagazine();
    const std::string path = std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol";
    ASSERT_EQ(txlBuildToolMagazine(m, std::wstring(path.begin(), path.end()).c_str(), 40, 100, false), 0);
    EXPECT_EQ(m->errorList, nullptr);
    // Ordered by tool number: T1 is kinds[0] and T4 is kinds[3], so a tool added to the shared
    // file needs its entry at the matching place.
    const int kinds[4] = {kToolFlat, kToolBall, kToolBullnose, kToolDrill};
    for (int n = 1; n <= 4; ++n) {
        const tagToolList* t = txlExistToolList(m, n, L'T');
        ASSERT_NE(t, nullptr) << n;
        EXPECT_EQ(t->kind, kinds[n - 1]);
        EXPECT_EQ(t->holderNo, 1);
    }
    EXPECT_DOUBLE_EQ(txlExistToolList(m, 3, L'T')->param3, 2);
    EXPECT_EQ(txlGetHolderList(m, 1)->kind, kHolderStd);
    EXPECT_NE(txlExistToolList(m, 1, L'D'), nullptr);
    // This magazine was created without the fixture class, so the test has to release it itself.
    txlDestroyToolMagazine(m);
}

} // namespace
