// User views of the example job's cut stock: captured from a turned view, listed, renamed,
// freed and restored as planes 14 and above, exactly as they were captured.
#include "engine/view/view_fixture.h"

#include <cmath>
#include <memory>

#include "core/engine_state.h"
#include "core/message_list.h"

namespace {

// Compares view postures by numbers instead of pixels: projected() maps fixed corners through the
// view, and expectShownAs() demands the same coordinates later. A typical test turns the view with
// moveView(), captures it into a slot, goes to a standard plane and then expects plane 14 + slot
// to bring the old numbers back. The names table is handed over whole, so names_ carries state
// from one call to the next and has to be read back before it is edited.
constexpr int32_t kNew = static_cast<int32_t>(0x80000000u);
// A caller sets kNew to ask for a capture; the table read back shows kInUse in its place, with the
// low bits kept, so kNew | 7 returns as kInUse | 7.
constexpr int32_t kInUse = 0x40000000;
// The first two are opposite corners of the box, which the zoom test uses to measure its size on
// screen.
const txpos kCorners[] = {{0, 0, 0}, {100, 80, 29}, {100, 0, 0}, {0, 80, 29}};

class UserViewsTest : public ViewJobTest {
protected:
    void SetUp() override
    {
        ViewJobTest::SetUp();
        // A skip in the base SetUp returns from that method only, so it has to be asked for here
        // before the job is run.
        if (IsSkipped())
            return;
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        view_ = openView();
        // The tests rely on this being view 0: they use numbers such as 1, 3, 4, 6 and 9 as views
        // that are not open.
        ASSERT_EQ(view_, 0);
        ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
    }

    // Turns, zooms and pans the view away from any standard plane.
    void moveView(long dx)
    {
        // The moves add to the posture the view already has, so two calls in a row give two
        // different postures. Even dx = 0 still tilts, zooms and pans.
        ASSERT_EQ(guiRotateKeyTxView(view_, static_cast<double>(dx), -17), 0);
        ASSERT_EQ(guiZoomTxView(view_, 0, 0, 40), 0);
        ASSERT_EQ(guiScrollKeyTxView(view_, 1, 0), 0);
    }

    std::vector<std::array<double, 3>> projected()
    {
        std::vector<std::array<double, 3>> out;
        for (const txpos& c : kCorners) {
            std::array<double, 3> w{};
            EXPECT_EQ(viewProjectPoint(view_, c, w.data()), 0);
            out.push_back(w);
        }
        return out;
    }

    // The tolerance of 1e-9 means a restored posture may not be rounded, and turn, zoom and pan
    // are all covered by the one comparison.
    void expectShownAs(const std::vector<std::array<double, 3>>& expected)
    {
        const auto now = projected();
        for (size_t i = 0; i < expected.size(); ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(now[i][k], expected[i][k], 1e-9) << "corner " << i;
    }

    long view_ = -1;
    std::unique_ptr<tagGUIPstInfoNames> names_ = std::make_unique<tagGUIPstInfoNames>();
};

TEST_F(UserViewsTest, ACapturedViewIsListedAndRestoredAsItsPlane)
{
    moveView(40);
    const auto first = projected();
    names_->entries[0].flags = kNew | 7;
    const std::wstring longName(200, L'n');
    // A name without kNew captures nothing, so the count read below is 1. At 200 characters the
    // name is cut at 127 and wcsncpy adds no terminator; the zero after it comes from the
    // value-initialised record.
    std::wcsncpy(names_->entries[3].name, longName.c_str(), 127);
    ASSERT_EQ(guiSetPstInfoName(view_, names_.get()), 0);
    moveView(-65);
    const auto second = projected();
    *names_ = tagGUIPstInfoNames{};
    // Needed after clearing the record: sending entry 0 back with flags 0 would free the view
    // captured there.
    ASSERT_EQ(guiGetPstInfoName(names_.get()), 1);
    names_->entries[3].flags = kNew | 2;
    std::wcsncpy(names_->entries[3].name, longName.c_str(), 127);
    ASSERT_EQ(guiSetPstInfoName(view_, names_.get()), 0);

    *names_ = tagGUIPstInfoNames{};
    ASSERT_EQ(guiGetPstInfoName(names_.get()), 2);
    EXPECT_EQ(names_->entries[0].flags, kInUse | 7);
    EXPECT_STREQ(names_->entries[0].name, L"UserView_0");
    EXPECT_EQ(names_->entries[3].flags, kInUse | 2);
    EXPECT_EQ(std::wstring(names_->entries[3].name).size(), 127u);
    EXPECT_EQ(names_->entries[1].flags, 0);

    // Moves away from the second posture, which is still on screen, so that the restores have
    // something to change. Slot 0 is plane 14 and slot 3 is plane 17.
    ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0);
    ASSERT_EQ(guiSetPlaneTxView(view_, 14), 0);
    expectShownAs(first);
    ASSERT_EQ(guiSetPlaneTxView(view_, 17), 0);
    expectShownAs(second);
}

TEST_F(UserViewsTest, RenamesFreesAndRefusalsLeaveTheViewAsItWas)
{
    moveView(25);
    names_->entries[2].flags = kNew;
    ASSERT_EQ(guiSetPstInfoName(view_, names_.get()), 0);
    const auto captured = projected();

    // Renaming keeps the posture; a capture without a view leaves its slot free.
    ASSERT_EQ(guiGetPstInfoName(names_.get()), 1);
    names_->entries[2].flags = kInUse | 9;
    std::wcscpy(names_->entries[2].name, L"front left");
    names_->entries[5].flags = kNew;
    // View 4 is not open, so the capture into slot 5 fails and gives -1, yet the rename of slot 2
    // in the same call takes effect.
    EXPECT_EQ(guiSetPstInfoName(4, names_.get()), -1);
    ASSERT_EQ(guiGetPstInfoName(names_.get()), 1);
    EXPECT_EQ(names_->entries[2].flags, kInUse | 9);
    EXPECT_STREQ(names_->entries[2].name, L"front left");
    EXPECT_EQ(guiSetPstInfoName(view_, nullptr), -1);
    EXPECT_EQ(guiGetPstInfoName(nullptr), -1);

    // The settings file's form of the same view.
    auto infos = std::make_unique<tagGUIPstInfos>();
    ASSERT_EQ(guiGetPstInfo(infos.get()), 0);
    EXPECT_EQ(infos->entries[2].flags, kInUse | 9);
    const std::wstring text = infos->texts[2];
    ASSERT_FALSE(text.empty());
    // Copies slot 2's posture into slot 40 through its text form; plane 54 must later show the
    // captured view from it.
    ASSERT_EQ(guiSetPstInfo(40, L"", text.c_str()), 0);
    struct Refused {
        long index;
        const wchar_t* text;
    };
    // The index rows carry a text that reads, so the index alone refuses them: slots run from 0 to
    // 99. Slot 41 is otherwise free, and the count of 2 further down shows that nothing was
    // stored.
    for (const Refused& r : {Refused{-1, text.c_str()}, Refused{100, text.c_str()}, Refused{41, L""},
                             Refused{41, L"v1;3;0,0,0"}, Refused{41, L"0:1:2"}})
        EXPECT_EQ(guiSetPstInfo(r.index, L"x", r.text), -1) << r.index << " " << platToUtf8(r.text);

    ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
    const auto standard = projected();
    // User views span planes 14 to 113. Planes 15, 55 and 113 are the free slots 1, 41 and 99; 114
    // and 120 lie beyond them, where no last posture has been handed over.
    for (const long plane : {10L, 13L, 15L, 55L, 114L, 120L, 113L})
        EXPECT_EQ(guiSetPlaneTxView(view_, plane), -1) << plane;
    expectShownAs(standard);
    ASSERT_EQ(guiSetPlaneTxView(view_, 54), 0);
    expectShownAs(captured);

    // Entry flags 0 free the slot.
    ASSERT_EQ(guiGetPstInfoName(names_.get()), 2);
    names_->entries[2].flags = 0;
    ASSERT_EQ(guiSetPstInfoName(view_, names_.get()), 0);
    ASSERT_EQ(guiGetPstInfoName(names_.get()), 1);
    EXPECT_EQ(guiSetPlaneTxView(view_, 16), -1);
    EXPECT_STREQ(names_->entries[40].name, L"UserView_40");
}

TEST_F(UserViewsTest, TheLastPostureOfAViewIsKeptAndHandedBackOnce)
{
    moveView(33);
    const auto shown = projected();
    auto record = std::make_unique<tagGUIPackParams>();
    // Nothing has been saved for the view yet, so there is no posture to give; guiSaveLastViewInfo
    // has to come first.
    EXPECT_EQ(guiGetLastPstInfo(record.get(), view_), 0);
    ASSERT_EQ(guiSaveLastViewInfo(view_), 0);
    EXPECT_EQ(guiSaveLastViewInfo(1), -1);
    EXPECT_EQ(guiSaveLastViewInfo(6), -1);
    ASSERT_GT(guiGetLastPstInfo(record.get(), view_), 0);
    const std::wstring text = record->texts[0];

    // The texts become planes 114, 115 and 116 by their place in the list. The count of 3 covers
    // the ones that do not read as well; those are refused when their plane is asked for.
    ASSERT_EQ(guiSetPstInfo(std::vector<std::wstring>{text, L"", L"not a posture"}), 0);
    EXPECT_EQ(guiGetLastViewCnt(), 3);
    EXPECT_EQ(guiGetLastViewCnt(), 0) << "asking resets the count";
    ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
    const auto standard = projected();
    EXPECT_EQ(guiSetPlaneTxView(view_, 116), -1) << "a text that does not read is refused";
    EXPECT_EQ(guiSetPlaneTxView(view_, 115), -1);
    expectShownAs(standard);
    ASSERT_EQ(guiSetPlaneTxView(view_, 114), 0);
    expectShownAs(shown);
}

} // namespace

namespace {

TEST_F(UserViewsTest, SwitchingRunsThroughThePlanesAndTheUserViewsInUse)
{
    moveView(20);
    names_->entries[4].flags = kNew;
    names_->entries[1].flags = kNew;
    ASSERT_EQ(guiSetPstInfoName(view_, names_.get()), 0);
    const auto captured = projected();
    ASSERT_EQ(guiSetPlaneTxView(view_, 2), 0);

    std::vector<long> forward;
    for (int i = 0; i < 7; ++i)
        forward.push_back(guiSwitchTxView(view_, 0));
    // From plane 2 the cycle goes on to 3, then to slots 1 and 4 as planes 15 and 18, and wraps to
    // 0. Free slots are passed over.
    EXPECT_EQ(forward, (std::vector<long>{3, 15, 18, 0, 1, 2, 3}));
    std::vector<long> backward;
    for (int i = 0; i < 3; ++i)
        backward.push_back(guiSwitchTxView(view_, 1));
    EXPECT_EQ(backward, (std::vector<long>{2, 1, 0}));
    // Stepping back from plane 0 wraps to the last user view in use.
    EXPECT_EQ(guiSwitchTxView(view_, 1), 18);
    expectShownAs(captured);
    ASSERT_EQ(guiSetPlaneTxView(view_, 7), 0);
    EXPECT_EQ(guiSwitchTxView(view_, 0), 0) << "a plane outside the cycle starts it";
    EXPECT_EQ(guiSwitchTxView(3, 0), -1);
}

TEST_F(UserViewsTest, KeyZoomsScaleTheVisibleExtentAndKeyZeroFitsAgain)
{
    const auto fitted = projected();
    // The on-screen distance between two opposite corners. It grows as the visible extent shrinks,
    // so extent 0.8 gives 1 / 0.8 = 1.25 times the fitted span.
    const auto span = [](const std::vector<std::array<double, 3>>& p) { return std::hypot(p[1][0] - p[0][0], p[1][1] - p[0][1]); };
    struct Case {
        long key;
        double extent; // the visible extent's factor
    };
    // The factor is a tenth of the key but not below 0.3: key 12 gives 1.2 and key 8 gives 0.8,
    // while 2, 1 and -4 end at 0.3.
    for (const Case c : {Case{2, 0.3}, Case{12, 1.2}, Case{8, 0.8}, Case{1, 0.3}, Case{-4, 0.3}}) {
        // Fits first, so that the factor is measured from the fitted extent and not from the key
        // before.
        ASSERT_EQ(guiZoomKeyTxView(view_, 0), 0);
        ASSERT_EQ(guiZoomKeyTxView(view_, c.key), 0);
        EXPECT_NEAR(span(projected()), span(fitted) / c.extent, span(fitted) * 1e-6) << "key " << c.key;
    }
    moveView(0);
    ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
    ASSERT_EQ(guiZoomKeyTxView(view_, 12), 0);
    ASSERT_EQ(guiZoomKeyTxView(view_, 0), 0);
    // Plane 3 and key 0 together must undo the tilt, zoom and pan of moveView, not just the last
    // key.
    expectShownAs(fitted);
    EXPECT_EQ(guiZoomKeyTxView(9, 0), -1);
}

// The five-axis grid edition keeps its views where they are: a saved viewpoint is refused
// with a warning, and the same viewpoint turns the view again in the other editions.
TEST_F(UserViewsTest, TheFiveAxisGridEditionRefusesSavedViewpoints)
{
    moveView(30);
    names_->entries[0].flags = kNew;
    ASSERT_EQ(guiSetPstInfoName(view_, names_.get()), 0);
    const auto captured = projected();
    ASSERT_EQ(guiSetPlaneTxView(view_, 3), 0);
    const auto front = projected();
    msgRebuildFilteredList(0);
    const int32_t edition = engState().ncEngineModeFlags;
    // The mode is engine-wide state, so it is changed for one call and put back before anything is
    // asserted; an early return cannot leave it set.
    engState().ncEngineModeFlags = kModeGridMultiAxis;
    const long refused = guiSetPlaneTxView(view_, 14);
    engState().ncEngineModeFlags = edition;
    EXPECT_EQ(refused, -3950);
    ASSERT_NE(msgList(), nullptr);
    ASSERT_NE(msgList()->first, nullptr);
    EXPECT_EQ(msgList()->first->msg.code, -3950);
    expectShownAs(front);
    // The same slot works again, which shows that the refusal did not harm the stored posture.
    ASSERT_EQ(guiSetPlaneTxView(view_, 14), 0);
    expectShownAs(captured);
    EXPECT_EQ(guiSetPlaneTxView(view_, 15), -1) << "a free user view";
}

} // namespace
