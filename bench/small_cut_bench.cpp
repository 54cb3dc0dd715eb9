// A small job end to end: a 50 x 50 x 10 box stock (its top at Z0) built at the default
// fineness and cut by a 6 mm flat end mill along two slots, a full circle and a half circle.
// Reports CPU time (all threads) and wall time of the engine set-up, the stock build and
// the cut (the run and the pool's subtractions), the peak memory once the stock is built
// (build_peak_MB) and at the end (peak_MB), the uncut stock's volume error and the removed
// volume against the exact one. Run it as a fresh process for a meaningful peak: one
// iteration only. TX_SMALL_CUT_WORKERS sets the pool's worker count (default: the engine's
// own choice from the processors it may run on).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/program_text.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "integration/job_session.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"
#include "tools/tool_files.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

constexpr double kSide = 50.0, kHeight = 10.0, kToolRadius = 3.0;

const char* const kProgram = "G21 G17 G90\nT1 M06\nG0 X-10. Y10. Z5.\nG1 Z-2. F300.\nG1 X60.\nG1 Y20.\nG1 X-10.\n"
                             "G0 Z5.\nG0 X25. Y35.\nG1 Z-3.\nG2 X25. Y35. I0. J-8.\nG0 Z5.\nG0 X10. Y5.\nG1 Z-1.\n"
                             "G3 X40. Y5. R15.\nG0 Z5.\nM30\n";
const char* const kTools = "/1 STD_HOLDER 40 60\nT1 FLAT 6 60 25 1 /1\n";

using Spans = std::vector<std::pair<double, double>>;

void addDisc(Spans& spans, double cx, double cy, double r, double y)
{
    const double dy = y - cy;
    if (std::fabs(dy) >= r)
        return;
    const double half = std::sqrt(r * r - dy * dy);
    spans.emplace_back(cx - half, cx + half);
}

void addRing(Spans& spans, double cx, double cy, double inner, double outer, double y)
{
    const double dy = y - cy;
    if (std::fabs(dy) >= outer)
        return;
    const double o = std::sqrt(outer * outer - dy * dy);
    if (std::fabs(dy) >= inner) {
        spans.emplace_back(cx - o, cx + o);
        return;
    }
    const double i = std::sqrt(inner * inner - dy * dy);
    spans.emplace_back(cx - o, cx - i);
    spans.emplace_back(cx + i, cx + o);
}

// Length of the union of the spans inside the box's width.
double unionLength(Spans& spans)
{
    std::sort(spans.begin(), spans.end());
    double total = 0.0, from = 0.0, to = 0.0;
    bool open = false;
    for (auto [a, b] : spans) {
        a = std::max(a, 0.0);
        b = std::min(b, kSide);
        if (b <= a)
            continue;
        if (open && a <= to) {
            to = std::max(to, b);
            continue;
        }
        if (open)
            total += to - from;
        from = a, to = b, open = true;
    }
    return open ? total + to - from : total;
}

// Section of the cut at a height below the top: the flat tool leaves vertical walls, so
// each feature removes its swept footprint down to its depth. Slots (depth 2) along
// Y10 and Y20 across the whole box; the full circle (depth 3) of radius 8 about (25, 27)
// sweeps a ring; the half circle (depth 1) of radius 15 about (25, 5) runs below Y5, and
// above that line only its end discs reach.
double sectionWidth(double y, double depth)
{
    Spans spans;
    const auto slot = [&](double centre) {
        if (std::fabs(y - centre) <= kToolRadius)
            spans.emplace_back(0.0, kSide);
    };
    if (depth < 2.0) {
        slot(10.0);
        slot(20.0);
    }
    if (depth < 3.0)
        addRing(spans, 25.0, 27.0, 8.0 - kToolRadius, 8.0 + kToolRadius, y);
    if (depth < 1.0) {
        if (y <= 5.0)
            addRing(spans, 25.0, 5.0, 15.0 - kToolRadius, 15.0 + kToolRadius, y);
        else {
            addDisc(spans, 10.0, 5.0, kToolRadius, y);
            addDisc(spans, 40.0, 5.0, kToolRadius, y);
        }
    }
    return unionLength(spans);
}

// The removed volume, one millimetre layer at a time (the section is constant within a
// layer), each layer's area integrated over fine scanlines (error well under 0.001 mm^3).
double exactRemovedVolume()
{
    constexpr int kScanlines = 200000;
    const double dy = kSide / kScanlines;
    double volume = 0.0;
    for (double depth : {0.5, 1.5, 2.5})
        for (int k = 0; k < kScanlines; ++k)
            volume += sectionWidth((k + 0.5) * dy, depth) * dy;
    return volume;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

long buildBox(int fineness)
{
    tagWrkJigInterface work{};
    work.id = 0;
    wrkDefaultWorkParam(&work);
    work.shape = kShapeBox;
    work.dims[0] = kSide;
    work.dims[1] = kSide;
    work.dims[4] = kHeight;
    work.pos = {0.0, 0.0, -kHeight};
    work.fineness = fineness;
    if (const long rc = wrkSetWorkParam(0, &work); rc != 0)
        return rc;
    return wrkBuildWorks(0, 0);
}

// CPU seconds of every thread and wall seconds since construction.
struct Clock {
    double cpu = cpuSeconds();
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::pair<double, double> Lap()
    {
        const Clock now;
        const std::pair<double, double> lap{now.cpu - cpu, std::chrono::duration<double>(now.wall - wall).count()};
        *this = now;
        return lap;
    }
};

void BM_SmallCut(benchmark::State& state)
{
    const double exact = exactRemovedVolume();
    const TempFolder data("bench-small-cut-");
    const std::wstring& folder = data.folder();
    const std::wstring program = writeTempFile(folder, L"small-", kProgram);
    const std::wstring tools = writeTempFile(folder, L"small-", kTools);
    std::pair<double, double> setup, build, cut;
    double removed = 0.0, stock = 0.0;
    for (auto _ : state) {
        Clock clock;
        if (jobStartEngine(folder, false) != 0 || guiFileOpenMch(jobExampleFiles().mch.c_str()) != 0 ||
            toolLoadTolFile(0, tools.c_str(), 0) != 0) {
            state.SkipWithError("the engine could not be set up");
            guiTermDll();
            return;
        }
        // The pool is sized before the stock is built: the stock's subtraction keeps one
        // working packet per worker of the pool it was built with.
        if (const char* workers = std::getenv("TX_SMALL_CUT_WORKERS"))
            slBassThreadPoolInit(static_cast<int32_t>(std::strtol(workers, nullptr, 10)));
        setup = clock.Lap();
        if (buildBox(jobDefaultFineness()) != 0) {
            state.SkipWithError("the stock could not be built");
            guiTermDll();
            return;
        }
        const double before = jobStockVolume();
        stock = before;
        build = clock.Lap();
        state.counters["build_peak_MB"] = peakMegabytes();
        jobRun(program);
        removed = before - jobStockVolume();
        cut = clock.Lap();
        guiTermDll();
    }
    const auto report = [&](const char* name, const std::pair<double, double>& lap) {
        state.counters[std::string(name) + "_cpu_s"] = lap.first;
        state.counters[std::string(name) + "_wall_s"] = lap.second;
    };
    report("setup", setup);
    report("build", build);
    report("cut", cut);
    state.counters["peak_MB"] = peakMegabytes();
    // The uncut box as the stock measures it, against its exact volume.
    state.counters["stock_error_pct"] = 100.0 * (stock - kSide * kSide * kHeight) / (kSide * kSide * kHeight);
    state.counters["removed_mm3"] = removed;
    state.counters["exact_mm3"] = exact;
    state.counters["error_pct"] = 100.0 * (removed - exact) / exact;
}

} // namespace

BENCHMARK(BM_SmallCut)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
