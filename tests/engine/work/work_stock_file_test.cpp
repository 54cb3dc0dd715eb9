// Work files of tile stocks: a saved work reopens to the same bytes, and work files that
// are truncated or carry a turning body are refused while the engine goes on.
#include "engine/work/work_stock_fixture.h"

namespace {

TEST_F(WorkTileTest, SavedWorkReopensToTheSameBytes)
{
    const std::wstring first = savedBox();
    EXPECT_EQ(guiIsModifiedStock(0), 0);
    ASSERT_EQ(guiFileOpenWrk(0, first.c_str()), 0);
    const std::wstring second = tempFolder_ + L"again.wrk";
    files_.push_back(second);
    ASSERT_EQ(guiFileSaveWrk(0, -1, second.c_str()), 0);
    const std::string bytes = readAll(first);
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(0, 18), "TARVEX_FILE_HEADER");
    EXPECT_EQ(bytes, readAll(second));
}

TEST_F(WorkTileTest, BrokenWorkFilesAreRefusedAndTheEngineGoesOn)
{
    const std::string good = readAll(savedBox());
    std::string turning = good;
    turning[105] = '1'; // "WORK_FILE1": a turning body
    const std::string files[] = {good.substr(0, good.size() / 2), turning};
    for (const std::string& bytes : files) {
        msgRebuildFilteredList(0);
        const std::wstring path = writeFile(bytes, L"broken-");
        EXPECT_EQ(guiFileOpenWrk(0, path.c_str()), kEngErrRead);
        ASSERT_NE(msgList()->first, nullptr);
        EXPECT_EQ(msgList()->first->msg.code, -3909);
        EXPECT_EQ(std::wstring(msgList()->first->msg.text),
                  L"The stock of a work cannot be built or its work file cannot be loaded.");
        // the work went back to its shape and still cuts
        ASSERT_NE(wrkTileBassOf(0), nullptr);
        EXPECT_NEAR(slVolumeBass(wrkTileBassOf(0)), 40 * 30 * 20, 40 * 30 * 20 * 0.03);
    }
}

} // namespace
