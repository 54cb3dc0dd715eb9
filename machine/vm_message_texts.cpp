// Wording of the machine-model library's statuses. The engine reports them (a refused
// machine file, the model check, a failed attachment), so they read as messages; the
// engine adds these rows to its own message texts.
#include "vml_machine.h"

#include <iterator>

namespace {

// Rows in descending order of their numbers. A text that takes the report's subject (a
// component, an axis, a file line) ends with it after ": ".
const VmlMessageText kVmlTexts[] = {
    {-21001, L"No free machine-model slot is left."},
    {-21002, L"The machine model has no component of that number."},
    {-21003, L"There is no machine model in that slot."},
    {-21004, L"A component of the machine model has no data."},
    {-21005, L"The shape kind of the component is not known."},
    {-21006, L"The machine model cannot be changed now."},
    {-21101, L"The shape of a component cannot be built."},
    {-21102, L"The machine-model file is of the older format, which names the machine definition's axes: load the machine definition first."},
    {-22001, L"The machine model has no axis."},
    {-22002, L"The stroke range of the axis is smaller than the stroke tolerance: %s"},
    {-22003, L"The machine model has no component."},
    {-22004, L"The parent or set-up component is not in the machine model: %s"},
    {-22005, L"The machine model has no work group."},
    {-22006, L"The machine model has no tool group."},
    {-22007, L"The shape file of the component cannot be read: %s"},
    {-22501, L"The machine model has a component that is never checked."},
    {-22502, L"The axis moves no component: %s"},
    {-22503, L"No component of the machine model is checked for collisions."},
    {-22504, L"The shape of the component has no faces: %s"},
    {-23001, L"A line of the machine file has too few items: %s"},
    {-23002, L"A component block of the machine file opens inside another or closes without one: %s"},
    {-23003, L"An axis block of the machine file opens inside another or closes without one: %s"},
    {-23004, L"A value of the machine file is not valid: %s"},
    {-23005, L"A component of the machine file has no id or no parent id: %s"},
    {-23006, L"Two components of the machine file have the same id: %s"},
    {-23007, L"The axis number of the machine file is out of range: %s"},
    {-23008, L"The axis of the machine file is defined twice: %s"},
    {-23009, L"The axis of the machine file has no motion kind: %s"},
    {-23010, L"Turret lines of the machine file are not supported: %s"},
    {-23011, L"The set-up kind of the machine file is not known: %s"},
    {-23012, L"The machine file has too many set-up components: %s"},
    {-23501, L"The machine file line lies outside a component block and is ignored: %s"},
    {-23502, L"The machine file line lies outside an axis block and is ignored: %s"},
    {-23503, L"A line of the machine file has fewer values than expected: %s"},
    {-23504, L"A line of the machine file cannot be read and is ignored: %s"},
    {-23505, L"The component's parent is not found; it hangs on the machine base: %s"},
    {-23506, L"The axis is bound a second time: %s"},
};

} // namespace

VML_API const VmlMessageText* vmlMessageTexts(long* count)
{
    if (count)
        *count = static_cast<long>(std::size(kVmlTexts));
    return kVmlTexts;
}
