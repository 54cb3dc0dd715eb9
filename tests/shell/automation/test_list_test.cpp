// The regression-test list: what a list file gives, which items make it unreadable, and
// that a written list reads back as the same items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/test_list.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tx_xml.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder and turns XML text into a file that CTxTestList can load. Every
// Write goes to the same list.xml and replaces the text before it, so a path returned earlier then
// leads to the newer text.
class TestListFile : public ::testing::Test {
protected:
    std::wstring Write(const std::string& text)
    {
        const fs::path path = scratch_.path() / "list.xml";
        std::ofstream(path) << text;
        return platFromUtf8(path.string());
    }
    const TempFolder scratch_{"testlist-"};
};

TEST_F(TestListFile, ItemsReadWithTheirDefaults)
{
    CTxTestList list;
    // The first item fills every field; the second has values that cannot be used, to show which
    // default each one falls back to.
    ASSERT_TRUE(list.LoadFile(Write("<TestList>"
                                    "<Item><ID>7</ID><SubID>3</SubID><Project>jobs/a &amp; b.prjx</Project>"
                                    "<EnvXml>env/one.xml</EnvXml><Ncdata>a.nc</Ncdata><Ncdata></Ncdata><Ncdata>b.nc</Ncdata>"
                                    "<Type>4</Type><DontAnimation>true</DontAnimation><Index>2</Index></Item>"
                                    "<Item><ID>8</ID><SubID>x</SubID><Project>b.prjx</Project><Type>-1</Type>"
                                    "<DontAnimation>yes</DontAnimation><Index>two</Index></Item>"
                                    "<TestDataRoot>/data/root</TestDataRoot></TestList>")));
    // Fatal, because the lines below index both items.
    ASSERT_EQ(list.Items().size(), 2u);
    const TestItem& a = list.Items()[0];
    EXPECT_EQ(a.ID, 7);
    EXPECT_EQ(a.SubID, 3);
    EXPECT_EQ(a.Project, L"jobs/a & b.prjx");
    EXPECT_EQ(a.EnvXml, L"env/one.xml");
    EXPECT_EQ(a.Ncdata, (std::vector<std::wstring>{L"a.nc", L"b.nc"})) << "an empty Ncdata is passed over";
    EXPECT_EQ(a.Type, 4u);
    EXPECT_TRUE(a.DontAnimation);
    EXPECT_EQ(a.Index, 2);
    const TestItem& b = list.Items()[1];
    // A SubID that is present but unreadable becomes 1 and the item stays, whereas a missing SubID
    // or an unreadable ID empties the whole list, as the malformed cases show.
    EXPECT_EQ(b.SubID, 1) << "a SubID that is not a number";
    EXPECT_EQ(b.Type, 0u);
    EXPECT_FALSE(b.DontAnimation);
    EXPECT_EQ(b.Index, -1);
    EXPECT_EQ(b.EnvXml, L"");
    EXPECT_EQ(list.m_strDataRoot, L"/data/root");
}

// One malformed item makes the whole list item-less; an unreadable file keeps the items the
// list had.
TEST_F(TestListFile, MalformedItemsEmptyTheList)
{
    // Placed ahead of each malformed item, so an empty result proves that an item already read is
    // dropped too.
    const std::string good = "<Item><ID>1</ID><SubID>1</SubID><Project>a.prjx</Project></Item>";
    const struct {
        const char* what;
        std::string second;
    } cases[] = {
        {"no Project", "<Item><ID>2</ID><SubID>1</SubID></Item>"},
        {"an empty Project", "<Item><ID>2</ID><SubID>1</SubID><Project></Project></Item>"},
        {"no SubID", "<Item><ID>2</ID><Project>b.prjx</Project></Item>"},
        {"no ID", "<Item><SubID>1</SubID><Project>b.prjx</Project></Item>"},
        {"an ID that is not a number", "<Item><ID>2x</ID><SubID>1</SubID><Project>b.prjx</Project></Item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTxTestList list;
        // The result is true although no item survives: it tells that the file could be read, not
        // that its items were good, so a caller has to look at Items() as well.
        EXPECT_TRUE(list.LoadFile(Write("<TestList>" + good + c.second + "</TestList>")));
        EXPECT_TRUE(list.Items().empty());
    }
    CTxTestList list;
    ASSERT_TRUE(list.LoadFile(Write("<TestList>" + good + "</TestList>")));
    EXPECT_FALSE(list.LoadFile(platFromUtf8((scratch_.path() / "missing.xml").string())));
    // Text without any XML counts as unreadable, like the missing file, while a well-formed
    // document with another root loads and clears the items.
    EXPECT_FALSE(list.LoadFile(Write("")));
    EXPECT_EQ(list.Items().size(), 1u);
    EXPECT_TRUE(list.LoadFile(Write("<Other/>"))) << "no TestList: a list without items";
    EXPECT_TRUE(list.Items().empty());
}

TEST_F(TestListFile, WrittenListsReadBackTheSame)
{
    CTxTestList list;
    TestItem item;
    item.ID = 12;
    item.SubID = 2;
    // The angle brackets must be escaped on writing, or the project name would break the XML when
    // it is read back.
    item.Project = L"p <1>.prjx";
    item.Ncdata = {L"x.nc"};
    list.AddItem(item); // DontAnimation false, Index -1: neither is written
    // The same object is changed and added again, so the second item keeps SubID 2, the project
    // and x.nc from the first.
    item.ID = 13;
    item.EnvXml = L"e.xml";
    item.DontAnimation = true;
    item.Index = 5;
    item.Type = 9;
    list.AddItem(item);
    list.m_strDataRoot = L"/root";
    const std::wstring xml = list.WriteXml();
    // the first item has neither DontAnimation nor Index
    EXPECT_GT(xml.find(L"DontAnimation"), xml.find(L"<ID>13</ID>"));
    // find gives the first hit, so an Index written for item 12 would lie before the ID of item 13
    // and fail here.
    EXPECT_GT(xml.find(L"<Index>"), xml.find(L"<ID>13</ID>"));
    std::ofstream(scratch_.path() / "w.xml") << platToUtf8(xml);
    CTxTestList back;
    ASSERT_TRUE(back.LoadFile(platFromUtf8((scratch_.path() / "w.xml").string())));
    EXPECT_EQ(back.Items(), list.Items());
    EXPECT_EQ(back.m_strDataRoot, L"/root");

    // The argument is a position, not an ID: removing 0 drops item 12 and leaves 13.
    back.RemoveItem(0);
    ASSERT_EQ(back.Items().size(), 1u);
    EXPECT_EQ(back.Items()[0].ID, 13);
    // The root passed in wins over the /root stored in the file.
    EXPECT_TRUE(back.LoadFileWithRoot(platFromUtf8((scratch_.path() / "w.xml").string()), L"/other"));
    EXPECT_EQ(back.m_strDataRoot, L"/other");
}

TEST(TestListNames, LogFoldersAndReports)
{
    TestItem item;
    item.ID = 7;
    item.SubID = 3;
    // The ID is padded to five digits and the SubID to two, so 7 and 3 give 00007_03. The ending
    // follows from the edition flag; 0x11 has two bits set and gives no name at all.
    EXPECT_EQ(TestLogFolderName(item, 0x10), L"TestLogs_00007_03_QR");
    EXPECT_EQ(TestLogFolderName(item, 0x11), L"") << "not one edition";
    // A slash is added only where the folder lacks one, so both spellings of the folder give a
    // single separator.
    EXPECT_EQ(TestLogFolder(L"/logs/", L"TestLogs_00007_03_QR"), L"/logs/TestLogs_00007_03_QR");
    EXPECT_EQ(TestLogFolder(L"/logs", L"n"), L"/logs/n");
    EXPECT_EQ(TestLogFolder(L"/logs", L""), L"/logs/");
    EXPECT_EQ(TestItemLine(item), "15225,4294967295\n") << "no Index: -1 as unsigned";
    // Only the number after the comma follows Index; the first one stays the same.
    item.Index = 4;
    EXPECT_EQ(TestItemLine(item), "15225,4\n");
    EXPECT_EQ(TestItemPath(L"/root", L"a/b.prjx"), L"/root/a/b.prjx");
    EXPECT_EQ(TestItemPath(L"/root/", L"b.prjx"), L"/root/b.prjx");
    // An empty path stays empty and does not turn into the root folder itself.
    EXPECT_EQ(TestItemPath(L"/root", L""), L"") << "no settings file: the option defaults";
}

} // namespace
