// The rotary axes' rotation centres as the process-settings page shows them.
#include <array>

#include "gui_work.h"
#include "mchdef/mch_definition.h"

namespace {

// Per axis A, B, C the two coordinates across it, then the one along it: the block's
// fields in order, as pointers into the centre of each axis.
struct CentreField {
    int axis;
    double txpos::*coordinate;
};
constexpr std::array<CentreField, 9> kCentreFields = {{
    {0, &txpos::y}, {0, &txpos::z}, {1, &txpos::x}, {1, &txpos::z}, {2, &txpos::x},
    {2, &txpos::y}, {0, &txpos::x}, {1, &txpos::y}, {2, &txpos::z},
}};

} // namespace

void guiGetAxisCenter(tagGUIPackParams* params)
{
    if (!params)
        return;
    const auto& centres = mchDef().axes.tableCentres;
    for (size_t i = 0; i < kCentreFields.size(); ++i)
        params->dbls[i] = centres[static_cast<size_t>(kCentreFields[i].axis)].*kCentreFields[i].coordinate;
}

void guiSetAxisCenter(const tagGUIPackParams* params)
{
    if (!params)
        return;
    auto& centres = mchDef().axes.tableCentres;
    for (size_t i = 0; i < kCentreFields.size(); ++i)
        centres[static_cast<size_t>(kCentreFields[i].axis)].*kCentreFields[i].coordinate = params->dbls[i];
}
