// Property sheets of form pages: what OK, Apply and Cancel write, when Apply is on, the
// tree in recorded order, the start and reopen pages and the help topic; the folder
// chooser's answers; and the grid's slider property.
#include "property_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "folder_dialog.h"
#include "property_grid.h"
#include "win_app.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// The control ids repeat on all three pages, so kOn alone does not say which switch is meant; the
// tests go through sheet.a, sheet.b or sheet.c. The page ids are what the start page, the reopen
// page and the help topic refer to.
constexpr UINT kSheet = 0x7D00, kPageA = 0x7D01, kPageB = 0x7D02, kPageC = 0x7D03;
constexpr UINT kName = 0x7D10, kOn = 0x7D11, kLevel = 0x7D12;

using K = TxFormKind;
constexpr TxFormItem kPageItems[] = {
    {kName, K::Edit, 0, 0, 0},
    {kOn, K::CheckBox, 0, 1, 0},
    {kLevel, K::Slider, 0, 2, 0},
};

// A page whose values are a text, a switch and a level; every write is counted.
class ValuesPage : public CTxPropertyPage {
public:
    explicit ValuesPage(UINT id) : CTxPropertyPage(id) {}
    // Ties each control to a member. After ApplyNow or OnOK the members hold what the user
    // entered, so the tests can read b.on and a.name directly.
    void DoDataExchange(TxFormExchange& exchange) override
    {
        exchange.Text(kName, name);
        exchange.Check(kOn, on);
        exchange.Position(kLevel, level);
    }
    // The count goes up before the answer is given, so a refused write counts as well: one refusal
    // followed by an accepted OK gives 2.
    BOOL WriteValues() override
    {
        ++writes;
        return refuse ? FALSE : TRUE;
    }
    // These starting values decide what counts as a change. Typing "first" again leaves the page
    // unchanged, while moving the slider from 10 to 40 changes it.
    std::wstring name = L"first";
    bool on = false;
    int level = 10;
    int writes = 0;
    bool refuse = false;
};

// A sheet of three pages in two categories. The pages are members, so they exist before the
// constructor body passes their addresses to AddPage, and their counters can still be read after
// DoModal returns.
class ThreePages : public CTxPropertySheet {
public:
    explicit ThreePages(UINT startPage = 0, DWORD flags = 0) : CTxPropertySheet(kSheet, 0, startPage)
    {
        m_dwFlags = flags;
        const int settings = AddCategory(L"Settings");
        AddPage(&a, settings);
        AddPage(&b, AddCategory(L"More"));
        // Added last, so its page index is 2, yet it goes into the first category as the second
        // child. The tree test depends on this difference between page order and tree order.
        AddPage(&c, settings);
    }
    ValuesPage a{kPageA}, b{kPageB}, c{kPageC};
};

class PropertySheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UINT id : {kPageA, kPageB, kPageC})
            AfxAddFormLayout({id, 0, kPageItems});
        backend_.SetStrictFailure([](const std::wstring& line) { ADD_FAILURE() << platToUtf8(line); });
        // The back-end is a member of the fixture and is registered by address, so TearDown takes
        // it out again before the fixture is destroyed.
        AfxSetBackend(&backend_);
    }
    void TearDown() override { AfxSetBackend(nullptr); }
    // Runs the sheet with the user's play and the button that ends it.
    INT_PTR run(ThreePages& sheet, const std::function<INT_PTR(ThreePages&)>& play)
    {
        // The responder holds play by reference, which works because DoModal calls it before run
        // returns. What play returns is the responder's answer: plays that press OK or Cancel pass
        // on m_nModalResult, the others return IDCANCEL. The cast throws if another kind of dialog
        // opens under this id.
        backend_.AddResponder(kSheet, [&](CDialogEx& dialog) { return play(dynamic_cast<ThreePages&>(dialog)); });
        return sheet.DoModal();
    }
    HeadlessBackend backend_{TxModalPolicy::Strict};
};

TEST_F(PropertySheet, OkWritesOnlyTheChangedPagesAndCancelWritesNone)
{
    struct Case {
        const char* what;
        std::function<void(ThreePages&)> play;
        bool ok;
        int writesA, writesB, writesC;
    } cases[] = {
        {"nothing changed", [](ThreePages&) {}, true, 0, 0, 0},
        {"a text typed on the first page", [](ThreePages& s) { s.a.FormTyped(kName, L"second"); }, true, 1, 0, 0},
        {"a switch on the third", [](ThreePages& s) { s.c.FormClicked(kOn); }, true, 0, 0, 1},
        {"a slider moved on the second", [](ThreePages& s) { s.b.FormMoved(kLevel, 40); }, true, 0, 1, 0},
        {"the same text typed again", [](ThreePages& s) { s.a.FormTyped(kName, L"first"); }, true, 0, 0, 0},
        {"changes, then Cancel", [](ThreePages& s) { s.a.FormTyped(kName, L"x"); s.b.FormClicked(kOn); }, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreePages sheet;
        const INT_PTR result = run(sheet, [&](ThreePages& s) {
            c.play(s);
            c.ok ? s.OnOK() : s.OnCancel();
            return s.m_nModalResult;
        });
        EXPECT_EQ(result, c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(sheet.a.writes, c.writesA);
        EXPECT_EQ(sheet.b.writes, c.writesB);
        EXPECT_EQ(sheet.c.writes, c.writesC);
    }
}

TEST_F(PropertySheet, ApplyTurnsOnWithAChangeAndOffOnceTheChangeIsWritten)
{
    ThreePages sheet;
    // Page b is written by the first ApplyNow and then counts as unchanged, so neither the second
    // ApplyNow nor OnOK writes it again. Page a changes after that and is written by OnOK, which
    // leaves both counters at 1.
    run(sheet, [](ThreePages& s) {
        EXPECT_TRUE(s.ApplyShown());
        EXPECT_FALSE(s.ApplyEnabled()) << "nothing to apply yet";
        s.b.FormClicked(kOn);
        EXPECT_TRUE(s.ApplyEnabled());
        s.ApplyNow();
        EXPECT_EQ(s.b.writes, 1);
        EXPECT_TRUE(s.b.on) << "the page's member took the switch";
        EXPECT_FALSE(s.ApplyEnabled()) << "the change is written";
        s.ApplyNow();
        EXPECT_EQ(s.b.writes, 1) << "an unchanged page is not written again";
        s.a.FormTyped(kName, L"later");
        s.OnOK();
        return s.m_nModalResult;
    });
    EXPECT_EQ(sheet.a.writes, 1);
    EXPECT_EQ(sheet.b.writes, 1) << "OK writes only what changed since Apply";
    EXPECT_EQ(sheet.a.name, L"later");
}

TEST_F(PropertySheet, APageThatRefusesKeepsTheSheetOpenOnIt)
{
    ThreePages sheet;
    // The sheet opens on page a, so finding c active shows that the failed OnOK moved to the page
    // that refused. The change stays pending, and the second OnOK writes it again and closes the
    // sheet.
    run(sheet, [](ThreePages& s) {
        s.c.FormClicked(kOn);
        s.c.refuse = true;
        s.OnOK();
        EXPECT_FALSE(s.IsEnded());
        EXPECT_EQ(s.GetActivePage(), &s.c);
        EXPECT_TRUE(s.ApplyEnabled()) << "the refused change is still to be written";
        s.c.refuse = false;
        s.OnOK();
        return s.m_nModalResult;
    });
    EXPECT_EQ(sheet.c.writes, 2);
}

TEST_F(PropertySheet, WithoutApplyNowTheSheetHasNoApply)
{
    ThreePages sheet(0, PSH_NOAPPLYNOW);
    run(sheet, [](ThreePages& s) {
        s.a.FormClicked(kOn);
        EXPECT_FALSE(s.ApplyShown());
        EXPECT_FALSE(s.ApplyEnabled());
        // ApplyNow is called directly although no button is shown; with this flag it writes
        // nothing even while a change is pending.
        s.ApplyNow();
        EXPECT_EQ(s.a.writes, 0);
        return INT_PTR(IDCANCEL);
    });
}

TEST_F(PropertySheet, TheTreeKeepsTheRecordedOrderAndACategoryShowsItsFirstPage)
{
    ThreePages sheet;
    run(sheet, [](ThreePages& s) {
        const std::vector<TxSheetTreeItem> tree = s.Tree();
        EXPECT_EQ(tree.size(), 2u);
        EXPECT_EQ(tree.at(0).text, L"Settings");
        EXPECT_EQ(tree.at(0).children.size(), 2u) << "the third page joins its category where it was declared";
        EXPECT_EQ(tree.at(0).children.at(1).page, 2);
        EXPECT_EQ(tree.at(1).text, L"More");
        EXPECT_EQ(s.PageOfCategory(tree.at(1).category), 1);
        return INT_PTR(IDCANCEL);
    });
    // This sheet is not run: PageOfCategory answers from what was added. Page d follows a, b and c
    // and so has index 3; Outer has no page of its own, so the search goes on into Inner and finds
    // d.
    ThreePages nested;
    const int outer = nested.AddCategory(L"Outer");
    const int inner = nested.AddCategory(L"Inner", outer);
    ValuesPage d{kPageA};
    nested.AddPage(&d, inner);
    EXPECT_EQ(nested.PageOfCategory(outer), 3) << "a category whose first child is a category shows that one's page";
}

TEST_F(PropertySheet, TheSheetOpensOnItsStartPageAndRemembersTheOneActiveWhenClosed)
{
    // The start is a page id, opensOn an index. 0x1234 matches no page and falls back to index 0,
    // as does a start of 0.
    struct Case {
        const char* what;
        UINT start;
        int opensOn;
    } cases[] = {{"no start page", 0, 0}, {"the second page", kPageB, 1}, {"a page it has not", 0x1234, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreePages sheet(c.start);
        run(sheet, [&](ThreePages& s) {
            EXPECT_EQ(s.GetActiveIndex(), c.opensOn);
            s.SetActivePage(2);
            s.OnCancel();
            // This call comes after OnCancel has recorded the page, and kPageC must still stand
            // afterwards. The record is a page id, not the index 2 set above.
            s.GetPage(0)->StoreActivePage(); // later calls change nothing
            return s.m_nModalResult;
        });
        EXPECT_EQ(sheet.m_nReopenPage, kPageC);
    }
}

TEST_F(PropertySheet, TheHelpTopicIsTheActivePages)
{
    CWinApp app;
    ThreePages sheet;
    run(sheet, [&](ThreePages& s) {
        s.SetActivePage(1);
        // The topic is built from the page's id, not its index: with page 1 active it is
        // kTxDialogHelpBase + 0x7D02.
        EXPECT_EQ(s.WindowProc(WM_SYSCOMMAND, SC_CONTEXTHELP, 0), 1);
        return INT_PTR(IDCANCEL);
    });
    ASSERT_EQ(app.HelpRequests().size(), 1u);
    EXPECT_EQ(app.HelpRequests()[0].data, kTxDialogHelpBase + kPageB);
    EXPECT_EQ(app.HelpRequests()[0].command, HH_HELP_CONTEXT);
}

TEST_F(PropertySheet, TheFolderChooserAnswersOnlyWithAFolderThatExists)
{
    const TempFolder scratch{"folder-dialog-"};
    const std::wstring folder = scratch.folder();
    // An IDOK for a missing path or for a file turns into IDCANCEL, and m_strFolder comes back
    // empty although the responder had filled it.
    struct Case {
        const char* what;
        INT_PTR answer;
        std::wstring chosen;
        INT_PTR result;
        std::wstring folder;
    } cases[] = {
        {"an existing folder", IDOK, folder, IDOK, folder},
        {"cancelled", IDCANCEL, folder, IDCANCEL, L""},
        {"a folder that is not there", IDOK, folder + L"/gone", IDCANCEL, L""},
        {"a file, not a folder", IDOK, L"/etc/passwd", IDCANCEL, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend_.AddResponder(kTxFolderDialogTemplate, [&](CDialogEx& dialog) {
            auto& chooser = dynamic_cast<CTxFolderDialog&>(dialog);
            EXPECT_EQ(chooser.StartFolder(), folder);
            chooser.m_strFolder = c.chosen;
            return c.answer;
        });
        CTxFolderDialog chooser(nullptr, 0, folder);
        EXPECT_EQ(chooser.DoModal(), c.result);
        EXPECT_EQ(chooser.m_strFolder, c.folder);
    }
    EXPECT_EQ(CTxFolderDialog(nullptr, 0, folder + L"/gone").StartFolder(), L"") << "the chooser's own default then";
}

} // namespace

namespace {

// The slider property's editor hands every step to the property, and the grid hears of each
// change, also of the move back to where the drag began.
TEST(SliderProperty, EveryStepOfTheDragReachesThePropertyAndTheGrid)
{
    CTxPropertyGridCtrl grid;
    auto* property = new CTxSliderProp(L"Transparency", 30, L"");
    grid.AddProperty(property);
    bool defaultFormat = false;
    CTxPropSliderCtrl* slider = property->CreateInPlaceEdit(100, 20, 300, 38, &defaultFormat);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(defaultFormat);
    EXPECT_EQ(property->EditLeft(), 100 + 18 + 5);
    EXPECT_EQ(slider->GetPos(), 30);
    EXPECT_EQ(slider->GetRangeMax(), 100);
    EXPECT_EQ(slider->Background(), CTxSliderProp::kWindowColour);

    const unsigned long drawn = grid.Revision();
    slider->UserMoves(31);
    EXPECT_EQ(property->GetLongValue(), 31) << "while the thumb is still held";
    EXPECT_EQ(grid.PropertyChanges(), 1);
    EXPECT_GT(grid.Revision(), drawn) << "the property is drawn again";
    slider->UserMoves(40);
    // A change is measured against the value just before it, not against the start of the drag: 30
    // to 31, 31 to 40 and 40 to 30 make three.
    slider->UserMoves(30); // back where it began
    EXPECT_EQ(grid.PropertyChanges(), 3);
    EXPECT_EQ(property->GetValue(), L"30");
    slider->UserKey(VK_RIGHT);
    EXPECT_EQ(property->GetLongValue(), 31);
    EXPECT_EQ(grid.PropertyChanges(), 4);
    slider->UserReleases();
    EXPECT_EQ(grid.PropertyChanges(), 4) << "letting go changes nothing";
}

} // namespace
