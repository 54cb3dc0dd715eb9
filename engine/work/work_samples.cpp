// The sample library the set-up dialogs offer: stock, jig and chuck definitions read from
// the sample file beside the machine definition, walked with a cursor by shape code. A
// grouped stock (pieces stacked along Z) is offered once, as the shape file it makes.
#include <cwchar>
#include <string>

#include "core/message_list.h"
#include "core/path_registry.h"
#include "gui_work.h"
#include "sl_facet_io.h"
#include "txl_cwj.h"
#include "work/work_units.h"

namespace {

constexpr long kMsgSampleLoadFailed = -1960;
constexpr int32_t kFnSamples = 312;
constexpr long kKindStock = 1;
constexpr long kKindJig = 2;
constexpr int kSampleParamSlots = kTxlShapeSlots;

struct SampleLibrary {
    tagWorkJig* set = nullptr;
    const tagCwjDef* cursor = nullptr;
};

SampleLibrary& library()
{
    static SampleLibrary samples;
    return samples;
}

void dropSet()
{
    SampleLibrary& lib = library();
    lib.set = txlDestroyWorkJig(lib.set);
    lib.cursor = nullptr;
}

// The sample file: the machine definition's path with the extension "cwj".
std::wstring sampleFilePath()
{
    wchar_t definition[kRegistryPathChars] = {};
    pathGetName(kPathMachineDefinition, 0, definition);
    std::wstring path = definition;
    const size_t slash = path.find_last_of(L"/\\");
    const size_t dot = path.rfind(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        path.erase(dot);
    return path.empty() ? path : path + L".cwj";
}

void copyText(wchar_t* out, const wchar_t* text)
{
    std::wcsncpy(out, text, kGuiTextChars - 1);
    out[kGuiTextChars - 1] = 0;
}

bool grouped(const tagCwjDef* d) { return txlCwjGroup(d->code) != 0; }

// Past the definition and, for a grouped stock, the rest of its group.
const tagCwjDef* nextSample(const tagCwjDef* d)
{
    const tagCwjDef* next = d->next;
    while (next && grouped(d) && txlCwjGroup(next->code) == txlCwjGroup(d->code))
        next = next->next;
    return next;
}

// A grouped stock as one shape file beside the sample file, named after the sample file and
// the group's id ("mill-0005.rvl" beside "mill.cwj"): a stepped bar of cylinders and cones
// as its revolved profile, any other stack of pieces as STL. The shape code the file is
// read with, or 0 when it cannot be written.
long writeGroupShape(tagCwjDef* first)
{
    std::wstring stem = sampleFilePath();
    if (stem.empty())
        return 0;
    stem.erase(stem.rfind(L'.'));
    stem += L"-" + std::wstring(first->id);
    const auto takePath = [first](const std::wstring& path) {
        std::wcsncpy(first->path, path.c_str(), kCwjPathChars - 1);
        first->path[kCwjPathChars - 1] = 0;
        return path.size() < kCwjPathChars;
    };
    if (takePath(stem + L".rvl") && txlAttachCwjRvl(first) == 0)
        return kShapeRvlFile;
    if (!takePath(stem + L".stl") || txlBuildCwjShape(first, 0) != 0)
        return 0;
    const long written = slOutputSTLFacet(first->path, 1, first->facet);
    txlResetCwjCell(first);
    return written == 0 ? kShapeStlStock : 0;
}

} // namespace

long guiInitSampleWJ()
{
    dropSet();
    SampleLibrary& lib = library();
    lib.set = txlCreateWorkJig();
    if (!lib.set)
        return 0;
    const std::wstring path = sampleFilePath();
    // no machine definition, or no sample file beside it: an empty library
    const long loaded = path.empty() ? kCwjCannotOpen : txlLoadWorkJig(lib.set, path.c_str());
    long result = 0;
    if (loaded < 0 && loaded != kCwjReadToEnd) {
        msgReport(kMsgSampleLoadFailed, loaded, msgLocation(kFnSamples, 1), kMsgNoBlockPosition, path.c_str());
        result = loaded;
    }
    lib.set->reserved1 = 0;
    return result;
}

void guiTermSampleWJ() { dropSet(); }

void guiResetSampleWJ(long kind)
{
    SampleLibrary& lib = library();
    if (!lib.set) {
        lib.cursor = nullptr;
        return;
    }
    lib.cursor = kind == kKindStock ? lib.set->stocks : kind == kKindJig ? lib.set->jigs : lib.set->chucks;
}

long guiGetNextSampleWJ(long code, tagGUIPackParams* params)
{
    SampleLibrary& lib = library();
    if (params)
        params->leadInts[3] = 0;
    while (lib.cursor && code != -1 && lib.cursor->code != code)
        lib.cursor = lib.cursor->next;
    if (!lib.cursor)
        return 0;
    if (params) {
        copyText(params->texts[0], lib.cursor->id);
        copyText(params->texts[1], lib.cursor->name);
        params->leadInts[3] = 2;
    }
    lib.cursor = nextSample(lib.cursor);
    return 1;
}

long guiGetSampleWJ(long kind, const wchar_t* name, long selector, tagGUIPackParams* params)
{
    SampleLibrary& lib = library();
    if (!lib.set || !name)
        return 0;
    // the lookup may write a free number into its id buffer: it gets a copy
    wchar_t id[kCwjIdChars] = {};
    std::wcsncpy(id, name, kCwjIdChars - 1);
    tagCwjDef* def = kind == kKindStock ? txlGetStock(lib.set, id, selector)
                     : kind == kKindJig ? txlGetJig(lib.set, id, selector)
                                        : txlGetChuck(lib.set, id, selector);
    if (!def)
        return 0;
    if (!params)
        return 1;
    const long code = grouped(def) ? writeGroupShape(def) : def->code;
    if (code == 0)
        return 0;
    *params = tagGUIPackParams{};
    params->ints[0] = code;
    params->leadInts[0] = 1;
    if (code & kCwjFileBit) {
        std::wcsncpy(params->paths[0], def->path, kGuiPathChars - 1);
        params->leadInts[4] = 1;
    } else {
        double values[kTxlShapeParams];
        for (int i = 0; i < kTxlShapeParams; ++i)
            values[i] = def->params[i];
        txlConvShapeParams(def->code, params->dbls, values, 0);
        params->leadInts[2] = kSampleParamSlots;
    }
    return 1;
}
