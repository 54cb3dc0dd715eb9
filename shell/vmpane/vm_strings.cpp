// The machine-model pane's labels, descriptions and messages.
#include "vmpane/vm_strings.h"

#include <map>

#include "mfc/string_table.h"

namespace {

// Kept apart from the program's table: several of these numbers name other texts elsewhere.
const std::map<UINT, const wchar_t*>& paneTexts()
{
    static const std::map<UINT, const wchar_t*> texts = {
        {IDS_VM_PANE_TITLE, L"Machine model"},
        {IDS_VM_NUMBER_REFUSED, L"\"%ls\" is not a number. Enter a number such as 12.5."},
        {IDS_VM_WHOLE_REFUSED, L"\"%ls\" is not allowed here. Enter a whole number from 0 to 100."},
        {IDS_VM_NAME_REFUSED, L"A name cannot be empty."},
        {337, L"Colour"},
        {1451, L"Shape"},
        {1896, L"Show all"},
        {20243, L"Show the checked components"},
        {20331, L"Collision check"},
        {1941, L"Offset"},
        {20060, L"Shown"},
        {20066, L"Set-up point"},
        {20071, L"Transparent"},
        {20085, L"Transparency"},
        {20171, L"Machine position"},
        {20172, L"Component"},
        {20327, L"Name"},
        {20329, L"Collision margin"},
        {20330, L"Component"},
        {20332, L"Parent "},
        {20333, L"Placement"},
        {20353, L"The name of the machine."},
        {20354, L"Which components the 3D view draws."},
        {20356, L"The number of the component."},
        {20357, L"The number of the component it is mounted on."},
        {20358, L"The name of the component."},
        {20359, L"Whether the component is checked for collisions."},
        {20360, L"Whether the component is drawn."},
        {20361, L"The colour the component is drawn in."},
        {20362, L"Where the component stands on its parent, in mm."},
        {20389, L"Whether the component is drawn see-through."},
        {20428, L"More colours"},
        {20476, L"How see-through the machine is drawn, 0 to 100."},
        {20483, L"The least distance, in mm, at which two components count as colliding."},
        {20490, L"The component's shape: click the button to change it."},
        {20491, L"How the component is turned on its parent, in degrees."},
        {20502, L"Rotation"},
        {20510, L"Where the component stands in machine coordinates."},
        {20511, L"Where the component's first set-up point stands in machine coordinates."},
    };
    return texts;
}

} // namespace

std::wstring VmText(UINT id)
{
    const auto found = paneTexts().find(id);
    if (found != paneTexts().end())
        return found->second;
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}
