/*
 * Drives the table of status items, the text formatting behind it and the cut colour lookup, and
 * checks what they leave in shared state. An item test fills or adjusts the table behind
 * statItems(), runs a refresh or applies a project's names, then reads the text, flags and order
 * of items by index. A refresh pulls its texts through the table's source function and also posts
 * messages, so those tests drain the posted queue before they count. The format tests compare
 * returned strings and need no table. The colour test fills the global colour table itself and
 * frees it at the end.
 */
#include "core/status_items.h"

#include "core/engine_lock.h"

#include <atomic>
#include <cwchar>
#include <thread>

#include "engine/core/engine_fixture.h"

namespace {

// Only the item with key 0 follows this text; the others get a constant dash, so a test can change
// one item between two refreshes and leave the rest alone.
std::wstring g_sourceText = L"X1";
std::wstring textSource(const StatusItem& item) { return item.def->key == 0 ? g_sourceText : L"-"; }

int shownCount()
{
    int n = 0;
    for (const StatusItem& item : statItems()->items)
        n += (item.flags & kItemShown) != 0;
    return n;
}

TEST(StatusItems, DefaultItemSetFollowsTheModeFlags)
{
    // The 13-item modes put item 10 at place 6 and the 10-item modes put it at 3, a shift equal to
    // the three additional items.
    const struct {
        int32_t mode;
        int shown;
    } cases[] = {{kModeTileStock, 13}, {kModeGridMultiAxis, 13}, {kModeGrid3Axis, 10}, {kModeTurning, 10}};
    for (const auto& c : cases) {
        // Frees first, so that each mode fills an empty table and no item of the previous case is
        // counted.
        statFreeItems();
        statCreateItems(c.mode);
        EXPECT_EQ(shownCount(), c.shown) << c.mode;
        EXPECT_EQ(statItems()->items[10].order, c.shown == 13 ? 6 : 3);
    }
    // An item's key is not its index: key 129 stands at index 69, as key 105 stands at index 45 in
    // the macro test below.
    EXPECT_STREQ(statItemDefinitions()[69].name, L"MACRO29");
    EXPECT_EQ(statItemDefinitions()[69].key, 129);
    statFreeItems();
}

class StatusRefreshTest : public EngineTest {};

TEST_F(StatusRefreshTest, ChangedTextsAreMarkedAndUnchangedOnesLoseTheirHistory)
{
    g_sourceText = L"X1"; // a repeated run starts from the same text
    statItems()->source = textSource;
    StatusItem& x = statItems()->items[0];
    // Empties the queue, so that the count of message 1525 further down covers just the refreshes
    // made from here on.
    takePosted();
    guiUpdateNcStat();
    EXPECT_EQ(x.text, L"X1");
    EXPECT_EQ(x.flags & kItemChangeMarks, kItemChanged);
    guiUpdateNcStat();
    EXPECT_EQ(x.flags & kItemChangeMarks, 0);
    statTouchItem(0);
    guiUpdateNcStat();
    EXPECT_EQ(x.flags & kItemChangeMarks, 0); // the touch moved down, then the same text cleared it
    statItems()->noChangeMarks = true;
    g_sourceText = L"X2";
    guiUpdateNcStat();
    EXPECT_EQ(x.text, L"X2");
    EXPECT_EQ(x.flags & kItemChangeMarks, 0);
    // Four refreshes ran since the queue was emptied, one message each. Suppressing the change
    // marks does not suppress the message, but the pre-scan run kind set next does.
    EXPECT_EQ(countOf(takePosted(), 1525), 4);
    engRunState().runKind = kRunPreScan;
    guiUpdateNcStat();
    EXPECT_EQ(countOf(takePosted(), 1525), 0);
    engRunState().runKind = kRunIdle;
}

// The window asks for a refresh while a run may be writing the same texts on its own thread.
TEST_F(StatusRefreshTest, ARefreshWaitsWhileAnotherThreadHoldsTheEngine)
{
    statItems()->source = textSource;
    g_sourceText = L"X1";
    // Stores X1 before the lock is taken, so that the old text can be told from the X7 the blocked
    // refresh will bring.
    guiUpdateNcStat();
    g_sourceText = L"X7";
    std::atomic<bool> done{false};
    CEngineLock::Lock();
    std::thread window([&] {
        guiUpdateNcStat();
        done = true;
    });
    // Waits until the other thread is queued at the lock. The test of done ends the loop if the
    // refresh did not wait at all, so that case fails the check below instead of hanging.
    while (CEngineLock::WaitingThreads() == 0 && !done)
        std::this_thread::yield();
    EXPECT_FALSE(done);
    EXPECT_EQ(statItems()->items[0].text, L"X1");
    // The lock must be released before the join: the other thread needs it to finish, and joining
    // first would block both for good.
    CEngineLock::Unlock(false);
    window.join();
    EXPECT_EQ(statItems()->items[0].text, L"X7");
    takePosted();
}

TEST_F(StatusRefreshTest, MacroItemsTakeTheirVariableName)
{
    // The 17 characters of the name are cut to 15, and the second argument becomes the item's
    // order. Resetting the marks later hides the item again and sets its order to -1.
    statSetItemText(105, 2, L"#100LONGNAMEISCUT");
    const StatusItem& item = statItems()->items[45];
    EXPECT_EQ(item.order, 2);
    EXPECT_TRUE(item.flags & kItemShown);
    EXPECT_EQ(item.variable.size(), 15u);
    statSetItemText(77, 1, nullptr); // no such key: nothing happens
    statResetMarks();
    EXPECT_EQ(item.order, -1);
    EXPECT_FALSE(item.flags & kItemShown);
}

TEST(StatusFormat, AddressTexts)
{
    // The last argument of the integer form limits the digits: 12345 with 4 keeps the last two,
    // 45, and 5 with 2 leaves the bare letter, while 10 lets 1030 through whole.
    const struct {
        std::wstring actual;
        std::wstring expected;
    } cases[] = {
        {statFormatAddressInt(L'T', 12345, 4), L"T45"},
        {statFormatAddressInt(L'T', -5, 4), L"T-5"},
        {statFormatAddressInt(L'T', 5, 2), L"T"},
        {statFormatAddressInt(L'G', 0, 10), L"G0"},
        {statFormatAddressInt(L'M', 1030, 10), L"M1030"},
        {statFormatAddressValue(L'X', 1.5, false), L"X1.5"},
        {statFormatAddressValue(L'X', 2.0, false), L"X2"},
        {statFormatAddressValue(L'X', 2.0, true), L"X2.0000"},
        {statFormatAddressText(L'O', L"PART"), L"OPART"},
        {statFormatAddressWithFmt(L"%s%03d", L'M', 6), L"M006"},
        {statFormatAddressWithFmt(L"%d%d", L'M', 6), L"?6"}, // a format that does not fit
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(StatusFormat, FeedrateTexts)
{
    // Without keepZeros the trailing zeros and a bare point go, but zeros before the point stay:
    // 1500.0000 becomes 1500, not 15.
    const struct {
        int16_t keepZeros;
        double value;
        const wchar_t* expected;
    } cases[] = {
        {1, 1500.0, L"1500.0000"}, {0, 1500.0, L"1500"}, {0, 2.5, L"2.5"}, {0, 0.0, L"0"}, {0, -0.25, L"-0.25"},
    };
    for (const auto& c : cases) {
        wchar_t text[kFeedrateTextChars];
        fmtFeedrateText(c.keepZeros, text, c.value);
        EXPECT_STREQ(text, c.expected) << c.value;
    }
    // A value with more digits than the text holds is cut to it, never written past it.
    wchar_t text[kFeedrateTextChars];
    fmtFeedrateText(1, text, 1e300);
    EXPECT_EQ(std::wcslen(text), kFeedrateTextChars - 1);
}

} // namespace

#include "core/controller_status.h"

namespace {

TEST(ControllerStatus, EachControllerWritesItsOwnNotation)
{
    // The same input goes through several notations: H1 turns into L1 for one controller and D1
    // for another, and H0 loses its value and gives D0. An empty result means that the controller
    // shows nothing for that word, as with G49 against G40.
    const auto plain = statCreateControllerStatus(1);
    const auto heidenhain = statCreateControllerStatus(kControllerTypeHeidenhain);
    const auto siemens = statCreateControllerStatus(kControllerTypeSiemens);
    const struct {
        std::wstring actual;
        std::wstring expected;
    } cases[] = {
        {plain->FormatAddressValue(L"%s=%.1f", L"D1", 2.0), L"D1=2.0"},
        {heidenhain->FormatAddressValue(L"%s=%.1f", L"D1", 2.0), L"R1=2.0"},
        {heidenhain->FormatAddressValue2(L"%s=%.1f", L"H1", 2.0), L"L1=2.0"},
        {siemens->FormatAddressValue2(L"%s=%.1f", L"H1", 2.0), L"D1=2.0"},
        {siemens->FormatAddressValue2(L"%s=%.1f", L"H0", 2.0), L"D0"},
        {heidenhain->FormatWord(L'G', 1, 4), L"L"},
        {heidenhain->FormatWord(L'G', 3, 4), L"C"},
        {heidenhain->FormatWord(L'M', 3, 4), L"M3"},
        {heidenhain->FormatWord(L'S', 3, 4), L""},
        {siemens->FormatWord(L'G', 49, 4), L""},
        {siemens->FormatWord(L'G', 40, 4), L"G40"},
        {plain->FormatValueItem(L'X', 1.25, false), L"X1.25"},
        {heidenhain->FormatValueItem(L'X', 1.25, false), L""},
        {siemens->FormatWord4(L'T', 1234, 4), L"T34"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

} // namespace

namespace {

class ProjectItemsTest : public EngineTest {};

TEST_F(ProjectItemsTest, ProjectNamesTheShownItemsInItsOrder)
{
    // The empty name, CYCLESTART and NOSUCH take no place, so the three others are numbered 0, 1
    // and 2 without gaps.
    statItems()->projectItems = {{L"FEEDRATE", L""}, {L"", L""}, {L"CYCLESTART", L""},
                                 {L"MACRO03", L"#500"}, {L"NOSUCH", L""}, {L"X", L""}};
    statApplyProjectItems(true);
    const auto& items = statItems()->items;
    EXPECT_EQ(items[11].order, 0);
    EXPECT_EQ(items[43].order, 1);
    EXPECT_EQ(items[43].variable, L"#500");
    EXPECT_EQ(items[0].order, 2);
    EXPECT_EQ(items[38].order, -1);
    EXPECT_EQ(shownCount(), 3);

    // The default set also overwrites the project's own list: its six entries become thirteen.
    statApplyProjectItems(false); // a project without names: the default set
    EXPECT_EQ(shownCount(), 13);
    EXPECT_EQ(statItems()->projectItems.size(), 13u);
}

} // namespace

#include "core/cut_colors.h"

namespace {

TEST(CutColors, LookupByKindAndShade)
{
    cutColorInit(kModeTileStock);
    EXPECT_TRUE(cutColorTable().entries.empty());
    EXPECT_EQ(cutColorLookup(0x0101, false), -1);
    cutColorInit(kModeGrid3Axis);
    CutColorTable& t = cutColorTable();
    ASSERT_EQ(t.entries.size(), 8192u);
    // Every entry carries its own index as colour, so the value returned tells which entry the
    // lookup chose.
    for (int i = 0; i < 8192; ++i)
        t.entries[i][1] = static_cast<uint32_t>(i);
    t.base[1] = 100;
    t.base[6] = 200;
    t.base[7] = 300;
    // The high byte of a code is the kind, which selects a base, and the low byte is the shade.
    // 0x0105 gives 100 + 5 = 105, or 100 - 5 + 31 = 126 when reversed.
    const struct {
        uint16_t code;
        bool mapped;
        bool reversed;
        int64_t colour;
    } cases[] = {
        {0, false, false, -1},
        {0x0105, false, false, 105},
        {0x0100, false, false, 101},  // shade 0 counts as 1
        {0x0005, true, false, 105},   // mapped kind 0 counts as 1
        {0x0705, true, false, 205},   // mapped kind 7 counts as 6
        {0x0705, false, false, 305},
        {0x0105, false, true, 126},   // reversed: base - shade + 31
        {0x0905, false, true, 26},    // an unset base stays inside the table
        {0x0901, false, false, 1},
    };
    for (const auto& c : cases) {
        t.reversedShades = c.reversed;
        EXPECT_EQ(cutColorLookup(c.code, c.mapped), c.colour) << c.code;
    }
    // 8190 + 5 = 8195 lies beyond the last index, 8191, and gives -1 rather than a read outside
    // the table.
    t.base[9] = 8190;
    t.reversedShades = false;
    EXPECT_EQ(cutColorLookup(0x0905, false), -1); // past the table's end
    cutColorFree();
}

} // namespace
