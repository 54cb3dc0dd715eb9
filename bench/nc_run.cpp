// Runs one NC program through the run driver with cutting off, as bench/vs_rs274.sh times
// it: the program's load, the reset's preparation and the run, each in CPU seconds, with
// the peak memory above the started engine's. With a dump path, writes what the run
// produced (its motion records, run totals, extents and messages; with "dxf" after it also
// the view's tool path as DXF in the three planes) so that two builds' runs of the same
// program can be compared byte for byte. With "draw" instead, times what a view does with
// the run's tool path afterwards: walking it, drawing it into a 1000 x 800 view, and
// highlighting one of its blocks.
//
//   bench_nc_run <definition.mch> <program> [dump [dxf] | draw]
#include <sys/resource.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "engine/core/engine_start.h"
#include "gui_dxf.h"
#include "gui_files.h"
#include "gui_view.h"
#include "motion/mof_file.h"
#include "motion/motion_state.h"
#include "plat_draw_surface.h"
#include "plat_text.h"
#include "session/run_driver.h"
#include "support/scratch_folder.h"
#include "view/tool_path.h"
#include "drawing/tool_path_records.h"

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Current resident size: the idle footprint is read before the program is opened.
long residentKilobytes()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long countBlocks(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

void dumpDouble(std::FILE* f, const char* name, double v) { std::fprintf(f, "%s %a\n", name, v); }

void dumpRun(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    const RunTotals& t = motRunTotals();
    dumpDouble(f, "rapidLength", t.rapidLength);
    dumpDouble(f, "rapidTime", t.rapidTime);
    dumpDouble(f, "cutLength", t.cutLength);
    dumpDouble(f, "cutLength2", t.cutLength2);
    dumpDouble(f, "cutTime", t.cutTime);
    dumpDouble(f, "rotaryTime", t.rotaryTime);
    const tagMinMax3& b = motStepState().box;
    std::fprintf(f, "box %a %a %a %a %a %a\n", b.minx, b.miny, b.minz, b.maxx, b.maxy, b.maxz);
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        std::fprintf(f, "message %d %d %s | %s\n", n->msg.code, n->msg.blockPosition,
                     platToUtf8(n->msg.text).c_str(), platToUtf8(n->msg.detail).c_str());
    // the records, without the file header (it carries the date)
    mofout_flush();
    const std::string records = readBytes(mofout_path());
    const size_t skip = std::min<size_t>(records.size(), kMofHeaderBytes);
    std::fprintf(f, "records %zu\n", records.size() - skip);
    std::fwrite(records.data() + skip, 1, records.size() - skip, f);
    std::fclose(f);
}

// The view's tool path as the DXF tool-path output writes it, in each of the three planes
// (a plane the arcs do not lie in gets their steps as lines: gigabytes for a long program).
void dumpToolPathDxf(const std::string& path)
{
    for (int plane = 1; plane <= 3; ++plane) {
        const std::string dxf = path + ".plane" + std::to_string(plane) + ".dxf";
        if (guiToolpathDxfOut(platFromUtf8(dxf).c_str(), plane, 0) != 0)
            std::fprintf(stderr, "no tool-path DXF for plane %d\n", plane);
    }
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall seconds of each thing a view does with the path, best of three.
void timeToolPathReaders()
{
    const auto best = [](const auto& work) {
        double fastest = 1e30;
        for (int i = 0; i < 3; ++i) {
            const double t0 = wallSeconds();
            work();
            fastest = std::min(fastest, wallSeconds() - t0);
        }
        return fastest;
    };
    size_t points = 0;
    const double walk = best([&points] {
        points = 0;
        viewForEachToolPathBlock([&points](const ToolPathBlock& block) { points += block.points.size(); });
    });
    const double highlight = best([] {
        if (!viewToolPathRecords().empty())
            HighlightToolPathByIBN(viewToolPathRecords().back().ibn);
    });
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(1000, 800, &error);
    const long view = surface ? guiInitTxView(nullptr, surface.get(), 1000, 800, nullptr) : -1;
    if (view < 0 || guiSetPlaneTxView(view, 3) != 0) {
        std::printf("tool path: walk %.3f s (%zu points), highlight %.3f s, no view: %s\n", walk, points, highlight,
                    error.c_str());
        return;
    }
    const double draw = best([view] { guiDrawTxView(view); });
    std::printf("tool path: walk %.3f s (%zu points), draw %.3f s, highlight %.3f s | peak %.1f MB\n", walk, points,
                draw, highlight, peakKilobytes() / 1024.0);
    guiTermTxView(view);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <definition.mch> <program> [dump [dxf] | draw]\n", argv[0]);
        return 2;
    }
    const TempFolder data("bench-nc-run-");
    if (startEngineIn(data.folder()) != 0 || guiFileOpenMch(platFromUtf8(argv[1]).c_str()) != 0) {
        std::fprintf(stderr, "the engine or the machine definition did not start\n");
        return 1;
    }
    runOptions().simSwitches &= ~kSimCutting;
    const long idle = residentKilobytes();
    const double t0 = cpuSeconds();
    if (prgOpenProgram(platFromUtf8(argv[2]).c_str()) != 0) {
        std::fprintf(stderr, "the program did not open\n");
        return 1;
    }
    const double t1 = cpuSeconds();
    const long loadedPeak = peakKilobytes();
    treset_sw(0);
    const double t2 = cpuSeconds();
    const long preparedPeak = peakKilobytes();
    contexec();
    const double t3 = cpuSeconds();
    const long blocks = countBlocks(argv[2]);
    long errors = 0;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        errors += n->msg.code < 0 ? 1 : 0;
    std::printf("blocks %ld load %.3f s prepare %.3f s run %.3f s | run %.0f blocks/s, prepare+run %.0f "
                "blocks/s | peak %.1f MB above idle %.1f MB (loaded %.1f, prepared %.1f) | error messages %ld\n",
                blocks, t1 - t0, t2 - t1, t3 - t2, blocks / (t3 - t2), blocks / (t3 - t1),
                (peakKilobytes() - idle) / 1024.0, idle / 1024.0, (loadedPeak - idle) / 1024.0,
                (preparedPeak - idle) / 1024.0, errors);
    if (argc > 3 && std::strcmp(argv[3], "draw") == 0) {
        timeToolPathReaders();
        return 0;
    }
    if (argc > 3)
        dumpRun(argv[3]);
    if (argc > 4 && std::strcmp(argv[4], "dxf") == 0)
        dumpToolPathDxf(argv[3]);
    return 0;
}
