// The output text of a block: the block as written, with every macro expression replaced by
// its value and, unless calls are kept, without the call and program-number words, so that a
// rewritten program is flat. The block scanner builds it while it reads the block; the
// finished line goes to the rewritten program's line list or to the output writer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "core/engine_status.h"

constexpr size_t kOutputTextChars = 255; // and a terminating NUL
constexpr wchar_t kOutputDeletionMark = static_cast<wchar_t>(255);

// Whether the scan builds the text: trace modes 3 and 4, outside look-ahead and search runs.
bool ncOutputTextActive();
// Whether a rewritten-program output is on, and whether it keeps the calls.
bool ncRewrittenOutputActive();
bool ncOutputKeepsCalls();

// The scan's part: emptied at the start of a block; characters, texts, word starts and
// ends as the scan reads them; the last character dropped for a value without a flag word.
void ncOutputBeginBlock();
void ncOutputAppendChar(wchar_t c);
void ncOutputAppendText(const wchar_t* text, size_t length);
void ncOutputWordStart();
// enderAppended: the character that ended the word is already in the text.
void ncOutputWordEnd(wchar_t letter, double value, bool enderAppended);
void ncOutputDropLast();
// Appends a statement's value as the trace mode writes it (a point, or least increments).
void ncOutputExprValue(double value);
// The text built so far.
std::wstring ncOutputText();

// Finishes the text and hands the line on; a line the output leaves out goes nowhere.
void ncFlushOutputBlock();
// The line of a block whose own scan builds no text (the scan refused it, or it was read
// ahead and runs nothing of its own later): the block as written, handed on like a
// finished line, so that the rewritten program keeps every block of the program.
void ncOutputBlockAsWritten(const wchar_t* text);
// The block of the scan asks for its line to be handed on (the dispatch's part).
void ncFlushOutputBlockIfDue(bool exclusiveKeyword);

// The rewritten program's lines, newest first.
struct OutputLineRecord {
    std::unique_ptr<OutputLineRecord> next;
    std::wstring text; // at most 255 characters
};
const OutputLineRecord* ncOutputLines();
void ncFreeOutputLines();
// Detaches the lines queued so far (newest first): the optimiser takes them block by block.
std::unique_ptr<OutputLineRecord> ncTakeOutputLines();

// The output writer's line (without its line feed) and the call level, given by the layers
// that own them.
using OutputLineWriter = void (*)(const std::wstring& line);
using OutputCallLevel = int32_t (*)();
// Each returns the one it replaces.
OutputLineWriter ncSetOutputLineWriter(OutputLineWriter writer);
void ncSetOutputCallLevel(OutputCallLevel level);
