// The add-ins page on its own (one library ticked per kind, OK binds the manager) and the
// add-in keys it stores in the settings file.
#include "settings/env_file.h"
#include "options/options_addins_page.h"
#include "app/txshell_app.h"
#include "shell/app/app_env.h"
#include "tx_xml.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Two libraries that both load NC programs, one that also loads machine definitions.
struct OpenedPage {
    OpenedPage()
    {
        manager.AddEntry(kAddInLoadNc, L"TxAlphaU", L"alpha NC");
        manager.AddEntry(kAddInLoadNc, L"TxBetaU", L"beta NC");
        manager.AddEntry(kAddInLoadMch, L"TxAlphaU", L"alpha MCH");
        manager.SetAddInName(kAddInLoadNc, L"TxAlphaU");
        manager.ApplyNames();
        page.OnInitDialog();
    }
    std::vector<int> ticked() const
    {
        std::vector<int> rows;
        for (size_t i = 0; i < page.Entries().size(); ++i)
            if (page.Entries()[i].enabled)
                rows.push_back(static_cast<int>(i));
        return rows;
    }
    CTxAddInManager manager;
    CAddInsSetting page{&manager};
};

TEST(AddInsPage, OneLibraryPerKindAndOkBindsTheManager)
{
    OpenedPage opened;
    CAddInsSetting& page = opened.page;
    EXPECT_EQ(opened.ticked(), (std::vector<int>{0}));
    EXPECT_FALSE(page.Control(CAddInsSetting::kAdvanced).enabled) << "until a row is clicked";

    page.ToggleEntry(1); // beta for NC: alpha's NC row is unticked
    page.ToggleEntry(2); // alpha for MCH stays with beta for NC
    EXPECT_EQ(opened.ticked(), (std::vector<int>{1, 2}));
    EXPECT_EQ(opened.manager.kindMask, kAddInLoadNc) << "nothing changes before OK";
    page.WriteValues();
    EXPECT_EQ(opened.manager.kindMask, kAddInLoadNc | kAddInLoadMch);
    EXPECT_EQ(opened.manager.GetAddInName(kAddInLoadNc), L"TxBetaU");
    EXPECT_EQ(opened.manager.GetAddInName(kAddInLoadMch), L"TxAlphaU");

    page.ToggleEntry(1);
    page.ToggleEntry(2);
    page.ToggleEntry(-1);
    page.ToggleEntry(7);
    EXPECT_TRUE(opened.ticked().empty());
    page.WriteValues();
    EXPECT_EQ(opened.manager.kindMask, 0u) << "every row unticked: no kind bound";
    EXPECT_EQ(opened.manager.GetAddInName(kAddInLoadNc), L"");
}

TEST(AddInsPage, WithoutAddInsThePageIsEmptyAndChangesNothing)
{
    CAddInsSetting page(nullptr);
    page.OnInitDialog();
    EXPECT_TRUE(page.Entries().empty());
    EXPECT_EQ(page.Control(CAddInsSetting::kFolder).text, L"");
    EXPECT_TRUE(page.WriteValues());
}

class AddInKeys : public AppFolders {
protected:
    void SetUp() override { fs::create_directories(data() + "/txshell"); }
    std::wstring folder() const { return platFromUtf8(data() + "/txshell/"); }
    std::wstring file() const { return folder() + L"txshell2025.xml"; }
    // The key's value in the section (the folder lies in "Common", the names in the
    // edition's section "Qor").
    std::wstring Value(const wchar_t* key, const wchar_t* section = L"Qor") const
    {
        CTxXML xml;
        xml.m_rootName = L"config";
        xml.Load(file().c_str());
        if (CTxXMLSection* found = xml.FindSection(section))
            if (CTxXMLKey* item = xml.FindItem(found, key))
                return item->value;
        return L"<none>";
    }
};

TEST_F(AddInKeys, FolderAndBindingsAreStoredAndAnEmptyFolderKeepsTheNames)
{
    CEnvFile env(folder(), kEditionQor, 27);
    const auto names = [](int kind) { return kind == 0 ? std::wstring(L"TxAlphaU") : std::wstring(); };
    ASSERT_EQ(env.SaveAddInSettings(L"/opt/addins", names), 1);
    EXPECT_EQ(Value(L"AddInsPath", L"Common"), L"/opt/addins");
    EXPECT_EQ(Value(L"AddInLoadNCU"), L"TxAlphaU");
    EXPECT_EQ(Value(L"AddInLoadNCU", L"Common"), L"<none>");
    EXPECT_EQ(Value(L"AddInLoadMCHU"), L"<none>");

    // a kind the manager no longer binds loses its key
    ASSERT_EQ(env.SaveAddInSettings(L"/opt/addins", [](int) { return std::wstring(); }), 1);
    EXPECT_EQ(Value(L"AddInLoadNCU"), L"<none>");

    ASSERT_EQ(env.SaveAddInSettings(L"/opt/addins", names), 1);
    ASSERT_EQ(env.SaveAddInSettings(L"", [](int) { return std::wstring(); }), 1);
    EXPECT_EQ(Value(L"AddInsPath", L"Common"), L"<none>");
    EXPECT_EQ(Value(L"AddInLoadNCU"), L"TxAlphaU") << "an empty folder leaves the names";

    // what is stored is what the next start reads
    CEnvFile again(folder(), kEditionQor, 27);
    ASSERT_EQ(again.SaveAddInSettings(L"/opt/addins", names), 1);
    ASSERT_TRUE(again.Load(1));
    EXPECT_EQ(again.AddInFolder(), L"/opt/addins");
    EXPECT_EQ(again.AddInName(0), L"TxAlphaU");
}

// A file written before the names moved to the edition's section keeps its add-ins: they
// are read from "Common" where the edition's section lacks them, and the next save moves
// them there.
TEST_F(AddInKeys, NamesAnOlderFileKeptInCommonAreReadAndMovedOnSave)
{
    writeBytes(file(), "<config><Common><AddInsPath>/opt/addins</AddInsPath><AddInLoadNCU>TxAlphaU</AddInLoadNCU>"
                       "<AddInSaveNCU>TxStaleU</AddInSaveNCU></Common>"
                       "<Qor><AddInSaveNCU>TxBetaU</AddInSaveNCU></Qor></config>");

    CEnvFile env(folder(), kEditionQor, 27);
    ASSERT_TRUE(env.Load(1));
    EXPECT_EQ(env.AddInName(0), L"TxAlphaU");
    EXPECT_EQ(env.AddInName(1), L"TxBetaU") << "the edition's own name wins";

    const auto names = [&env](int kind) { return env.AddInName(kind); };
    ASSERT_EQ(env.SaveAddInSettings(L"/opt/addins", names), 1);
    EXPECT_EQ(Value(L"AddInLoadNCU"), L"TxAlphaU");
    EXPECT_EQ(Value(L"AddInSaveNCU"), L"TxBetaU");
    EXPECT_EQ(Value(L"AddInLoadNCU", L"Common"), L"<none>");
    EXPECT_EQ(Value(L"AddInSaveNCU", L"Common"), L"<none>");
}

} // namespace
