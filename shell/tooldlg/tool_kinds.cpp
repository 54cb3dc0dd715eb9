// The kind tables with their names.
#include "tooldlg/tool_kinds.h"

#include "foundation/shell_status.h"
#include "mfc/string_table.h"

namespace {

// Holds the fixed tables of mill, insert, holder and attachment kinds, and answers lookups by key
// or by position. Names are stored as text numbers and loaded on request from the strings
// registered below. A row's position is itself a result, returned by GetToolKindIndex and followed
// by GetToolKindNames, so inserting or moving a row changes what callers get. The small numbers in
// a mill row, such as 1, 2, 3 and 57, are those that TxToolParameterName turns into labels.
const TxMillKind kMillKinds[kMillKindCount] = {
    {90001, 20010, {1, 2, 3, 0, 0, 0, 0}, {10, 100, 50, 0, 0, 0, 0}, 1},
    {90002, 20011, {1, 2, 3, 0, 0, 0, 0}, {10, 100, 50, 0, 0, 0, 0}, 2},
    {90003, 20012, {1, 2, 3, 0, 0, 0, 57}, {20, 100, 50, 0, 0, 0, 4}, 3},
    {90004, 20013, {1, 2, 3, 4, 5, 0, 57}, {20, 100, 50, 9, 32, 0, 5.6}, 4},
    {90005, 20014, {1, 2, 3, 4, 5, 6, 7}, {20, 100, 50, 8, 15, 30, 5}, 5},
    {90006, 20017, {1, 2, 3, 55, 0, 0, 57}, {80, 100, 30, 20, 0, 0, 5}, 6},
    {90007, 20018, {1, 2, 3, 55, 56, 0, 0}, {80, 100, 30, 20, 60, 0, 0}, 7},
    {90008, 20019, {1, 2, 3, 0, 0, 0, 0}, {20, 100, 50, 0, 0, 0, 0}, 8},
    {90009, 20020, {1, 2, 3, 0, 0, 0, 0}, {20, 100, 50, 0, 0, 0, 0}, 9},
    {90010, 20021, {1, 2, 58, 0, 3, 0, 0}, {20, 100, 120, 0, 0, 0, 0}, 10},
    {90011, 20191, {1, 2, 3, 0, 0, 0, 0}, {10, 100, 50, 0, 0, 0, 0}, 0},
    {90012, 20022, {0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0}, 1},
    {90013, 20015, {0, 2, 3, 4, 5, 0, 57}, {0, 100, 60, 12, 32, 0, 5.6}, 2},
    {90014, 20016, {1, 2, 3, 4, 5, 0, 0}, {20, 100, 60, 9, 32, 0, 0}, 3},
    {90015, 20706, {0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0}, 1},
    {90016, 20186, {56, 2, 0, 0, 4, 0, 1}, {10, 100, 50, 0, 45, 0, 20}, 4},
    {90017, 20709, {1, 2, 3, 55, 0, 0, 57}, {80, 100, 30, 20, 0, 0, 5}, 5},
};

struct KeyName {
    int32_t key;
    unsigned nameId; // 0: no name
};

// Keys are not consecutive, so a position cannot be computed from a key: 80111 is at position 12.
// Key 80010 is a known kind with an empty name.
constexpr KeyName kInsertKinds[kInsertKindCount] = {
    {80000, 20023}, {80001, 20024}, {80002, 20025}, {80003, 20026}, {80004, 20027}, {80005, 20028}, {80006, 20029},
    {80007, 20030}, {80008, 20031}, {80009, 20032}, {80010, 0},     {80011, 20033}, {80111, 20034},
};
// Texts 20013 and 20022 are also used by mill kinds, so rewording them changes both lists.
constexpr KeyName kHolderKinds[kHolderKindCount] = {
    {100001, 20035}, {100002, 20013}, {100003, 20036}, {100004, 20037}, {100005, 20022}, {100006, 20178},
};
// Three rows share text 20072; GetToolKindNames adds the ending that tells them apart.
constexpr KeyName kAttachmentKinds[kAttachmentKindCount] = {
    {1, 20094},          {2, 20095},          {4, 20096},          {0x20000008, 20097},
    {0x20000010, 20098}, {0x10000001, 20072}, {0x10000002, 20072}, {0x10000004, 20072},
    {0x20000020, 20657},
};
constexpr unsigned kTextD = 20090, kTextH = 20091, kTextP = 20198;

// The space at the end of text 20072 is needed, because the ending is joined directly to it, as in
// "Turning attachment BOX".
constexpr TxStringEntry kStrings[] = {
    {20010, L"Flat end mill"}, {20011, L"Ball end mill"}, {20012, L"Bull-nose end mill"},
    {20013, L"Tapered"}, {20014, L"Stepped taper"}, {20015, L"Tapered ball end mill"},
    {20016, L"Tapered flat end mill"}, {20017, L"T-slot cutter"}, {20018, L"T-slot cutter, two steps"},
    {20019, L"Tap"}, {20020, L"Boring bar"}, {20021, L"Drill"}, {20191, L"Mill"},
    {20022, L"User-defined"}, {20706, L"Face mill"}, {20186, L"Chamfer mill"}, {20709, L"Back boring bar"},
    {20023, L"Outer turning"}, {20024, L"Outer profiling"}, {20025, L"Outer grooving"},
    {20026, L"Outer threading"}, {20027, L"Inner turning"}, {20028, L"Inner profiling"},
    {20029, L"Inner grooving"}, {20030, L"Inner threading"}, {20031, L"Drill on the axis"},
    {20032, L"Inner drill"}, {20033, L"User-defined insert"}, {20034, L"User-defined insert (points)"},
    {20035, L"Straight holder"}, {20036, L"Stepped holder"}, {20037, L"Tapered stepped holder"},
    {20178, L"Combined holder"}, {kTextD, L"D offset"}, {kTextH, L"H offset"}, {kTextP, L"P offset"},
    {20094, L"Index head, type 1"}, {20095, L"Index head, type 2"}, {20096, L"Index head from STL"},
    {20097, L"Universal head"}, {20098, L"Universal head, offset"}, {20072, L"Turning attachment "},
    {20657, L"Universal head, extended"},
};
// The comma expression registers the strings while the program's static objects are being
// initialised. Initialisers in other source files may run earlier, so they cannot count on these
// texts.
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

std::wstring text(unsigned id)
{
    std::wstring value;
    if (id)
        AfxLoadString(id, value);
    return value;
}

// The pointer leads into the table itself, which lets indexOf get the position by subtraction. An
// unknown key gives null.
template <size_t N> const KeyName* find(const KeyName (&table)[N], int32_t key)
{
    for (const KeyName& row : table)
        if (row.key == key)
            return &row;
    return nullptr;
}

template <size_t N> int indexOf(const KeyName (&table)[N], int32_t key)
{
    const KeyName* row = find(table, key);
    return row ? static_cast<int>(row - table) : kShellNoIndex;
}

} // namespace

const TxMillKind* TxFindMillKind(int32_t key)
{
    for (const TxMillKind& kind : kMillKinds)
        if (kind.key == key)
            return &kind;
    return nullptr;
}

// The index has to be from 0 to kMillKindCount - 1. A position that GetToolKindIndex returned for
// an insert key does not belong here.
const TxMillKind& TxMillKindAt(int index) { return kMillKinds[index]; }

// Positions start at 0 in both tables, so 90001 and 80000 both give 0 and the key is needed to
// know which table is meant. An unknown key gives kShellNoIndex.
int GetToolKindIndex(int32_t key)
{
    if (const TxMillKind* kind = TxFindMillKind(key))
        return static_cast<int>(kind - kMillKinds);
    return indexOf(kInsertKinds, key);
}

// The result separates a kind without a name from an unknown one: 80010 returns 0 with an empty
// name, an unknown key kShellFailed with an empty name.
int GetToolKindName(int32_t key, std::wstring& name)
{
    if (const TxMillKind* kind = TxFindMillKind(key)) {
        name = text(kind->nameId);
        return 0;
    }
    const KeyName* insert = find(kInsertKinds, key);
    name = insert ? text(insert->nameId) : std::wstring();
    return insert ? 0 : static_cast<int>(kShellFailed);
}

int GetHolderKindName(int32_t key, std::wstring& name)
{
    const KeyName* holder = find(kHolderKinds, key);
    name = holder ? text(holder->nameId) : std::wstring();
    return holder ? 0 : static_cast<int>(kShellFailed);
}

// Appends without clearing, so the vector should come in empty if positions matter. After 17 mill
// and 13 insert names the holders start at 30, the three offsets at 36 and the attachments at 39.
void GetToolKindNames(std::vector<std::wstring>& names)
{
    for (const TxMillKind& kind : kMillKinds)
        names.push_back(text(kind.nameId));
    for (const KeyName& row : kInsertKinds)
        names.push_back(text(row.nameId));
    for (const KeyName& row : kHolderKinds)
        names.push_back(text(row.nameId));
    for (unsigned id : {kTextD, kTextH, kTextP})
        names.push_back(text(id));
    for (const KeyName& row : kAttachmentKinds) {
        std::wstring name = text(row.nameId);
        // the turning attachments are told apart by what their shape comes from
        if (row.key & 0x10000000)
            name += (row.key & 1) ? L"FILE" : (row.key & 2) ? L"BOX" : (row.key & 4) ? L"CYL" : L"";
        names.push_back(name);
    }
}

// Parameter 0, which fills the unused places of the mill rows, falls to the default and gives an
// empty name.
std::wstring TxToolParameterName(int parameter)
{
    switch (parameter) {
    case 1: return L"Diameter D";
    case 2: return L"Length L";
    case 3: return L"Cutting length E";
    case 4: return L"Taper angle";
    case 5: return L"Taper length";
    case 6: return L"Step diameter";
    case 7: return L"Step length";
    case 55: return L"Neck diameter";
    case 56: return L"Neck length";
    case 57: return L"Corner radius R";
    case 58: return L"Point angle";
    default: return {};
    }
}
