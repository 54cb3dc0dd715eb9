// Forms inside a form: a page of a tab control that is a form of its own takes input only
// while its tab is chosen, a child page's change counts as its host page's, and the links
// a host and its children keep are refused where they would make no tree.
#include "form_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "property_sheet.h"

namespace {

constexpr UINT kHost = 0x7C00, kChildA = 0x7C01, kChildB = 0x7C02, kSheet = 0x7C03;
constexpr UINT kTabs = 0x7C10, kFormA = 0x7C11, kFormB = 0x7C12, kHostEdit = 0x7C13, kName = 0x7C20;

using K = TxFormKind;
// two pages below the tabs, each a form of its own, and an edit of the host's own
constexpr TxFormItem kHostItems[] = {
    {kTabs, K::Tab, 0, 0, 0, 3, 2},
    {kFormA, K::ChildForm, 0, 1, 0, 2, 2, 0},
    {kFormB, K::ChildForm, 0, 1, 0, 2, 2, 1},
    {kHostEdit, K::Edit, 0, 3, 0},
};
constexpr TxFormItem kChildItems[] = {{kName, K::Edit, 0, 0, 0}};
[[maybe_unused]] const bool g_added = (AfxAddFormLayout({kHost, 0, kHostItems}), AfxAddFormLayout({kChildA, 0, kChildItems}),
                                       AfxAddFormLayout({kChildB, 0, kChildItems}), true);

class ChildPage : public CTxPropertyPage {
public:
    explicit ChildPage(UINT id) : CTxPropertyPage(id) {}
    BOOL OnInitDialog() override
    {
        ++inits;
        return CTxPropertyPage::OnInitDialog();
    }
    int inits = 0;
};

class HostPage : public CTxPropertyPage {
public:
    HostPage() : CTxPropertyPage(kHost) {}
    BOOL OnInitDialog() override
    {
        SetItems(kTabs, {L"First", L"Second"});
        made = CreateChild(kFormA, a) && CreateChild(kFormB, b);
        return CTxPropertyPage::OnInitDialog();
    }
    BOOL WriteValues() override
    {
        ++writes;
        return TRUE;
    }
    ChildPage a{kChildA}, b{kChildB};
    bool made = false;
    int writes = 0;
};

TEST(ChildForm, AChildPageTakesInputOnlyWhileItsTabIsChosen)
{
    HostPage host;
    host.OnInitDialog();
    ASSERT_TRUE(host.made);
    EXPECT_EQ(host.Child(kFormA), &host.a);
    EXPECT_EQ(host.FormChild(kFormB), &host.b);
    EXPECT_EQ(host.a.HostForm(), &host);
    EXPECT_EQ(host.a.inits, 1);

    const struct {
        int tab;
        const wchar_t* typed;
        const wchar_t* first;
        const wchar_t* second;
    } cases[] = {
        {0, L"one", L"one", L""},
        {1, L"two", L"one", L"two"},
        {0, L"three", L"three", L"two"},
    };
    for (const auto& c : cases) {
        host.FormSelected(kTabs, c.tab);
        EXPECT_EQ(host.a.IsShown(kName), c.tab == 0);
        EXPECT_EQ(host.b.IsShown(kName), c.tab == 1);
        host.a.FormTyped(kName, c.typed);
        host.b.FormTyped(kName, c.typed);
        EXPECT_EQ(host.a.Control(kName).text, c.first) << "tab " << c.tab;
        EXPECT_EQ(host.b.Control(kName).text, c.second) << "tab " << c.tab;
    }
    // a hidden host control hides its child whatever tab is chosen
    host.Control(kTabs).visible = false;
    EXPECT_FALSE(host.a.IsShown(kName));
    EXPECT_FALSE(host.b.IsShown(kName));
}

TEST(ChildForm, AChildPagesChangeIsWrittenWithItsHostPage)
{
    class Sheet : public CTxPropertySheet {
    public:
        Sheet() : CTxPropertySheet(kSheet, 0, 0) { AddPage(&host); }
        HostPage host;
    } sheet;
    sheet.OnInitDialog();
    EXPECT_FALSE(sheet.host.IsModified());
    sheet.host.a.FormTyped(kName, L"changed");
    EXPECT_TRUE(sheet.host.a.IsModified());
    EXPECT_TRUE(sheet.host.IsModified());
    sheet.OnOK();
    EXPECT_EQ(sheet.host.writes, 1);
    EXPECT_EQ(sheet.m_nModalResult, IDOK);
}

TEST(ChildForm, OnlyAChildFormControlHoldsAChildAndAChildHasOneHost)
{
    HostPage host, other;
    ChildPage page{kChildA};
    EXPECT_FALSE(host.CreateChild(kHostEdit, page)) << "an edit holds no form";
    EXPECT_FALSE(host.CreateChild(0x7CFF, page)) << "no such control";
    EXPECT_FALSE(host.CreateChild(kFormA, host)) << "a form inside itself";
    EXPECT_EQ(page.HostForm(), nullptr);

    EXPECT_TRUE(host.CreateChild(kFormA, page));
    EXPECT_FALSE(other.CreateChild(kFormA, page)) << "hosted elsewhere already";
    EXPECT_FALSE(host.CreateChild(kFormB, page)) << "in another control of the same host";
    // made again when the host opens again: the same window, filled again
    EXPECT_TRUE(host.CreateChild(kFormA, page));
    EXPECT_EQ(page.inits, 2);

    // a host that goes lets its child go, and a child that goes leaves no link behind
    auto child = std::make_unique<ChildPage>(kChildB);
    {
        HostPage shortLived;
        EXPECT_TRUE(shortLived.CreateChild(kFormB, *child));
    }
    EXPECT_EQ(child->HostForm(), nullptr);
    EXPECT_TRUE(other.CreateChild(kFormB, *child));
    child.reset();
    EXPECT_EQ(other.Child(kFormB), nullptr);
}

} // namespace
