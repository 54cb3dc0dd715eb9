// Program store and block parser benchmarks: blocks parsed per second over a 1M-line
// program, the load time and peak memory of a 100 MB code-page-932 program, and the peak
// memory a store load of one 100 MB line adds, held as bytes or wide (the files are generated
// in the temporary folder and removed afterwards). Memory figures are the process's peak:
// run each memory benchmark in a process of its own (--benchmark_filter).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/controller_select.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "engine/ncdata/sample_definitions.h"
#include "nc_data.h"
#include "ncdata/block_parser.h"
#include "ncdata/parser_context.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// Two kinds of input are measured: program lines built in memory and passed straight to the block
// parser, and files of about 100 MB loaded through the program store. The store is a process-wide
// singleton, so the load benchmarks initialise it and insert an entry before loading, then
// initialise it again to drop the text. Building the input stays outside the timed loops.
constexpr int kProgramLines = 1000000;
constexpr size_t kLargeProgramBytes = 100u * 1024 * 1024;

// Given to the sample definitions as their handler, so that no handler work of its own is added to
// the parsing time.
long noOp(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return 0; }

std::vector<std::wstring> millingProgram()
{
    std::vector<std::wstring> lines;
    lines.reserve(kProgramLines);
    wchar_t buf[96];
    for (int i = 0; i < kProgramLines; ++i) {
        std::swprintf(buf, 96, L"N%d G01 X%.3f Y%.3f Z-%.3f F1200 (PASS %d)", i, (i % 500) * 0.125,
                      (i % 777) * 0.25, (i % 40) * 0.05, i % 9);
        lines.emplace_back(buf);
    }
    return lines;
}

void BM_ParseBlocks(benchmark::State& state)
{
    SampleDefinitions defs(&noOp);
    defs.Install();
    ncParserSettings() = ParserSettings{};
    ncRebuildCharClasses();
    engRunState().runKind = kRunContinuous;
    const std::vector<std::wstring> lines = millingProgram();
    InsertedBlock inserted;
    for (auto _ : state)
        for (const std::wstring& line : lines)
            benchmark::DoNotOptimize(ncParseBlockWords(kRequestParseBlock, line.c_str(), inserted));
    state.SetItemsProcessed(state.iterations() * kProgramLines);
    engRunState().runKind = kRunIdle;
    // The definitions are taken out while defs still exists, as it is destroyed when the function
    // returns.
    SampleDefinitions::Uninstall();
}
BENCHMARK(BM_ParseBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string writeLargeProgram(const TempFolder& data)
{
    const std::string path = platToUtf8(data.file(L"large.nc"));
    std::ofstream out(path, std::ios::binary);
    // "(加工)" in code page 932 every tenth line
    const std::string comment = "(\x89\xc1\x8d\x48)";
    char buf[128];
    size_t written = 0;
    // Stops at the first line that reaches the limit, so the file is larger than it by less than
    // one line.
    for (int i = 0; written < kLargeProgramBytes; ++i) {
        // The result n counts bytes, and the comment adds six: two brackets and two double-byte
        // characters.
        const int n = std::snprintf(buf, sizeof buf, "N%d G01 X%.3f Y%.3f Z-1.000 F800%s\r\n", i,
                                    (i % 500) * 0.125, (i % 333) * 0.5, i % 10 == 0 ? comment.c_str() : "");
        out.write(buf, n);
        written += static_cast<size_t>(n);
    }
    return path;
}

long peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this value in kilobytes. It is a high-water mark that never falls, so memory
    // freed earlier still counts.
    return usage.ru_maxrss / 1024;
}

void BM_Load100MBProgram(benchmark::State& state)
{
    const TempFolder data("bench-ncdata-");
    const std::string path = writeLargeProgram(data);
    const std::wstring widePath = platFromUtf8(path);
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.Initialize();
    store.InsertData(0, -1);
    long lines = 0;
    for (auto _ : state) {
        if (store.Load(0, 0, widePath.c_str(), 0, 1) != 0)
            state.SkipWithError("load failed");
        lines = store.GetLineCount(0, 0);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["peak_rss_MB"] = static_cast<double>(peakRssMB());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLargeProgramBytes));
    store.Initialize();
}
BENCHMARK(BM_Load100MBProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

std::string writeOneLongLine(const TempFolder& data)
{
    const std::string path = platToUtf8(data.file(L"line.nc"));
    std::ofstream out(path, std::ios::binary);
    const std::string words = "G01 X1.000 Y2.000 ";
    // The 18-byte group is always written whole: 5,825,423 groups give 104,857,614 bytes before
    // the line end.
    for (size_t written = 0; written < kLargeProgramBytes; written += words.size())
        out << words;
    out << "\r\n";
    return path;
}

// Argument 1: held as bytes (the store's form for such a line); 0: held wide.
void BM_LoadOneLongLine(benchmark::State& state)
{
    const bool asBytes = state.range(0) != 0;
    const TempFolder data("bench-ncdata-");
    const std::string path = writeOneLongLine(data);
    const std::wstring widePath = platFromUtf8(path);
    // Must be set before the load. With INT64_MAX as the threshold no real line is long enough for
    // the compact form, so the text is held wide.
    prgSetCompactTextFrom(asBytes ? kCompactTextFromChars : INT64_MAX);
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.Initialize();
    store.InsertData(0, -1);
    // Taken after the file is written and the store set up, so only growth beyond that peak is
    // credited to the load. If the other argument has already run in this process, its peak is
    // included here and hides growth below it.
    const long before = peakRssMB();
    long length = 0;
    for (auto _ : state) {
        if (store.Load(0, 0, widePath.c_str(), 0, 1) != 0)
            state.SkipWithError("load failed");
        length = store.GetLineLength(0, 0, 0);
    }
    const double textMB = static_cast<double>(kLargeProgramBytes) / (1024 * 1024);
    state.counters["line_MB"] = static_cast<double>(length) / (1024 * 1024);
    state.counters["peak_MB"] = static_cast<double>(peakRssMB());
    state.counters["peak_added_MB"] = static_cast<double>(peakRssMB() - before);
    // A value of 1 means that the load raised the peak by about one byte for each byte of text.
    state.counters["peak_over_text"] = static_cast<double>(peakRssMB() - before) / textMB;
    store.Initialize();
    // The threshold outlives the benchmark, so the normal one is put back.
    prgSetCompactTextFrom(kCompactTextFromChars);
}
BENCHMARK(BM_LoadOneLongLine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
