// The holder optimisation on the 3-axis grid: the stick-out each holder of the list needs,
// probed through a run, the candidates walked as the dialog walks them, and the result
// file read back by its own reader (and refused whole when truncated or garbled).
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>


#include "analysis/holder_opt.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/session/grid_session_fixture.h"
#include "gui_batch.h"
#include "gui_files.h"
#include "gui_holder_opt.h"
#include "gui_optimize.h"
#include "gui_report.h"
#include "gui_view.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"

namespace {

// Three mills, two holders: a wide collet and a slim shrink-fit one.
constexpr const char* kTools = "/1 STD_HOLDER 40 60\n/2 STD_HOLDER 12 80\n"
                               "T1 FLAT 10 50 20 1 /1\nT2 FLAT 6 50 15 2 /2\nT3 BALL 4 40 10 3 /2\n";
// T1 mills a 30 x 30 pocket 8 deep; T2 slots 3 deep beside it; T3 does not cut.
constexpr const char* kProgram = "G90 G17 G54 T1 M06\nG00 X25. Y25. Z5.\nG01 Z-8. F300.\nX35.\nY35.\nX15.\nY15.\nX35.\n"
                                 "Y25.\nG00 Z5.\nT2 M06\nG00 X45. Y5.\nG01 Z-3.\nY45.\nG00 Z5.\nT3 M06\nG00 Z50.\nM30\n";

class HolderGrid : public GridSession {
protected:
    void SetUp() override
    {
        GridSession::SetUp();
        loadTools(kTools);
        buildBox(0.2);
        guiSetOptH(1);
        guiSetOptHolderMarginZ(0.5);
    }
    void TearDown() override
    {
        guiSetOptH(0);
        optHolderData() = OptHolderState{};
        GridSession::TearDown();
    }
    void runProgram()
    {
        openProgram(L"holders.nc", kProgram);
        treset_sw(0);
        contexec();
    }
    static std::vector<std::vector<double>> lengths()
    {
        std::vector<std::vector<double>> out;
        for (const HolderTool& t : optHolderData().tools) {
            out.emplace_back();
            for (const HolderCandidate& c : t.candidates)
                out.back().insert(out.back().end(), {double(c.holder), c.radius, c.required, c.ownLength, c.listLength});
        }
        return out;
    }
};

TEST_F(HolderGrid, EachHolderNeedsTheDepthItReachesBesideTheStock)
{
    runProgram();
    ASSERT_EQ(guiGetOhToolCnt(), 3);
    const OptHolderState& s = optHolderData();
    ASSERT_EQ(s.tools[0].candidates.size(), 2u);
    // T1 at the pocket's walls: 8 mm of stock within either holder's radius, plus the margin
    EXPECT_NEAR(s.tools[0].candidates[0].required, 8.5, 1e-3);
    EXPECT_NEAR(s.tools[0].candidates[1].required, 8.5, 1e-3);
    // T2's slot runs 2 mm from the pocket: the slim holder (radius 6) reaches over the pocket's
    // floor only on the slot's far side; both need the slot's depth
    EXPECT_NEAR(s.tools[1].candidates[1].required, 3.5, 1e-3);
    EXPECT_EQ(guiCheckOptHolder(1), 1);
    EXPECT_EQ(guiCheckOptHolder(2), 0) << "T3 never cut";
    EXPECT_EQ(guiCheckOptHolder(3), 0);
    guiSetOptHolderMarginZ(1.5);
    EXPECT_NEAR(s.tools[0].candidates[0].required, 9.5, 1e-3) << "a new margin applies to the run's clearances";
    EXPECT_EQ(s.tools[2].candidates[0].required, 0) << "a holder that never neared the stock needs nothing";

    // the nearest point the dialog shows for each level: T1's first step plunged at the
    // pocket's middle, so the nearest full-height stock is just outside the tool's radius
    struct NearCase {
        long holder, tool;
        double length;
        long result;
        double value, x, y;
    };
    const NearCase nears[] = {
        {1, 0, 9.5, 0, 1.5, 5.0, 8.0},  // at the required length: the margin is left
        {2, 0, 6.0, 0, -2.0, 5.0, 8.0}, // too short: the holder would sink 2 mm into the stock
        {1, 2, 4.0, 0, 4.0, 0.0, 0.0},  // T3 never neared the stock
        {3, 0, 9.5, -1, 7, 7, 7},        // no such candidate
        {1, 3, 9.5, -1, 7, 7, 7},        // no such tool
    };
    for (const NearCase& n : nears) {
        double value = 7, x = 7, y = 7;
        EXPECT_EQ(guiGetOptHolderNearPoint(n.holder, n.tool, n.length, &value, &x, &y), n.result) << n.holder;
        EXPECT_NEAR(value, n.value, 1e-3) << n.holder << " " << n.tool;
        EXPECT_NEAR(x, n.x, 0.25) << n.holder << " " << n.tool;
        EXPECT_NEAR(y, n.y, 1e-3) << n.holder << " " << n.tool;
    }

    tagGUIPackParams block{};
    ASSERT_EQ(guiGetSafeHolderData(0, &block), 0);
    EXPECT_EQ(block.ints[0], 1);
    EXPECT_EQ(guiGetSafeHolderData(5, &block), -1);

    // the dialog's walk over T2's candidates
    EXPECT_EQ(guiGetCurHolderCmpData(&block), -1) << "nothing current yet";
    ASSERT_EQ(guiSetNextHolderCmp(1, 1), 0);
    ASSERT_EQ(guiGetCurHolderCmpData(&block), 0);
    EXPECT_EQ(block.ints[0], 1);
    EXPECT_EQ(block.dbls[1], 50) << "the tool's own stick-out";
    EXPECT_EQ(block.dbls[2], 60) << "the holder's length";
    ASSERT_EQ(guiSetNextHolderCmp(1, 2), 0);
    ASSERT_EQ(guiGetCurHolderCmpData(&block), 0);
    EXPECT_EQ(block.ints[0], 2);
    EXPECT_EQ(guiSetNextHolderCmp(1, 2), -1) << "past the last candidate";
    EXPECT_EQ(guiGetCurHolderCmpData(&block), -1);
    EXPECT_EQ(guiSetNextHolderCmp(7, 1), -1);
}

TEST_F(HolderGrid, TheResultFileReadsBackAsWritten)
{
    runProgram();
    tagGUIPackParams items{};
    ASSERT_EQ(guiGetOptHolderReportItem(&items), 0);
    EXPECT_EQ(std::wstring(items.texts[5]), L"Required");
    items.ints[7] = 7;
    items.ints[0] = -1;
    ASSERT_EQ(guiSetOptHolderReportItem(&items), 0);
    const std::wstring file = tempFolder_ + L"holders.hop";
    ASSERT_EQ(guiBatchSetSaveHOpt(file.c_str()), 0);
    const auto written = lengths();
    ASSERT_EQ(written.size(), 3u);
    for (size_t t = 0; t < written.size(); ++t)
        EXPECT_EQ(written[t].size(), 10u) << "T" << t + 1 << ": two candidates of five values";

    guiResetOptHolder();
    EXPECT_EQ(guiGetOhToolCnt(), 0);
    ASSERT_EQ(guiFileOpenHop(file.c_str()), 0);
    EXPECT_EQ(lengths(), written);
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetOptHolderReportItem(&back), 0);
    EXPECT_EQ(back.ints[7], 7);
    EXPECT_EQ(back.ints[0], -1);
    EXPECT_EQ(optHolderData().marginZ, 0.5);
}

TEST_F(HolderGrid, TruncatedOrGarbledFilesAreRefusedWhole)
{
    runProgram();
    const std::wstring file = tempFolder_ + L"holders.hop";
    ASSERT_EQ(optHolderSaveFile(file.c_str()), 0);
    const std::string good = readBytes(file);
    const auto before = lengths();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in its header", good.substr(0, 10)},
        {"cut before its end line", good.substr(0, good.find("End="))},
        {"cut inside a holder line", good.substr(0, good.rfind("Holder=") + 12)},
        {"no end count", replaced("End=3", "End=")},
        {"end count not the tools'", replaced("End=3", "End=2")},
        {"more tools announced", replaced("Tools=3", "Tools=4")},
        {"a length that is no number", replaced("Margin=0.5", "Margin=0.5x")},
        {"a length beyond any tool", replaced("Margin=0.5", "Margin=5e300")},
        {"a control character in a name", replaced(",\r\nHolder=2", ",\x7f\r\nHolder=2")},
        {"a candidate count too large", replaced("Tool=1,1,2", "Tool=1,1,3")},
        {"an item order out of range", replaced("Items=0", "Items=12")},
        {"a line after the end", good + "Tool=9,1,0\r\n"},
        {"another header", replaced("[HolderOptimisation]", "[Holders]")},
    };
    for (const auto& c : cases) {
        const std::wstring bad = tempFolder_ + L"bad.hop";
        writeBytes(bad, c.bytes);
        const size_t messages = msgList()->kindCounts[kMsgError];
        EXPECT_EQ(guiFileOpenHop(bad.c_str()), kMsgHolderFileBad) << c.name;
        EXPECT_EQ(msgList()->kindCounts[kMsgError], messages + 1) << c.name;
        EXPECT_EQ(lengths(), before) << c.name << ": the state is unchanged";
    }
    EXPECT_EQ(guiFileOpenHop((tempFolder_ + L"missing.hop").c_str()), kMsgHolderFileBad);
    EXPECT_EQ(guiFileOpenHop(nullptr), kMsgHolderFileBad);
    EXPECT_EQ(guiFileOpenHop(file.c_str()), 0) << "the good file still reads";
}

// The report dialog's holder report (kind 3): per tool its own holder, the best candidates
// and the given holders, each once, in the chosen items; the CSV export writes the rows the
// getters hand. A holder whose required stick-out exceeds the tool's own fails.
TEST_F(HolderGrid, TheReportListsTheHoldersTheOptionsAskFor)
{
    runProgram();
    tagGUIPackParams items{};
    ASSERT_EQ(guiGetOptHolderReportItem(&items), 0);
    for (int k = 0; k < kOptHolderReportItems; ++k)
        items.ints[k] = -1;
    items.ints[1] = 0; // Tool
    items.ints[3] = 1; // Holder
    items.ints[5] = 2; // Required
    items.ints[8] = 3; // Result
    ASSERT_EQ(guiSetOptHolderReportItem(&items), 0);
    tagGUIPackParams info{};
    info.flags[0] = 1; // the tool's own holder
    info.flags[1] = 1; // the best one
    info.flags[2] = 1; // and holder 2
    info.ints[0] = 1;
    info.ints[1] = 2;
    ASSERT_EQ(guiSetOptHolderReportInfo(&info), 0);
    // T1 then needs 48.5 of its 50, T2 43.5 with either holder (the best on a tie is the first
    // of the list), T3 nothing
    guiSetOptHolderMarginZ(40.5);

    const auto rows = [] {
        std::string out;
        const auto line = [](const tagGUIPackParams& b, int count) {
            std::string text;
            for (int c = 0; c < count; ++c)
                text += (c ? "," : "") + platToUtf8(b.texts[c]);
            return text + "\r\n";
        };
        EXPECT_EQ(guiInitReport(3), 0);
        tagGUIPackParams block{};
        block.ints[0] = 3;
        EXPECT_EQ(guiGetReportHeader(&block), 0);
        out = line(block, block.leadInts[0]);
        block = {};
        block.ints[0] = 3;
        block.ints[2] = 0;
        while (guiGetReport(&block) == 1) {
            out += line(block, block.leadInts[3]);
            block = {};
            block.ints[0] = 3;
            block.ints[2] = -1;
        }
        return out;
    };
    const std::string shown = rows();
    EXPECT_EQ(shown, "Tool,Holder,Required(mm),Result\r\n"
                     "T1,1,48.5000,OK\r\nT1,2,48.5000,OK\r\n"
                     "T2,2,43.5000,OK\r\nT2,1,43.5000,OK\r\n"
                     "T3,2,0.0000,OK\r\nT3,1,0.0000,OK\r\n");
    tagGUIPackParams count{};
    count.ints[0] = 3;
    EXPECT_EQ(guiGetReportListCnt(&count), 6);
    const std::wstring csv = tempFolder_ + L"holders.csv";
    ASSERT_EQ(guiFileSaveCsvReport(3, 0, csv.c_str()), 0);
    EXPECT_EQ(readBytes(csv), shown);

    // the rows prepared for an open report stay its rows until it ends; the next one is anew
    guiSetOptHolderMarginZ(42.5);
    EXPECT_EQ(guiGetReportListCnt(&count), 6);
    tagGUIPackParams first{};
    first.ints[0] = 3;
    first.ints[2] = 0;
    ASSERT_EQ(guiGetReport(&first), 1);
    EXPECT_EQ(std::wstring(first.texts[2]), L"48.5000") << "the report opened before the change";
    guiTermReport(3);
    EXPECT_NE(rows().find("T1,1,50.5000,NG\r\n"), std::string::npos) << rows();
    guiTermReport(3);
}

TEST_F(HolderGrid, TheSwitchOffLeavesTheRunUnprobed)
{
    guiSetOptH(0);
    runProgram();
    EXPECT_EQ(guiGetOhToolCnt(), 0);
}

// The dialog's three previews (of the index-head kind, opened in level order), drawn into
// headless 200 x 200 surfaces along -Y and fitted: each shows the chosen tool up to its
// level's length and the level's holder from there up; before a tool is chosen they show
// nothing, and once the last one ends the next preview of the kind is not the holder's.
TEST_F(HolderGrid, ThePreviewsShowTheToolInEachLevelsHolderAtItsLength)
{
    constexpr int kSize = 200;
    constexpr long kKind = 512;
    runProgram();
    struct Level {
        long holder;
        double length, holderDia;
    };
    const Level levels[3] = {{1, 8.5, 40.0}, {2, 3.5, 12.0}, {2, 20.0, 12.0}};
    struct Drawn {
        std::unique_ptr<PlatDrawSurface> surface;
        long number = -1;
        std::vector<uint8_t> rgba;
    };
    std::array<Drawn, 3> drawn;
    for (Drawn& d : drawn) {
        std::string error;
        d.surface = platCreatePbufferSurface(kSize, kSize, &error);
        if (!d.surface)
            GTEST_SKIP() << "no headless GL context here";
        d.number = guiInitPreview(nullptr, d.surface.get(), kKind, kSize, kSize, nullptr);
        ASSERT_GE(d.number, 6);
        guiSetPlaneTxView(d.number, 1);
    }
    const auto draw = [&](Drawn& d) {
        guiSetMinMaxPreview(d.number, 0, kKind, 1);
        d.rgba.assign(size_t{kSize} * kSize * 4, 0);
        CEngineLockGuard lock;
        EXPECT_TRUE(d.surface->MakeCurrent());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, d.rgba.data());
        d.surface->Done();
    };
    const auto coloured = [&](const Drawn& d, int x, int row) {
        return std::memcmp(d.rgba.data() + (size_t(row) * kSize + x) * 4, d.rgba.data(), 3) != 0;
    };
    // the distance from the leftmost to the rightmost coloured pixel of the row at height z, in mm
    const auto span = [&](const Drawn& d, double z) {
        double at[3] = {}, side[3] = {};
        EXPECT_EQ(viewProjectPoint(d.number, txpos{0, 0, z}, at), 0);
        EXPECT_EQ(viewProjectPoint(d.number, txpos{10, 0, z}, side), 0);
        const double pxPerMm = std::fabs(side[0] - at[0]) / 10.0;
        const int row = static_cast<int>(at[1]);
        int first = -1, last = -1;
        for (int x = 0; x < kSize; ++x)
            if (coloured(d, x, row)) {
                first = first < 0 ? x : first;
                last = x;
            }
        return first < 0 || !(pxPerMm > 0) ? 0.0 : (last - first + 1) / pxPerMm;
    };

    draw(drawn[0]);
    for (int x = 0; x < kSize; ++x)
        for (int row = 0; row < kSize; ++row)
            ASSERT_FALSE(coloured(drawn[0], x, row)) << "no tool chosen yet";

    guiSetPreviewOptHolderSafe(0);
    guiSetPreviewOptHolderTool(1);
    for (long k = 0; k < 3; ++k) {
        guiSetPreviewOptHolder(k, levels[k].holder);
        guiSetPreviewOptUnderneck(k, levels[k].length);
    }
    for (long k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "level " << k);
        draw(drawn[k]);
        EXPECT_NEAR(span(drawn[k], levels[k].length / 2), 10.0, 1.5) << "T1's diameter below the holder";
        EXPECT_NEAR(span(drawn[k], levels[k].length + 30.0), levels[k].holderDia, 1.5) << "the level's holder";
    }
    for (Drawn& d : drawn)
        EXPECT_EQ(guiTermPreview(d.number, kKind), 0);
    EXPECT_EQ(optHolderData().previewSafe, -1);
}

} // namespace
