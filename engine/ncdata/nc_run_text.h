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
void ncRunTextAttach(const NcProgramText* text, const std::wstring& path);
bool ncRunTextAttached(const NcProgramText* text);
// Detaches the text when it is the attached one (the text is going away).
void ncRunTextForget(const NcProgramText* text);

void ncRunTextMirrorDelete(const NcProgramText* text, int64_t dst, int64_t end);
void ncRunTextMirrorInsert(const NcProgramText* text, int64_t at, const wchar_t* chars, size_t n);
void ncRunTextMirrorChar(const NcProgramText* text, int64_t at, wchar_t c);
