// Macro call arguments: which local variable and scale each address letter gives a macro,
// and the transfer of a calling block's words into the called macro's locals.
#pragma once
#include <array>
#include <cstdint>
#include <map>

struct BlockWordTable; // ncdata/block_words.h

struct MacroArgEntry {
    int32_t variable = 0; // 0: the letter is no argument
    int32_t reserved = 0;
    double scale = 0.0;   // value of one unit of a number written without a decimal point
};

class CMacroArguments {
public:
    virtual ~CMacroArguments() = default;
    // Writes the default table of the controller type into the entries.
    void SetDefaults(std::array<MacroArgEntry, 26>& entries) const;
    // Copies a letter's default entry into its current entry; false for an index above 25.
    bool ResetArgument(int letterIndex);
    // Rebuilds current and default entries for a controller type.
    void Rebuild(int32_t type);

    std::array<MacroArgEntry, 26> current{};
    std::array<MacroArgEntry, 26> defaults{};
    std::map<int, double> incrementOverrides;
    int32_t controllerType = 0;
};

CMacroArguments& ncMacroCallArgs();

// One record of the working local table (#0 to #256).
struct MacroLocalRecord {
    int16_t defined = 0;
    double value = 0.0;
    int32_t order = 0;
};
constexpr int kWorkingLocals = 257;

// Sets the locals from the call's words (the controller's argument forms I and II) and hands the
// defined ones to the controller. `words` are the calling block's, or those a modal call kept
// of the block that registered it; `modalCalls` is the controller's count of open modal calls.
void macroSetCallArgs(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries,
                      int32_t modalCalls = 0);
// The same without the modal-call exception (a block's first word is never an argument), the
// I, J and K sets taking their values as written.
void macroSetCallArgsFirst(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries);
// Every letter, I, J and K too, its first occurrence into its own local of the table: no sets.
void macroSetCallArgsByLetter(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries);
// The letter-variable form: each letter with a variable number gives its first usable
// occurrence as written (no scale, no I/J/K sets) to that record; a block with G72, G74 or G75
// gives nothing new and the records keep the last call's values. The letter records, then
// #1-#30, are handed over defined or not.
void macroSetCallArgsTosnuc(const BlockWordTable& words, const std::array<MacroArgEntry, 26>& entries);
// The working table of the last transfer.
const std::array<MacroLocalRecord, kWorkingLocals>& macroWorkingLocals();
