// The macro debugger's layout file: what one session saves, the next reads back per dialect;
// the stored entry lists shrink without leaving stale keys, a gap ends a list, and a file that
// is no document is neither read nor rewritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/mdbg_file.h"
#include "support/scratch_folder.h"

namespace {

class MdbgFile : public ::testing::Test {
protected:
    std::wstring folder() const { return scratch_.folder() + L"/"; }
    std::string fileText() const { return readBytes(folder() + L"mdbg.xml"); }
    void writeFile(const std::string& text) const { writeBytes(folder() + L"mdbg.xml", text); }
    TempFolder scratch_;
};

using Entries = std::vector<std::wstring>;

TEST_F(MdbgFile, FirstSaveWritesTheKeysInTheFileLayoutAndTheNextSessionReadsThemBack)
{
    {
        CMdbgFile file(folder(), 2);
        ASSERT_TRUE(file.Loaded()); // a missing file is an empty document
        const Entries first{L"#100"}, second;
        EXPECT_TRUE(file.MdbgSaveListColumns(0, 3, nullptr));
        EXPECT_TRUE(file.MdbgSaveListColumns(1, 1, nullptr));
        EXPECT_TRUE(file.MdbgSaveListColumns(2, 1, nullptr));
        EXPECT_TRUE(file.MdbgSaveListColumns(3, 1, &first));
        EXPECT_TRUE(file.MdbgSaveListColumns(4, 1, &second));
    }
    const std::string text = fileText();
    const char* const order[] = {"<MacroDebugger>", "  <Macro02>",      "    <LOColumn>3</LOColumn>",
                                 "    <COColumn>1</COColumn>",          "    <SYColumn>1</SYColumn>",
                                 "    <WF00000000>1</WF00000000>",      "    <WF00000001>#100</WF00000001>",
                                 "    <WFColumn>1</WFColumn>",          "    <WS00000000>0</WS00000000>",
                                 "    <WSColumn>1</WSColumn>",          "  </Macro02>"};
    size_t at = 0;
    for (const char* line : order) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order in\n" << text;
        at = found;
    }

    CMdbgFile again(folder(), 2);
    struct Case {
        int type;
        int columns;
        Entries entries;
    };
    const Case cases[] = {{0, 3, {}}, {1, 1, {}}, {2, 1, {}}, {3, 1, {L"#100"}}, {4, 1, {}}};
    for (const Case& c : cases) {
        int columns = -1;
        Entries entries;
        EXPECT_TRUE(again.MdbgLoadListColumns(c.type, columns, &entries)) << c.type;
        EXPECT_EQ(columns, c.columns) << c.type;
        EXPECT_EQ(entries, c.entries) << c.type;
    }
}

TEST_F(MdbgFile, DialectsKeepSeparateSectionsAndAnUnknownListIsRefused)
{
    const Entries fanucWatch{L"#1", L"#500+#501", L"[#3 EQ 0]"}, otherWatch{L"R1"};
    {
        CMdbgFile file(folder(), 2);
        EXPECT_TRUE(file.MdbgSaveListColumns(3, 1, &fanucWatch));
        EXPECT_FALSE(file.MdbgSaveListColumns(5, 1, nullptr));
        EXPECT_FALSE(file.MdbgSaveListColumns(-1, 1, nullptr));
    }
    {
        CMdbgFile file(folder(), 17);
        EXPECT_EQ(file.Section(), L"Macro17");
        EXPECT_TRUE(file.MdbgSaveListColumns(3, 1, &otherWatch));
    }
    for (const auto& [id, expected] : {std::pair{2L, fanucWatch}, std::pair{17L, otherWatch}}) {
        CMdbgFile file(folder(), id);
        int columns = 0;
        Entries entries;
        EXPECT_TRUE(file.MdbgLoadListColumns(3, columns, &entries));
        EXPECT_EQ(entries, expected) << id;
        EXPECT_FALSE(file.MdbgLoadListColumns(5, columns, &entries));
    }
    CMdbgFile unknown(folder(), 3);
    int columns = 9;
    Entries entries;
    EXPECT_TRUE(unknown.MdbgLoadListColumns(0, columns, &entries));
    EXPECT_EQ(columns, 0) << "a dialect without a section reads no column count";
    EXPECT_TRUE(entries.empty());
}

TEST_F(MdbgFile, ASmallerListRemovesTheOlderKeysAndAGapEndsTheList)
{
    {
        CMdbgFile file(folder(), 2);
        const Entries three{L"#1", L"#2", L"#3"};
        file.MdbgSaveListColumns(3, 1, &three);
    }
    {
        CMdbgFile file(folder(), 2);
        const Entries none;
        file.MdbgSaveListColumns(3, 1, &none);
    }
    EXPECT_EQ(fileText().find("WF00000001"), std::string::npos) << fileText();
    EXPECT_NE(fileText().find("<WF00000000>0</WF00000000>"), std::string::npos) << fileText();

    writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MacroDebugger>\n  <Macro02>\n"
              "    <WF00000000>3</WF00000000>\n    <WF00000001>#7</WF00000001>\n    <WF00000003>#9</WF00000003>\n"
              "    <LOColumn>7</LOColumn>\n  </Macro02>\n</MacroDebugger>\n");
    CMdbgFile file(folder(), 2);
    int columns = 0;
    Entries entries;
    EXPECT_TRUE(file.MdbgLoadListColumns(3, columns, &entries));
    EXPECT_EQ(entries, Entries{L"#7"});
    EXPECT_TRUE(file.MdbgLoadListColumns(0, columns, nullptr));
    EXPECT_EQ(columns, 7) << "the file gives the stored count; the panes bound it";
}

TEST_F(MdbgFile, AFileThatIsNoDocumentIsNeitherReadNorRewritten)
{
    const std::string damaged = "<MacroDebugger><Macro02><LOColumn>2</LOColumn><!-- a comment never closed";
    writeFile(damaged);
    {
        CMdbgFile file(folder(), 2);
        EXPECT_FALSE(file.Loaded());
        int columns = 0;
        EXPECT_FALSE(file.MdbgLoadListColumns(0, columns, nullptr));
        EXPECT_FALSE(file.MdbgSaveListColumns(0, 4, nullptr));
    }
    EXPECT_EQ(fileText(), damaged);
}

} // namespace
