// The kinds of tools, inserts, holders and attachments by the keys the engine and the tool
// files use, with their names, and the look-ups every tool dialog shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A milling kind: its key, its name's string id, the seven values of its dimensions
// (parameter number 0: not shown, and the default of a new tool) and the cut colour of a
// new tool.
struct TxMillKind {
    int32_t key;
    unsigned nameId;
    int16_t parameter[7];
    double defaults[7];
    int32_t cutColour;
};

constexpr int32_t kMillFlat = 90001, kMillDrill = 90010, kMillUserDef = 90012, kMillFaceMill = 90015;
constexpr int kMillKindCount = 17, kInsertKindCount = 13, kHolderKindCount = 6, kAttachmentKindCount = 9;

const TxMillKind* TxFindMillKind(int32_t key);
const TxMillKind& TxMillKindAt(int index);
// The row of the key among the milling kinds, else among the insert kinds; -1 for neither.
int GetToolKindIndex(int32_t key);
// The name of a milling or insert kind: 0, or -1 (empty name) for a key of neither.
int GetToolKindName(int32_t key, std::wstring& name);
int GetHolderKindName(int32_t key, std::wstring& name);
// The names of every kind a tool list row can have, by its kind index: 17 milling kinds, 13
// insert kinds (empty for an unnamed one), 6 holder kinds, D, H and P, 9 attachment kinds.
void GetToolKindNames(std::vector<std::wstring>& names);
// The name of tool parameter n (the label of its value); empty for one without a name.
std::wstring TxToolParameterName(int parameter);
