// The machine-model pane's labels, descriptions and messages.
#include "vmpane/vm_strings.h"

#include <map>

#include "gui_vm.h"
#include "modal_host.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

// Kept apart from the program's table: several of these numbers name other texts elsewhere.
const std::map<UINT, const wchar_t*>& paneTexts()
{
    // The map is built on the first call and lives until the program ends, so callers may hold the
    // reference. It has one text per id, so an id may stand in the list only once. A text that
    // goes through VmRefuse is used as a format: its one %ls takes the typed text, and any other
    // percent sign in it would be read as part of a format.
    static const std::map<UINT, const wchar_t*> texts = {
        {IDS_VM_PANE_TITLE, L"Machine model"},
        {IDS_VM_NUMBER_REFUSED, L"\"%ls\" is not a number. Enter a number such as 12.5."},
        {IDS_VM_WHOLE_REFUSED, L"\"%ls\" is not allowed here. Enter a whole number from 0 to 100."},
        {IDS_VM_NAME_REFUSED, L"A name cannot be empty."},
        {IDS_VM_ANGLE_A, L"Frame angle A"},
        {IDS_VM_ANGLE_B, L"Frame angle B"},
        {IDS_VM_ANGLE_C, L"Frame angle C"},
        {IDS_VM_ON, L"ON"},
        {IDS_VM_OFF, L"OFF"},
        {IDS_VM_PROPERTY, L"Property"},
        {IDS_VM_VALUE, L"Value"},
        {IDS_VM_REPLAY_TITLE, L"Collision replay"},
        {IDS_VM_MESSAGE_HEADING, L"Message"},
        {332, L"Axes"},
        {20326, L"Checked components"},
        {20464, L"Item"},
        {20533, L"Value"},
        {IDS_VM_NO_REPLAY, L"There are no recorded machine positions to replay. Switch on recording the moves "
                           L"before a collision and give the blocks kept for the replay on the machine-model page "
                           L"of the simulation settings, then run the program."},
        {20209, L"Close"},
        {736, L"Collision checks inside a unit"},
        {2380, L"Inside its unit, the chosen kind of item is checked against these components:"},
        {1274, L"Work"},
        {20325, L"Fixture"},
        {20117, L"Tool"},
        {20118, L"Holder"},
        {2314, L"Attachment"},
        {732, L"Machine coordinate system"},
        {776, L"Add components from shape files"},
        {2421, L"Kind of file"},
        {20586, L"Angle about X (degrees)"},
        {20587, L"Angle about Y (degrees)"},
        {20588, L"Angle about Z (degrees)"},
        {20323, L"Stroke limit"},
        {20334, L"Axis"},
        {20335, L"No."},
        {20337, L"Value"},
        {20364, L"The greatest value the axis may take."},
        {20365, L"The least value the axis may take."},
        {20422, L"Jog steps"},
        {20423, L"Linear step"},
        {20424, L"Rotary step"},
        {20425, L"How far a step moves a linear axis, in mm."},
        {20426, L"How far a step turns a rotary axis, in degrees."},
        {20434, L"Direction"},
        {20454, L"Whether a move past the limits is reported."},
        {20479, L"The name of the axis."},
        {20503, L"Direction"},
        {20504, L"Which way the axis moves or turns."},
        {20506, L"How the axis's frame is turned, in degrees."},
        {20571, L"Upper limit"},
        {20572, L"Lower limit"},
        {40099, L"The lower limit of an axis is not below its upper limit. Correct it before closing?"},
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
        {727, L"Set-up points of the units"},
        {723, L"Set-up point group"},
        {730, L"Divide the circle"},
        {20340, L"Unit"},
        {20148, L"No."},
        {20081, L"Points"},
        {2081, L"Angle"},
        {20084, L"Number of stations"},
        {20102, L"Centre of the circle"},
        {20336, L"Turned about"},
        {40095, L"Choose the component the set-up points are on."},
        {40097, L"Two groups are set on the same unit. Give each unit one group only."},
        {40098, L"Two groups are on components of the same machine group. Choose another component for one of them."},
        {40108, L"The stations are replaced by stations spread evenly around the circle, starting at the base station. Go on?"},
    };
    return texts;
}

} // namespace

// The pane's own table is asked first, so an id listed there hides the program's text with the
// same number. Adding an entry therefore changes the text everywhere it is fetched through VmText,
// while code that loads the number from the program's table directly still gets the other text.
std::wstring VmText(UINT id)
{
    // Id 727 is found here and gives "Set-up points of the units". Id 40132, the text of the group
    // list's add button, is not listed, so the search ends at end() and the program's table is
    // asked.
    const auto found = paneTexts().find(id);
    if (found != paneTexts().end())
        return found->second;
    // The text starts out empty and the result of the load is not tested: for an id that the pane
    // does not list, the caller gets whatever AfxLoadString leaves in it.
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}

// Gives a name for display and reports no error: a caller cannot tell a component without a name
// from one the model does not have, as both give an empty text.
std::wstring VmComponentName(long id)
{
    wchar_t name[256] = {};
    // The id is tested first, so the engine is not asked about 0 or a negative id, which stand for
    // no component here.
    if (id <= 0 || guiGetVmCompName(id, name) != 0)
        return {};
    // The last of the 256 characters is set to zero so that the conversion to a string ends inside
    // the array even when the name fills it.
    name[255] = 0;
    return name;
}

// Only shows the message and waits for the user; keeping the old value and restoring the field is
// left to the caller. With the text "abc" and message 40120 the user reads: "abc" is not a number.
// Enter a number such as 12.5.
void VmRefuse(UINT message, const std::wstring& typed)
{
    // The typed text is passed as an argument and not as the format, so percent signs typed by the
    // user appear as they are. The message id also goes along as the help id of the box.
    AfxMessageBox(TxFormatString(VmText(message).c_str(), typed.c_str()).c_str(), MB_OK | MB_ICONWARNING, message);
}
