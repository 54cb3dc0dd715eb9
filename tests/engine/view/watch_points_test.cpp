// The coordinate watch points the window sets through the settings exchange, seen in what
// the view draws: a shown point of a shown set is a mark at its place, anything else none.
#include "engine/view/view_fixture.h"

#include <cwchar>
#include <memory>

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

} // namespace
