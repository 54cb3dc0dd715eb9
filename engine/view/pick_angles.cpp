// Angles between picked elements, as the pick pane shows them.
#include "gui_pick.h"

#include <algorithm>
#include <cmath>

double guiGetAngleVec1Vec2(txpos a, txpos b)
{
    constexpr double kStraight = 180, kSnap = 1e-4;
    const double lengths = std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
    if (!(lengths > 0))
        return 0;
    const double cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / lengths, -1.0, 1.0);
    const double degrees = std::acos(cosine) * 180 / M_PI;
    return std::fabs(degrees - kStraight) < kSnap ? kStraight : degrees;
}
