// Revolved profiles in tile-stock tests: owned by RAII, and written out element by element
// (start and end as (z, radius), colour) so that a failing check shows the profile.
#pragma once
#include <memory>
#include <string>

#include "sl_rvl.h"

struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};
using RvlPtr = std::unique_ptr<tagRvls, RvlDeleter>;

inline std::string ProfileText(const tagRvls* rvl)
{
    std::string s;
    for (const tagRvlForms* e = rvl->forms; e; e = e->next)
        s += "(" + std::to_string(e->start.z) + "," + std::to_string(e->start.x) + ")->(" + std::to_string(e->end.z) +
             "," + std::to_string(e->end.x) + ") c" + std::to_string(e->color) + "\n";
    return s;
}
