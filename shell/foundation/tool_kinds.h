// The kinds of tools, inserts, holders and attachments by the keys the engine and the tool
// files use, with their names, and the look-ups every tool dialog shares.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct tagGUIPackParams;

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

// A turning insert kind: the hands and shapes its lists offer (-1 and 0 end them), its ten
// parameter slots (parameter number, 0 for none; a mask of the hands it shows for, bit n
// for hand n; the default of a new insert) and the cut colour of a new insert.
struct TxInsertSlot {
    int16_t parameter;
    int16_t handMask;
    double defaultValue;
};
struct TxInsertKind {
    int32_t key;
    unsigned nameId; // 0: the kind is offered nowhere
    int32_t hands[4];
    int32_t shapes[7];
    TxInsertSlot slots[10];
    int32_t cutColour;
};
// An insert shape (its character code): the three slots of its dimensions and, per insert
// kind, their defaults.
struct TxInsertShape {
    int32_t key;
    unsigned nameId;
    int16_t parameter[3];
};
constexpr int kInsertSlots = 10, kShapeSlots = 3, kInsertShapeCount = 7;
constexpr int32_t kHandNone = 3;

const TxMillKind* TxFindMillKind(int32_t key);
const TxInsertKind* TxFindInsertKind(int32_t key);
// The shape row of the key; null for a key that is none.
const TxInsertShape* TxFindInsertShape(int32_t key);
const TxMillKind& TxMillKindAt(int index);
// The row of the key among the milling kinds, else among the insert kinds; -1 for neither.
int GetToolKindIndex(int32_t key);
// The name of a milling or insert kind: 0, or -1 (empty name) for a key of neither.
int GetToolKindName(int32_t key, std::wstring& name);
int GetHolderKindName(int32_t key, std::wstring& name);
// The string id of a holder kind's name; 0 for a key that is none.
unsigned TxHolderKindNameId(int32_t key);
// The names of every kind a tool list row can have, by its kind index: 17 milling kinds, 13
// insert kinds (empty for an unnamed one), 6 holder kinds, D, H and P, 9 attachment kinds.
void GetToolKindNames(std::vector<std::wstring>& names);
// The names of the insert shapes in table order (empty for one without a name), and of
// the hands by their value (left, right, centre, none).
void GetBiteCodeNames(std::vector<std::wstring>& names);
void GetToolHandNames(std::vector<std::wstring>& names);
// A new insert's ten parameters (dbls[0..9]) and cut colour (ints[3]): the user's stored
// defaults where there are any, else the kind's own.
void GetBiteDefaultParams(int32_t kind, tagGUIPackParams& block);
// The three dimensions (dbls[26..28]) of a new insert of the kind with that shape.
void GetBiteShapeDefaults(int32_t shape, int32_t kind, tagGUIPackParams& block);
// The name of tool parameter n (the label of its value); empty for one without a name.
std::wstring TxToolParameterName(int parameter);

// A view row's text as the dialogs show it; the name of a list at an index (empty outside it).
std::wstring TxViewText(const char16_t* text);
std::wstring TxNameAt(const std::vector<std::wstring>& names, int32_t index);
