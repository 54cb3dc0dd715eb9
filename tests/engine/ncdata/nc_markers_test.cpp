// Bookmarks, executing-line markers and program moves: markers follow the text they mark.
#include <gtest/gtest.h>

#include "core/program_text.h"
#include "nc_data.h"

namespace {

class NcMarkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().Initialize();
        for (int f = 0; f < 2; ++f) {
            store().InsertData(0, -1);
            for (int i = 0; i < 30; ++i)
                store().InsertLine(0, f, i, L"N" + std::to_wstring(f * 100 + i));
        }
    }
    static CNcDataManager& store() { return CNcDataManager::GetInstance(); }
    static std::vector<std::pair<int, int>> bookmarks()
    {
        std::vector<std::pair<int, int>> out;
        int file = 0, line = 0;
        const int n = store().HasBookmark(0) ? 64 : 0;
        for (int i = 0; i < n; ++i) {
            if (!store().GetNextBookmark(0, file, line))
                break;
            if (!out.empty() && out.front() == std::make_pair(file, line))
                break;
            out.emplace_back(file, line);
        }
        return out;
    }
};

} // namespace

TEST_F(NcMarkers, BookmarksMoveWithInsertedAndDeletedLines)
{
    store().SetBookmark(0, 0, 10, 1);
    store().SetBookmark(0, 0, 20, 1);
    store().InsertText(0, 0, 15, 0, L"a\nb\nc\n");
    EXPECT_EQ(bookmarks(), (std::vector<std::pair<int, int>>{{0, 10}, {0, 23}}));
    EXPECT_EQ(store().IsBookmark(0, 0, 23), 1);
    store().DeleteText(0, 0, 9, 0, 12, 0);
    EXPECT_EQ(bookmarks(), (std::vector<std::pair<int, int>>{{0, 20}}));
}

TEST_F(NcMarkers, NextAndPreviousWrapAround)
{
    store().SetBookmark(0, 1, 5, 1);
    store().SetBookmark(0, 0, 7, 1);
    store().SetBookmark(0, 0, 3, 1);
    int file = 0, line = 0;
    ASSERT_EQ(store().GetPrevBookmark(0, file, line), 1);
    EXPECT_EQ(std::make_pair(file, line), std::make_pair(1, 5)) << "the last one right after creation";
    ASSERT_EQ(store().GetNextBookmark(0, file, line), 1);
    EXPECT_EQ(std::make_pair(file, line), std::make_pair(0, 3)) << "after the last comes the first";
    store().SetBookmark(0, 0, 3, 0);
    EXPECT_EQ(store().IsBookmark(0, 0, 3), 0);
}

TEST_F(NcMarkers, FileMovesCarryBookmarks)
{
    store().SetBookmark(0, 0, 4, 1);
    store().SetBookmark(0, 1, 6, 1);
    store().SwapData(0, 0, 1);
    EXPECT_EQ(bookmarks(), (std::vector<std::pair<int, int>>{{1, 4}, {0, 6}}));
    store().RemoveData(0, 1);
    EXPECT_EQ(bookmarks(), (std::vector<std::pair<int, int>>{{0, 6}}));
}

TEST_F(NcMarkers, ExecutingLineStaysValidAndKeepsItsPredecessor)
{
    store().SetExecLine(0, 1, 12);
    store().SetExecLine(0, 1, 14);
    store().DeleteText(0, 1, 10, 0, 15, 0);
    int file = -1, line = -1;
    ASSERT_EQ(store().GetExecLinePrev(0, file, line), 1);
    EXPECT_EQ(std::make_pair(file, line), std::make_pair(1, 10)) << "moved to the first deleted line";
    store().RemoveData(0, 1);
    ASSERT_EQ(store().GetExecLinePrev(0, file, line), 1);
    EXPECT_EQ(std::make_pair(file, line), std::make_pair(0, 0));
}

TEST_F(NcMarkers, ExecutingLineFollowsTheRunPositionOfTheRunText)
{
    // file 1 was inserted last, so its text is the run text
    store().SetExecLine(0, 1, 7);
    CNcData* data = const_cast<CNcData*>(store().GetNcData(0, 1));
    EXPECT_EQ(data->GetExecLine(), 7);
    int file = -1, line = -1;
    ASSERT_EQ(store().GetExecLine(0, file, line), 1);
    EXPECT_EQ(file, 0);
    EXPECT_EQ(line, -1) << "the first program is not what the interpreter runs";
}
