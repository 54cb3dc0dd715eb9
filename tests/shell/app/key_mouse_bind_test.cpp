// The dispatch every view's bindings share: a bound key runs the view operation of its number,
// a reversed wheel runs the opposite one, and what nothing binds is left to the view.
#include "foundation/key_mouse_bind.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the view operations the dispatch asks for.
class RecordingBind : public CTxKeyMouseBind {
public:
    std::vector<int> asked;

protected:
    long ViewOperation(int op) override
    {
        asked.push_back(op);
        return 0;
    }
};

class KeyMouseDispatch : public ::testing::Test {
protected:
    void TearDown() override { CTxKeyMouseBind::Tables() = TxBindTables::Defaults(); }
    static WPARAM wheel(int delta, WPARAM keys = 0)
    {
        return (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | keys;
    }
};

TEST_F(KeyMouseDispatch, KeysAndTheWheelRunTheirViewOperationsAndReversedTheOpposite)
{
    TxBindTables& t = CTxKeyMouseBind::Tables();
    t = TxBindTables::Defaults();
    t.dragParams[TxBindTables::kWheelRow][0] = 1; // the plain wheel scrolls the other way
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        std::vector<int> asked;
        long result;
    };
    const Case cases[] = {
        {"Up arrow: scroll up", WM_KEYDOWN, 38, {10}, 0},
        {"S: zoom in", WM_KEYDOWN, 83, {14}, 0},
        {"F: the fine display", WM_KEYDOWN, 70, {19}, 0},
        {"a key nothing binds", WM_KEYDOWN, 81, {}, -1},
        {"wheel back, reversed: the other scroll", WM_MOUSEWHEEL, wheel(-120), {12}, 0},
        {"wheel forward, reversed: the other scroll", WM_MOUSEWHEEL, wheel(120), {10}, 0},
        {"Ctrl + wheel up zooms in", WM_MOUSEWHEEL, wheel(120, MK_CONTROL), {15}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBind bind;
        EXPECT_EQ(bind.HandleMessage(nullptr, c.message, c.wParam, 0, nullptr, 0, 0), c.result);
        EXPECT_EQ(bind.asked, c.asked);
    }
}

TEST_F(KeyMouseDispatch, TheBaseBindsNothingOfItsOwn)
{
    CTxKeyMouseBind bind;
    EXPECT_EQ(bind.HandleMessage(nullptr, WM_KEYDOWN, 38, 0, nullptr, 0, 0), -1);
    EXPECT_EQ(bind.HandleMessage(nullptr, WM_MOUSEWHEEL, wheel(120), 0, nullptr, 0, 0), -1);
}

} // namespace
