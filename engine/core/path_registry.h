// The path registry: per path kind the last file chosen and its folder, so that file
// dialogs open where the user left off and projects and batch runs can ask which files
// are in use. Paths are at most 259 characters; a longer path is refused, not cut.
#pragma once
#include <cstdint>
#include <string>

enum PathKind : int32_t {
    kPathMachineDefinition = 2,
    kPathToolFile = 3,
    kPathWorkFile = 4,
    kPathNcProgram = 5,
    kPathAttachmentList = 6,
    kPathMachineModel = 7,
    kPathStl = 8,
    kPathRevolved = 9,
    kPathIges = 10,
    kPathSweep = 11,
    kPathDxf = 12,
    kPathCsv = 13,
    kPathHolderOptimisation = 14,
    kPathModelComparison = 15,
    kPathMeasurement = 16,
    kPathBatch = 17,
    kPathText = 18,
    kPathToolLibrary = 19,
    kPathHolderLibrary = 20,
    kPathAttachmentLibrary = 21,
    kPathSectionInfo = 23,
    kPathMacroLibrary = 27,
    kPathMessageLog = 101,
};

// Flags of pathSetName.
constexpr int32_t kPathSetPath = 0x01;
constexpr int32_t kPathEmptyPath = 0x02;
constexpr int32_t kPathSetFolder = 0x10;
constexpr int32_t kPathEmptyFolder = 0x20;

constexpr size_t kRegistryPathChars = 260;

void pathSetName(int32_t kind, int32_t index, const wchar_t* text, int32_t flags);
// 0 when the stored path is not empty, -1 otherwise; out (260 characters) always gets the
// stored path or an empty text.
long pathGetName(int32_t kind, int32_t index, wchar_t* out);
long pathGetFolder(int32_t kind, int32_t index, wchar_t* out);
void pathResetAll();
// Folder of a path with its closing separator; the path itself when it names a folder.
std::wstring pathFolderOf(const wchar_t* path);
// A relative file name combined with a folder; an absolute one as it is.
std::wstring pathCombine(const std::wstring& folder, const std::wstring& name);
// True when text fits a registry slot (at most 259 characters).
bool pathFits(const wchar_t* text);
