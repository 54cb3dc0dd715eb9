// A toolbar's layout in the settings store: its key, what a save keeps and a load gives
// back, a missing or unreadable layout, and which toolbars the program-wide save takes.
#include "toolbar_ex.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings_store.h"
#include "win_app.h"
#include "support/scratch_fixture.h"

namespace {

constexpr UINT kOpen = 32804, kSave = 32806, kRun = 32832, kStop = 32833;
// The 0 is a separator and counts as a button, so the default layout has five entries and removing
// one leaves four.
constexpr UINT kDefaults[] = {kOpen, kSave, 0, kRun, kStop};

class ToolBarState : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        app_.SetRegistryKey(L"Halvek Technology");
        app_.SetSettingsStore(std::make_unique<CTxSettingsStore>(Path("registry.xml")));
        ASSERT_TRUE(frame_.CreateHandle());
    }
    void TearDown() override
    {
        frame_.DestroyWindow();
        ScratchFolder::TearDown();
    }
    // A toolbar in the frame as the frame makes it, with the default buttons.
    void make(CTxToolBarEx& bar, UINT id, const wchar_t* title = L"Standard")
    {
        bar.SetWindowText(title);
        // A failed ASSERT in this helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(bar.Create(&frame_, id));
        bar.LoadToolBar(id, kDefaults);
    }
    static std::vector<UINT> ids(const CTxToolBarEx& bar)
    {
        std::vector<UINT> out;
        for (int i = 0; i < bar.GetCount(); ++i)
            out.push_back(bar.GetItemID(i));
        return out;
    }
    CTxSettingsStore& store() { return app_.GetSettingsStore(); }

    CWinApp app_{L"txshell"};
    CFrameWnd frame_;
};

TEST_F(ToolBarState, KeysFollowTheProfileTheIdAndTheIndex)
{
    CTxToolBarEx bar;
    make(bar, 59393);
    const std::wstring own = L"Halvek Technology\\txshell\\TxToolBars\\";
    // -1 stands for the bar's own id and for no index. Index 0 is a real index and adds a "0", and
    // indexes are written in hex, so 10 adds an "a". A null and an empty profile both give the
    // program's own key; any other profile replaces that whole prefix.
    const struct {
        const wchar_t* profile;
        int id;
        int index;
        std::wstring key;
    } cases[] = {
        {nullptr, -1, -1, own + L"TxToolBar-59393"},
        {L"", -1, -1, own + L"TxToolBar-59393"},
        {nullptr, 129, -1, own + L"TxToolBar-129"},
        {nullptr, -1, 10, own + L"TxToolBar-59393a"},
        {nullptr, -1, 0, own + L"TxToolBar-593930"},
        {L"QOR\\27.0\\Workspace\\", -1, -1, L"QOR\\27.0\\Workspace\\TxToolBar-59393"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar.StateKey(c.profile, c.id, c.index), c.key) << c.id << " " << c.index;
}

TEST_F(ToolBarState, ASavedLayoutComesBackAndASaveForgetsWhatWasRemoved)
{
    const wchar_t* profile = L"QOR\\27.0\\Workspace\\";
    {
        // This bar is gone at the end of the block, so what the second bar shows can have come
        // only from the store.
        CTxToolBarEx bar;
        make(bar, 129);
        bar.SetButtonText(0, L"Open project");
        ASSERT_TRUE(bar.SaveState(profile));
        bar.RemoveButton(1);
        bar.ShowPane(FALSE);
        // The second save replaces the first. If it merely added to it, the button removed in
        // between would come back on loading.
        ASSERT_TRUE(bar.SaveState(profile));
        std::wstring name;
        EXPECT_TRUE(store().GetString(std::wstring(profile) + L"TxToolBar-129", L"Name", &name));
        EXPECT_EQ(name, L"Standard");
    }
    CTxToolBarEx bar;
    make(bar, 129);
    // Visible before the load, so being hidden afterwards is the work of LoadState.
    EXPECT_TRUE(bar.IsVisible());
    ASSERT_TRUE(bar.LoadState(profile));
    EXPECT_EQ(ids(bar), (std::vector<UINT>{kOpen, 0, kRun, kStop})) << "the removed button stays removed";
    EXPECT_EQ(bar.GetButtonText(0), L"Open project");
    EXPECT_FALSE(bar.IsVisible());
    bar.RestoreOriginalState();
    EXPECT_EQ(ids(bar), (std::vector<UINT>(std::begin(kDefaults), std::end(kDefaults))));

    // another id, another key: nothing there
    CTxToolBarEx other;
    make(other, 477);
    // With one button removed the bar no longer matches its defaults, so a count of 4 shows that
    // the failed load neither emptied nor reset it.
    other.RemoveButton(0);
    EXPECT_FALSE(other.LoadState(profile));
    EXPECT_EQ(other.GetCount(), 4) << "a missing layout changes nothing";
    EXPECT_TRUE(other.IsVisible());
}

TEST_F(ToolBarState, ButtonsThatDoNotReadBackGiveTheDefaultButtons)
{
    // A valid list with one button, from which each damaged copy differs in one way. The copies
    // rely on the layout of the bytes: the format mark at 0, the button count at 4 and the text's
    // length at 12.
    std::vector<BYTE> good = CTxToolBarEx::SerializeButtons(std::vector<UINT>{kRun}, std::vector<std::wstring>{L"Run"});
    std::vector<BYTE> longCount = good;
    longCount[4] = 2; // two buttons announced, one there
    std::vector<BYTE> trailing = good;
    trailing.push_back(0);
    std::vector<BYTE> badMark = good;
    badMark[0] = 'X';
    std::vector<BYTE> longText = good;
    longText[12] = 0xFF; // the text's length past the end
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        // In the cases, {kDefaults, kDefaults + 5} is a pair of pointers and copies the five
        // default ids as a range, while {kRun} is a list of one id.
        std::vector<UINT> loaded;
    } cases[] = {
        {"a good list", good, {kRun}},
        {"an empty value", {}, {kDefaults, kDefaults + 5}},
        {"another format", badMark, {kDefaults, kDefaults + 5}},
        {"cut short", std::vector<BYTE>(good.begin(), good.end() - 3), {kDefaults, kDefaults + 5}},
        {"fewer buttons than counted", longCount, {kDefaults, kDefaults + 5}},
        {"bytes after the list", trailing, {kDefaults, kDefaults + 5}},
        {"a text past the end", longText, {kDefaults, kDefaults + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTxToolBarEx bar;
        make(bar, 129);
        // A full save first, so that the other entries are valid and just the Buttons value is
        // replaced by the case's bytes.
        bar.SaveState();
        ASSERT_TRUE(store().PutBinary(bar.StateKey(nullptr, -1, -1), L"Buttons", c.bytes));
        // Makes the bar differ from its defaults, so finding all five buttons afterwards proves
        // that the load put them back.
        bar.RemoveButton(0);
        // An unreadable button list does not fail the load: it still returns true and falls back
        // to the defaults.
        EXPECT_TRUE(bar.LoadState());
        EXPECT_EQ(ids(bar), c.loaded);
    }
    // without default buttons an unreadable list leaves none
    CTxToolBarEx plain;
    // Without LoadToolBar the bar has no defaults to fall back on, so even the button it was
    // showing is gone after the load.
    plain.Create(&frame_, 555);
    plain.SetButtons(std::vector<UINT>{kOpen});
    plain.SaveState();
    ASSERT_TRUE(store().PutBinary(plain.StateKey(nullptr, -1, -1), L"Buttons", badMark));
    plain.LoadState();
    EXPECT_EQ(plain.GetCount(), 0);
}

TEST_F(ToolBarState, TheProgramWideSaveTakesTheLiveToolBarsOfFrames)
{
    // The save finds the bars by itself and takes those with both a window and a frame as parent:
    // loose has a window but no parent, unmade has the parent but was not created and so still has
    // id 0.
    CTxToolBarEx inFrame, loose, unmade;
    make(inFrame, 129);
    loose.Create(nullptr, 477);
    loose.SetButtons(std::vector<UINT>{kRun});
    unmade.SetParent(&frame_);
    unmade.SetButtons(std::vector<UINT>{kStop});
    SaveAllToolBarStates(L"P\\");
    std::vector<BYTE> bytes;
    EXPECT_TRUE(store().GetBinary(L"P\\TxToolBar-129", L"Buttons", &bytes));
    EXPECT_FALSE(store().GetBinary(L"P\\TxToolBar-477", L"Buttons", &bytes)) << "not in a frame";
    EXPECT_FALSE(store().GetBinary(L"P\\TxToolBar-0", L"Buttons", &bytes)) << "no window";
    // Removal has to clear two sections, the one with the buttons and the one with a backslash at
    // the end that holds the visibility.
    EXPECT_TRUE(inFrame.RemoveStateFromRegistry(L"P\\"));
    EXPECT_FALSE(store().GetBinary(L"P\\TxToolBar-129", L"Buttons", &bytes));
    int visible = 0;
    EXPECT_FALSE(store().GetInt(L"P\\TxToolBar-129\\", L"Visible", &visible)) << "the pane state goes too";
}

} // namespace
