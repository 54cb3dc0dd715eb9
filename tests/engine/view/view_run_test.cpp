// The 3D view through runs of the example job: view slots, the tool path the run leaves,
// drawing on the view's surface and screenshots as PNG.
#include "engine/view/view_fixture.h"

#include "core/message_list.h"
#include "core/program_text.h"
#include "engine/core/engine_fixture.h"
#include "view/tool_path.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

const Rgb kCuttingColour{0, 255, 255};
const Rgb kRapidColour{255, 255, 0};

// A point of the facing pass along X at Y 40 and a point of the rapid to the pocket.
const txpos kFacingPoint{50, 40, 29};
const txpos kRapidPoint{40, 40, 35};

TEST_F(ViewJobTest, SixMainViewsThenRefusedAndNumbersBeyondEightRefused)
{
    std::vector<std::unique_ptr<PlatDrawSurface>> surfaces;
    std::string error;
    for (long expected = 0; expected < 6; ++expected) {
        surfaces.push_back(platCreatePbufferSurface(kWidth, kHeight, &error));
        ASSERT_NE(surfaces.back(), nullptr) << error;
        EXPECT_EQ(openView(surfaces.back().get()), expected);
    }
    EXPECT_EQ(openView(), -9996);
    EXPECT_EQ(allMessageCodes().back(), -9996);

    EXPECT_EQ(guiTermTxView(2), 0);
    EXPECT_EQ(openView(), 2) << "a closed slot is free again";
    for (const long number : {9L, 15L, -1L}) {
        EXPECT_EQ(guiDrawTxView(number), -1) << number;
        EXPECT_EQ(guiSetSizeTxView(number, 10, 10), -1) << number;
        EXPECT_EQ(guiSetPlaneTxView(number, 0), -1) << number;
    }
    EXPECT_EQ(guiInitTxView(nullptr, nullptr, kWidth, kHeight, nullptr), -1);
    for (long number = 0; number < 6; ++number)
        EXPECT_EQ(guiTermTxView(number), 0);
}

TEST_F(ViewJobTest, BadSizesAndPlanesLeaveTheViewAsItWas)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    const std::array<int, 2> before = shownAt(view, kFacingPoint);
    for (const auto& size : {std::array<long, 2>{0, 300}, {400, 0}, {-5, 300}})
        EXPECT_EQ(guiSetSizeTxView(view, size[0], size[1]), -1);
    for (const long plane : {-1L, 4L, 10L})
        EXPECT_EQ(guiSetPlaneTxView(view, plane), -1);
    EXPECT_EQ(shownAt(view, kFacingPoint), before);
}

TEST_F(ViewJobTest, TheRunsToolPathIsChainedAndAResetLeavesOneBlock)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::vector<ToolPathBlock>& chain = viewPathDisplayChain();
    ASSERT_FALSE(chain.empty());
    size_t points = 0;
    bool passedFacingPoint = false;
    for (const ToolPathBlock& block : chain)
        for (const ToolPathPoint& p : block.points) {
            ++points;
            passedFacingPoint |= p.point.z == 29 && p.point.x == 110 && p.stepType == 3;
        }
    EXPECT_GT(points, 39u) << "every cutting move and the rapids";
    EXPECT_TRUE(passedFacingPoint);

    treset_sw(0);
    ASSERT_EQ(viewPathDisplayChain().size(), 1u);
    EXPECT_EQ(viewPathDisplayChain()[0].number, 9999);
    EXPECT_TRUE(viewPathDisplayChain()[0].points.empty());
}

TEST_F(ViewJobTest, ARunDrawsItsToolPathIntoTheView)
{
    const long view = openView();
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    // the run redrew the view at each step: no explicit draw here
    const Picture shown = surfacePixels();
    const auto facing = shownAt(view, kFacingPoint);
    const auto rapid = shownAt(view, kRapidPoint);
    EXPECT_TRUE(shown.near(facing[0], facing[1], kCuttingColour)) << facing[0] << "," << facing[1];
    EXPECT_TRUE(shown.near(rapid[0], rapid[1], kRapidColour)) << rapid[0] << "," << rapid[1];
    EXPECT_EQ(shown.at(2, 2), shown.at(kWidth - 3, kHeight - 3)) << "the background";

    // hiding the tool-path layer is the view's own display word; guiSetRedraw(0) stops drawing
    guiSetRedraw(0);
    guiSetRedraw(0);
    guiSetRedraw(1);
    guiSetRedraw(1);
    guiSetRedraw(1); // one too many: the count stays at zero
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_TRUE(surfacePixels().near(facing[0], facing[1], kCuttingColour));
}

TEST_F(ViewJobTest, TheRemovedVolumeIsTheSameWithAViewFollowingTheRun)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double withoutView = jobStockVolume();
    ASSERT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
    ASSERT_EQ(openView(), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    EXPECT_DOUBLE_EQ(jobStockVolume(), withoutView);
}

TEST_F(ViewJobTest, AScreenshotIsAPngOfTheViewAtTheAskedSize)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::wstring path = scratch_.file(L"view.png");
    const auto sink = platCreatePngFileSink(path);
    ASSERT_EQ(guiPrintTxView(view, sink.get(), 1, 800, 600), 0);
    const Picture picture = readPng(path);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // the same view at twice the size: a point lands at twice its place within a pixel
    const auto facing = shownAt(view, kFacingPoint);
    EXPECT_TRUE(picture.near(facing[0] * 2, facing[1] * 2, kCuttingColour, 3));
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(path) + ".tmp"));
}

TEST_F(ViewJobTest, AGraphicDumpWritesEveryDrawingOfTheViewUntilClosed)
{
    const long view = openView();
    ASSERT_EQ(guiSetPlaneTxView(view, 3), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const std::wstring folder = scratch_.file(L"dump");
    std::filesystem::create_directory(platToUtf8(folder));
    const auto frame = [&](int n) { return folder + L"/frame_000" + std::to_wstring(n) + L".png"; };
    EXPECT_EQ(guiOpenGraphicDump(view, L""), -1);
    EXPECT_EQ(guiOpenGraphicDump(9, folder.c_str()), -1);
    ASSERT_EQ(guiOpenGraphicDump(view, folder.c_str()), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    ASSERT_EQ(guiRotateKeyTxView(view, 30, 0), 0);
    const Picture shown = surfacePixels();
    const Picture first = readPng(frame(1)), second = readPng(frame(2));
    ASSERT_EQ(second.width, kWidth);
    ASSERT_EQ(second.height, kHeight);
    EXPECT_EQ(second.rgba, shown.rgba) << "the dump holds what the view shows";
    EXPECT_NE(first.rgba, second.rgba);
    ASSERT_EQ(guiCloseGraphicDump(view), 0);
    ASSERT_EQ(guiDrawTxView(view), 0);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(frame(3))));

    // A folder that cannot take the files costs the dump, not the drawing.
    ASSERT_EQ(guiOpenGraphicDump(view, scratch_.file(L"missing/dump").c_str()), 0);
    EXPECT_EQ(guiDrawTxView(view), 0);
    EXPECT_EQ(guiCloseGraphicDump(view), 0);
}

TEST_F(ViewJobTest, AScreenshotToAnUnwritablePathFailsWithoutAFile)
{
    const long view = openView();
    const std::wstring path = scratch_.file(L"missing-folder/view.png");
    const auto sink = platCreatePngFileSink(path);
    EXPECT_EQ(guiPrintTxView(view, sink.get(), 1, 80, 60), -1);
    EXPECT_EQ(allMessageCodes().back(), -3);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(path)));
    EXPECT_EQ(guiPrintTxView(view, sink.get(), 1, 0, 60), -1);
    EXPECT_EQ(guiPrintTxView(9, sink.get(), 1, 80, 60), -1);
}

} // namespace

namespace {

// The GUI thread turns, draws and prints the view while the run thread cuts and redraws it
// at every step: the engine lock keeps one thread at a time in GL, and the run removes
// what it removes without a view.
TEST_F(ViewJobTest, TheGuiThreadDrawsWhileTheRunRedraws)
{
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double withoutView = jobStockVolume();
    ASSERT_EQ(jobBuildStock(job_, jobTestFineness()), 0);
    const long view = openView();
    ASSERT_EQ(view, 0);
    const std::wstring program = jobExampleFiles().nc;
    ASSERT_EQ(prgOpenProgram(program.c_str()), 0);
    treset_sw(0);
    std::atomic<bool> done{false};
    std::thread run([&] {
        contexec();
        done = true;
    });
    const std::wstring path = scratch_.file(L"during.png");
    const auto sink = platCreatePngFileSink(path);
    int rounds = 0;
    while (!done || rounds < 3) {
        EXPECT_EQ(guiRotateTxView(view, 1, 0, 0), 0);
        EXPECT_EQ(guiRotateTxView(view, 0, 3, 2), 0);
        EXPECT_EQ(guiDrawTxView(view), 0);
        EXPECT_EQ(guiPrintTxView(view, sink.get(), 1, 64, 48), 0);
        ++rounds;
    }
    run.join();
    EXPECT_DOUBLE_EQ(jobStockVolume(), withoutView);
    EXPECT_EQ(readPng(path).width, 64);
}

} // namespace
