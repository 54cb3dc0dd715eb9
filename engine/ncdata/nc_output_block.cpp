// The output text of the block being scanned, the call words it leaves out and the hand-over
// of the finished line. The text is one fixed buffer: a block never writes more than 255
// characters, and building it allocates nothing.
#include "ncdata/nc_output_block.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <new>
#include <utility>

#include "core/message_list.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "ncdata/parser_context.h"

namespace {

constexpr uint32_t kRewrittenOutputs = kOptT | kOptZ | kOptF; // any of them writes a program
constexpr int16_t kTraceWithPoint = 3;
constexpr int16_t kTraceInIncrements = 4;
constexpr int kDependents = 5;

enum MatchKind : int16_t { kExactValue = 1, kAnyValue = 2 };

// The call and program-number words a flat program leaves out; removing a row's word
// removes the words of its dependent rows as well.
struct OutputWordRow {
    wchar_t letter;
    double value;
    int16_t kind;
    int16_t remove;
    int16_t dependents[kDependents]; // ended by 0
    int32_t length = 0;
    int32_t position = -1; // in the output text, -1 none
};

OutputWordRow g_rows[] = {
    {L'M', 98.0, kExactValue, 1, {1, 2, 0}},
    {L'P', 0.0, kAnyValue, 0, {0}},
    {L'L', 0.0, kAnyValue, 0, {0}},
    {L'M', 99.0, kExactValue, 1, {4, 0}},
    {L'P', 0.0, kAnyValue, 0, {0}},
    {L'O', 0.0, kAnyValue, 1, {0}},
};

wchar_t g_text[kOutputTextChars + 1] = {};
int32_t g_length = 0;
bool g_pending = false; // built for a block and not handed on yet
int32_t g_wordStart = 0;

std::unique_ptr<OutputLineRecord> g_lines;
OutputLineWriter g_writer = nullptr;
OutputCallLevel g_callLevel = nullptr;

int32_t callLevel() { return g_callLevel ? g_callLevel() : 0; }

void removeRow(OutputWordRow& row)
{
    if (row.position < 0)
        return;
    for (int32_t i = row.position; i < row.position + row.length && i < g_length; ++i)
        g_text[i] = kOutputDeletionMark;
    row.position = -1;
}

// The value with its decimals for the least increment; trailing zeros go, the point stays.
void formatWithPoint(double value, double increment, wchar_t* out, size_t size)
{
    struct Step {
        double low, high;
        const wchar_t* format;
    } steps[] = {
        {0.0999999, 0.1000001, L"%.1lf"},   {0.0099999, 0.0100001, L"%.2lf"},
        {0.0009999, 0.0010001, L"%.3lf"},   {0.0000999, 0.0001001, L"%.4lf"},
        {0.0000099, 0.0000101, L"%.5lf"},
    };
    if (increment >= 0.9999999 && increment <= 1.0000001) {
        std::swprintf(out, size, L"%ld.", static_cast<long>(value));
        return;
    }
    const wchar_t* format = L"%.3lf";
    for (const Step& s : steps)
        if (increment >= s.low && increment <= s.high)
            format = s.format;
    std::swprintf(out, size, format, value);
    size_t n = std::wcslen(out);
    while (n > 0 && out[n - 1] == L'0' && std::wcschr(out, L'.'))
        out[--n] = 0;
}

bool isBlockEnd(wchar_t c) { return c != 0 && ncCharClass(c) == kCharBlockEnd; }

// The finished line to the output writer, or queued for the rewritten program.
void handOnLine(std::wstring line, bool keepCalls);

} // namespace

bool ncOutputTextActive()
{
    const RunState& run = engRunState();
    const int16_t mode = run.ncTraceLevel;
    return (mode == kTraceWithPoint || mode == kTraceInIncrements) && run.runKind != kRunLookAheadScan &&
           run.runKind != kRunPreScan;
}

bool ncRewrittenOutputActive() { return (runOptions().optOutputs & kRewrittenOutputs) != 0; }
bool ncOutputKeepsCalls() { return (runOptions().optOutputs & kOptNoCallMacro) != 0; }

void ncOutputBeginBlock()
{
    g_length = 0;
    g_wordStart = 0;
    g_text[0] = 0;
    g_pending = true;
    for (OutputWordRow& row : g_rows)
        row.position = -1;
}

void ncOutputAppendChar(wchar_t c)
{
    if (g_length >= static_cast<int32_t>(kOutputTextChars))
        return;
    g_text[g_length++] = c;
    g_text[g_length] = 0;
}

void ncOutputAppendText(const wchar_t* text, size_t length)
{
    for (size_t i = 0; text && i < length && text[i]; ++i)
        ncOutputAppendChar(text[i]);
}

void ncOutputWordStart() { g_wordStart = g_length; }

void ncOutputWordEnd(wchar_t letter, double value, bool enderAppended)
{
    if (ncOutputKeepsCalls() || g_wordStart <= 0)
        return;
    for (OutputWordRow& row : g_rows)
        if (row.letter == letter && (row.kind == kAnyValue || (row.kind == kExactValue && row.value == value))) {
            row.position = g_wordStart - 1;
            row.length = g_length - g_wordStart + (enderAppended ? 0 : 1);
            return;
        }
}

void ncOutputDropLast()
{
    if (g_length > 0)
        g_text[--g_length] = 0;
}

void ncOutputExprValue(double value)
{
    const double increment = ncLeastInputIncrement();
    wchar_t text[64] = {};
    if (engRunState().ncTraceLevel == kTraceInIncrements)
        std::swprintf(text, 64, L"%ld", increment != 0.0 ? static_cast<long>(value / increment) : 0L);
    else
        formatWithPoint(value, increment, text, 64);
    const wchar_t* from = text;
    if (text[0] == L'-' && g_length > 0) {
        wchar_t& last = g_text[g_length - 1];
        if (last == L'-') { // minus minus gives plus
            ncOutputDropLast();
            ++from;
        } else if (last == L'+') {
            ncOutputDropLast();
        }
    }
    ncOutputAppendText(from, std::wcslen(from));
}

std::wstring ncOutputText() { return std::wstring(g_text, static_cast<size_t>(g_length)); }

void ncFlushOutputBlock()
{
    const int16_t mode = engRunState().ncTraceLevel;
    if (mode != kTraceWithPoint && mode != kTraceInIncrements)
        return;
    g_pending = false;
    if (engRunState().blockCounter <= 1)
        ncFreeOutputLines(); // a new run writes a new program
    const bool keepCalls = ncOutputKeepsCalls();
    // every P word lands in the M98 row's P: without an M98 it is the P of an M99, and goes
    // with it (a return to a sequence number means nothing in a flat program)
    if (!keepCalls && g_rows[3].position >= 0 && g_rows[0].position < 0)
        removeRow(g_rows[1]);
    if (!keepCalls)
        for (OutputWordRow& row : g_rows) {
            if (row.remove != 1 || row.position < 0)
                continue;
            removeRow(row);
            for (int k = 0; k < kDependents && row.dependents[k] != 0; ++k)
                removeRow(g_rows[row.dependents[k]]);
        }
    std::wstring line;
    bool endSeen = false;
    for (int32_t i = 0; i < g_length && line.size() < kOutputTextChars; ++i) {
        const wchar_t c = g_text[i];
        if (c == kOutputDeletionMark || c == L'\r')
            continue;
        if (!endSeen && isBlockEnd(c)) {
            endSeen = true;
            continue;
        }
        line += c;
    }
    if (line.empty())
        return; // a block of call words alone leaves nothing to write
    handOnLine(std::move(line), keepCalls);
}

void ncOutputBlockAsWritten(const wchar_t* text)
{
    const int16_t mode = engRunState().ncTraceLevel;
    if (!text || (mode != kTraceWithPoint && mode != kTraceInIncrements))
        return;
    if (engRunState().blockCounter <= 1)
        ncFreeOutputLines();
    std::wstring line;
    for (const wchar_t* p = text; *p && !isBlockEnd(*p) && line.size() < kOutputTextChars; ++p)
        if (*p != L'\r')
            line += *p;
    if (!line.empty())
        handOnLine(std::move(line), ncOutputKeepsCalls());
}

namespace {

void handOnLine(std::wstring line, bool keepCalls)
{
    if (!ncRewrittenOutputActive() || (keepCalls && callLevel() != 0)) {
        if (line.size() <= 2 && (line[0] == L'.' || line[0] == L'0'))
            return;
        if (g_writer)
            g_writer(line);
        return;
    }
    auto record = std::unique_ptr<OutputLineRecord>(new (std::nothrow) OutputLineRecord);
    if (!record) {
        ncSetErrorText(line.c_str());
        msgReport(kEngNoMemory, 0, 0, kMsgNoBlockPosition);
        return;
    }
    record->text = std::move(line);
    record->next = std::move(g_lines);
    g_lines = std::move(record);
}

} // namespace

void ncFlushOutputBlockIfDue(bool exclusiveKeyword)
{
    if (!g_pending || !ncOutputTextActive() || g_length < 2)
        return;
    if (ncRewrittenOutputActive() && ncOutputKeepsCalls() ? callLevel() == 0 : !exclusiveKeyword)
        ncFlushOutputBlock();
}

const OutputLineRecord* ncOutputLines() { return g_lines.get(); }

void ncFreeOutputLines()
{
    // one record at a time: a long program's list must not unwind recursively
    while (g_lines)
        g_lines = std::move(g_lines->next);
}

std::unique_ptr<OutputLineRecord> ncTakeOutputLines() { return std::move(g_lines); }

OutputLineWriter ncSetOutputLineWriter(OutputLineWriter writer) { return std::exchange(g_writer, writer); }
void ncSetOutputCallLevel(OutputCallLevel level) { g_callLevel = level; }
