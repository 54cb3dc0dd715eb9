// Exported file functions of txengine: the path registry as the GUI sees it, opening the
// machine definition and NC programs, saving programs, works, STL, DXF and CSV output.
// Paths are at most 259 characters; a longer path is refused with -1 (it is never cut).
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"

// Path registry.
GUI_API void guiSetPathName(tagGUIPackParams params);
GUI_API long guiGetPathName(tagGUIPackParams* params);
GUI_API void guiSetDirName(tagGUIPackParams params);
GUI_API long guiGetDirName(tagGUIPackParams* params);
GUI_API void guiSetBatchPathName(const wchar_t* path);
GUI_API void guiInitPathName();
GUI_API long guiGetWorkPathName(long work, wchar_t* out);
GUI_API long guiGetMchPathName(wchar_t* out);
GUI_API void guiGetSafeMonPath(std::wstring& out);
GUI_API void guiSetSafeMonPath(const std::wstring& path);
GUI_API void guiGetMasterModel(wchar_t& useMasters, std::vector<std::wstring>& masters, wchar_t& reopenWorks,
                               std::vector<std::wstring>& works);
GUI_API void guiSetMasterModel(wchar_t useMasters, wchar_t reopenWorks, const std::vector<std::wstring>& paths);

// Machine definition and NC programs.
GUI_API long guiFileOpenMch(const wchar_t* path);
GUI_API long guiGetMchErrorLine(wchar_t* out, long* line);
GUI_API long guiFileOpenNc(long ignored, wchar_t type, const wchar_t* path);
GUI_API long guiFileSaveNc(long ignored, const wchar_t* path);
GUI_API long guiIsFileModifyNc(long ignored);
GUI_API void guiFileSetSaveFlag(wchar_t flag);

// Works and exports.
GUI_API long guiFileNewWrk();
GUI_API long guiFileSaveWrk(long work, long remember, const wchar_t* path);
GUI_API long guiFileSaveWrkForBatch(long work, long remember, const wchar_t* path);
GUI_API long guiFileOpenWrk(long work, const wchar_t* path);
GUI_API long guiFileSaveWrkToStl(long ignored, const wchar_t* path);
GUI_API long guiFileSaveWrkToDxf(long ignored, const wchar_t* path);
GUI_API wchar_t guiCheckStdWrk(const wchar_t* path);
GUI_API long guiIsModifiedStock(long work);
GUI_API long guiFileSaveCsvGraph(const wchar_t* path);
GUI_API long guiFileSaveCsvReport(long type, long value, const wchar_t* path);
GUI_API long guiFileOpenIgs(const wchar_t* path);
GUI_API void guiFileCloseForReadOnly(long kind, long flag);
