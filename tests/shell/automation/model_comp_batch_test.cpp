// The batch's analyses at run time: MODELCOMP and MODELCOMPEX against the work file the
// example batch's CUT wrote (a first tolerance below the stock's least tolerance fails when
// the line runs, the batch goes on), in-process and through the txshell program; ENTHICK on
// the 3-axis grid edition of the example; the turned bar against its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "automation/engine_batch_host.h"
#include "automation/tx_batch.h"
#include "analysis/model_comp.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_model_comp.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_modelcomp.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "sl_bass.h"
#include "sl_bass_compare.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

using namespace TXBATCH;

namespace {

const char* kComparisons = "MODELCOMP job.wrk 0.005\nMODELCOMP job.wrk 0.1 1.0\nMCX 1 job.wrk 0.1 1.0 0 0 0.3\n";

// The example batch with the lines before its end; coarse when asked (the coarsest tiles).
std::string exampleBatchWith(const TempFolder& scratch, const std::string& lines, bool coarse = false)
{
    std::string batch = readBytes(scratch.file(L"job.txb"));
    batch.insert(batch.find("EXIT"), lines);
    if (coarse)
        batch.insert(batch.find("REPORT clear"), "FSLIDER -10\n");
    return batch;
}

TEST(ModelCompBatch, ComparisonLinesRunAgainstTheCutStock)
{
    const TempFolder scratch{"model-comp-batch-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "job.txb"});
    writeBytes(scratch.file(L"job.txb"), exampleBatchWith(scratch, kComparisons, true));
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    EngineBatchHost host;
    ASSERT_EQ(RunBatchFile(scratch.file(L"job.txb"), host), kBatchCompleted);
    const std::vector<std::wstring>& output = host.Output();
    const auto has = [&](const std::wstring& text) {
        return std::find(output.begin(), output.end(), text) != output.end();
    };
    // the first line fails when it runs; the two that fit each run one comparison to its end
    EXPECT_TRUE(has(L"error -1603: the tolerances do not fit the comparison"));
    EXPECT_EQ(std::count_if(output.begin(), output.end(),
                            [](const std::wstring& line) { return line.find(L"error -1603") == 0; }),
              1);
    EXPECT_EQ(std::count(host.FrameCalls().begin(), host.FrameCalls().end(), L"model comparison 0"), 2);
    // and the batch went on to its end
    EXPECT_TRUE(std::any_of(output.begin(), output.end(),
                            [](const std::wstring& line) { return line.find(L".  EXIT") != std::wstring::npos; }));
    guiTermDll();
}

TEST(ModelCompBatch, ProgramRunsTheComparisonsAndTheThickness)
{
    const TempFolder scratch{"model-comp-program-"}, runtime{"model-comp-runtime-"}, data{"model-comp-data-"},
        temp{"model-comp-temp-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv tempEnv{"TMPDIR", temp.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc", "job.txb"});
    writeBytes(scratch.file(L"job.txb"), exampleBatchWith(scratch, kComparisons, true));
    ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-qor_%_", "-batchmode", "-batch", "job.txb"});
    ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
    EXPECT_NE(outcome.output.find("tolerances do not fit"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("not built yet"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("-3912"), std::string::npos) << outcome.output;

    // the grid edition: ENTHICK grows the cut grid, and the saved stock holds more
    writeBytes(scratch.file(L"g.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                       "CUT job.nc ic_asw_a_ g.wrk\nMODELCOMP g.wrk\nENTHICK 0.6\nSW thick.wrk\nENTHICK\n"
                                       "EXIT\n");
    outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "g.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output.find("not built yet"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("error"), std::string::npos) << outcome.output;
    const auto size = [&](const wchar_t* name) { return std::filesystem::file_size(platToUtf8(scratch.file(name))); };
    ASSERT_TRUE(std::filesystem::exists(platToUtf8(scratch.file(L"thick.wrk"))));
    EXPECT_NE(readBytes(scratch.file(L"thick.wrk")), readBytes(scratch.file(L"g.wrk")));
    EXPECT_GT(size(L"thick.wrk"), 0u);
    // the frame removed the grown stocks' temporary files when it closed
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(entry.path().filename().string().find("_tx$thickenstock"), std::string::npos) << entry.path();
}

// In the turning edition MODELCOMP compares the turned bar with a drawing and writes the
// marked profile beside it; a tolerance below the least the comparison takes fails when the
// line runs.
TEST(ModelCompBatch, TheTurningEditionComparesTheTurnedBarWithItsDrawing)
{
    const TempFolder scratch{"model-comp-turning-"}, runtime{"model-comp-turning-runtime-"},
        data{"model-comp-turning-data-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(scratch, {"lathe.tol", "lathe.nc"});
    for (const char* from : {"machines/fanuc_lathe.mch", "tests/data/dxf_overlay/profile.dxf"})
        std::filesystem::copy_file(std::filesystem::path(TX_SOURCE_DIR) / from,
                                   scratch.path() / std::filesystem::path(from).filename());
    const std::string job = "LOADMACHINE fanuc_lathe.mch\nLOADTOOLSET lathe.tol\nLOADBARMATERIAL 42 50 0 0 -50\nCUT lathe.nc\n";
    const std::filesystem::path marked = scratch.path() / "modelcompT.cmp";

    writeBytes(scratch.file(L"small.txb"), job + "MODELCOMP profile.dxf 0.001 0.05\nEXIT\n");
    ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-dravik_%_", "-batchmode", "-batch", "small.txb"});
    EXPECT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
    EXPECT_NE(outcome.output.find("error -3114"), std::string::npos) << outcome.output;
    EXPECT_FALSE(std::filesystem::exists(marked));

    writeBytes(scratch.file(L"turn.txb"), job + "MODELCOMP profile.dxf 0.05 0.05\nEXIT\n");
    outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-dravik_%_", "-batchmode", "-batch", "turn.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_TRUE(std::filesystem::exists(marked)) << outcome.output;
}

// The twelve facets of the box from lo to hi, outward, as text STL lines.
std::string boxFacets(const txpos& lo, const txpos& hi)
{
    const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ostringstream out;
    for (const auto& f : faces) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (int v : f)
            out << "   vertex " << (corner[v][0] ? hi.x : lo.x) << " " << (corner[v][1] ? hi.y : lo.y) << " "
                << (corner[v][2] ? hi.z : lo.z) << "\n";
        out << "  endloop\n endfacet\n";
    }
    return out.str();
}

// Each tile-stock comparison's records as the job left them.
class TileCompareHost : public EngineBatchHost {
public:
    struct Record {
        double value;
        txpos from, to;
    };
    bool StartModelCompJob() override
    {
        results.push_back(guiDoModelComp());
        if (CBassModelCompInfo* info = compState().info.get()) {
            uncutMax = info->GetUncutMax();
            gougeMax = info->GetGougeMax();
            Record r{};
            info->GetInit();
            while (info->GetNext(r.value, r.from, r.to))
                records.push_back(r);
        }
        guiTermModelComp();
        Post(kPostBatchNext, 0);
        return true;
    }
    std::vector<long> results;
    std::vector<Record> records;
    double uncutMax = -1, gougeMax = -1;
};

// A design of two boxes that overlap over half the stock (0..100 x 0..80 x 0..20 and
// 0..50 x 0..80 x 10..30, read as one STL): their union fills the uncut 100 x 80 x 30 box
// over x < 50, so the only deviation is the uncut 10 above the lower box over x > 50. The
// tiles where the pieces overlap are answered from the design's triangles, the rest from
// its raster; both give this figure.
TEST(ModelCompBatch, OverlappingDesignPiecesAreAnsweredExactly)
{
    const TempFolder scratch{"model-comp-overlap-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol"});
    writeBytes(scratch.file(L"two.stl"), "solid two\n" + boxFacets({0, 0, 0}, {100, 80, 20}) +
                                             boxFacets({0, 0, 10}, {50, 80, 30}) + "endsolid two\n");
    writeBytes(scratch.file(L"c.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                       "MODELCOMP two.stl 0.1 1.0\nEXIT\n");
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    TileCompareHost host;
    EXPECT_EQ(RunBatchFile(scratch.file(L"c.txb"), host), kBatchCompleted);
    ASSERT_EQ(host.results, std::vector<long>{0});
    // the comparison measures up to its largest level: beyond it a deviation is that level
    EXPECT_NEAR(host.uncutMax, 1.0, 1e-9);
    EXPECT_LE(host.gougeMax, 0.0);
    ASSERT_FALSE(host.records.empty());
    const double tile = slGetBassTileSize(wrkTileBassOf(0));
    ASSERT_GT(tile, 0);
    std::set<std::pair<long, long>> tiles;
    for (const TileCompareHost::Record& r : host.records) {
        tiles.insert({std::lround(std::floor(r.from.x / tile)), std::lround(std::floor(r.from.y / tile))});
        EXPECT_GE(std::max(r.from.x, r.to.x), 50.0 - tile) << r.value << " at " << r.from.x << " " << r.from.z;
        EXPECT_NEAR(r.value, -1.0, 1e-9) << "at " << r.from.x << " " << r.from.z;
    }
    // the uncovered half, 50 x 80, within a tile of its outline, less the strip beside the
    // upper box's wall that lies within the smaller level of it
    const double area = static_cast<double>(tiles.size()) * tile * tile;
    EXPECT_LE(area, 50.0 * 80.0 + 2 * (50.0 + 80.0) * tile);
    EXPECT_GE(area, 50.0 * 80.0 - 2 * (50.0 + 80.0) * tile - 80.0 * 1.0);
    guiTermDll();
}

// Starts the grid edition on the example's machine and tools.
void startGridEdition(const TempFolder& scratch)
{
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | ::kModeGrid3Axis;
    wrkSelectStockEngine();
}

bool messageReported(long code)
{
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code == code)
            return true;
    return false;
}

// Each comparison's result as the job left it, before the batch ends the comparison.
class GridCompareHost : public EngineBatchHost {
public:
    bool StartModelCompJob() override
    {
        results.push_back(guiDoModelComp());
        states.push_back(compGridState());
        guiTermModelComp();
        Post(kPostBatchNext, 0);
        return true;
    }
    std::vector<long> results;
    std::vector<GridCompareState> states;
};

// In the 3-axis grid edition MODELCOMP compares the cut grid with a design grid work: its
// own saved cut matches, the uncut box lies above every cut cell; the tolerances are bound to
// the grid's precision.
TEST(ModelCompBatch, GridEditionComparesTheCutGridWithADesignWork)
{
    const TempFolder scratch{"grid-comp-batch-"};
    ASSERT_FALSE(scratch.folder().empty());
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    const std::wstring batchFile = scratch.file(L"c.txb");
    writeBytes(batchFile, "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nSW box.wrk\n"
                          "CUT job.nc ic_asw_a_ g.wrk\nMODELCOMP g.wrk\nLOADWORK g.wrk\nMODELCOMP box.wrk\n"
                          "LOADWORK g.wrk\nMODELCOMP job.nc\nMODELCOMP g.wrk 5 5\nEXIT\n");
    startGridEdition(scratch);
    GridCompareHost host;
    EXPECT_EQ(RunBatchFile(batchFile, host), kBatchCompleted);
    const double p = grdModel().cellSize;
    ASSERT_GT(p, 0);
    ASSERT_EQ(host.results.size(), 2u) << "the foreign design and the large tolerances start nothing";
    EXPECT_EQ(host.results[0], 0);
    EXPECT_TRUE(host.states[0].present);
    EXPECT_EQ(host.states[0].gougeCells, 0);
    EXPECT_EQ(host.states[0].uncutCells, 0);
    EXPECT_NEAR(host.states[0].usedGouge, 0.2 * p, 1e-12);
    EXPECT_NEAR(host.states[0].usedUncut, 2 * p, 1e-12);
    // against the uncut box every cut cell is a gouge, the deepest the pocket's floor
    EXPECT_EQ(host.results[1], 0);
    EXPECT_EQ(host.states[1].gougeCells, (grdModel().nx + 1L) * (grdModel().ny + 1L)) << "the facing lowered all";
    EXPECT_EQ(host.states[1].uncutCells, 0);
    EXPECT_GT(host.states[1].gougeMax, 5.0);
    EXPECT_LE(host.states[1].gougeMax, 30.0);
    std::wstring errors;
    for (const std::wstring& line : host.Output())
        if (line.rfind(L"error", 0) == 0)
            errors += line + L"\n";
    EXPECT_NE(errors.find(L"design model not loaded"), std::wstring::npos) << platToUtf8(errors);
    EXPECT_NE(errors.find(L"the tolerances do not fit"), std::wstring::npos) << platToUtf8(errors);

    // the engine's own limits, as a dialog's settings reach them
    struct LimitCase {
        double gouge, uncut;
        const wchar_t* design;
        long message;
    };
    const std::wstring design = scratch.file(L"g.wrk");
    const LimitCase limits[] = {
        {0.6 * p, 2 * p, design.c_str(), -3105},
        {0.2 * p, 5.5 * p, design.c_str(), -3104},
        {0.2 * p, 2 * p, nullptr, -3108},
    };
    for (const LimitCase& c : limits) {
        guiTermModelComp();
        compGridState().designPath = c.design ? c.design : L"";
        tagGUIPackParams block{};
        block.dbls[0] = c.gouge;
        block.dbls[3] = c.uncut;
        guiSetTolModelComp(&block);
        EXPECT_EQ(guiDoModelComp(), -1) << c.message;
        EXPECT_TRUE(messageReported(c.message)) << c.message;
        EXPECT_FALSE(compGridState().present);
    }

    // the design work the dialog builds from a shape file: the cut stock's own surface gives
    // back the stock but along its walls, and the stock stays as it was
    const std::vector<GridCell3> cells = grdModel().cells;
    const std::wstring surface = scratch.file(L"g.stl"), built = scratch.file(L"design.wrk");
    ASSERT_GE(guiFileSaveWrkToStl(0, surface.c_str()), 0);
    EXPECT_EQ(guiBuildWorkModelComp(scratch.file(L"g.obj").c_str(), built.c_str()), -1);
    ASSERT_EQ(guiBuildWorkModelComp(surface.c_str(), built.c_str()), 0);
    ASSERT_EQ(grdModel().cells.size(), cells.size());
    EXPECT_EQ(std::memcmp(grdModel().cells.data(), cells.data(), cells.size() * sizeof(GridCell3)), 0);
    guiTermModelComp();
    tagGUIPackParams named{};
    built.copy(named.paths[0], kGuiPathChars - 1);
    ASSERT_EQ(guiSetDesignModelComp(&named), 0);
    tagGUIPackParams defaults{};
    defaults.dbls[0] = 0.2 * p;
    defaults.dbls[3] = 2 * p;
    guiSetTolModelComp(&defaults);
    ASSERT_EQ(guiDoModelComp(), 0);
    const long all = static_cast<long>(cells.size());
    // a cell the surface's wall crosses takes the wall's top in the design (about 2.7 % of
    // them here: the pocket's, the holes' and the faced top's edges); nothing stands above it
    EXPECT_LT(compGridState().gougeCells, all / 25) << compGridState().gougeMax;
    EXPECT_EQ(compGridState().uncutCells, 0) << compGridState().uncutMax;

    tagGUIPackParams block{};
    guiGetModelComp(&block);
    EXPECT_EQ(block.flags[2], 1);
    EXPECT_NEAR(block.dbls[9], 0.2 * p, 1e-12);
    guiTermModelComp();
    guiGetModelComp(&block);
    EXPECT_NEAR(block.dbls[6], 5 * p, 1e-12);
    EXPECT_NEAR(block.dbls[7], 0.5 * p, 1e-12);
    EXPECT_EQ(block.flags[2], 0);
    guiTermDll();
}

// A compared grid says so in its saved file (the design, its stamp and the tolerances) and
// is neither cut nor compared again until a stock is loaded or built anew.
TEST(ModelCompBatch, AComparedGridIsRecordedAndRefusesCuttingAndASecondComparison)
{
    const TempFolder scratch{"grid-comp-mark-"}, runtime{"grid-comp-mark-runtime-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    const std::string head = "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n";
    writeBytes(scratch.file(L"c.txb"), head + "SW design.wrk\nCUT job.nc\nMODELCOMP design.wrk 0.1 0.2\n"
                                              "SW compared.wrk\nCUT job.nc\nMODELCOMP design.wrk 0.1 0.2\nEXIT\n");
    ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "c.txb"});
    EXPECT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
    EXPECT_NE(outcome.output.find("-7002"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("cannot be cut"), std::string::npos) << outcome.output;
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(outcome.output, "error -7002"), 1u) << "one refusal a run, not one a move";
    EXPECT_NE(outcome.output.find("-3100"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("already been compared"), std::string::npos) << outcome.output;

    // the grid header record follows the 128-byte file header
    const std::string compared = readBytes(scratch.file(L"compared.wrk"));
    const std::string design = readBytes(scratch.file(L"design.wrk"));
    ASSERT_GT(compared.size(), 128u + 1120u);
    ASSERT_GT(design.size(), 128u + 1120u);
    const auto text = [](const std::string& file, size_t at) { return std::string(file.c_str() + 128 + at); };
    const std::string path = text(compared, 89);
    EXPECT_GE(path.size(), 10u);
    EXPECT_EQ(path.substr(path.size() - 10), "design.wrk");
    EXPECT_FALSE(text(compared, 349).empty());
    EXPECT_EQ(text(compared, 349), text(design, 25)) << "the reference stamp is the design file's";
    EXPECT_TRUE(text(design, 349).empty());
    double tolerances[2] = {};
    std::memcpy(tolerances, compared.data() + 128 + 768, sizeof tolerances);
    EXPECT_DOUBLE_EQ(tolerances[0], 0.1);
    EXPECT_DOUBLE_EQ(tolerances[1], 0.2);

    // the saved result keeps its mark when loaded again; a stock built anew has none
    writeBytes(scratch.file(L"l.txb"), head + "LOADWORK compared.wrk\nCUT job.nc\nLOADBOXMATERIAL 100 80 30\n"
                                              "CUT job.nc\nMODELCOMP design.wrk 0.1 0.2\nEXIT\n");
    outcome = runProgram(TXSHELL_PROGRAM, scratch.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "l.txb"});
    EXPECT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
    EXPECT_NE(outcome.output.find("-7002"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("-3100"), std::string::npos) << outcome.output;
}

// The thickness job's own record of where the grown stock went and whether it was there.
class ThickJobHost : public EngineBatchHost {
public:
    bool StartThickJob(double thickness, const std::wstring& path) override
    {
        thicknesses.push_back(thickness);
        paths.push_back(path);
        const bool started = EngineBatchHost::StartThickJob(thickness, path);
        written.push_back(std::filesystem::exists(platToUtf8(path)));
        return started;
    }
    std::vector<double> thicknesses;
    std::vector<std::wstring> paths;
    std::vector<bool> written;
};

// ENTHICK without a thickness grows the grid by ten cells; the grown stock goes to the
// run's temporary work file, which is gone once the batch has ended.
TEST(ModelCompBatch, ThicknessWritesItsTemporaryStockUntilTheBatchEnds)
{
    const TempFolder scratch{"thick-batch-"}, temp{"thick-batch-temp-"};
    ASSERT_FALSE(scratch.folder().empty());
    const ScopedEnv tempEnv{"TMPDIR", temp.path().string()};
    copyExampleFiles(scratch, {"job.mch", "job.tol", "job.nc"});
    const std::wstring batchFile = scratch.file(L"t.txb");
    writeBytes(batchFile, "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nCUT job.nc\n"
                          "ENTHICK\nEXIT\n");
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | ::kModeGrid3Axis;
    wrkSelectStockEngine();
    ThickJobHost host;
    EXPECT_EQ(RunBatchFile(batchFile, host), kBatchCompleted);
    ASSERT_EQ(host.paths.size(), 1u);
    EXPECT_NEAR(host.thicknesses[0], 10 * grdModel().cellSize, 1e-12);
    EXPECT_GT(host.thicknesses[0], 0);
    EXPECT_EQ(host.paths[0], temp.file(L"_tx$thickenstock00__"));
    EXPECT_TRUE(host.written[0]);
    EXPECT_FALSE(std::filesystem::exists(platToUtf8(host.paths[0])));
    EXPECT_EQ(std::count(host.FrameCalls().begin(), host.FrameCalls().end(),
                         L"thickness " + TxFormatString(L"%.4f", host.thicknesses[0]) + L" 0 " + host.paths[0]),
              1);
    guiTermDll();
}

} // namespace
