// Highlighting the steps of one NC block on the views' tool path, through runs: by the
// block's IBN (a message's link) and by the block's text position (the program text's search).
#include "engine/view/view_fixture.h"

#include "core/message_list.h"
#include "core/program_text.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "motion/motion_sinks.h"
#include "nc_data.h"
#include "view/tool_path.h"
#include "drawing/tool_path_records.h"

#include <fstream>

namespace {

// Runs NC programs, marks the steps of a block, then redraws view 0 and samples the pixel at a
// known machine point to tell marked from unmarked steps. The mark is set by IBN, by a predicate
// over the path records, by an editor line or by a displayed message. These routes share one
// highlight: a successful lookup replaces it and a failed one leaves it, so the checks inside a
// test build on each other and their order matters. A reset or a deletion of the path empties the
// records that the lookups need.
const Rgb kCuttingColour{0, 255, 255};
const Rgb kHighlightColour{255, 0, 255};
const txpos kFirstFacingPoint{50, 0, 29}; // "G01 X110. F1200." at Y0
const txpos kMiddleFacingPoint{50, 40, 29}; // "G01 X-10." at Y40

// The record's textPosition lies one before the position prgBlockTextAt is asked for, hence the +
// 1; without it the comparisons with whole block texts would not match.
std::wstring blockText(const ToolPathRecord& record) { return prgBlockTextAt(record.textPosition + 1, 40); }

// The && lets skip count down on matching records only, so skip = 2 gives the third match. Returns
// nullptr when there are fewer matches. The pointer refers to the view's own record and must not
// be used after a reset.
const ToolPathRecord* recordOfText(const std::wstring& text, size_t skip = 0)
{
    for (const ToolPathRecord& record : viewToolPathRecords())
        if (blockText(record) == text && skip-- == 0)
            return &record;
    return nullptr;
}

bool searchText(const std::wstring& text)
{
    return viewSearchToolPath([&](const ToolPathRecord& r) { return blockText(r) == text; });
}

class ToolPathHighlightTest : public ViewJobTest {
protected:
    // The picture is a snapshot, so it has to be taken again after each change of the highlight.
    // EXPECT is used because ASSERT cannot return from a method that has a result.
    Picture drawn(long view)
    {
        EXPECT_EQ(guiDrawTxView(view), 0);
        return surfacePixels();
    }
    // The point is projected with the view's present posture, so the view must not be moved
    // between taking the picture and asking here.
    bool shows(const Picture& picture, long view, const txpos& at, const Rgb& colour)
    {
        const auto p = shownAt(view, at);
        return picture.near(p[0], p[1], colour);
    }
};

TEST_F(ToolPathHighlightTest, ABlocksStepsAreDrawnHighlightedUntilAnotherBlockIs)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::vector<ToolPathBlock> chain = viewPathDisplayChain();
    // The start value wraps below zero for two or more blocks and the unsigned additions wrap it
    // back. Two blocks of 5 and 3 points start at -1 and end at 7, as the shared point counts
    // once.
    size_t steps = 1 - chain.size(); // each later block repeats the last point
    for (const ToolPathBlock& block : chain)
        steps += block.points.size();
    ASSERT_FALSE(viewToolPathRecords().empty());
    const ToolPathRecord& last = viewToolPathRecords().back();
    EXPECT_EQ(last.firstStep + last.steps, steps) << "every step has its record";

    // Establishes the unmarked colour first, so that the highlight colour seen next can only come
    // from the search.
    EXPECT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kCuttingColour));
    ASSERT_TRUE(searchText(L"G01 X110. F1200."));
    Picture picture = drawn(view);
    EXPECT_TRUE(shows(picture, view, kFirstFacingPoint, kHighlightColour));
    EXPECT_TRUE(shows(picture, view, kMiddleFacingPoint, kCuttingColour));

    // The facing pass runs "G01 X-10." six times: each run is a record of the same block.
    const ToolPathRecord* middle = recordOfText(L"G01 X-10.", 2);
    ASSERT_NE(middle, nullptr);
    const int32_t middleBlock = middle->ibn; // the reset below frees the records
    EXPECT_EQ(HighlightToolPathByIBN(middleBlock), 1);
    picture = drawn(view);
    EXPECT_TRUE(shows(picture, view, kFirstFacingPoint, kCuttingColour)) << "the block before is restored";
    EXPECT_TRUE(shows(picture, view, kMiddleFacingPoint, kHighlightColour));

    // An unknown number, a negative one and a text that is in no record must each report a miss
    // without clearing the mark set above.
    EXPECT_EQ(HighlightToolPathByIBN(99999), 0);
    EXPECT_EQ(HighlightToolPathByIBN(-1), 0);
    EXPECT_FALSE(searchText(L"G99"));
    EXPECT_TRUE(shows(drawn(view), view, kMiddleFacingPoint, kHighlightColour)) << "no block found: unchanged";

    // The reset empties the records, so the number that was found a moment ago no longer leads to
    // a block.
    treset_sw(0);
    EXPECT_TRUE(viewToolPathRecords().empty());
    EXPECT_EQ(HighlightToolPathByIBN(middleBlock), 0);
}

// Deleting the drawn tool path takes its steps, their records and the highlight off the
// views; the next run draws its own steps again.
TEST_F(ToolPathHighlightTest, TheDeletedToolPathIsNoLongerDrawnUntilTheNextRun)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_TRUE(searchText(L"G01 X110. F1200."));
    ASSERT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kHighlightColour));

    EXPECT_EQ(guiDeleteToolPath(), 0);
    EXPECT_TRUE(viewToolPathRecords().empty());
    // Points are summed instead of testing the chain for emptiness, so a chain that still gives a
    // block without points passes too.
    size_t points = 0;
    for (const ToolPathBlock& block : viewPathDisplayChain())
        points += block.points.size();
    EXPECT_EQ(points, 0u);
    const Picture picture = drawn(view);
    // Both colours are checked, since a missing highlight alone could also mean that the path is
    // still drawn unmarked.
    EXPECT_FALSE(shows(picture, view, kFirstFacingPoint, kHighlightColour));
    EXPECT_FALSE(shows(picture, view, kFirstFacingPoint, kCuttingColour));
    EXPECT_FALSE(searchText(L"G01 X110. F1200.")) << "no step of the deleted path is found";

    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    // The cutting colour also shows that the mark from before the deletion does not carry over to
    // the new run.
    EXPECT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kCuttingColour));
}

// Gives the zero-based line number, or -1. Trailing line breaks are cut before comparing; for a
// line of nothing but breaks find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an
// empty text.
int lineOfText(CNcDataManager& store, long file, const std::wstring& text)
{
    std::wstring line;
    for (int n = 0; n < store.GetLineCount(0, file); ++n)
        if (store.GetLine(0, file, n, line) && line.substr(0, line.find_last_not_of(L"\r\n") + 1) == text)
            return n;
    return -1;
}

// The editor's "tool path of the line": the program runs from the editor's text and a line
// of it finds the steps its block made.
TEST_F(ToolPathHighlightTest, AnEditorLineHighlightsTheStepsOfItsBlock)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    CNcDataManager& store = CNcDataManager::GetInstance();
    // The store is a shared instance, so it is initialised before use and again at the end to keep
    // this program out of other tests.
    store.Initialize();
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.Load(0, 0, jobExampleFiles().nc.c_str(), 0, 1), 0);
    treset_sw(0);
    contexec();
    ASSERT_FALSE(viewToolPathRecords().empty());

    const int facing = lineOfText(store, 0, L"G01 X110. F1200.");
    ASSERT_GE(facing, 0);
    EXPECT_EQ(store.SearchToolPath(0, 0, facing), 1);
    EXPECT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kHighlightColour));

    const int comment = lineOfText(store, 0, L"(STOCK 100 X 80 X 30, X0 Y0 Z0 AT ITS LOWER CORNER)");
    ASSERT_GE(comment, 0);
    // Each row departs from the successful call (0, 0, facing) in one argument, so a miss can be
    // put down to that argument.
    const struct {
        long channel, file;
        int line;
        const char* what;
    } misses[] = {
        {0, 0, comment, "a line that moves nothing"},
        {0, 0, store.GetLineCount(0, 0) + 3, "past the last line"},
        {0, 4, facing, "no such program"},
        {-1, 0, facing, "no such channel"},
    };
    for (const auto& miss : misses)
        EXPECT_EQ(store.SearchToolPath(miss.channel, miss.file, miss.line), 0) << miss.what;
    EXPECT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kHighlightColour)) << "nothing found: unchanged";
    store.Initialize();
}

// The sink is a plain function pointer and can carry no state, so the replaced one is kept here
// for reportAtFirstFacingEnd to call.
void (*g_viewSink)(const txpos&, int) = nullptr;
void reportAtFirstFacingEnd(const txpos& point, int stepType)
{
    // The step is passed on first; without this the view would receive no path and there would be
    // nothing to highlight.
    g_viewSink(point, stepType);
    if (point.x == 110 && point.y == 0 && point.z == 29)
        msgReport(-2004, 0, 0, 0);
}

TEST_F(ToolPathHighlightTest, AMessageOfARunHighlightsItsBlock)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    g_viewSink = motSinks().toolView;
    motSinks().toolView = reportAtFirstFacingEnd;
    const long rc = jobRun(jobExampleFiles().nc);
    // Restored before rc is asserted, because a failing ASSERT leaves the test at once and later
    // runs would still report the message.
    motSinks().toolView = g_viewSink;
    ASSERT_EQ(rc, 0);
    // Keeps the last match, should the sink pass that end point more than once.
    long displayNo = -1;
    for (long n = 0; n < guiGetMessageTotalCount(); ++n)
        if (guiGetMessage(n) && guiGetMessage(n)->code == kMsgBadWordValue)
            displayNo = n;
    ASSERT_GE(displayNo, 0);

    EXPECT_EQ(guiHighlightMessageToolPath(displayNo), 1);
    EXPECT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kHighlightColour));
    msgReport(-2005, 0, 0, kMsgNoBlockPosition);
    for (long n = 0; n < guiGetMessageTotalCount(); ++n)
        if (guiGetMessage(n) && guiGetMessage(n)->code == kMsgTooManyWords) {
            EXPECT_EQ(guiHighlightMessageToolPath(n), 0) << "a message at no block";
        }
    EXPECT_EQ(guiHighlightMessageToolPath(guiGetMessageTotalCount() + 5), 0);
    EXPECT_TRUE(shows(drawn(view), view, kFirstFacingPoint, kHighlightColour));
}

// Past the path's first block of points the drawn steps still match their records.
TEST_F(ToolPathHighlightTest, ABlockBeyondTheFirstThousandStepsIsHighlightedWhereItLies)
{
    // Three full circles of radius 10 about X0 Y0 supply the many steps; the line after them then
    // runs from X10 to X20 at Z60.
    const std::wstring program = scratch_.folder() + L"/circles.nc";
    std::ofstream(platToUtf8(program)) << "G90 G17 G00 X0. Y0. Z60.\n"
                                          "G01 X10. F1000.\n"
                                          "G03 X10. Y0. I-10. J0.\n"
                                          "G03 X10. Y0. I-10. J0.\n"
                                          "G03 X10. Y0. I-10. J0.\n"
                                          "G01 X20.\n"
                                          "G00 Z70.\n"
                                          "M30\n";
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(program), 0);
    const ToolPathRecord* line = recordOfText(L"G01 X20.");
    ASSERT_NE(line, nullptr);
    ASSERT_GT(line->firstStep, kToolPathBlockPoints) << "the circles fill the first chain block";
    ASSERT_TRUE(searchText(L"G01 X20."));
    const Picture picture = drawn(view);
    // X15 Y0 is the middle of the highlighted line and X0 Y10 lies on the circles, so a mark
    // placed at wrong steps would show in one of the two.
    EXPECT_TRUE(shows(picture, view, {15, 0, 60}, kHighlightColour));
    EXPECT_FALSE(shows(picture, view, {0, 10, 60}, kHighlightColour)) << "the circles stay unhighlighted";
}

} // namespace
