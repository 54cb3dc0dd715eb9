// Offsets of the OSP controllers. Work-offset rows 0 to 200 are chosen by G15 (or G16) with
// an H word, or by the P word while the fixture offset selects the row it wrote; the H word
// of such a block names a row, never a tool length offset. HA and DA take the offsets
// numbered as the current tool.
#include <cmath>
#include <cwchar>

#include "controllers/osp_cnc.h"
#include "controllers/osp_hooks.h"
#include "core/axis_table.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "handlers/fixture_offset.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/radius_comp.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"
#include "tools/offset_memory.h"

namespace {

constexpr double kNoRow = -1.0;

// The row an H or P word names: its value when it is a whole number from 0 to lastRow, else kNoRow.
double namedRow(const BlockWords& words, wchar_t letter, int lastRow)
{
    if (!words.present(letter))
        return kNoRow;
    const double value = words.word(letter)->value;
    if (value != std::trunc(value) || value < 0.0 || value > lastRow)
        return kNoRow;
    return value;
}

constexpr double kOspOffsetNumbers = 9999.0;

bool selectsByH(double g) { return g == 15.0 || g == 16.0; }

} // namespace

void CNCOspBase::NameWorkCoordinates(int lastRow, const wchar_t* format)
{
    for (WorkOffsetTable* rows : {&ncWorkOffsets().rows, &ncProcessSettings().workOffsets}) {
        for (int row = 0; row < kWorkOffsetRows; ++row) {
            auto& name = (*rows)[static_cast<size_t>(row)].name;
            name.fill(0);
            if (row <= lastRow)
                std::swprintf(name.data(), name.size(), format, row);
        }
    }
}

void CNCOspBase::SelectWorkCoordinate(void*, void*)
{
    WorkOffsetState& w = ncWorkOffsets();
    if (fixtureOffsetSelecting()) {
        if (const double row = namedRow(ncCurrentBlockWords(), L'P', lastWorkRow_); row >= 0.0)
            w.currentWorkOffsetNumber = row;
        return;
    }
    w.currentWorkOffsetNumber = -1.0;
    if (!selectsByH(std::round(w.workGCode * 1000.0) / 1000.0) || !ncWordPresent(L'H'))
        return;
    w.currentWorkOffsetNumber = namedRow(ncCurrentBlockWords(), L'H', lastWorkRow_);
}

bool CNCOspBase::HWordSelectsWorkOffset()
{
    if (!ospActiveObject())
        return false; // another dialect now: G15 there is no work-offset selection
    for (const BlockWord* g = ncWord(L'G'); g; g = g->next)
        if (g->present && (g->value == 15.0 || g->value == 16.0 || g->value == 351.0))
            return true;
    return false;
}

void CNCOspBase::ApplyCurrentToolOffset(wchar_t letter)
{
    const double tool = ncToolState().currentToolNumber;
    if (letter == L'H') {
        // the block's own H word, if any, gives way to the tool's
        ncSelectLengthOffset(ncCurrentBlockWords(), nullptr, nullptr, tool);
        ncSpendWord(L'H');
        return;
    }
    // the tool's number selects the radius offset; the block's own D word gives way to it
    ncSelectDiameterOffset(ncCurrentBlockWords(), nullptr, nullptr, tool);
    ncSpendWord(L'D');
}

// No common row is added to an OSP work offset.
void CNCOspBase::SetWorkCoordIndex() { ncWorkOffsets().currentWorkOffsetNumber = -1.0; }

void CNCOspBase::GetToolOffsetValue(void* word, void* numberWord, void* result)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    auto* answer = static_cast<vardats*>(result);
    if (!address || !answer || (address->letter != L'H' && address->letter != L'D'))
        return;
    const BlockWord& number = numberWord ? *static_cast<const BlockWord*>(numberWord) : ncBlockWords().at(address->letter);
    const double n = std::trunc(number.value);
    double value = 0.0;
    if (n < 1.0 || n > kOspOffsetNumbers ||
        !toolGetOffset(address->letter == L'D' ? OffsetTable::Radius : OffsetTable::Length, static_cast<int>(n),
                       false, &value))
        return;
    answer->kind = 1;
    answer->value = value;
}
