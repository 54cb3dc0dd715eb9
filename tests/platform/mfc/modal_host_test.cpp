#include "modal_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_table.h"
#include "win_app.h"

namespace {

constexpr UINT kToolDialog = 310;
constexpr UINT kErrorListDialog = 570;
constexpr UINT kBoxNoEdition = 40049;
constexpr UINT kBoxSaveChanges = 40100;

class CToolDialog : public TxDynamic<CToolDialog, CDialogEx, "CToolDialog"> {
public:
    CToolDialog() : TxDynamic(kToolDialog) {}
    BOOL OnInitDialog() override
    {
        diameter = 10.0;
        return TRUE;
    }
    double diameter = 0.0;
};

class CErrorListDialog : public TxDynamic<CErrorListDialog, CDialogEx, "CErrorListDialog"> {
public:
    CErrorListDialog() : TxDynamic(kErrorListDialog) {}
    INT_PTR DefaultResult() const override { return 3; }
};

// Installs a headless back-end for the test and records what its policy reports.
class ModalHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.SetLog([this](const std::wstring& line) { logged.push_back(line); });
        backend.SetStrictFailure([this](const std::wstring& line) { failures.push_back(line); });
        AfxSetBackend(&backend);
    }
    void TearDown() override { AfxSetBackend(nullptr); }

    HeadlessBackend backend;
    std::vector<std::wstring> logged;
    std::vector<std::wstring> failures;
};

TEST_F(ModalHost, OneShotRespondersAnswerInOrderBeforeTheStandingOne)
{
    backend.AddResponder(kToolDialog, [](CDialogEx&) { return INT_PTR(IDOK); });
    backend.AddResponder(kToolDialog, [](CDialogEx&) { return INT_PTR(IDNO); });
    backend.AddResponder(kToolDialog, [](CDialogEx&) { return INT_PTR(IDRETRY); }, TxResponderLife::Standing);
    EXPECT_EQ(backend.UnusedScripts(), 2u);

    std::vector<INT_PTR> results;
    for (int i = 0; i < 4; ++i) {
        CToolDialog dialog;
        results.push_back(dialog.DoModal());
    }
    EXPECT_EQ(results, (std::vector<INT_PTR>{IDOK, IDNO, IDRETRY, IDRETRY}));
    EXPECT_EQ(backend.UnusedScripts(), 0u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(ModalHost, ResponderSeesTheInitialisedDialogAndMayPressItsButtons)
{
    double seen = 0.0;
    backend.AddResponder(kToolDialog, [&](CDialogEx& dialog) {
        auto* tool = DynamicDownCast<CToolDialog>(&dialog);
        seen = tool ? tool->diameter : -1.0;
        tool->diameter = 12.5;
        dialog.OnCancel(); // the button decides, not the returned value
        return INT_PTR(IDOK);
    });
    CToolDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, 10.0);
    EXPECT_EQ(dialog.diameter, 12.5);
}

TEST_F(ModalHost, UnattendedGivesDefaultAnswersAndLogsThem)
{
    CToolDialog tool;
    EXPECT_EQ(tool.DoModal(), IDCANCEL);
    CErrorListDialog errors;
    EXPECT_EQ(errors.DoModal(), 3);
    EXPECT_EQ(AfxMessageBox(L"Save the changes?", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find(L"dialog 310"), std::wstring::npos);
    EXPECT_NE(logged[1].find(L"dialog 570"), std::wstring::npos);
    EXPECT_NE(logged[2].find(L"Save the changes?"), std::wstring::npos);
    EXPECT_TRUE(failures.empty());
}

TEST(MessageBoxDefaults, DefaultButtonPicksFromTheButtonSet)
{
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDNO}, // past the last button: the last one
        {0x0000000F, IDOK},               // an unknown button set
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxDefaultBoxAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(StringTable, AnIdEnteredWithASecondTextIsRecordedAndTheLaterTextKept)
{
    const size_t before = TxStringClashes().size();
    const TxStringEntry first[] = {{4000000001u, L"Open"}, {4000000002u, L"Same"}};
    const TxStringEntry second[] = {{4000000001u, L"Close"}, {4000000002u, L"Same"}};
    AfxAddStrings(first);
    AfxAddStrings(second);

    const std::vector<TxStringClash> clashes = TxStringClashes();
    ASSERT_EQ(clashes.size(), before + 1); // the same text twice is no clash
    EXPECT_EQ(clashes.back().id, 4000000001u);
    EXPECT_EQ(clashes.back().earlier, L"Open");
    EXPECT_EQ(clashes.back().later, L"Close");
    std::wstring text;
    ASSERT_TRUE(AfxLoadString(4000000001u, text));
    EXPECT_EQ(text, L"Close");
}

TEST_F(ModalHost, BoxesAreScriptedByStringIdThroughTheApplication)
{
    const TxStringEntry strings[] = {{kBoxNoEdition, L"No edition was given."},
                                     {kBoxSaveChanges, L"Save the changes?"}};
    AfxAddStrings(strings);
    std::wstring text;
    EXPECT_TRUE(AfxLoadString(kBoxNoEdition, text));
    EXPECT_EQ(text, L"No edition was given.");
    EXPECT_FALSE(AfxLoadString(1, text));
    EXPECT_TRUE(text.empty());

    // The application sees every box with the text of its string and the string id.
    struct CBoxApp : CWinApp {
        int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId) override
        {
            seen.push_back(prompt + L"|" + std::to_wstring(helpId));
            return CWinApp::DoMessageBox(prompt, type, helpId);
        }
        std::vector<std::wstring> seen;
    } app;
    backend.ScriptBox(kBoxSaveChanges, IDYES);
    backend.ScriptBox(kBoxNoEdition, IDCANCEL, TxResponderLife::Standing);
    EXPECT_EQ(AfxMessageBox(kBoxSaveChanges, MB_YESNOCANCEL | MB_DEFBUTTON3), IDYES);
    EXPECT_EQ(AfxMessageBox(kBoxSaveChanges, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL); // used up
    EXPECT_EQ(AfxMessageBox(kBoxNoEdition, MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(AfxMessageBox(kBoxNoEdition, MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(app.seen, (std::vector<std::wstring>{L"Save the changes?|40100", L"Save the changes?|40100",
                                                   L"No edition was given.|40049", L"No edition was given.|40049"}));
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(ModalHost, StrictReportsEveryUnscriptedDialogAndBox)
{
    backend.SetPolicy(TxModalPolicy::Strict);
    backend.ScriptBox(kBoxSaveChanges, IDNO);
    EXPECT_EQ(AfxMessageBox(kBoxSaveChanges, MB_YESNO), IDNO);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(AfxMessageBox(kBoxNoEdition, MB_ICONERROR), IDOK);
    CToolDialog dialog;
    dialog.DoModal();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find(L"40049"), std::wstring::npos);
    EXPECT_NE(failures[1].find(L"dialog 310"), std::wstring::npos);
    EXPECT_TRUE(logged.empty());
}

// Without a failure handler of its own, Strict ends the program with the reason.
TEST(ModalHostStrict, UnscriptedBoxEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessBackend strict(TxModalPolicy::Strict);
            AfxSetBackend(&strict);
            AfxMessageBox(L"Overwrite the file?", MB_YESNO);
        },
        "unscripted in strict mode: message box 0 \"Overwrite the file\\?\"");
}

} // namespace
