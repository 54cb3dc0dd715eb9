// Setting up and running the example job through the engine's own entry points.
#include "integration/job_session.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "core/engine_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "engine/core/engine_start.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "tools/tool_files.h"
#include "txl_stock.h"
#include "work/work_build.h"
#include "work/work_units.h"
#include "support/sanitizer_build.h"
#include "tx_math.h"

namespace {

constexpr long kToolChannel = 0;
constexpr int kBassItemFirstStep = 3;
constexpr int kBassItemDefaultStep = 5;

int bassItem(int which)
{
    double value = 0.0;
    slGetBassItems(nullptr, which, &value);
    return static_cast<int>(value);
}

std::wstring examplePath(const char* name)
{
    return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name);
}

} // namespace

JobFiles jobExampleFiles()
{
    return {examplePath("job.mch"), examplePath("job.tol"), examplePath("job.nc")};
}

int jobStartEngine(const std::wstring& dataFolder, bool singleWorker, int edition)
{
    if (const int rc = startEngineIn(dataFolder, singleWorker, edition < 0 ? kFlagQor : edition); rc != 0)
        return rc;
    // The simulation switch that lets moves remove material, as the GUI's settings turn it on.
    tagGUIPackParams simulation{};
    simulation.ints[0] = kSimCutting;
    simulation.ints[1] = kSimCutting;
    return guiSetSimSetting(1, &simulation, false);
}

int jobDefaultFineness() { return bassItem(kBassItemDefaultStep); }
int jobCoarsestFineness() { return bassItem(kBassItemFirstStep); }

int jobTestFineness()
{
#if defined(TX_ADDRESS_SANITIZED)
    return jobCoarsestFineness();
#else
    return jobDefaultFineness();
#endif
}

long jobLoad(const JobFiles& files, const ExampleJob& job, int fineness)
{
    if (const long rc = guiFileOpenMch(files.mch.c_str()); rc != 0)
        return rc;
    if (const long rc = toolLoadTolFile(kToolChannel, files.tol.c_str(), 0); rc != 0)
        return rc;
    return jobBuildStock(job, fineness);
}

long jobBuildStock(const ExampleJob& job, int fineness)
{
    return jobBuildBoxWork(0, {job.stockX, job.stockY, job.stockZ}, {0.0, 0.0, 0.0}, fineness);
}

long jobBuildBoxWork(int32_t id, const txpos& size, const txpos& corner, int fineness)
{
    tagWrkJigInterface work{};
    work.id = id;
    wrkDefaultWorkParam(&work);
    work.shape = kShapeBox;
    work.dims[0] = size.x;
    work.dims[1] = size.y;
    work.dims[4] = size.z;
    work.pos = corner;
    work.fineness = fineness;
    if (const long rc = wrkSetWorkParam(0, &work); rc != 0)
        return rc;
    return wrkBuildWorks(id, 0);
}

long jobRun(const std::wstring& program)
{
    if (const long rc = prgOpenProgram(program.c_str()); rc != 0)
        return rc;
    treset_sw(0);
    contexec();
    return 0;
}

double jobStockVolume()
{
    slBassThreadPoolWait();
    TXLstock* stock = *wrkStockEntry(0);
    return stock && stock->bass ? slVolumeBass(stock->bass) : -1.0;
}

std::string jobBoltCircleByG81()
{
    std::string text = readBytes(jobExampleFiles().nc);
    const std::string call = "G65 P9010 X50. Y40. R30. H6. A15. Z19. Q31. F150.";
    const size_t at = text.find(call);
    std::ostringstream cycle;
    cycle.setf(std::ios::fixed);
    cycle.precision(3); // the machine's decimals
    for (int k = 0; k < 6; ++k) {
        const double a = (15.0 + 60.0 * k) * kPi / 180.0;
        cycle << (k == 0 ? "S900 M03\nG98 G81 " : "") << "X" << 50 + 30 * std::cos(a) << " Y" << 40 + 30 * std::sin(a)
              << (k == 0 ? " Z19. R31. F150." : "") << "\n";
    }
    cycle << "G80\nM05";
    text.replace(at, call.size(), cycle.str());
    return text;
}
