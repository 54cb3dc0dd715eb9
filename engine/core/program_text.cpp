// Program text buffer: layout, loaders, line continuation, character substitution, text
// filters and the cursor and block-bound walks over it.
#include "core/program_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>

#include "tx_file.h"

#include "core/dnc_filter.h"
#include "core/engine_state.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/paged_bytes.h"
#include "core/run_state.h"
#include "plat_files.h"
#include "core/engine_status.h"

namespace {

constexpr int kNcCodePage = 932;
constexpr int64_t kGrowthMargin = 512000;
constexpr int64_t kMinFreeBeforeChunk = 32768;
constexpr size_t kChunkChars = 65536;
constexpr size_t kCausePathChars = 512;
constexpr int32_t kSerialStep = 1000;
constexpr int32_t kSerialWrap = 1000000;

// Cause locations of the loaders.
constexpr int32_t kFnLoadWithRecords = 201;
constexpr int32_t kFnLoadProgramFile = 202;
constexpr int32_t kFnLoadMaclib = 203;
constexpr int32_t kFnCheckTextFile = 204;

ProgramText g_text;

// A long program of one-byte characters: its bytes, paged from a private file so that only
// a bounded part of them is resident, and the wide characters readers see in two windows of
// whole blocks decoded from them. The run window follows the fetched block; the scratch
// window serves every other read.
constexpr int64_t kWindowChars = 65536;
int64_t g_compactFrom = kCompactTextFromChars;

struct TextWindow {
    std::vector<wchar_t> chars;
    int64_t start = 0; // the position of chars[0]
    size_t held = 0;   // the characters of the text; a cut long block has one more, its end

    bool covers(int64_t from, int64_t to) const
    {
        return held > 0 && from >= start && to < start + static_cast<int64_t>(held);
    }
    int64_t positionOf(const wchar_t* p) const
    {
        const std::less<const wchar_t*> before;
        if (held == 0 || before(p, chars.data()) || !before(p, chars.data() + held))
            return kNoIndex;
        return start + (p - chars.data());
    }
};

struct CompactText {
    bool active = false;
    PagedBytes bytes;
    TextWindow run, scratch;
    // The fetched block the run window is to hold, laid out when the window is next read:
    // a run that copies its blocks from the bytes never reads it (-1: none pending).
    int64_t pendingRunBlock = -1;
    TextSpan pendingRunSpan;
};
CompactText g_compact;

wchar_t rawAt(int64_t i)
{
    return g_compact.active ? static_cast<wchar_t>(g_compact.bytes.At(i)) : g_text.storage[static_cast<size_t>(i)];
}

bool isNarrow(wchar_t c) { return c >= 0 && c <= 0xFF; }

// The first of n bytes whose class is a block end, or n. A block is mostly a few dozen bytes
// and its end is looked for twice a block (by the pre-scan and by the run): sixteen bytes
// are compared at once with the few characters that end a block.
int64_t firstBlockEndByte(const uint8_t* bytes, int64_t n)
{
    int64_t i = 0;
#ifdef __SSE2__
    const uint8_t* ends = g_text.blockEndChars;
    if (g_text.blockEndCount > 0) {
        const __m128i end0 = _mm_set1_epi8(static_cast<char>(ends[0])), end1 = _mm_set1_epi8(static_cast<char>(ends[1]));
        const __m128i end2 = _mm_set1_epi8(static_cast<char>(ends[2])), end3 = _mm_set1_epi8(static_cast<char>(ends[3]));
        for (; i + 16 <= n; i += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, end0), _mm_cmpeq_epi8(chunk, end1)),
                                              _mm_or_si128(_mm_cmpeq_epi8(chunk, end2), _mm_cmpeq_epi8(chunk, end3)));
            if (const int mask = _mm_movemask_epi8(hits))
                return i + __builtin_ctz(static_cast<unsigned>(mask));
        }
    }
#endif
    for (; i < n; ++i)
        if (g_text.classes[bytes[i]] == kClassBlockEnd)
            return i;
    return n;
}

// The first block end in [from, limit), or limit; the same test as prgIsBlockEnd on each
// character, with the class table and the store read once for the whole scan.
int64_t firstBlockEnd(int64_t from, int64_t limit)
{
    if (g_text.classes[L'A'] == 0)
        mchInitCharClasses();
    const uint8_t* classes = g_text.classes;
    if (g_compact.active) {
        for (; from < limit; from += PagedBytes::kChunkBytes) {
            const int64_t n = std::min(limit - from, PagedBytes::kChunkBytes);
            const int64_t at = firstBlockEndByte(g_compact.bytes.View(from, from + n), n);
            if (at < n)
                return from + at;
        }
        return limit;
    }
    const wchar_t* chars = g_text.storage.data();
    for (; from < limit; ++from) {
        const wchar_t c = chars[from];
        if (c >= 0 && c < 256 && classes[c] == kClassBlockEnd)
            break;
    }
    return from;
}

void dropCompact() { g_compact = CompactText{}; }

// What a reader at `position` may look at: from the character before its block to the one
// after the block's end.
void blockSpan(int64_t position, int64_t* from, int64_t* last)
{
    PagedBytes& b = g_compact.bytes;
    int64_t start = position;
    while (start > 0 && !prgIsBlockEnd(b.At(start - 1)))
        --start;
    *from = std::max<int64_t>(start - 1, 0);
    const int64_t end = position < g_text.ncProgramTextEnd ? firstBlockEnd(position, g_text.ncProgramTextEnd) : position;
    *last = std::min(b.Size() - 1, end + 1);
}

bool windowHoldsBlock(const TextWindow& w, int64_t position)
{
    if (!w.covers(position, position))
        return false;
    int64_t from = 0, last = 0;
    blockSpan(position, &from, &last);
    return w.covers(from, last);
}

// The window holds the characters of [start, to].
void decodeWindow(TextWindow& w, int64_t start, int64_t to)
{
    const uint8_t* bytes = g_compact.bytes.View(start, to + 1);
    w.start = start;
    w.chars.assign(bytes, bytes + (to + 1 - start));
    w.held = w.chars.size();
}

// Decodes a block longer than a window: the window's characters around `position`, closed
// by an end of block where the block goes on, so that a walk stops at the window's end.
void decodeLongBlock(TextWindow& w, int64_t position, int64_t from, int64_t last)
{
    const int64_t start = std::max(from, position - kWindowChars / 2);
    const int64_t to = std::min(last, start + kWindowChars - 1);
    decodeWindow(w, start, to);
    if (to < last)
        w.chars.push_back(g_text.syntax.endOfBlock);
}

// The window's text at `position`. When the window does not hold the block it is decoded
// anew with the block in its middle, so that walks either way pass through it; a block
// longer than a window is held from a little before `position` on.
const wchar_t* windowAt(TextWindow& w, int64_t position)
{
    const int64_t size = g_compact.bytes.Size();
    if (position < 0 || position >= size)
        return L"";
    int64_t from = 0, last = 0;
    blockSpan(position, &from, &last);
    if (last - from >= kWindowChars) {
        if (!w.covers(position, std::min(last, position + kWindowChars / 4)))
            decodeLongBlock(w, position, from, last);
    } else if (!w.covers(from, last)) {
        const int64_t start = std::max<int64_t>(0, from - kWindowChars / 2);
        const int64_t to = std::min(size - 1, std::max(last, from + kWindowChars / 2));
        decodeWindow(w, start, to);
    }
    return w.chars.data() + (position - w.start);
}

const wchar_t* atFetched(int64_t position) { return windowAt(g_compact.run, position); }

// The run window laid out for the block at `position` whose span the cursor found.
const wchar_t* layOutFetched(int64_t position, const TextSpan& block)
{
    if (block.start != position || block.end < position)
        return atFetched(position);
    // the span windowAt would find, its two ends checked in the window: the run window
    // mostly holds the next block already, and finding the span again walks the block twice
    const TextWindow& w = g_compact.run;
    const int64_t from = std::max<int64_t>(position - 1, 0), last = block.end + 1;
    const bool held = last - from < kWindowChars && last < g_compact.bytes.Size() && w.covers(from, last) &&
                      (position == 0 || prgIsBlockEnd(w.chars[static_cast<size_t>(from - w.start)])) &&
                      prgIsBlockEnd(w.chars[static_cast<size_t>(block.end - w.start)]);
    return held ? w.chars.data() + (position - w.start) : atFetched(position);
}

// The run window as the fetches so far left it.
TextWindow& runWindow()
{
    if (g_compact.pendingRunBlock >= 0) {
        const int64_t position = std::exchange(g_compact.pendingRunBlock, -1);
        layOutFetched(position, g_compact.pendingRunSpan);
    }
    return g_compact.run;
}

// Set by the session: the macro call stack lives above the program text.
void (*g_callStackReset)() = nullptr;

int64_t usedChars() { return g_text.ncProgramTextEnd + 1; }

void recordCausePath(const wchar_t* path, int32_t function)
{
    std::wstring cause(path ? path : L"");
    if (cause.size() > kCausePathChars)
        cause.resize(kCausePathChars);
    ncSetErrorText(cause.c_str());
    msgSetCauseLocation(msgLocation(function, 0));
}

// Reads a file through its code page (NC files are code page 932) a block at a time,
// handing each block's characters to `take`: a long program is never held twice.
template <class Take>
long readFileBlocks(const wchar_t* path, Take take)
{
    CTxFile file(kNcCodePage);
    if (!path || !file.Open(path, std::ios::in))
        return kEngErrOpen;
    std::vector<wchar_t> chunk(kChunkChars);
    for (int64_t got; (got = file.ReadAll(chunk.data(), kChunkChars)) > 0;)
        take(chunk.data(), static_cast<size_t>(got / 2));
    const bool failed = file.m_stream.bad();
    file.Close();
    return failed ? kMsgFileUnreadable : kPrgOk;
}

long readFileText(const wchar_t* path, std::wstring* text)
{
    return readFileBlocks(path, [text](const wchar_t* chars, size_t n) { text->append(chars, n); });
}

// How many characters a file holds, and whether one of them is a NUL (no text file).
long countFileChars(const wchar_t* path, int64_t* chars, bool* holdsNul)
{
    *chars = 0;
    *holdsNul = false;
    return readFileBlocks(path, [&](const wchar_t* block, size_t n) {
        *chars += static_cast<int64_t>(n);
        *holdsNul = *holdsNul || std::find(block, block + n, L'\0') != block + n;
    });
}

long growFor(int64_t fileChars)
{
    const int64_t need = usedChars() + fileChars + kGrowthMargin;
    if (need >= static_cast<int64_t>(g_text.storage.size()))
        return prgBufferResize(need);
    return kPrgOk;
}

std::wstring applyFilters(const std::wstring& line)
{
    std::wstring out = line;
    for (const TextFilter& f : g_text.filters) {
        if (f.regex) {
            // bounded matching: a pattern that does not compile or runs away filters nothing
            std::wstring replaced;
            if (dncRegexReplace(f.pattern, f.replacement, out, &replaced))
                out = replaced;
        } else if (!f.pattern.empty()) {
            for (size_t at = out.find(f.pattern); at != std::wstring::npos;
                 at = out.find(f.pattern, at + f.replacement.size()))
                out.replace(at, f.pattern.size(), f.replacement);
        }
    }
    return out;
}

// Appends n characters at `at`, keeping one character free for the end mark; `left` is
// how many are still to come with these (a file read a block at a time).
long appendChars(int64_t* at, const wchar_t* chars, size_t n, size_t left)
{
    for (size_t done = 0; done < n;) {
        const int64_t free = static_cast<int64_t>(g_text.storage.size()) - *at - 1;
        if (free < kMinFreeBeforeChunk && static_cast<int64_t>(left - done) > free)
            return kPrgBufferFull;
        const size_t m = std::min({kChunkChars, n - done, static_cast<size_t>(std::max<int64_t>(free, 0))});
        if (m == 0)
            return kPrgBufferFull;
        std::copy_n(chars + done, m, g_text.storage.begin() + *at);
        *at += static_cast<int64_t>(m);
        done += m;
    }
    return kPrgOk;
}

long appendText(int64_t* at, const std::wstring& text) { return appendChars(at, text.data(), text.size(), text.size()); }

// A file's text through the text filters, line by line, each line ending in an end of block.
long readFilteredText(const wchar_t* path, std::wstring* text)
{
    std::wstring raw;
    const long rc = readFileText(path, &raw);
    if (rc != kPrgOk)
        return rc;
    size_t lineStart = 0;
    while (lineStart < raw.size()) {
        size_t lineEnd = raw.find(L'\n', lineStart);
        if (lineEnd == std::wstring::npos)
            lineEnd = raw.size();
        std::wstring line = raw.substr(lineStart, lineEnd - lineStart);
        line += g_text.syntax.endOfBlock;
        *text += applyFilters(line);
        lineStart = lineEnd + 1;
    }
    return kPrgOk;
}

// Reads a file of `chars` characters into the buffer at `at`, block by block as it is
// decoded; `at` moves past the text only when all of it was read.
long streamIntoBuffer(const wchar_t* path, int64_t* at, int64_t chars)
{
    int64_t end = *at, taken = 0;
    long rc = kPrgOk;
    const long read = readFileBlocks(path, [&](const wchar_t* block, size_t n) {
        const auto left = static_cast<size_t>(std::max<int64_t>(chars - taken, static_cast<int64_t>(n)));
        if (rc == kPrgOk)
            rc = appendChars(&end, block, n, left);
        taken += static_cast<int64_t>(n);
    });
    if (read != kPrgOk)
        return read;
    if (rc == kPrgOk)
        *at = end;
    return rc;
}

// Reads a file into the buffer at `at` (advanced past the text), ending it in an end of
// block; `chars` is the file's character count when the caller counted it already, else -1.
long readIntoBuffer(const wchar_t* path, int64_t* at, int32_t function, int64_t chars = -1)
{
    long rc = kPrgOk;
    std::wstring filtered;
    if (!g_text.filters.empty()) {
        rc = readFilteredText(path, &filtered);
        chars = static_cast<int64_t>(filtered.size());
    } else if (chars < 0) {
        bool holdsNul = false;
        rc = countFileChars(path, &chars, &holdsNul);
    }
    if (rc != kPrgOk) {
        recordCausePath(path, function);
        return rc;
    }
    if ((rc = growFor(chars + 2)) != kPrgOk)
        return rc;
    rc = g_text.filters.empty() ? streamIntoBuffer(path, at, chars) : appendText(at, filtered);
    if (rc == kPrgOk && (*at == 0 || g_text.storage[*at - 1] != g_text.syntax.endOfBlock))
        g_text.storage[(*at)++] = g_text.syntax.endOfBlock;
    if (rc != kPrgOk)
        recordCausePath(path, function);
    return rc;
}

void joinContinuedLines(int64_t from, int64_t to)
{
    if (!g_text.lineContinuation)
        return;
    for (int64_t i = from + 1; i < to; ++i)
        if (rawAt(i) == g_text.continuationChar && rawAt(i - 1) == g_text.syntax.endOfBlock)
            prgSetCharAt(i - 1, L' ');
}

void substituteCharacters(int64_t from, int64_t to)
{
    for (int64_t i = from; i < to; ++i)
        for (const auto& [fromChar, toChar] : g_text.substitutions)
            if (rawAt(i) == fromChar) {
                prgSetCharAt(i, toChar);
                break;
            }
}

void nextLoadSerial()
{
    g_text.prgLoadGeneration += kSerialStep;
    if (g_text.prgLoadGeneration > kSerialWrap)
        g_text.prgLoadGeneration = 0;
    g_text.prgTextVersion = g_text.prgLoadGeneration;
}

// The state every load starts from: not prepared, call stacks reset, libraries to reload.
void markNotPrepared()
{
    g_text.prepared = false;
    engRunState().maclibSerial = -3;
    prgResetCallStack();
}

void setUpEmptyProgram()
{
    dropCompact();
    if (g_text.storage.size() < 2)
        prgBufferResize(kGrowthMargin);
    g_text.prgTextStart = 0;
    g_text.storage[0] = g_text.syntax.endMark;
    g_text.storage[1] = g_text.syntax.endMark;
    g_text.programEnd = g_text.ncProgramTextEnd = 1;
    g_text.libraries.clear();
    g_text.prgMaclibLoaded = false;
}

std::wstring baseNameWithoutExtension(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring motionRecordSuffix()
{
    wchar_t suffix[32];
    std::swprintf(suffix, 32, L"_%lc%ld", static_cast<wint_t>(engState().editionLetter[0]),
                  static_cast<long>(engState().runNo + 1));
    return suffix;
}

// Whether the program's text can be held as bytes: long enough, no text filters, and every
// character the loader or a stop mark may write one byte wide.
bool compactLoadApplies(const wchar_t* path)
{
    const SyntaxChars& s = g_text.syntax;
    if (!g_text.filters.empty() || TxGetFileSize(path) < static_cast<uint64_t>(g_compactFrom))
        return false;
    for (wchar_t c : {s.endOfBlock, s.stopMark1, s.stopMark2, s.stopMark3, s.endMark})
        if (!isNarrow(c))
            return false;
    for (const auto& [fromChar, toChar] : g_text.substitutions)
        if (!isNarrow(toChar))
            return false;
    return true;
}

// Loads the main program as bytes when it applies (see above) and the file is a text file
// of one-byte characters; false, with the loaded text untouched, when it does not.
bool loadCompact(const wchar_t* path)
{
    if (!compactLoadApplies(path))
        return false;
    // one pass: the characters go to the bytes as they are decoded, which the first wide one
    // abandons; decoding never makes more characters than the file has bytes
    CompactText text;
    text.active = true;
    if (!text.bytes.Allocate(static_cast<int64_t>(TxGetFileSize(path)) + 3))
        return false;
    std::vector<uint8_t> narrowed; // written a megabyte at a time
    narrowed.reserve(PagedBytes::kChunkBytes + kChunkChars);
    int64_t at = 1;
    bool held = true;
    const auto flush = [&] {
        held = held && text.bytes.Write(at, narrowed.data(), static_cast<int64_t>(narrowed.size()));
        at += static_cast<int64_t>(narrowed.size());
        narrowed.clear();
    };
    const long read = readFileBlocks(path, [&](const wchar_t* block, size_t n) {
        for (size_t i = 0; i < n && held; ++i) {
            held = block[i] != 0 && isNarrow(block[i]);
            narrowed.push_back(static_cast<uint8_t>(block[i]));
        }
        if (static_cast<int64_t>(narrowed.size()) >= PagedBytes::kChunkBytes)
            flush();
    });
    flush();
    const int64_t chars = at - 1;
    if (read != kPrgOk || !held || chars < g_compactFrom)
        return false;
    text.bytes.Shrink(chars + 3);
    if (text.bytes.At(at - 1) != g_text.syntax.endOfBlock)
        text.bytes.Set(at++, static_cast<uint8_t>(g_text.syntax.endOfBlock));
    text.bytes.Set(0, static_cast<uint8_t>(g_text.syntax.endMark));
    text.bytes.Set(at, static_cast<uint8_t>(g_text.syntax.endMark));
    g_compact = std::move(text);
    engRunState().fetchedBlock = -1; // the fetched block text is gone with the old text
    g_text.storage.clear();
    g_text.storage.shrink_to_fit();
    g_text.prgTextStart = 0;
    g_text.libraries.clear();
    g_text.programEnd = g_text.ncProgramTextEnd = at;
    return true;
}

// The end of every main-program load: continued blocks joined, characters substituted, the
// motion-record file named after the program and the cursor on the top block.
void finishLoad(const wchar_t* path, const std::wstring& suffix)
{
    joinContinuedLines(1, g_text.ncProgramTextEnd);
    substituteCharacters(1, g_text.ncProgramTextEnd);
    g_text.motionRecordFile.set(engState().engWorkFolder + baseNameWithoutExtension(path) + suffix + L".mof");
    nextLoadSerial();
    g_text.prgMaclibLoaded = false;
    prgCursorToTop();
}

} // namespace

ProgramText& prgText() { return g_text; }

void prgSetCallStackReset(void (*reset)()) { g_callStackReset = reset; }

void prgResetCallStack()
{
    if (g_callStackReset)
        g_callStackReset();
}

void mchInitCharClasses()
{
    // The word letters include the characters that start macro statements and separators,
    // so the scanner hands them to the word reader instead of skipping them as "other".
    static constexpr wchar_t kWordChars[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ%*#$&;:/,^\"";
    static constexpr wchar_t kNumberChars[] = L"0123456789.-+";
    static constexpr wchar_t kBlankChars[] = L" \t\r";
    std::fill(std::begin(g_text.classes), std::end(g_text.classes), kClassOther);
    for (const wchar_t* c = kWordChars; *c; ++c)
        g_text.classes[*c] = kClassWordLetter;
    for (const wchar_t* c = kNumberChars; *c; ++c)
        g_text.classes[*c] = kClassNumber;
    for (const wchar_t* c = kBlankChars; *c; ++c)
        g_text.classes[*c] = kClassBlank;
    const SyntaxChars& s = g_text.syntax;
    for (wchar_t c : {s.endOfBlock, s.stopMark1, s.stopMark2, s.stopMark3})
        if (c >= 0 && c < 256)
            g_text.classes[c] = kClassBlockEnd;
    // the same characters for the scans that compare bytes with them, the list filled up with
    // its first one
    size_t count = 0;
    for (int c = 0; c < 256; ++c)
        if (g_text.classes[c] == kClassBlockEnd && count++ < std::size(g_text.blockEndChars))
            g_text.blockEndChars[count - 1] = static_cast<uint8_t>(c);
    g_text.blockEndCount = count <= std::size(g_text.blockEndChars) ? count : 0;
    for (size_t k = count; k > 0 && k < std::size(g_text.blockEndChars); ++k)
        g_text.blockEndChars[k] = g_text.blockEndChars[0];
}

int prgCharClass(wchar_t c)
{
    if (g_text.classes[L'A'] == 0)
        mchInitCharClasses();
    return (c >= 0 && c < 256) ? static_cast<int>(g_text.classes[c]) : static_cast<int>(kClassOther);
}

bool prgIsBlockEnd(wchar_t c) { return prgCharClass(c) == kClassBlockEnd; }

bool prgIsEmpty() { return !prgHasBuffer() || g_text.ncProgramTextEnd <= g_text.prgTextStart + 1; }

bool prgHasBuffer() { return g_compact.active || !g_text.storage.empty(); }

int64_t prgCapacity()
{
    return g_compact.active ? g_compact.bytes.Size() : static_cast<int64_t>(g_text.storage.size());
}

wchar_t prgCharAt(int64_t position) { return rawAt(position); }

void prgSetCharAt(int64_t position, wchar_t c)
{
    if (g_compact.active && !isNarrow(c))
        prgExpandText();
    if (!g_compact.active) {
        g_text.storage[static_cast<size_t>(position)] = c;
        return;
    }
    g_compact.bytes.Set(position, static_cast<uint8_t>(c));
    for (TextWindow* w : {&g_compact.run, &g_compact.scratch})
        if (w->covers(position, position))
            w->chars[static_cast<size_t>(position - w->start)] = c;
}

int64_t prgBlockEndFrom(int64_t position)
{
    return position < 0 ? position : firstBlockEnd(position, std::max(position, g_text.ncProgramTextEnd));
}

int64_t prgPositionOf(const wchar_t* p)
{
    if (!p)
        return kNoIndex;
    if (g_compact.active) {
        const int64_t at = runWindow().positionOf(p);
        return at >= 0 ? at : g_compact.scratch.positionOf(p);
    }
    const std::less<const wchar_t*> before;
    const wchar_t* base = g_text.storage.data();
    if (g_text.storage.empty() || before(p, base) || !before(p, base + g_text.storage.size()))
        return kNoIndex;
    return p - base;
}

std::wstring prgTextRange(int64_t from, int64_t to)
{
    std::wstring text;
    if (from < 0 || to <= from || !prgHasBuffer())
        return text;
    text.reserve(static_cast<size_t>(to - from));
    for (int64_t i = from; i < to; ++i)
        text += rawAt(i);
    return text;
}

const wchar_t* prgAt(int64_t position)
{
    if (!g_compact.active)
        return g_text.storage.data() + position;
    if (windowHoldsBlock(runWindow(), position))
        return windowAt(g_compact.run, position);
    return windowAt(g_compact.scratch, position);
}

const wchar_t* prgObjectAt(int64_t position, int32_t* channel)
{
    const bool inText = position > 0 && position < prgText().ncProgramTextEnd && position < prgCapacity();
    if (channel)
        *channel = inText ? 0 : -1;
    return inText ? prgAt(position) : nullptr;
}

const wchar_t* prgAtFetched(int64_t position)
{
    if (!g_compact.active)
        return prgAt(position);
    runWindow();
    return atFetched(position);
}

const wchar_t* prgAtFetched(int64_t position, const TextSpan& block)
{
    if (!g_compact.active)
        return prgAt(position);
    runWindow();
    return layOutFetched(position, block);
}

void prgFetchedInText(int64_t position, const TextSpan& block)
{
    if (!g_compact.active)
        return;
    g_compact.pendingRunBlock = position;
    g_compact.pendingRunSpan = block;
}

wchar_t* prgAtMutable(int64_t position)
{
    prgExpandText();
    return g_text.storage.data() + position;
}

void prgSetCompactTextFrom(int64_t chars) { g_compactFrom = chars; }
int64_t prgCompactTextFrom() { return g_compactFrom; }
bool prgTextIsCompact() { return g_compact.active; }

void prgExpandText()
{
    if (!g_compact.active)
        return;
    PagedBytes& bytes = g_compact.bytes;
    g_text.storage.resize(static_cast<size_t>(bytes.Size()));
    for (int64_t from = 0; from < bytes.Size(); from += PagedBytes::kChunkBytes) {
        const int64_t to = std::min(bytes.Size(), from + PagedBytes::kChunkBytes);
        const uint8_t* chunk = bytes.View(from, to);
        std::copy(chunk, chunk + (to - from), g_text.storage.begin() + from);
    }
    dropCompact();
}

void prgHoldCompactText(const uint8_t* chars, int64_t count)
{
    CompactText text;
    text.active = text.bytes.Allocate(count) && text.bytes.Write(0, chars, count);
    engRunState().fetchedBlock = -1; // the fetched block text is gone with the old text
    if (!text.active) {
        // no file and no memory took the bytes: the text is held wide instead
        g_text.storage.assign(chars, chars + count);
        dropCompact();
        return;
    }
    g_compact = std::move(text);
    g_text.storage.clear();
    g_text.storage.shrink_to_fit();
}

long prgBufferResize(int64_t capacity)
{
    try {
        prgExpandText();
        g_text.storage.resize(static_cast<size_t>(capacity), 0);
    } catch (const std::bad_alloc&) {
        return kEngFailed;
    }
    engRunState().fetchedBlock = -1; // the fetched block text is gone after a move
    return kPrgOk;
}

long prgCheckTextFile(const wchar_t* path, int64_t* chars)
{
    int64_t count = 0;
    bool holdsNul = false;
    const long rc = countFileChars(path, &count, &holdsNul);
    if (chars)
        *chars = count;
    return rc != kPrgOk ? rc : holdsNul ? kMsgFileUnreadable : kPrgOk;
}

long prgLoadProgramWithRecords(const wchar_t* path)
{
    const std::wstring suffix = motionRecordSuffix();
    if (!g_text.motionRecordFile.name().empty())
        platRemoveFile(g_text.motionRecordFile.name().c_str()); // the old program's motion records
    g_text.motionRecordFile.set(engState().engWorkFolder + L"NC" + suffix + L".mof");
    markNotPrepared();
    if (!path || !path[0]) {
        setUpEmptyProgram();
        nextLoadSerial();
        prgCursorToTop();
        return kPrgOk;
    }
    const uint64_t bytes = TxGetFileSize(path);
    if (loadCompact(path)) {
        finishLoad(path, suffix);
        return kPrgOk;
    }
    if (growFor(static_cast<int64_t>(bytes) + 2) != kPrgOk)
        return kEngFailed;
    int64_t chars = 0;
    long rc = prgCheckTextFile(path, &chars);
    if (rc != kPrgOk) {
        recordCausePath(path, kFnCheckTextFile);
        return rc;
    }
    g_text.prgTextStart = 0;
    g_text.storage[0] = g_text.syntax.endMark;
    g_text.prgTextVersion = kLoadSerialLoading;
    g_text.libraries.clear();
    int64_t at = 1;
    rc = readIntoBuffer(path, &at, kFnLoadWithRecords, chars);
    g_text.programEnd = g_text.ncProgramTextEnd = at;
    g_text.storage[at] = g_text.syntax.endMark;
    if (rc != kPrgOk)
        return rc;
    finishLoad(path, suffix);
    return kPrgOk;
}

long prgOpenProgram(const wchar_t* path)
{
    g_text.programPath = path ? path : L"";
    const long rc = prgLoadProgramWithRecords(path);
    if (rc != kPrgOk) {
        g_text.programPath.clear();
        return rc;
    }
    prgCursorToTop();
    g_text.cursor.rememberedChar = 0;
    g_text.cursor.rememberedColumn = g_text.cursor.cursor - g_text.cursor.blockStart;
    return kPrgOk;
}

long prgLoadProgramFile(const wchar_t* path)
{
    markNotPrepared();
    g_text.prgMaclibLoaded = false;
    g_text.libraries.clear();
    if (!prgHasBuffer())
        setUpEmptyProgram();
    g_text.ncProgramTextEnd = g_text.programEnd;
    if (!path || !path[0])
        return kPrgOk;
    prgExpandText(); // the appended text may hold any character
    if (g_text.programPath.empty())
        g_text.programPath = path;
    int64_t at = g_text.programEnd;
    const long rc = readIntoBuffer(path, &at, kFnLoadProgramFile);
    const int64_t from = g_text.programEnd;
    g_text.programEnd = g_text.ncProgramTextEnd = at;
    g_text.storage[at] = g_text.syntax.endMark;
    if (rc != kPrgOk)
        return rc;
    joinContinuedLines(from, at);
    substituteCharacters(from, at);
    g_text.prgTextVersion += 1;
    return kPrgOk;
}

long prgLoadMaclib()
{
    g_text.prgMaclibLoaded = false;
    g_text.libraries.clear();
    if (!g_text.maclibFiles.empty())
        prgExpandText(); // the libraries may hold any character
    if (!prgHasBuffer())
        setUpEmptyProgram();
    int64_t at = g_text.programEnd;
    long result = kPrgOk;
    for (size_t i = 0; i < g_text.maclibFiles.size(); ++i) {
        const std::wstring& file = g_text.maclibFiles[i];
        std::wstring marker = L"(::MACLIB::" + file + L")";
        for (size_t k = 11; k + 1 < marker.size(); ++k)
            if (marker[k] == g_text.syntax.commentStart || marker[k] == g_text.syntax.commentEnd)
                marker[k] = L' ';
        if (!TxFileExists(file.c_str()) || TxIsDirectory(file.c_str())) {
            recordCausePath(file.c_str(), kFnLoadMaclib);
            result = kEngErrOpen;
            break;
        }
        if (growFor(static_cast<int64_t>(marker.size()) + 4) != kPrgOk) {
            result = kEngFailed;
            break;
        }
        if (i > 0 || !prgIsEmpty()) {
            g_text.storage[at++] = g_text.syntax.endOfBlock;
            if (i == 0)
                g_text.programEnd = at;
        }
        TextSpan span{at, at};
        appendText(&at, marker + g_text.syntax.endOfBlock);
        const long rc = readIntoBuffer(file.c_str(), &at, kFnLoadMaclib);
        span.end = at;
        g_text.ncProgramTextEnd = at;
        g_text.storage[at] = g_text.syntax.endMark;
        if (rc == kMsgFileUnreadable) {
            result = rc;
            break;
        }
        if (rc != kPrgOk)
            result = rc;
        g_text.libraries.push_back(span);
    }
    g_text.prgMaclibLoaded = !g_text.maclibFiles.empty();
    if (result != kPrgOk) {
        g_text.libraries.clear();
        g_text.prgMaclibLoaded = false;
    }
    return result;
}

void prgFreeBuffer()
{
    dropCompact();
    g_text.storage.clear();
    g_text.storage.shrink_to_fit();
    g_text.prgTextStart = g_text.programEnd = g_text.ncProgramTextEnd = 0;
    g_text.libraries.clear();
    g_text.prgMaclibLoaded = false;
    g_text.cursor = CursorRecord{};
    g_text.currentBlock = g_text.readPointer = TextSpan{};
}

void prgFindBlockBounds()
{
    CursorRecord& c = g_text.cursor;
    const int64_t first = g_text.prgTextStart + 1;
    c.blockStart = first;
    for (int64_t i = c.cursor - 1; i >= first; --i)
        if (prgIsBlockEnd(rawAt(i))) {
            c.blockStart = i + 1;
            break;
        }
    c.blockEnd = c.cursor < g_text.ncProgramTextEnd ? firstBlockEnd(c.cursor, g_text.ncProgramTextEnd) : g_text.ncProgramTextEnd;
}

namespace {

// The word around the cursor in its block; `at` reads the character at a position.
template <typename CharAt>
TextSpan findWord(const CursorRecord& c, CharAt at)
{
    const auto isLetter = [&at](int64_t i) { return prgCharClass(at(i)) == kClassWordLetter; };
    TextSpan word{c.blockStart, c.blockEnd};
    for (int64_t i = c.cursor; i >= c.blockStart; --i)
        if (isLetter(i)) {
            word.start = i;
            break;
        }
    for (int64_t i = c.cursor + 1; i <= c.blockEnd; ++i)
        if (isLetter(i)) {
            word.end = i - 1;
            break;
        }
    return word;
}

} // namespace

TextSpan prgCursorWord()
{
    const CursorRecord& c = g_text.cursor;
    // A block of a long program's bytes is read through one view, not looked up character by
    // character; a very long block keeps to the lookups, which page it in only where read.
    const bool viewed = g_compact.active && c.blockStart <= c.cursor && c.cursor <= c.blockEnd &&
                        c.blockEnd < g_compact.bytes.Size() && c.blockEnd - c.blockStart < kWindowChars;
    if (!viewed)
        return findWord(c, rawAt);
    const int64_t from = c.blockStart;
    const uint8_t* bytes = g_compact.bytes.View(from, c.blockEnd + 1);
    return findWord(c, [bytes, from](int64_t i) { return static_cast<wchar_t>(bytes[i - from]); });
}

void prgMakeCursorBlockCurrent()
{
    g_text.currentCursor = g_text.cursor.cursor;
    g_text.currentBlock = {g_text.cursor.blockStart, g_text.cursor.blockEnd};
    g_text.readPointer = g_text.currentBlock;
}

namespace {

// Moves the cursor into the block that contains `position`, at the remembered column.
void cursorIntoBlockAt(int64_t position)
{
    CursorRecord& c = g_text.cursor;
    c.cursor = position;
    prgFindBlockBounds();
    c.cursor = std::min(c.blockStart + c.rememberedColumn, c.blockEnd);
    if (c.rememberedChar == 0 || rawAt(c.cursor) != c.rememberedChar)
        return;
    if (const TextSpan word = prgCursorWord(); word.start + c.rememberedOffset <= word.end)
        c.cursor = word.start + c.rememberedOffset;
}

} // namespace

long prgCursorToNextBlock()
{
    const int64_t next = g_text.currentBlock.end + 1;
    if (next >= g_text.ncProgramTextEnd)
        return kEngFailed;
    cursorIntoBlockAt(next);
    return 0;
}

long prgCursorToCurrentBlock()
{
    const int64_t previousEnd = g_text.currentBlock.start - 1;
    if (previousEnd <= g_text.prgTextStart + 1)
        return kEngFailed;
    cursorIntoBlockAt(previousEnd);
    return 0;
}

void prgCursorToTop()
{
    g_text.cursor.cursor = g_text.prgTextStart + 1;
    prgFindBlockBounds();
    prgMakeCursorBlockCurrent();
}

void prgRewindToTop(bool force)
{
    ProgramText& t = prgText();
    if (force || t.currentBlock.start != t.prgTextStart + 1)
        prgCursorToTop();
    t.readPointer = t.currentBlock;
    engRunState().fetchStatus = 0;
}

int64_t prgCurrentBlockText()
{
    const RunState& run = engRunState();
    const LookAheadQueue& q = lookAheadQueue();
    const bool lookAheadRuns = run.lookAheadKind == kLookAheadKindStacked1 || run.lookAheadKind == kLookAheadKindStacked2;
    if (lookAheadRuns && !q.stackedBlocks.empty() && q.blockPosition >= 0)
        return q.blockPosition;
    if (run.fetchedBlock >= 0)
        return run.fetchedBlock;
    return g_text.currentBlock.start;
}

int64_t ncCurrentBlockPos()
{
    const int64_t fetched = engRunState().fetchedBlock;
    return fetched >= 0 ? fetched : prgText().currentBlock.start;
}

int32_t prgCurrentBlockOffset()
{
    return static_cast<int32_t>(prgCurrentBlockText() - g_text.prgTextStart - 1);
}

std::wstring prgBlockTextAt(int64_t position, size_t maxChars)
{
    std::wstring text;
    prgCopyBlockText(text, position, maxChars);
    return text;
}

namespace {

bool holdsText(int64_t position) { return position >= 0 && position < g_text.ncProgramTextEnd && prgHasBuffer(); }

// A block's copy keeps at most this many characters inside one comment: a comment is read
// for its words (a process name, a tool definition, a message), and a program of one huge
// commented line is never held wide in memory.
constexpr int64_t kCommentCopyChars = 65536;

// The copy ends after this many characters, comments shortened: a block longer than that is
// longer than the controller's block buffer, and its copy is not run.
constexpr size_t kBlockBufferChars = 2 * kCommentCopyChars;

// The characters [position, end) without the inside of each comment past its first
// kCommentCopyChars characters. The comment characters themselves are all kept, so the
// scanner nests and closes the comments as it would in the whole text. False when the copy
// ended at the block buffer's size.
bool copyBoundingComments(std::wstring& text, int64_t position, int64_t end)
{
    const SyntaxChars& s = g_text.syntax;
    text.clear();
    int level = 0;
    int64_t inside = 0;
    for (int64_t i = position; i < end; ++i) {
        if (text.size() >= kBlockBufferChars)
            return false;
        const wchar_t c = rawAt(i);
        if (level == 0) {
            if (c == s.commentStart && prgCharClass(c) != kClassBlank) {
                level = 1;
                inside = 0;
            }
            text += c;
            continue;
        }
        // as the scanner reads it: a character that both opens and closes closes
        const bool closes = c == s.commentEnd;
        const bool opens = !closes && c == s.commentStart;
        level += opens ? 1 : closes ? -1 : 0;
        if (opens || closes || ++inside <= kCommentCopyChars)
            text += c;
    }
    return true;
}

// Sixteen (or eight) one-byte characters to wide ones. The bytes go through a local chunk so
// that the compiler knows they do not overlap the wide characters and widens them all at once.
constexpr size_t kWidenChunk = 16;
template <size_t Chars = kWidenChunk>
void widenChunk(const uint8_t* bytes, wchar_t* chars)
{
    uint8_t chunk[Chars];
    std::memcpy(chunk, bytes, Chars);
    for (size_t k = 0; k < Chars; ++k)
        chars[k] = chunk[k];
}

// n one-byte characters to wide ones: whole chunks, the last of them ending at the end (over
// characters already widened), so that only a text shorter than half a chunk goes one by one
// (a block of a plain move is mostly shorter than a chunk).
void widenBytes(const uint8_t* bytes, size_t n, wchar_t* chars)
{
    constexpr size_t kHalf = kWidenChunk / 2;
    if (n < kHalf) {
        for (size_t i = 0; i < n; ++i)
            chars[i] = bytes[i];
        return;
    }
    if (n < kWidenChunk) {
        widenChunk<kHalf>(bytes, chars);
        widenChunk<kHalf>(bytes + n - kHalf, chars + n - kHalf);
        return;
    }
    size_t i = 0;
    for (; i + kWidenChunk <= n; i += kWidenChunk)
        widenChunk(bytes + i, chars + i);
    if (i < n)
        widenChunk(bytes + n - kWidenChunk, chars + n - kWidenChunk);
}

// The characters [position, end) of the text, a stored position in the program; a comment
// beyond the bound above is shortened. False when the copy ended at the block buffer's size.
bool copyText(std::wstring& text, int64_t position, int64_t end)
{
    if (end - position > kCommentCopyChars)
        return copyBoundingComments(text, position, end);
    if (!g_compact.active) {
        text.assign(g_text.storage.data() + position, static_cast<size_t>(end - position));
        return true;
    }
    const uint8_t* bytes = g_compact.bytes.View(position, end);
    // resized, not assigned (that would build a temporary wide string); the room is kept from
    // block to block, so only what a longer block adds is filled before it is overwritten
    text.resize(static_cast<size_t>(end - position));
    widenBytes(bytes, text.size(), text.data());
    return true;
}

} // namespace

bool prgCopyBlockText(std::wstring& text, int64_t position, size_t maxChars)
{
    text.clear();
    if (!holdsText(position))
        return true;
    const int64_t limit = maxChars < static_cast<size_t>(g_text.ncProgramTextEnd - position)
                              ? position + static_cast<int64_t>(maxChars)
                              : g_text.ncProgramTextEnd;
    return copyText(text, position, firstBlockEnd(position, limit));
}

bool prgCopyBlockSpan(std::wstring& text, const TextSpan& block)
{
    // every copy sets the whole text: clearing it first would only make the next one refill
    if (!holdsText(block.start)) {
        text.clear();
        return true;
    }
    return copyText(text, block.start, std::clamp(block.end, block.start, g_text.ncProgramTextEnd));
}
