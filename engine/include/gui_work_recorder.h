// Exported calls of the work recorder: the stock of every work is saved as work files at
// chosen moments of a run (a tool change, a sub-program call, a stop or the program end)
// into a data folder with the index "workrecorder.xml", listed, reloaded and deleted.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "gui_types.h"

struct TxWorkRecord {
    std::wstring WorkFile;        // the record's work-file names, one per work, joined by ","
    std::wstring MainProgramName; // the program at the time of the record
    long ProgramPos = -1;         // text offset of the recorded block
};

struct TxWorkRecorderSettings {
    long enabled = 0;
    long triggerMask = 0;
    long subProgramMode = 0;
    std::set<std::wstring> targetPrograms;
};

// Trigger bits.
constexpr long kWrecTriggerToolChange = 1;
constexpr long kWrecTriggerSubProgram = 2;
constexpr long kWrecTriggerStop = 4;

GUI_API void guiEnableWorkRecorder();
GUI_API void guiDisableWorkRecorder();
GUI_API void guiSetWorkRecorderDataPath(const std::wstring& path);
GUI_API std::wstring guiGetWorkRecorderDataPath();
GUI_API void guiSetWorkRecorderTrigger(long set, long clear);
GUI_API void guiSetWorkRecorderSubProgram(long mode, const std::vector<std::wstring>* names);
GUI_API void guiGetWorkRecorderSetting(TxWorkRecorderSettings& out);
GUI_API void guiGetWorkRecorderRecords(std::vector<TxWorkRecord>& out);
// -1 without a data folder; else the loader's failure or the number of files loaded.
GUI_API long guiWorkRecorderLoadWork(long index, bool keep);
// The block of the record loaded last, in the program text (out := 0), when the record was
// taken on the program now loaded; null otherwise.
GUI_API const wchar_t* guiGetWorkRecorderLoadedObj(int* out);
GUI_API long guiGetWorkRecorderCountMax();
// A record whose file is a work's registered file stays; index < 0 deletes every other.
GUI_API void guiWorkRecorderDeleteRecord(long index);
GUI_API void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& out);
GUI_API bool guiWorkRecorderExecInit();
