// The axis set-up dialog's calls: reads of the machine definition's axis table and of the
// process settings' per-axis initial and reference positions, and their changes.
#include <cstdint>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "gui_axis_settings.h"
#include "handlers/axis_paths.h"
#include "handlers/nc_handlers.h"
#include "mchdef/mch_definition.h"
#include "core/engine_status.h"

namespace {

// Reads and changes per-axis settings for the dialog, joining two tables that count differently.
// Axis records of the machine definition are numbered from 1, while the initial and reference
// values in the process settings are indexed from 0. Changes go straight into the shared process
// settings; the machine definition is only read.
constexpr long kMsgAxisOutOfRange = -3917;
constexpr int32_t kFnAxisSettings = 347;
constexpr int kFirstPath = 0;
constexpr int kSetInitialOnly = 202;
constexpr int kReferenceCode1 = 101;
constexpr int32_t kRotaryCodes[] = {116, 117, 118, 125, 126, 127, 131, 132, 133};

bool validAxis(long axis) { return axis >= 0 && axis < kAxisCount; }

bool isRotary(const AxisRecord& a)
{
    for (int32_t code : kRotaryCodes)
        if (a.keywordCode == code)
            return true;
    return false;
}

// The axis numbers (from 1) of a machine path, in its list order.
std::vector<int> pathAxes(long path)
{
    std::vector<int> axes;
    if (path < 0 || path >= kMchMachinePaths)
        return axes;
    for (int32_t n : mchDef().machine.paths[static_cast<size_t>(path)].axes) {
        // The first number outside 1 to kMchAxisCount ends the list, so 1, 2, 3, 0, 5 gives three
        // axes.
        if (n < 1 || n > kMchAxisCount)
            break;
        axes.push_back(n);
    }
    return axes;
}

} // namespace

long guiGetAxisCnt(long path) { return static_cast<long>(pathAxes(path).size()); }

long guiGetAllAxisCnt() { return mchDef().axes.axisCount; }

int guiGetAddrname(int path, int n, int* function, wchar_t* letter, int* internal, wchar_t* flag)
{
    const std::vector<int> axes = pathAxes(path);
    // The result is 0 here as well as on success; an n out of range shows only in the outputs
    // being left untouched. Here n counts from 0 within the path, not over the whole machine.
    if (n < 0 || n >= static_cast<int>(axes.size()))
        return 0;
    const AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(axes[static_cast<size_t>(n)])];
    if (function)
        *function = a.keywordCode;
    if (letter)
        *letter = a.letter;
    if (internal)
        *internal = a.reference;
    if (flag)
        *flag = a.isAdditional ? 1 : 0;
    return 0;
}

int guiGetAxisPosSetting(long axis, tagGUIPackParams* params)
{
    if (!validAxis(axis) || !params)
        return kEngFailed;
    // Axis 0 is record 1 here, but place 0 in the settings arrays below.
    const AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(axis + 1)];
    const ProcessSettings& s = ncProcessSettings();
    params->flags[0] = static_cast<int16_t>(a.letter);
    params->flags[1] = isRotary(a) ? 1 : 0;
    // dbls[0] is the initial value and dbls[1] onwards the reference points in order;
    // guiSetAxisPosSetting reads the same layout back.
    params->dbls[0] = s.axisInitialValue[static_cast<size_t>(axis)];
    for (int r = 0; r < kReferencePoints; ++r)
        params->dbls[r + 1] = s.axisReferenceValue[static_cast<size_t>(r)][static_cast<size_t>(axis)];
    return 0;
}

int guiSetAxisPosSetting(long axis, tagGUIPackParams* params)
{
    // A bad axis is reported and fails, whereas a null pack changes nothing and returns 0.
    if (!validAxis(axis)) {
        msgReport(kMsgAxisOutOfRange, 0, msgLocation(kFnAxisSettings, 0), kMsgNoBlockPosition);
        return kEngFailed;
    }
    if (!params)
        return 0;
    ProcessSettings& s = ncProcessSettings();
    s.axisInitialValue[static_cast<size_t>(axis)] = params->dbls[0];
    for (int r = 0; r < kReferencePoints; ++r)
        s.axisReferenceValue[static_cast<size_t>(r)][static_cast<size_t>(axis)] = params->dbls[r + 1];
    return 0;
}

void guiSetInitAxis(txpos main, txpos secondary)
{
    ProcessSettings& s = ncProcessSettings();
    // The start positions are stored first because the call below is handed these same settings to
    // work from.
    s.pathStartXYZ[kFirstPath] = main;
    s.pathStartUVW[kFirstPath] = secondary;
    ncSetAxisReferenceValues(kFirstPath, s, kSetInitialOnly);
}

void guiSetReferenceAxis(long number, txpos point)
{
    // Numbers count from 0 and map to consecutive codes: 0 gives 101, 1 gives 102. Others are
    // ignored.
    if (number >= 0 && number < kReferencePoints)
        ncSetReferenceAxisValues(point.x, point.y, point.z, kReferenceCode1 + static_cast<int>(number));
}

long guiGetInitialToolFromM() { return ncProcessSettings().initialToolFromMachine; }

void guiSetInitialToolFromM(long on) { ncProcessSettings().initialToolFromMachine = static_cast<int32_t>(on); }

bool guiIsIdxHeadAxis(const std::wstring& letter)
{
    // A load serial of 0 means no definition has been read, so there are no addresses to search.
    if (letter.empty() || engState().definitionLoadSerial == 0)
        return false;
    for (const AddressDefinition* a = mchDef().words.addresses; a; a = a->next) {
        // Only the first character of the text is compared.
        if (a->letter != letter[0])
            continue;
        // One definition with either index-head handler is enough, whatever its place in the
        // chain.
        for (const KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->handler == kwCAxisIndexHead || d->handler == kwBAxisIndexHead)
                return true;
        // The first address with the letter decides; later addresses with the same letter are not
        // looked at.
        return false;
    }
    return false;
}
