// The text of one NC program: a character buffer with a NUL in slot 0, the main program
// from slot 1, macro-library parts behind it and a NUL at the text end. Every program owns
// one; the program attached to the interpreter mirrors its edits into the interpreter's run
// buffer (nc_run_text.h). Positions are indices into the buffer. A long program of one-byte
// characters is held one byte a character (nc_text_chars.h).
#pragma once

#include "core/engine_status.h"
#include "core/program_text.h"
#include "ncdata/nc_text_chars.h"
#include <cstdint>
#include <string>
#include <vector>

// Special characters: the end of block and the stop marks that also end a block.
constexpr wchar_t kEndOfBlock = L'\n';
constexpr wchar_t kBreakStopMark = 1;
constexpr wchar_t kCallStopMark = 2;
constexpr wchar_t kLoopStopMark = 3;

// Results of the text operations.
constexpr long kTextOk = 0;

// The index version "not built" (a text being loaded has the version kLoadSerialLoading).
constexpr int32_t kIndexVersionNotBuilt = -3;

inline bool ncIsBlockEndChar(wchar_t c)
{
    return c == kEndOfBlock || c == kBreakStopMark || c == kCallStopMark || c == kLoopStopMark;
}

struct MaclibPart {
    int64_t start = -1; // -1 while not loaded
    int64_t end = -1;
    bool show = true;
};

// How file text is turned into program text: the machine definition's continued-block
// character and character substitutions (the word filters are applied by the reader).
struct TextReadRules {
    wchar_t continuedBlock = 0; // 0: none
    std::vector<std::pair<wchar_t, wchar_t>> substitutions;
};

class NcProgramText {
public:
    NcProgramText();
    ~NcProgramText();
    NcProgramText(const NcProgramText&) = delete;
    NcProgramText& operator=(const NcProgramText&) = delete;

    wchar_t CharAt(int64_t position) const { return prgTextBuffer.At(position); }
    // The characters of [from, to).
    std::wstring Range(int64_t from, int64_t to) const { return prgTextBuffer.Range(from, to); }
    // The characters of [from, to] in place (see NcTextChars::WideAt), and back.
    const wchar_t* WideAt(int64_t from, int64_t to) { return prgTextBuffer.WideAt(from, to); }
    int64_t PositionOf(const wchar_t* p) const { return prgTextBuffer.PositionOf(p); }
    const NcTextChars& Chars() const { return prgTextBuffer; }
    int64_t MainEnd() const { return prgMainEnd; }
    int64_t TextEnd() const { return prgTextEnd; }
    int64_t Capacity() const { return prgTextBuffer.Size(); }
    int32_t Version() const { return prgTextVersion; }
    int32_t IndexVersion() const { return prgIndexVersion; }
    void SetIndexVersion(int32_t v) { prgIndexVersion = v; }
    bool Changed() const { return prgTextChanged; }
    void SetChanged(bool on) { prgTextChanged = on; }
    const std::vector<MaclibPart>& Parts() const { return prgMaclibParts; }
    bool MaclibLoaded() const { return !prgMaclibParts.empty() && prgMaclibParts.front().start >= 0; }

    // An empty program: just its end-of-block character.
    void SetEmpty();
    // Replaces the whole text with a file read in code page 932.
    long Load(const wchar_t* path, const TextReadRules& rules);
    // Replaces everything after the main program with a file, extending the main program.
    long Append(const wchar_t* path, const TextReadRules& rules);
    // Replaces the whole text with the given main program (end-of-block characters as
    // line ends; a missing final one is added).
    void Assign(const std::wstring& main);
    // Replaces what follows the main program with macro-library parts.
    void SetMaclibParts(const std::vector<std::wstring>& texts, const std::vector<bool>& shown);

    // Deletes [dst, src + n); refused when the range is empty or passes the main program.
    long prgDeleteChars(int64_t dst, int64_t src, int64_t n);
    // Inserts at a position at or before the main-program end, growing the buffer.
    long prgInsertChars(int64_t at, const wchar_t* text, size_t n);
    // Writes one character in place (stop marks); mirrored to the run buffer.
    void SetCharAt(int64_t at, wchar_t c);

    // Breakpoint stop marks back to end of block, remembering their offsets.
    void ResetStopMarks();
    // Writes the remembered breakpoint stop marks again; the number written.
    int RestoreStopMarks();
    void ResetDummyStopMarks();

    // The last character the line index covers: the text end, or the character before the
    // first hidden macro-library part.
    int64_t prgIndexedEnd() const;
    // The main program's characters with every stop mark turned into an end of block.
    std::wstring MainProgramForWriting() const;

private:
    void Touch();
    void EnsureCapacity(int64_t chars);
    void MovePointers(int64_t at, int64_t delta);
    void PlaceText(const std::wstring& text, int64_t at);
    void ResetForNewText();

    NcTextChars prgTextBuffer;
    int64_t prgMainEnd = 1;
    int64_t prgTextEnd = 1;
    std::vector<MaclibPart> prgMaclibParts;
    int32_t prgTextVersion = 0;
    int32_t prgIndexVersion = kIndexVersionNotBuilt;
    bool prgTextChanged = false;
    std::vector<int64_t> prgStopMarkPositions;
};

// Reads a code-page-932 file as program text: lines joined by end-of-block characters,
// a final one added, continued blocks joined and characters substituted.
long ncReadProgramFile(const wchar_t* path, const TextReadRules& rules, std::wstring* out);
// Writes program text (end-of-block characters as line ends) to a code-page-932 file,
// splitting a continued block again where the loader joined it.
long ncWriteProgramFile(const wchar_t* path, const std::wstring& text, wchar_t continuedBlock);
