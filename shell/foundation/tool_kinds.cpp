// The kind tables with their names.
#include "foundation/tool_kinds.h"

#include "foundation/shell_status.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "string_table.h"

namespace {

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

// Hands: 0 left, 1 right, 2 centre, 3 none; -1 ends the list. Slots by index, empty ones 0.
constexpr int32_t kEnd = -1;
const TxInsertKind kInsertKinds[kInsertKindCount] = {
    {80000, 20023, {1, 0, 2, kEnd}, {'T', 'Q', 'S'},
     {{23, 3, 90}, {27, 3, 40}, {33, 7, 20}, {}, {24, 7, 80}, {}, {}, {}, {26, 7, 30}, {25, 7, 42}}, 1},
    {80001, 20024, {1, 0, 2, kEnd}, {'R'},
     {{}, {27, 3, 30}, {33, 7, 10}, {}, {24, 7, 80}, {}, {}, {}, {26, 7, 20}, {25, 7, 40}}, 2},
    {80002, 20025, {1, 0, 2, kEnd}, {'L'}, {{}, {}, {33, 7, 10}, {}, {24, 7, 80}, {}, {}, {}, {26, 3, 20}, {25, 3, 30}}, 3},
    {80003, 20026, {1, 0, 2, kEnd}, {'T'}, {{}, {}, {33, 7, 10}, {}, {24, 7, 80}, {}, {}, {}, {27, 3, 20}, {25, 3, 30}}, 4},
    {80004, 20027, {1, 0, kEnd}, {'T', 'Q', 'S'},
     {{23, 3, 100}, {32, 3, 2}, {28, 3, 40}, {29, 3, 150}, {39, 3, 16}, {31, 3, 9}, {30, 3, 27}, {40, 3, 19}, {33, 3, 20}, {}},
     5},
    {80005, 20028, {1, 0, kEnd}, {'Q'},
     {{30, 3, 17}, {32, 3, 1}, {24, 3, 18}, {28, 3, 40}, {29, 3, 150}, {39, 3, 16}, {31, 3, 9}, {40, 3, 19}, {33, 3, 20}, {23, 3, 105}},
     6},
    {80006, 20029, {1, 0, kEnd}, {'L'},
     {{30, 3, 13}, {32, 3, 1}, {28, 3, 40}, {29, 3, 80}, {39, 3, 20}, {31, 3, 9}, {40, 3, 19}, {33, 3, 10}, {}, {}}, 7},
    {80007, 20030, {1, 0, kEnd}, {'T'},
     {{30, 3, 35}, {32, 3, 1}, {28, 3, 21}, {29, 3, 100}, {39, 3, 25}, {31, 3, 15}, {40, 3, 24}, {33, 3, 5}, {}, {}}, 8},
    {80008, 20031, {kHandNone, kEnd}, {}, {{37, 15, 130}, {}, {}, {}, {35, 15, 15}, {}, {}, {34, 15, 128}, {}, {36, 15, 52}}, 9},
    {80009, 20032, {kHandNone, kEnd}, {}, {{}, {}, {}, {}, {35, 15, 15}, {}, {}, {34, 15, 128}, {}, {36, 15, 52}}, 10},
    {80010, 0, {kEnd}, {}, {}, 0},
    {80011, 20033, {kHandNone, kEnd}, {}, {{59, 15, 0}, {}, {}, {}, {}, {}, {}, {60, 15, 0}, {61, 15, 0}, {}}, 1},
    {80111, 20034, {kHandNone, kEnd}, {}, {{}, {}, {}, {}, {}, {}, {}, {}, {62, 15, 100}, {}}, 2},
};

const TxInsertShape kInsertShapes[kInsertShapeCount] = {
    {'S', 20038, {22, 0, 19}}, {'T', 20039, {22, 0, 19}}, {'Q', 20040, {22, 18, 19}}, {'L', 20041, {22, 21, 20}},
    {'R', 20042, {19, 0, 0}},  {'U', 0, {0, 0, 0}},       {0, 0, {0, 0, 0}},
};
// The shapes' dimensions of a new insert where they are not zero: shape, kind, values.
struct ShapeDefault {
    int32_t shape, kind;
    double values[kShapeSlots];
};
constexpr ShapeDefault kShapeDefaults[] = {
    {'S', 80000, {0.4, 0, 6}},  {'S', 80004, {0.4, 0, 6}},   {'T', 80000, {0.4, 0, 6}},  {'T', 80003, {0.4, 0, 6}},
    {'T', 80004, {0.4, 0, 6}},  {'T', 80007, {0.4, 0, 6}},   {'Q', 80000, {0.4, 60, 6}}, {'Q', 80004, {0.4, 60, 6}},
    {'Q', 80005, {0.4, 35, 4}}, {'L', 80002, {0.4, 4, 3}},   {'L', 80006, {0.4, 3.5, 11}}, {'R', 80001, {6, 0, 0}},
};
constexpr KeyName kHolderKinds[kHolderKindCount] = {
    {100001, 20035}, {100002, 20013}, {100003, 20036}, {100004, 20037}, {100005, 20022}, {100006, 20178},
};
constexpr KeyName kAttachmentKinds[kAttachmentKindCount] = {
    {1, 20094},          {2, 20095},          {4, 20096},          {0x20000008, 20097},
    {0x20000010, 20098}, {0x10000001, 20072}, {0x10000002, 20072}, {0x10000004, 20072},
    {0x20000020, 20657},
};
constexpr unsigned kTextD = 20090, kTextH = 20091, kTextP = 20198, kTextHandLeft = 20056, kTextHandRight = 20055,
                   kTextHandCentre = 20057;

#include "foundation/tool_kinds.txres.inc"

std::wstring text(unsigned id)
{
    std::wstring value;
    if (id)
        AfxLoadString(id, value);
    return value;
}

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

// The user's stored default of the kind's parameter, else the built-in one.
double defaultOf(int32_t kind, int16_t parameter, double builtIn)
{
    double value = builtIn;
    if (guiGetToolDefaultParams(kind, parameter, &value) == -1)
        value = builtIn;
    return value;
}

} // namespace

const TxMillKind* TxFindMillKind(int32_t key)
{
    for (const TxMillKind& kind : kMillKinds)
        if (kind.key == key)
            return &kind;
    return nullptr;
}

const TxMillKind& TxMillKindAt(int index) { return kMillKinds[index]; }

const TxInsertKind* TxFindInsertKind(int32_t key)
{
    for (const TxInsertKind& kind : kInsertKinds)
        if (kind.key == key)
            return &kind;
    return nullptr;
}

const TxInsertShape* TxFindInsertShape(int32_t key)
{
    for (const TxInsertShape& shape : kInsertShapes)
        if (shape.key == key)
            return &shape;
    return nullptr;
}

int GetToolKindIndex(int32_t key)
{
    if (const TxMillKind* kind = TxFindMillKind(key))
        return static_cast<int>(kind - kMillKinds);
    const TxInsertKind* insert = TxFindInsertKind(key);
    return insert ? static_cast<int>(insert - kInsertKinds) : kShellNoIndex;
}

int GetToolKindName(int32_t key, std::wstring& name)
{
    if (const TxMillKind* kind = TxFindMillKind(key)) {
        name = text(kind->nameId);
        return 0;
    }
    const TxInsertKind* insert = TxFindInsertKind(key);
    name = insert ? text(insert->nameId) : std::wstring();
    return insert ? 0 : static_cast<int>(kShellFailed);
}

int GetHolderKindName(int32_t key, std::wstring& name)
{
    const KeyName* holder = find(kHolderKinds, key);
    name = holder ? text(holder->nameId) : std::wstring();
    return holder ? 0 : static_cast<int>(kShellFailed);
}

unsigned TxHolderKindNameId(int32_t key)
{
    const KeyName* holder = find(kHolderKinds, key);
    return holder ? holder->nameId : 0;
}

void GetToolKindNames(std::vector<std::wstring>& names)
{
    for (const TxMillKind& kind : kMillKinds)
        names.push_back(text(kind.nameId));
    for (const TxInsertKind& row : kInsertKinds)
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

void GetBiteCodeNames(std::vector<std::wstring>& names)
{
    for (const TxInsertShape& shape : kInsertShapes)
        names.push_back(text(shape.nameId));
}

void GetToolHandNames(std::vector<std::wstring>& names)
{
    for (unsigned id : {kTextHandLeft, kTextHandRight, kTextHandCentre, 0u})
        names.push_back(text(id));
}

void GetBiteDefaultParams(int32_t kind, tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    const TxInsertKind* row = TxFindInsertKind(kind);
    if (!row)
        return;
    for (int i = 0; i < kInsertSlots; ++i) {
        const TxInsertSlot& slot = row->slots[i];
        tool.dimension(i) = slot.parameter ? defaultOf(kind, slot.parameter, slot.defaultValue) : slot.defaultValue;
    }
    tool.cutColour() = row->cutColour;
}

void GetBiteShapeDefaults(int32_t shape, int32_t kind, tagGUIPackParams& block)
{
    const GuiToolEntry tool{block};
    const TxInsertShape* row = TxFindInsertShape(shape);
    if (!row)
        return;
    const ShapeDefault* builtIn = nullptr;
    for (const ShapeDefault& d : kShapeDefaults)
        if (d.shape == shape && d.kind == kind)
            builtIn = &d;
    for (int j = 0; j < kShapeSlots; ++j) {
        const double value = builtIn ? builtIn->values[j] : 0.0;
        tool.insertExtra(j) = row->parameter[j] ? defaultOf(kind, row->parameter[j], value) : value;
    }
}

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
    // the values of the milling editor's pages whose fields offer presets
    case 8: return L"Option C";
    case 11: return L"Depth of cut";
    case 12: return L"Engagement 1";
    case 13: return L"Engagement 2";
    case 14: return L"Feed 1";
    case 15: return L"Feed 2";
    case 16: return L"Spindle speed";
    case 17: return L"Largest feed";
    case 41: return L"Tap pitch";
    case 43: return L"Tap thread depth";
    case 51: return L"Feed";
    case 52: return L"Spindle speed";
    // the inserts' dimensions and their holders' sizes
    case 18: return L"Insert angle";
    case 19: return L"Insert size";
    case 20: return L"Groove depth";
    case 21: return L"Groove width";
    case 22: return L"Nose radius";
    case 23: return L"Edge angle";
    case 24: return L"Holder length";
    case 25: case 28: return L"Holder length 1";
    case 26: case 31: return L"Holder height";
    case 27: case 30: return L"Holder width";
    case 29: case 38: return L"Holder length 2";
    case 32: return L"Chamfer";
    case 33: return L"Offset";
    case 34: return L"Drill length";
    case 35: return L"Drill diameter";
    case 36: return L"Drill cutting length";
    case 37: return L"Drill point angle";
    case 39: return L"Bar diameter";
    case 40: return L"Offset 2";
    // the holders' dimensions
    case 63: return L"Diameter 1";
    case 64: return L"Length 1";
    case 65: return L"Diameter 2";
    case 66: return L"Length 2";
    case 67: return L"Diameter 3";
    case 59: return L"A";
    case 60: return L"D";
    case 61: return L"H";
    case 62: return L"L";
    // the inserts' cutting-load values
    case 53: return L"Removed volume, upper limit";
    case 54: return L"Removed volume, lower limit";
    case 68: return L"Feed per revolution, upper limit";
    case 69: return L"Feed per revolution, lower limit";
    case 70: return L"CUT_VOLUME value 5";
    case 71: return L"CUT_VOLUME value 6";
    case 72: return L"CUT_VOLUME value 7";
    case 73: return L"CUT_VOLUME value 8";
    default: return {};
    }
}

std::wstring TxViewText(const char16_t* text)
{
    std::wstring to;
    for (; *text; ++text)
        to += static_cast<wchar_t>(*text);
    return to;
}

std::wstring TxNameAt(const std::vector<std::wstring>& names, int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(index)] : std::wstring();
}
