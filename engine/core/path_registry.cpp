// The path registry: one table row per path kind with its path and folder slots. The
// engine registers the files it opens and saves; the GUI reads and sets them by kind.
#include "core/path_registry.h"

#include <array>
#include <cwchar>
#include <map>
#include <vector>

#include "core/program_text.h"
#include "tx_file.h"
#include "tx_file_path.h"
#include "core/engine_status.h"

namespace {

// One row of the kind table. A `folders` of 0 means the kind stores no folder, 1 means all its
// indexes share one, and a larger count gives each path slot its own.
struct KindRow {
    int32_t kind;
    int paths;
    int folders;
    bool indexed; // the index selects a slot and must be in range
};

// Kinds 19 to 21 keep a folder that no call returns.
constexpr KindRow kKinds[] = {
    {2, 1, 1, false},  {3, 12, 1, true},  {4, 8, 1, true},   {5, 1, 1, false},  {6, 12, 1, true},
    {7, 1, 1, false},  {8, 6, 6, true},   {9, 1, 1, false},  {10, 2, 2, true},  {11, 1, 1, false},
    {12, 5, 5, true},  {13, 1, 1, false}, {14, 1, 1, false}, {15, 1, 1, false}, {16, 1, 1, false},
    {17, 1, 1, false}, {18, 2, 0, true},  {19, 1, 1, false}, {20, 1, 1, false}, {21, 1, 1, false},
    {23, 1, 1, false}, {101, 1, 0, false},
};

// The vectors get their lengths from the kind's row and are not resized afterwards, so a slot
// number checked against that row is a valid subscript.
struct Slots {
    std::vector<std::wstring> paths;
    std::vector<std::wstring> folders;
};

// Built on the first call with an entry for every row of kKinds. Callers look the kind up with
// findKind first, so `registry()[kind]` finds an entry and does not insert an empty one.
std::map<int32_t, Slots>& registry()
{
    static std::map<int32_t, Slots> slots = [] {
        std::map<int32_t, Slots> m;
        for (const KindRow& k : kKinds)
            m[k.kind] = Slots{std::vector<std::wstring>(k.paths), std::vector<std::wstring>(k.folders)};
        return m;
    }();
    return slots;
}

const KindRow* findKind(int32_t kind)
{
    for (const KindRow& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Slot of a path kind for an index; -1 when the index is not accepted.
int pathSlot(const KindRow& k, int32_t index)
{
    // Program indexes 0 to 4 are all accepted but share the single slot 0, so setting index 3
    // replaces what index 0 returns.
    if (k.kind == kPathNcProgram)
        return (index >= 0 && index <= 4) ? 0 : kEngFailed;
    if (!k.indexed)
        return 0;
    // Kind 3 has 12 paths: index 11 gives slot 11, index 12 is refused.
    return (index >= 0 && index < k.paths) ? index : kNoIndex;
}

// With a null `out` the result still tells whether a text is stored. Otherwise `out` needs room
// for kRegistryPathChars characters, the closing NUL included.
long copyOut(const std::wstring& text, wchar_t* out)
{
    if (out) {
        const size_t n = std::min(text.size(), kRegistryPathChars - 1);
        std::wmemcpy(out, text.data(), n);
        out[n] = 0;
    }
    return text.empty() ? kEngFailed : 0;
}

} // namespace

bool pathFits(const wchar_t* text) { return !text || std::wcslen(text) < kRegistryPathChars; }

std::wstring pathFolderOf(const wchar_t* path)
{
    if (!path || !*path)
        return L"";
    CTxFilePath split;
    split.SetPath(path);
    std::wstring folder;
    // The disk is asked only about a path without an extension; one with an extension is split as
    // a file name.
    if (split.GetExtension().empty() && TxIsDirectory(path))
        folder = split.GetPath();
    else
        folder = split.GetDirectory();
    // An empty folder stays empty, since a lone separator would turn "no folder" into the root.
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    return folder;
}

std::wstring pathCombine(const std::wstring& folder, const std::wstring& name)
{
    // Returning early on an empty folder also keeps `out.back()` below valid.
    if (name.empty() || name[0] == L'/' || folder.empty())
        return name;
    std::wstring out = folder;
    if (out.back() != L'/' && out.back() != L'\\')
        out += L'/';
    return out + name;
}

void pathSetName(int32_t kind, int32_t index, const wchar_t* text, int32_t flags)
{
    // A path that does not fit a slot would name another file once cut: it is not stored.
    if (!pathFits(text))
        return;
    // Without its set flag, or with a null text, the value is empty; the empty flags work by
    // storing that value. When both flags are given, the set flag wins.
    const std::wstring path = (flags & kPathSetPath) && text ? text : L"";
    const std::wstring folder = (flags & kPathSetFolder) && text ? pathFolderOf(text) : L"";
    const KindRow* k = findKind(kind);
    if (!k)
        return;
    const int slot = pathSlot(*k, index);
    if (slot < 0)
        return;
    Slots& s = registry()[kind];
    if (flags & (kPathSetPath | kPathEmptyPath))
        s.paths[slot] = path;
    // The closing separator can lengthen a 259-character folder to 260, which no longer fits, so
    // an empty folder is stored. Kinds with one folder keep the one set last, whatever the index.
    if ((flags & (kPathSetFolder | kPathEmptyFolder)) && k->folders > 0)
        s.folders[k->folders > 1 ? slot : 0] = folder.size() < kRegistryPathChars ? folder : L"";
}

long pathGetName(int32_t kind, int32_t index, wchar_t* out)
{
    if (out)
        out[0] = 0;
    // Macro libraries have no row in kKinds, so this must come before findKind, which would refuse
    // them.
    if (kind == kPathMacroLibrary) {
        const auto& files = prgText().maclibFiles;
        if (index < 0 || index >= static_cast<int32_t>(files.size()))
            return kEngFailed;
        return copyOut(files[index], out);
    }
    const KindRow* k = findKind(kind);
    if (!k)
        return kEngFailed;
    const int slot = pathSlot(*k, index);
    return slot < 0 ? kEngFailed : copyOut(registry()[kind].paths[slot], out);
}

long pathGetFolder(int32_t kind, int32_t index, wchar_t* out)
{
    if (out)
        out[0] = 0;
    // This kind stores no folder of its own: index 1 borrows the NC program's, and the check has
    // to precede the `folders == 0` refusal.
    if (kind == kPathText)
        return index == 1 ? copyOut(registry()[kPathNcProgram].folders[0], out) : kEngFailed;
    const KindRow* k = findKind(kind);
    if (!k || k->folders == 0 || kind == kPathToolLibrary || kind == kPathHolderLibrary ||
        kind == kPathAttachmentLibrary || kind == kPathMessageLog)
        return kEngFailed;
    // The index is not checked here, unlike in pathGetName.
    if (k->folders == 1)
        return copyOut(registry()[kind].folders[0], out);
    if (index < 0 || index >= k->folders)
        return kEngFailed;
    return copyOut(registry()[kind].folders[index], out);
}

void pathResetAll()
{
    for (auto& [kind, slots] : registry()) {
        // The work files outlive a reset, as does slot 1 of kPathText below. Texts are cleared in
        // place, so the slot counts stay as the table set them.
        if (kind == kPathWorkFile)
            continue;
        for (size_t i = 0; i < slots.paths.size(); ++i)
            if (!(kind == kPathText && i == 1))
                slots.paths[i].clear();
        for (std::wstring& f : slots.folders)
            f.clear();
    }
}
