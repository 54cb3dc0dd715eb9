#include "engine_fixture.h"
#include "status_items.h"

namespace {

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
    const struct {
        int32_t mode;
        int shown;
    } cases[] = {{kModeTileStock, 13}, {kModeGridMultiAxis, 13}, {kModeGrid3Axis, 10}, {kModeTurning, 10}};
    for (const auto& c : cases) {
        statFreeItems();
        statCreateItems(c.mode);
        EXPECT_EQ(shownCount(), c.shown) << c.mode;
        EXPECT_EQ(statItems()->items[10].order, c.shown == 13 ? 6 : 3);
    }
    EXPECT_STREQ(statItemDefinitions()[69].name, L"MACRO29");
    EXPECT_EQ(statItemDefinitions()[69].key, 129);
    statFreeItems();
}

class StatusRefreshTest : public EngineTest {};

TEST_F(StatusRefreshTest, ChangedTextsAreMarkedAndUnchangedOnesLoseTheirHistory)
{
    statItems()->source = textSource;
    StatusItem& x = statItems()->items[0];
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
    EXPECT_EQ(countOf(takePosted(), 1525), 4);
    runState().runKind = kRunPreScan;
    guiUpdateNcStat();
    EXPECT_EQ(countOf(takePosted(), 1525), 0);
    runState().runKind = kRunIdle;
}

TEST_F(StatusRefreshTest, MacroItemsTakeTheirVariableName)
{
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
    const struct {
        std::wstring actual;
        std::wstring expected;
    } cases[] = {
        {statFormatAddressInt(L'T', 12345, 4), L"T45"},
        {statFormatAddressInt(L'T', -5, 4), L"T-5"},
        {statFormatAddressInt(L'T', 5, 2), L"T"},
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

} // namespace
