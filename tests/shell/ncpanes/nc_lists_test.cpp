// The NC code reference list read from the file beside a machine definition, and the
// program-number tree's channel roots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ncpanes/nc_code_list.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeaderHidingGroup =
    "<NcCodeList><Head><FontSize>12</FontSize><NameNcCode>Code</NameNcCode><NameNote>Note</NameNote>"
    "<NameFunction>Function</NameFunction><ShowGroup>0</ShowGroup><PosNcCode>0</PosNcCode><PosNote>1</PosNote>"
    "<PosFunction>2</PosFunction><PosGroup>3</PosGroup><WidthNote>200</WidthNote></Head>"
    "<A><NcCode>G00</NcCode><Function>Rapid</Function><Group>01</Group><Note>positioning</Note></A>"
    "<B><NcCode>G01</NcCode><Function>Line</Function><Group>01</Group></B>"
    "<C><NcCode>M30</NcCode><Function>End</Function><Note>rewind</Note></C></NcCodeList>";

class NcCodeList : public ::testing::Test {
protected:
    std::wstring Machine(const char* xml)
    {
        const fs::path machine = folder_.path() / "lathe.mch";
        std::ofstream(machine) << "machine";
        if (xml)
            std::ofstream(folder_.path() / "lathe.xml") << xml;
        return platFromUtf8(machine.string());
    }
    const TempFolder folder_{"nc-code-list-"};
};

TEST_F(NcCodeList, TheListBesideTheMachineShowsItsEntriesInTheColumnsItsHeaderOrders)
{
    CNcCodeList dialog(Machine(kHeaderHidingGroup));
    EXPECT_EQ(fs::path(platToUtf8(dialog.File().m_strPath)).filename(), "lathe.xml");
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.RowCount(), 3);
    EXPECT_EQ(dialog.ShownFields(), (std::vector<int>{CNcCodeListFile::kCode, CNcCodeListFile::kNote, CNcCodeListFile::kFunction}));
    EXPECT_EQ(dialog.List().GetColumnCount(), 3);
    EXPECT_EQ(dialog.File().m_nFontSize, 12);
    struct Cell {
        int row, column;
        const wchar_t* text;
    } cells[] = {{0, 0, L"G00"}, {0, 1, L"positioning"}, {0, 2, L"Rapid"}, {1, 1, L""}, {2, 0, L"M30"},
                 {2, 2, L"End"}, {3, 0, L""}, {0, 3, L""}};
    for (const Cell& c : cells)
        EXPECT_EQ(dialog.CellText(c.row, c.column), c.text) << c.row << "," << c.column;
    EXPECT_EQ(dialog.List().GetColumnWidth(1), 200);
}

TEST_F(NcCodeList, WithoutAFileOrWithAnotherRootTheListOpensEmptyWithItsDefaultColumns)
{
    for (const char* xml : {static_cast<const char*>(nullptr), "<Other><A><NcCode>G00</NcCode></A></Other>", ""}) {
        fs::remove(folder_.path() / "lathe.xml");
        CNcCodeList dialog(Machine(xml));
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.RowCount(), 0);
        EXPECT_EQ(dialog.List().GetColumnCount(), 4);
        EXPECT_EQ(dialog.List().GetColumnWidth(0), 80);
    }
    CNcCodeList none(L"");
    none.OnInitDialog();
    EXPECT_EQ(none.RowCount(), 0);
}

TEST(NcPgnoTree, OneRootPerChannelTheEngineHasAndNoneBeyond)
{
    CNcPgnoTreeCtrl tree;
    tree.RebuildTree(-1);
    ASSERT_NE(tree.GetRoot(0), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetRoot(0)), L"CH 1");
    EXPECT_EQ(tree.GetRoot(1), nullptr);
    tree.Expand(tree.GetRoot(0), TVE_EXPAND);
    tree.RebuildTree(0);
    EXPECT_TRUE(tree.IsExpanded(tree.GetRoot(0))) << "a rebuilt root opens as it was";
    tree.RebuildTree(3);
    EXPECT_EQ(tree.GetRoot(3), nullptr);
    EXPECT_EQ(tree.GetItemChannel(tree.GetRoot(0)), 0);
    EXPECT_EQ(tree.SetMarker(tree.GetRoot(0), kPgnoShow), -1) << "a channel root is no program";
    EXPECT_EQ(tree.GetItemChannel(nullptr), -1);
}

} // namespace
