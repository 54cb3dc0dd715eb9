// CTxAddInManager: outside file-conversion libraries ("add-ins") that take over loading or
// saving of a file kind. Libraries are found only in the configured add-in folder, named
// "Tx*U.so", and opened by absolute path; a library is loaded for one operation and freed
// before it returns.
//
// Safe loading: the folder and each library must belong to the user (or root) and be
// writable by no one else (no group or world write bit); the library must be a regular
// file, not a link. Before a library is loaded into the program it is loaded once in a
// child process, so one that crashes while loading is refused instead of ending the run.
// A refused library is reported through the warning sink and passed over.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "automation/addin_interface.h"

// One bit of 0x1 (load NC program) to 0x800 (save DXF).
constexpr uint32_t kAddInKindCount = 12;
constexpr uint32_t kAddInKindMask = 0xFFF;
constexpr uint32_t kAddInLoadNc = 0x1;
constexpr uint32_t kAddInLoadBatch = 0x10;
constexpr uint32_t kAddInLoadMch = 0x40;
constexpr uint32_t kAddInSaveWork = 0x200;
constexpr int32_t kAddInHostVersion = 2025;
// The add-in interface's ABI number, which TXADDINGetVisualCVersion of a library must return:
// the functions, their argument types and the text encoding of this version. A library
// built against another number is refused before any of its functions is called.
constexpr int32_t kAddInAbiVersion = 1;

struct CTxAddInData {
    std::wstring name;        // library file name without ".so"
    std::wstring description; // what the library said of the kind
    std::wstring label;       // the kind's display label
    uint32_t kind = 0;
    int16_t enabled = 0;
};

// Reads and edits what the save exchange asks about a work; null members are not built.
struct AddInWorkAccess {
    // The work's two positions; false when there is no such work.
    std::function<bool(long work, TxAddInPos* first, TxAddInPos* second)> workPositions;
    // The nine trailing values of the first channel's current work coordinate, zero-filled
    // first: X, Y, Z, three rotary values, then three further linear values.
    std::function<void(std::array<double, 9>& values)> currentWorkCoord;
    // One edit of the work's stock (the work edit's kinds: 0 anchor point, 1 turn about Z,
    // 2 turn over, 3 rotate about a centre, 4 colour) with its value and two points.
    std::function<void(int16_t kind, long work, long value, const TxAddInPos& first, const TxAddInPos& second)> workEdit;
};

class CTxAddInManager {
public:
    CTxAddInManager();
    CTxAddInManager(const CTxAddInManager&) = delete;
    CTxAddInManager& operator=(const CTxAddInManager&) = delete;

    // Appends an entry per library of the folder and kind it serves, then ApplyNames.
    void LoadAddIns();
    void ApplyNames();
    void ClearNames();
    std::wstring GetAddInName(uint32_t kinds) const;
    void SetAddInName(uint32_t kinds, const std::wstring& name);
    std::wstring GetEnabledAddInName(uint32_t kinds) const;
    int AddEntry(uint32_t kind, const std::wstring& name, const std::wstring& description);
    static std::wstring KindLabel(uint32_t kind);
    // Converts the input through the add-in bound to the kind; true with the produced
    // paths in outputList.
    bool LoadFile(uint32_t kind, const std::wstring& input);
    // Lets the add-in bound to work saving take the save over; true with its file first in
    // outputList.
    bool SaveFile(const std::wstring& output, long work);
    void ShowAdvanced(int index);

    // The library file of a name: folder + "/" + name + ".so".
    std::wstring LibraryPath(const std::wstring& name) const;

    uint32_t kindMask = 0;
    std::vector<std::wstring> outputList;
    std::wstring folder; // without a trailing '/'; empty switches add-ins off
    std::wstring nameSlots[kAddInKindCount];
    std::vector<CTxAddInData> entries;
    int32_t busy = 0;

    // What the libraries are told of the program: edition word and text.
    int32_t editionWord = 0;
    std::wstring editionText;
    AddInWorkAccess work;
    // Warnings (refused libraries, version mismatches); stderr when empty.
    std::function<void(const std::wstring&)> warn;

private:
    class Library;
    bool Bind(Library& library) const;
    bool RunSaveExchange(Library& library, long work);
    void RunWorkEdit(int32_t code, long work, TxAddInGetPos getPos);
    void Warn(const std::wstring& text) const;
};

// Whether the path can be the add-in folder: an existing folder that is not the program's
// own folder. A refusal is reported through warn (message 40092 or 40093).
bool CheckAddInFolder(const std::wstring& path, const std::function<void(const std::wstring&)>& warn);
