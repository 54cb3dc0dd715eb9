// The menu buttons' choices through the settings file: what a session stored is read back,
// and values that name nothing the buttons offer fall back to the defaults.
#include "app/menu_button_choices.h"

#include <gtest/gtest.h>

#include "app/frame_menu_ids.h"
#include "app/main_frame.h"
#include "settings_store.h"
#include "support/scratch_folder.h"

namespace {

// Takes the button choices through a settings store backed by a scratch file. Saving writes a
// choice as decimal text under the profile's TxSettings key, and loading fills the caller's array
// and returns whether the profile had something stored. The fixture builds a new store for each
// test, so a test sees only what it stored itself.
constexpr const wchar_t* kProfile = L"Shop\\Txshell\\";

class MenuButtonChoicesTest : public ::testing::Test {
protected:
    // Must stay declared before the store, whose initializer asks this folder for its file path.
    TempFolder folder_;
    CTxSettingsStore store_{folder_.file(L"registry.xml")};
};

TEST_F(MenuButtonChoicesTest, StoredChoicesComeBackAndNothingStoredChangesNothing)
{
    TxMenuButtonChoices choices = {ID_VIEW_LAYOUT_FIRST + 5, ID_VIEW_COORD_WATCH_PANE, ID_VIEW_MDBG_LOCAL_PANE,
                                   ID_CAPTURE_WINDOW};
    // Starts from the defaults so that a failed load can be seen to leave the array untouched.
    TxMenuButtonChoices read = TxDefaultMenuButtonChoices();
    EXPECT_FALSE(TxLoadMenuButtonChoices(store_, kProfile, read));
    EXPECT_EQ(read, TxDefaultMenuButtonChoices());

    ASSERT_TRUE(TxSaveMenuButtonChoices(store_, kProfile, choices));
    std::wstring text;
    ASSERT_TRUE(store_.GetString(L"Shop\\Txshell\\TxSettings", L"ID33107", &text));
    EXPECT_EQ(text, L"33103") << "the layout button's value, as decimal text";
    EXPECT_TRUE(TxLoadMenuButtonChoices(store_, kProfile, read));
    EXPECT_EQ(read, choices);
    EXPECT_FALSE(TxLoadMenuButtonChoices(store_, L"Other\\", read)) << "another profile's are not these";
}

TEST_F(MenuButtonChoicesTest, ALayoutThatIsNoneOfTheLayoutsAndAWordReadAsDefaults)
{
    // The layouts run from 33098 to 33106: 33097 and 33107 lie just outside and read as the first
    // layout, while 33106 is still accepted.
    const struct {
        const wchar_t* layout;
        UINT read;
    } cases[] = {{L"33097", ID_VIEW_LAYOUT_FIRST}, {L"33107", ID_VIEW_LAYOUT_FIRST},
                 {L"33106", ID_VIEW_LAYOUT_LAST},  {L"four", ID_VIEW_LAYOUT_FIRST},
                 {L"", ID_VIEW_LAYOUT_FIRST}};
    for (const auto& c : cases) {
        ASSERT_TRUE(store_.PutString(L"Shop\\Txshell\\TxSettings", L"ID33107", c.layout));
        // Starts zeroed, so the panes button's default below can only come from the load itself.
        TxMenuButtonChoices read = {};
        EXPECT_TRUE(TxLoadMenuButtonChoices(store_, kProfile, read));
        EXPECT_EQ(read[kLayoutButton], c.read) << c.layout;
        EXPECT_EQ(read[kPanesButton], ID_VIEW_TOOL_PANE) << "a value not stored keeps its default";
    }
}

} // namespace
