// The grid editions' stock through batches: the 5-axis example's cut stock written as STL
// the way -convstl writes it is closed (admesh finds no open edge) and encloses what
// PRINTVOLUME reports, and a LOADWORK the grid cannot take leaves the stock it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

#include "automation/engine_batch_host.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_engine.h"
#include "gridstock/grid_measures.h"
#include "gui_files.h"
#include "integration/job_session.h"
#include "integration/stl_mesh_check.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"
#include "tx_math.h"

using namespace TXBATCH;

namespace {

constexpr long kStockVolumeMessage = 9109; // PRINTVOLUME's "Stock volume %.3f mm3"

// The volumes PRINTVOLUME put into the message list, in their order.
std::vector<double> printedVolumes()
{
    std::vector<double> volumes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next) {
        double v = 0;
        if (n->msg.code == kStockVolumeMessage && std::swscanf(n->msg.text, L"Stock volume %lf", &v) == 1)
            volumes.push_back(v);
    }
    return volumes;
}

// Runs the batch in the grid edition of the mode flag; the batch's outcome.
int runGridBatch(const TempFolder& scratch, const std::wstring& batch, int32_t gridMode, EngineBatchHost& host)
{
    if (jobStartEngine(scratch.folder(), false) != 0)
        return -1;
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | gridMode;
    wrkSelectStockEngine();
    return RunBatchFile(scratch.file(batch), host);
}

// admesh's verdict on an STL file: its volume, or -1 when a facet has an open edge or admesh
// is missing.
double admeshClosedVolume(const std::wstring& path)
{
    const std::string command = "admesh " + platToUtf8(path) + " 2>&1";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p))
        text += buffer;
    if (::pclose(p) != 0)
        return -1;
    double volume = -1;
    int disconnected = -1;
    const size_t at = text.find("Total disconnected facets");
    const size_t vol = text.find("Volume   :");
    if (at == std::string::npos || vol == std::string::npos ||
        std::sscanf(text.c_str() + text.find(':', at) + 1, "%d", &disconnected) != 1 ||
        std::sscanf(text.c_str() + vol + 10, "%lf", &volume) != 1)
        return -1;
    return disconnected == 0 ? volume : -1;
}

TEST(GridBatchExports, FiveAxisStockAsStlIsClosedAndHoldsThePrintedVolume)
{
    const TempFolder scratch{"grid-batch-stl-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"five_axis.mch", "five_axis.h", "job.tol", "five_axis.txb"});
    std::string batch = readBytes(scratch.file(L"five_axis.txb"));
    batch.insert(batch.rfind("EXIT"), "PRINTVOLUME\n");
    writeBytes(scratch.file(L"measured.txb"), batch);

    EngineBatchHost host;
    EXPECT_EQ(runGridBatch(scratch, L"measured.txb", kModeGridMultiAxis, host), kBatchCompleted);
    const std::vector<double> printed = printedVolumes();
    const std::wstring inProcess = scratch.file(L"in_process.stl");
    const long written = guiFileSaveWrkToStl(0, inProcess.c_str());
    msgRebuildFilteredList(0);
    const std::wstring nowhere = scratch.file(L"no-such-folder/stock.stl");
    const long refused = guiFileSaveWrkToStl(0, nowhere.c_str());
    const bool toldWhere = msgList() && msgList()->first && msgList()->first->msg.code == kMsgExportFailed &&
                           nowhere == msgList()->first->msg.detail;
    guiTermDll();
    EXPECT_LT(refused, 0);
    EXPECT_TRUE(toldWhere) << "a file that cannot be written is a failure naming it";
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(written, 0);
    const StlMeshReport mesh = stlMeshCheck(inProcess);
    EXPECT_EQ(mesh.openEdges, 0);
    EXPECT_NEAR(mesh.volume, printed[0], printed[0] * 1e-6);

    // the program as a user runs it: -convstl writes the same closed surface
    const ProgramOutcome run = runProgram(TXSHELL_PROGRAM, platToUtf8(scratch.folder()),
                                          {"-kestal_%_", "-batchmode", "-batch", "five_axis.txb", "-convstl",
                                           "stock.stl"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readBytes(scratch.file(L"stock.stl")), readBytes(inProcess));
    const double admesh = admeshClosedVolume(scratch.file(L"stock.stl"));
    if (admesh == -1 && std::system("command -v admesh >/dev/null") != 0)
        GTEST_SKIP() << "admesh is not installed";
    // admesh sums the volume in single precision: about 0.25 % off for this many facets
    EXPECT_NEAR(admesh, printed[0], printed[0] * 0.005) << "admesh: open edges, or another volume";
}

// A work file of another edition is refused in both grid editions, by LOADWORK and by the
// window's open stock; the cut stock stays.
TEST(GridBatchExports, RefusedLoadWorkKeepsTheCutStock)
{
    const TempFolder scratch{"grid-batch-loadwork-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "lathe_turn.mch", "lathe_turn.tol", "lathe_turn.nc",
                               "lathe_turn.txb"});
    // the turning edition's work file
    const ProgramOutcome turned = runProgram(TXSHELL_PROGRAM, platToUtf8(scratch.folder()),
                                             {"-dravik_%_", "-batchmode", "-batch", "lathe_turn.txb"});
    ASSERT_EQ(turned.status, 0) << turned.output;
    writeBytes(scratch.file(L"refused.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                             "CUT job.nc\nPRINTVOLUME\nLOADWORK lathe_turn.wrk\nPRINTVOLUME\nEXIT\n");
    for (int32_t mode : {kModeGrid3Axis, kModeGridMultiAxis}) {
        EngineBatchHost host;
        runGridBatch(scratch, L"refused.txb", mode, host);
        const std::vector<double> printed = printedVolumes();
        bool refused = false;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            refused |= n->msg.code < 0 && std::wcsstr(n->msg.detail, L"lathe_turn.wrk") != nullptr;
        // the window's open stock refuses the file the same way
        const long opened = guiFileOpenWrk(0, scratch.file(L"lathe_turn.wrk").c_str());
        GridMeasures after;
        const bool measured = mode == kModeGrid3Axis ? wrkGridVolume3(&after) : wrkGridVolume5(&after);
        guiTermDll();
        EXPECT_NE(opened, 0);
        ASSERT_TRUE(measured);
        ASSERT_EQ(printed.size(), 2u) << "grid mode " << mode;
        EXPECT_NEAR(after.volume, printed[1], 0.001) << "grid mode " << mode;
        EXPECT_LT(printed[0], 100 * 80 * 30.0) << "the job cut the stock";
        EXPECT_EQ(printed[1], printed[0]) << "grid mode " << mode;
        EXPECT_TRUE(refused) << "the refusal names the file";
    }
}

// A revolved profile file as the stock: the profile (radius 10 from Z0 to Z100) turned
// about the axis holds pi x 10^2 x 100 mm3, as far as the grid's cells reach.
TEST(GridBatchExports, ARevolvedProfileFileLoadsAsItsTurnedVolume)
{
    const TempFolder scratch{"grid-batch-rvl-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    writeBytes(scratch.file(L"bar.rvl"), "from 10 0\nline 10 100\nline 0 100\n");
    writeBytes(scratch.file(L"turned.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADRVL bar.rvl\nPRINTVOLUME\nEXIT\n");
    EngineBatchHost host;
    EXPECT_EQ(runGridBatch(scratch, L"turned.txb", kModeGrid3Axis, host), kBatchCompleted);
    const std::vector<double> printed = printedVolumes();
    guiTermDll();
    ASSERT_EQ(printed.size(), 1u);
    const double turned = kPi * 10 * 10 * 100;
    EXPECT_NEAR(printed[0], turned, turned * 0.01);
}

// A work file saved by one grid edition and loaded by the other is converted, and the load
// says so once: a 3-axis body turned into 5-axis spans, a 5-axis body cut down to the tops
// of its cells. A file of the grid's own kind loads without a word.
TEST(GridBatchExports, AWorkFileOfTheOtherGridKindSaysItWasConverted)
{
    const TempFolder scratch{"grid-batch-convert-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    const std::string setUp = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";
    writeBytes(scratch.file(L"save.txb"), setUp + "SAVEWORK saved.wrk\nEXIT\n");
    writeBytes(scratch.file(L"load.txb"), setUp + "LOADWORK saved.wrk\nPRINTVOLUME\nEXIT\n");
    const struct {
        int32_t saving, loading;
        long message; // 0: none
        const wchar_t* says;
    } cases[] = {
        {kModeGrid3Axis, kModeGridMultiAxis, 9241, L"3-axis grid work file was converted for the 5-axis grid"},
        {kModeGridMultiAxis, kModeGrid3Axis, 9240, L"only the top of each cell is kept"},
        {kModeGrid3Axis, kModeGrid3Axis, 0, nullptr},
        {kModeGridMultiAxis, kModeGridMultiAxis, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.saving) + " to " + std::to_string(c.loading));
        EngineBatchHost saving;
        ASSERT_EQ(runGridBatch(scratch, L"save.txb", c.saving, saving), kBatchCompleted);
        guiTermDll();
        EngineBatchHost loading;
        EXPECT_EQ(runGridBatch(scratch, L"load.txb", c.loading, loading), kBatchCompleted);
        std::vector<std::wstring> conversions;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == 9240 || n->msg.code == 9241)
                conversions.push_back(std::to_wstring(n->msg.code) + L" " + n->msg.text);
        const size_t printed = printedVolumes().size();
        guiTermDll();
        EXPECT_EQ(printed, 1u) << "the converted work loaded";
        if (!c.message) {
            EXPECT_TRUE(conversions.empty());
            continue;
        }
        ASSERT_EQ(conversions.size(), 1u) << "said once";
        EXPECT_EQ(conversions[0].rfind(std::to_wstring(c.message), 0), 0u) << platToUtf8(conversions[0]);
        EXPECT_NE(conversions[0].find(c.says), std::wstring::npos) << platToUtf8(conversions[0]);
    }
}

} // namespace
