// Marks over the scene, seen in what the view draws: the coordinate watch points the window
// sets through the settings exchange (a shown point of a shown set is a mark at its place,
// anything else none) and the point of the message the message pane shows.
#include "engine/view/view_fixture.h"

#include <cwchar>
#include <memory>

#include "core/message_list.h"
#include "gui_messages.h"

namespace {

const Rgb kWatchColour{255, 128, 0};
constexpr long kWatchSetting = 9;

void setWatchPoints(const std::vector<std::pair<txpos, bool>>& points, bool displayed)
{
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->leadInts[0] = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        pack->flags[i] = points[i].second ? 1 : 0;
        pack->trailDbls[3 * i] = points[i].first.x;
        pack->trailDbls[3 * i + 1] = points[i].first.y;
        pack->trailDbls[3 * i + 2] = points[i].first.z;
        std::swprintf(pack->texts[i], kGuiTextChars, L"P%zu", i + 1);
    }
    pack->ints[0] = displayed ? 1 : 0;
    ASSERT_EQ(guiSetSimSetting(kWatchSetting, pack.get(), false), 0);
}

using WatchPointsTest = ViewJobTest;

TEST_F(WatchPointsTest, AShownPointOfAShownSetIsMarkedWhereItIs)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    const txpos first{50, 0, 29}, second{0, 0, 0};
    const struct {
        const char* what;
        bool firstOn, secondOn, displayed;
    } cases[] = {
        {"both shown", true, true, true},
        {"only the second shown", false, true, true},
        {"the set switched off", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setWatchPoints({{first, c.firstOn}, {second, c.secondOn}}, c.displayed);
        ASSERT_EQ(guiDrawTxView(view), 0);
        const Picture picture = surfacePixels();
        const auto [x1, y1] = shownAt(view, first);
        const auto [x2, y2] = shownAt(view, second);
        EXPECT_EQ(picture.near(x1, y1, kWatchColour, 2), c.firstOn && c.displayed);
        EXPECT_EQ(picture.near(x2, y2, kWatchColour, 2), c.secondOn && c.displayed);
    }
}

// A message that names a point (here a gouge at the stock's top, X50 Y0) is marked there
// while the message pane shows it, and no longer once the pane lets it go.
TEST_F(WatchPointsTest, TheShownMessagesPointIsMarked)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    const Rgb kMarkerColour{255, 0, 255};
    const long serial = msgReport(-2004, 0, 0, kMsgNoBlockPosition);
    const txpos at{50, 0, 29};
    ASSERT_EQ(msgSetPosition(serial, &at, kMsgPositionPoint), 0);
    long shown = -1;
    for (long n = 0; const tagMessage* m = guiGetMessage(n); ++n)
        if (m->hasPosition)
            shown = n;
    ASSERT_GE(shown, 0);
    const auto [x, y] = shownAt(view, at);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_FALSE(surfacePixels().near(x, y, kMarkerColour, 3)) << "no message shown yet";
    ASSERT_EQ(guiSetShowMessPos(shown), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_TRUE(surfacePixels().near(x, y, kMarkerColour, 3));
    ASSERT_EQ(guiSetShowMessPos(-1), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_FALSE(surfacePixels().near(x, y, kMarkerColour, 3));
}

} // namespace
