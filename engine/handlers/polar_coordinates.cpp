// POLARCOORD_ON / POLARCOORD_CANCEL and the word conversion under polar coordinates. The
// points themselves go out through the polar output of the motion records.
#include "handlers/polar_coordinates.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "core/modal_state.h"
#include "core/text_scan.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/position_transforms.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_path_record.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

constexpr long kLocationPolar = 254;

// The rotary speed limit of the second option name: "F" and a number, or a number.
double speedLimitOf(const wchar_t* option)
{
    if (option[0] == L'F' || option[0] == L'f')
        return scanReadNumberAt(option + 1);
    if (std::iswdigit(option[0]) || option[0] == L'+' || option[0] == L'.')
        return scanReadNumberAt(option);
    return 21600.0;
}

} // namespace

void ncReportConversionMessage(long number, long function, long site)
{
    if (!ncInSearchRun())
        ncReportBlockMessage(number, function, site);
}

PolarState& ncPolarState()
{
    static PolarState state;
    return state;
}

bool ncPolarSwitchOn(const wchar_t* axes, const wchar_t* speed, const wchar_t* feedOption)
{
    ModalState& m = ncModal();
    PolarState& p = ncPolarState();
    const bool accepted = std::wcscmp(axes, L"XC") == 0 || std::wcscmp(axes, L"ZC") == 0;
    if (!accepted) {
        ncReportConversionMessage(kMsgPolarBadAxes, kLocationPolar);
    } else {
        p.lastPoint = {m.programPos.x, 0.0, m.programPos.z};
        p.fixedY = m.programPos.y;
        p.angleOffset = p.lastAngle = m.programRotary.z;
        p.savedPlane = m.planeCode;
        p.firstPoint = 1;
        m.programRotary.z = 0.0;
        m.axisConvMode = kAxisConvPolar;
        m.planeCode = kPlaneXY;
    }
    p.speedLimit = speedLimitOf(speed);
    p.autoFeed = std::wcscmp(feedOption, L"AUTOFEED") == 0;
    txpos ignored{0, 0, 0};
    kinCallHandler(ignored, KIN_CMD_INIT, nullptr, nullptr, nullptr, nullptr);
    ncBlockConsumed() = 1;
    return accepted;
}

void ncPolarSwitchOff()
{
    ModalState& m = ncModal();
    const PolarState& p = ncPolarState();
    m.axisConvMode = kAxisConvNone;
    m.planeCode = p.savedPlane;
    ncSetPositionFromProgram(p.lastRadius, p.fixedY, m.programPos.z);
    m.machineRotary.z = m.workRotary.z = p.lastAngle;
    m.programRotary.z = p.lastAngle - (ncCoordinateShift().coordinateShiftABC.z + ncWorkOffsets().workOffsetABC.z);
    ncBlockConsumed() = 1;
}

int ncPolarConvertWords(const BlockWords& words)
{
    // the block's words as its handlers read them; the converted words become the block's,
    // the table keeping them as written
    const BlockWords& block = ncCurrentBlockWords();
    static constexpr wchar_t kConverted[] = L"XYZIJKC";
    bool any = false;
    for (const wchar_t* c = kConverted; *c; ++c)
        any = any || block.present(*c);
    if (!any)
        return 0; // nothing to convert: every converted word stays absent
    const BlockWord c = *block.word(L'C'), y = *block.word(L'Y');
    ncSetBlockWordWithMode(kPolarSpareC, c);
    ncSetBlockWordWithMode(kPolarSpareY, y);
    if (c.present)
        ncSetBlockWordWithMode(L'Y', c);
    else
        ncAddBlockWord(L'Y', ncWordsIncremental(words) ? 0.0 : ncModal().programRotary.z);
    ncSpendWord(L'C');
    return 0;
}

long kwPolarcoordOn(const BlockWords&, AddressDefinition*, KeywordDefinition* def)
{
    ncPolarSwitchOn(ncDefOption(def, 0), ncDefOption(def, 1), ncDefOption(def, 2));
    return 0;
}

long kwPolarcoordCancel(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncPolarSwitchOff();
    return 0;
}
