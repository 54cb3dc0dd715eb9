// The link between a program's own text and the interpreter's run buffer. Loading a
// program copies its text into the run buffer and attaches it; while attached, its edits
// and stop marks are applied to the run buffer too, so the run executes what the editor
// shows. A load by anyone else detaches it; other programs never see the run buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class NcProgramText;

// Copies the main program into the run buffer as a fresh load and attaches the text.
void ncRunTextAttach(NcProgramText* text, const std::wstring& path);
bool ncRunTextAttached(const NcProgramText* text);
// How many editor changes were mirrored into the run text so far: a cache of the text
// built at one count is stale at another.
int64_t ncRunTextEditCount();
// The NC-modified flag: 1 once an edit changed the run text's program, so that it differs
// from its file; a load or save of the program sets it back to 0.
int16_t& ncRunTextModified();
// Detaches the text when it is the attached one (the text is going away).
void ncRunTextForget(const NcProgramText* text);

// The attached program text, or null when the run buffer follows no program.
NcProgramText* ncRunTextAttachedText();

// Stop marks of the run text (the attached program's, mirrored into the run buffer).
void ncResetStopMarks();
int ncRestoreStopMarks();
void ncResetDummyStopMarks();
// Writes the run text's main program to a code-page-932 file without its stop marks:
// 0, -4 when the file can be neither opened nor created, -5 when it cannot be written.
int ncSaveProgramFile(const wchar_t* path);

void ncRunTextMirrorDelete(const NcProgramText* text, int64_t dst, int64_t end);
void ncRunTextMirrorInsert(const NcProgramText* text, int64_t at, const wchar_t* chars, size_t n);
void ncRunTextMirrorChar(const NcProgramText* text, int64_t at, wchar_t c);
