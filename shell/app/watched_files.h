// The files the main frame watches for changes by other programs: one record per kind
// (the project, the machine definition, the tool file and the NC program of channel 0),
// each with its path, the modification time it had when it was loaded, and whether it is
// watched at all.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum TxWatchedKind : int {
    kWatchedProject = 0,
    kWatchedMachine = 1,
    kWatchedToolFile = 2,
    kWatchedNcProgram = 3,
};
constexpr int kWatchedKindCount = 4;

struct TxWatchedFile {
    std::wstring path;
    int64_t modified = 0; // the file system's last-write time; 0 when it could not be read
    bool enabled = true;
};

class CTxWatchedFiles {
public:
    // Takes the path and the file's current modification time, unless the kind's record
    // is disabled.
    void Update(int kind, const std::wstring& path);
    // Stops watching the kind's file.
    void Forget(int kind);
    void Enable(int kind, bool enabled);
    // The record, or null when the kind has none.
    const TxWatchedFile* Find(int kind) const;
    // The kinds whose file now has another modification time, in kind order; their records
    // take the new time, so each change is reported once. A file that cannot be read (it
    // was removed) is not a change: it is reported when it comes back different.
    std::vector<int> TakeChanged();

private:
    std::map<int, TxWatchedFile> m_files;
};
