// Duplicate-word rules: two G-codes of one modal group must not run in one block. The
// rules are built from the machine definition's G-code groups after every read.
#pragma once
#include <memory>
#include <string>
#include <vector>

constexpr int kDuplicateGroups = 31;
constexpr long kMsgDuplicateGroupCode = -2040;

class CWordDuplicationPart {
public:
    virtual ~CWordDuplicationPart() = default;
    std::wstring word; // the address, "G"
    int16_t hasValue = 1;
    double value = 0.0;
};

class CWordDuplicationGroup {
public:
    virtual ~CWordDuplicationGroup() = default;
    std::vector<CWordDuplicationPart> parts;
    int16_t enabled = 0;
    int16_t matched = 0;
};

class CWordDuplication {
public:
    virtual ~CWordDuplication() = default;
    CWordDuplicationGroup groups[kDuplicateGroups];
};

class CWordDuplicationManager {
public:
    virtual ~CWordDuplicationManager() = default;
    CWordDuplication rules;
};

// The engine-wide rules; null before start-up creates them.
CWordDuplicationManager* wordDupManager();
void wordDupCreate();
void wordDupDestroy();
// Builds the groups from the G-code modal groups of the definitions (nothing for the
// conversational controllers 25 and 28).
void wordDupBuildGroups(long controllerId);
void wordDupClearGroups();
// Per-block reset of the matched flags.
void wordDupResetBlock();
// 0, or -1 when a group already matched in this block.
int wordDupCheckGroups(CWordDuplication& groups, double value, const std::wstring& word);
// Reports -2040 once per block (blockState 1 afterwards); the handler still runs.
void wordDupCheck(wchar_t letter, const wchar_t* blockText, double value, int* blockState);
