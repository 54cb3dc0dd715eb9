// Face-mill and chamfer forms: the tip and shank forms of a section-based tool, their
// validity tests and the shank resized to a new tool length.
#include <cmath>

#include "txl_tool.h"

long tagToolList::GetResizeShankParam(std::vector<double>& values, double newLength) const
{
    const double height = newLength - shankPosZ;
    if (!(height > 0.0))
        return kTxlErrArgument;
    values.clear();
    if (shankType == 5 && shankParams.size() >= 2) {
        values = shankParams;
        values[1] = height;
        return 5;
    }
    if (shankType == 6 && shankParams.size() >= 4) {
        if (height > shankParams[1]) {
            values = shankParams;
            values[3] = height - shankParams[1];
            return 6;
        }
        values = {shankParams[0], height};
        return 5;
    }
    return kTxlErrArgument;
}
