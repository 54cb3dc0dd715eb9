// The macro recorder's records, exported to the GUI: which variables each block read and
// stored and which programs were called and returned from, copied out of the current
// controller object, and the four report files written from them.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui_types.h"

struct MacroVarRecord {
    double value = 0.0;
    int32_t block = 0; // running number of the executed block
    uint8_t flag = 0;
};

struct MDBGBlockRecord {
    std::wstring text;
    int32_t offset = 0;    // of the block in the program text, minus one
    int32_t callLevel = 0;
    int32_t callIndex = 0; // the call record current at that block
};

struct MDBGCallRecord {
    std::wstring program;
    int32_t block = 0;
    uint8_t call = 0; // 1 call, 0 return
};

// Attribute bits of GetVarAttrs.
constexpr int kMdbgVarStored = 0x1;
constexpr int kMdbgVarRead = 0x2;

class GUI_API MDBGRecords {
public:
    using VarRecords = std::map<std::wstring, std::vector<MacroVarRecord>>;

    // 1 stores, 2 references, anything else every access.
    const VarRecords& GetRecord(int kind) const;
    std::vector<std::pair<std::wstring, int>> GetVarAttrs() const;
    // The report files, code page 932; false when the file could not be written.
    bool OutputAssigns(const std::wstring& path) const;
    bool OutputVariablesList(const std::wstring& path) const;
    bool OutputCalls(const std::wstring& path, bool withReturns) const;
    bool OutputCallsList(const std::wstring& path) const;
    // Everything emptied, and the call list opened by the main program's record.
    void Clear();

    VarRecords accesses;
    VarRecords stores;
    VarRecords references;
    std::map<std::wstring, std::set<int32_t>> readBlocks;
    std::map<int32_t, MDBGBlockRecord> blocks;
    std::vector<MDBGCallRecord> calls;
    std::map<std::wstring, int32_t> callCounts;

private:
    std::wstring BlockText(int32_t block) const;
    int32_t BlockLevel(int32_t block) const;
};

// A copy of the current controller object's records; false without an object.
GUI_API bool guiGetMDBGRecords(MDBGRecords& out);
// Selects the recorded block; false (selection cleared) when it was never recorded.
GUI_API bool guiSetMacroRecorderObj(int32_t block);
// The selected block's first character (identifier set to 0), or null.
GUI_API const wchar_t* guiGetMacroRecorderObj(int* identifier);
