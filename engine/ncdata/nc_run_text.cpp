// Attaching a program's text to the interpreter's run buffer and mirroring its edits.
#include "ncdata/nc_run_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "nc_data.h"
#include "ncdata/nc_program_text.h"
#include "plat_text.h"

namespace {

constexpr int32_t kLoadGenerationStep = 1000;
constexpr int32_t kLoadGenerationWrap = 1000000;

NcProgramText* g_attached = nullptr;
int32_t g_attachedVersion = 0;
int64_t g_mirroredEdits = 0; // editor changes mirrored into the run text
int16_t g_runTextModified = 0;

bool mirroring(const NcProgramText* text)
{
    return text && text == g_attached && prgText().prgTextVersion == g_attachedVersion;
}

// After a change of delta characters at `at`: the program end, the text end and the
// macro-library parts move with the text (an insert never lies behind them); run positions
// move when they lie after `at`, so text replaced at the start of a block leaves the run
// at that block. The run position is then found again around its cursor.
void movePositions(int64_t at, int64_t delta)
{
    ProgramText& t = prgText();
    auto moveEnd = [&](int64_t& p) {
        if (delta > 0 || p > at)
            p = std::max(at, p + delta);
    };
    auto move = [&](int64_t& p) {
        if (p > at)
            p = std::max(at, p + delta);
    };
    moveEnd(t.programEnd);
    moveEnd(t.ncProgramTextEnd);
    for (TextSpan& s : t.libraries) {
        moveEnd(s.start);
        moveEnd(s.end);
    }
    move(t.cursor.cursor);
    move(t.currentBlock.start);
    move(t.currentBlock.end);
    move(t.readPointer.start);
    move(t.readPointer.end);
    move(t.currentCursor);
    t.cursor.cursor = std::min(std::max<int64_t>(t.cursor.cursor, t.prgTextStart + 1), t.ncProgramTextEnd);
    prgFindBlockBounds();
    prgMakeCursorBlockCurrent();
    engRunState().fetchedBlock = -1;
    g_attachedVersion = ++t.prgTextVersion;
}

} // namespace

void ncRunTextAttach(NcProgramText* text, const std::wstring& path)
{
    ProgramText& t = prgText();
    const int64_t mainEnd = text->MainEnd();
    const NcTextChars& chars = text->Chars();
    if (chars.Compact()) {
        // a text of one-byte characters stays one: the run buffer takes its bytes as they are
        prgHoldCompactText(reinterpret_cast<const uint8_t*>(chars.Bytes().data()),
                           std::min(mainEnd + 2, chars.Size()));
    } else {
        prgExpandText();
        if (static_cast<int64_t>(t.storage.size()) < text->Capacity() &&
            prgBufferResize(text->Capacity()) != kPrgOk)
            return;
        std::copy(chars.Wide().begin(), chars.Wide().begin() + mainEnd, t.storage.begin());
    }
    t.prgTextStart = 0;
    prgSetCharAt(0, 0);
    t.programEnd = t.ncProgramTextEnd = mainEnd;
    prgSetCharAt(mainEnd, 0);
    t.libraries.clear();
    t.prgMaclibLoaded = false;
    t.prepared = false;
    t.programPath = path;
    t.prgLoadGeneration += kLoadGenerationStep;
    if (t.prgLoadGeneration > kLoadGenerationWrap)
        t.prgLoadGeneration = 0;
    t.prgTextVersion = t.prgLoadGeneration;
    engRunState().maclibSerial = kIndexVersionNotBuilt;
    prgResetCallStack();
    prgCursorToTop();
    g_attached = text;
    g_attachedVersion = t.prgTextVersion;
}

bool ncRunTextAttached(const NcProgramText* text) { return mirroring(text); }

int64_t ncRunTextEditCount() { return g_mirroredEdits; }

int16_t& ncRunTextModified() { return g_runTextModified; }

NcProgramText* ncRunTextAttachedText() { return mirroring(g_attached) ? g_attached : nullptr; }

namespace {

constexpr int32_t kFnSaveProgram = 264;

// Stop-mark offsets of a run buffer that no program text is attached to.
std::vector<int64_t>& runBufferMarkOffsets()
{
    static std::vector<int64_t> offsets;
    return offsets;
}

} // namespace

void ncResetStopMarks()
{
    if (NcProgramText* text = ncRunTextAttachedText()) {
        text->ResetStopMarks();
        return;
    }
    ProgramText& t = prgText();
    runBufferMarkOffsets().clear();
    for (int64_t i = 1; i < t.ncProgramTextEnd; ++i)
        if (prgCharAt(i) == kBreakStopMark) {
            prgSetCharAt(i, kEndOfBlock);
            runBufferMarkOffsets().push_back(i - 1);
        }
}

int ncRestoreStopMarks()
{
    if (NcProgramText* text = ncRunTextAttachedText())
        return text->RestoreStopMarks();
    ProgramText& t = prgText();
    int written = 0;
    for (int64_t offset : runBufferMarkOffsets())
        if (offset + 1 < t.ncProgramTextEnd) {
            prgSetCharAt(offset + 1, kBreakStopMark);
            ++written;
        }
    return written;
}

void ncResetDummyStopMarks()
{
    if (NcProgramText* text = ncRunTextAttachedText()) {
        text->ResetDummyStopMarks();
        return;
    }
    ProgramText& t = prgText();
    for (int64_t i = 1; i < t.ncProgramTextEnd; ++i)
        if (prgCharAt(i) == kCallStopMark || prgCharAt(i) == kLoopStopMark)
            prgSetCharAt(i, kEndOfBlock);
}

int ncSaveProgramFile(const wchar_t* path)
{
    // a save that fails leaves the breakpoints where they are
    const std::string native = platToUtf8(path ? path : L"");
    std::FILE* probe = std::fopen(native.c_str(), "rb");
    if (!probe)
        probe = std::fopen(native.c_str(), "ab"); // creates, never truncates
    if (!probe) {
        ncSetErrorText(path ? path : L"");
        msgSetCauseLocation(msgLocation(kFnSaveProgram, 1));
        return kEngErrCreate;
    }
    std::fclose(probe);
    ncResetStopMarks();
    ncResetDummyStopMarks();
    const ProgramText& t = prgText();
    const std::wstring main = prgTextRange(1, t.programEnd);
    // the file gets the continued blocks split again; the run text keeps them joined so
    // that the line index of the program stays valid
    if (ncWriteProgramFile(path, main, t.lineContinuation ? t.continuationChar : 0) != kTextOk) {
        ncRestoreStopMarks();
        ncSetErrorText(path);
        msgSetCauseLocation(msgLocation(kFnSaveProgram, 2));
        return kEngErrOpen;
    }
    return 0;
}

void ResetStop() { ncResetStopMarks(); }
int RestoreBreakPoint() { return ncRestoreStopMarks(); }
void ResetDumstop() { ncResetDummyStopMarks(); }

unsigned guiGetMaclibSize() { return static_cast<unsigned>(prgText().maclibFiles.size()); }

int guiGetMaclibLine()
{
    const ProgramText& t = prgText();
    if (!t.prgMaclibLoaded || t.libraries.empty())
        return kEngFailed;
    int line = 0;
    for (int64_t i = 1; i < t.programEnd && i < t.ncProgramTextEnd; ++i)
        if (ncIsBlockEndChar(prgCharAt(i)))
            ++line;
    return line;
}

void ncRunTextForget(const NcProgramText* text)
{
    if (g_attached == text)
        g_attached = nullptr;
}

void ncRunTextMirrorDelete(const NcProgramText* text, int64_t dst, int64_t end)
{
    if (!mirroring(text))
        return;
    ProgramText& t = prgText();
    ++g_mirroredEdits;
    if (end > t.programEnd)
        return;
    g_runTextModified = 1;
    prgExpandText();
    std::copy(t.storage.begin() + end, t.storage.begin() + t.ncProgramTextEnd + 1, t.storage.begin() + dst);
    movePositions(dst, dst - end);
}

void ncRunTextMirrorInsert(const NcProgramText* text, int64_t at, const wchar_t* chars, size_t n)
{
    if (!mirroring(text))
        return;
    ProgramText& t = prgText();
    ++g_mirroredEdits;
    const int64_t count = static_cast<int64_t>(n);
    if (at > t.programEnd)
        return;
    g_runTextModified = 1;
    prgExpandText();
    if (t.ncProgramTextEnd + 1 + count > static_cast<int64_t>(t.storage.size()) &&
        prgBufferResize((t.ncProgramTextEnd + 1 + count) * 3 / 2) != kPrgOk) {
        g_attached = nullptr; // the run buffer no longer follows this text
        return;
    }
    std::copy_backward(t.storage.begin() + at, t.storage.begin() + t.ncProgramTextEnd + 1,
                       t.storage.begin() + t.ncProgramTextEnd + 1 + count);
    std::copy(chars, chars + n, t.storage.begin() + at);
    movePositions(at, count);
}

void ncRunTextMirrorChar(const NcProgramText* text, int64_t at, wchar_t c)
{
    if (!mirroring(text))
        return;
    ProgramText& t = prgText();
    ++g_mirroredEdits;
    if (at > 0 && at < t.ncProgramTextEnd)
        prgSetCharAt(at, c);
}
