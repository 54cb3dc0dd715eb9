// The model comparison's result in the 3D views.
#include "analysis/model_comp_view.h"

#include "analysis/model_comp.h"
#include "sl_view.h"

#include <algorithm>
#include <array>

namespace {

constexpr double kUsed = 1e-10;

// Classes in use: up to the last threshold above kUsed.
long levelsInUse(const std::array<double, kCompClasses>& thresholds)
{
    for (long n = kCompClasses; n > 0; --n)
        if (thresholds[static_cast<size_t>(n - 1)] > kUsed)
            return n;
    return 0;
}

void fillClasses(const std::array<double, kCompClasses>& thresholds, const std::array<double, 3 * kCompClasses>& rgb,
                 double limit[3], float colour[3][3])
{
    for (size_t n = 0; n < kCompClasses; ++n) {
        limit[n] = thresholds[n];
        for (size_t c = 0; c < 3; ++c)
            colour[n][c] = static_cast<float>(rgb[3 * n + c]);
    }
}

} // namespace

bool compFillResultView(int32_t work, BassMdlcmpView* view, uint32_t* flags, SLbass** graded)
{
    const ModelCompState& s = compState();
    if (!view || !flags || !graded || !s.result || !s.target || !s.compared || work != s.settings.targetWork ||
        !(s.settings.showMask & kCompShowClasses))
        return false;
    *view = BassMdlcmpView{};
    view->target = s.target.get();
    view->gougeLevels = levelsInUse(s.settings.gouge);
    view->uncutLevels = levelsInUse(s.settings.uncut);
    fillClasses(s.settings.gouge, s.settings.gougeColours, view->gougeLimit, view->gougeColour);
    fillClasses(s.settings.uncut, s.settings.uncutColours, view->uncutLimit, view->uncutColour);
    view->areaOnly = s.settings.area ? 1 : 0;
    view->areaMin = {std::min(s.settings.corner1.x, s.settings.corner2.x), std::min(s.settings.corner1.y, s.settings.corner2.y),
                     std::min(s.settings.corner1.z, s.settings.corner2.z)};
    view->areaMax = {std::max(s.settings.corner1.x, s.settings.corner2.x), std::max(s.settings.corner1.y, s.settings.corner2.y),
                     std::max(s.settings.corner1.z, s.settings.corner2.z)};
    *graded = s.compared.get();
    *flags = (view->gougeLevels ? kBassShowGouge : 0) | (view->uncutLevels ? kBassShowUncut : 0);
    return true;
}
