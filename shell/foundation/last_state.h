// The last-state file "keep.trxx": the project the program had open when it was last
// closed interactively, so that the next interactive start opens it again. A fixed
// record of 544 bytes: a magic, then the project's folder and file name, each in code
// page 932 in a zero-terminated field of 260 bytes. It is written whole through a
// temporary file and read whole; anything else found there means "no project".
#pragma once
#include <cstddef>
#include <string>

#include "win_types.h"

// Bits of the application's environment flag word (CTxshellApp::m_dwEnvFlags) that decide
// over the last state.
constexpr DWORD kEnvNoProjectUpdate = 0x1;   // the project is not saved on closing
constexpr DWORD kEnvSkipLastState = 0x8;     // start with the default project

constexpr size_t kLastStateSize = 544;
constexpr size_t kLastStateMagicOffset = 0;
constexpr size_t kLastStateFolderOffset = 23;
constexpr size_t kLastStateNameOffset = 283;
constexpr size_t kLastStateFieldSize = 260;
constexpr const char* kLastStateMagic = "%tarvex.project.magic%";
constexpr const wchar_t* kLastStateFileName = L"keep.trxx";

// Where the file lies: the per-user folder (ending with '/'), then, when each edition keeps
// its own folder, the edition's word and '/'.
std::wstring txLastStatePath(const std::wstring& userDataDir, const std::wstring& editionWord,
                             bool perEditionFolder);

// The record for the project path, split after a '/' into the folder and the name. A path
// that no split fits into the fields, or that code page 932 cannot spell, is stored empty
// rather than as another path.
std::string txLastStateRecord(const std::wstring& projectPath);
// The project path of a record; empty for a record of another size, another magic, a field
// without its terminating zero or with bytes code page 932 does not spell, or a path no
// record could hold again. A folder stored from a Windows drive reads with either separator,
// any other byte for byte. Written again, the project reads back the same.
std::wstring txLastStateProject(const std::string& record);

// Writes the record for the project path: true when the file was replaced whole.
bool txWriteLastState(const std::wstring& path, const std::wstring& projectPath);
// The remembered project; empty when the file is missing or not a last-state record.
std::wstring txReadLastState(const std::wstring& path);
