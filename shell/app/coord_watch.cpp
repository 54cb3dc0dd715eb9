// The coordinate watch: the user's named points the views mark, mirrored from the engine's
// watch-point set.
#include "app/coord_watch.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "app/message_wnd.h"
#include "app/txshell_app.h"
#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "mfc/modal_host.h"
#include "mfc/string_table.h"

namespace {

constexpr long kWatchPointSetting = 9;
constexpr size_t kNameChars = 256;

constexpr TxStringEntry kCoordWatchStrings[] = {
    {IDS_WATCH_POINTS_FULL, L"No more points can be watched."},
};
// The comma expression registers the message texts during static initialisation; the variable
// exists only to make that call run.
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kCoordWatchStrings), true);

} // namespace

void CCoordWatch::ReadFromPack(const tagGUIPackParams& pack)
{
    shown.clear(), points.clear(), names.clear();
    // The clamp keeps the loop within 0 to 15 points whatever count the pack carries.
    const int count = std::clamp(pack.leadInts[0], 0, kMostWatchPoints);
    for (int i = 0; i < count; ++i) {
        shown.push_back(pack.flags[i]);
        // Coordinates lie as flat triples: point 2 takes trailDbls[6], [7] and [8].
        points.push_back({pack.trailDbls[3 * i], pack.trailDbls[3 * i + 1], pack.trailDbls[3 * i + 2]});
        // wcsnlen stops after 256 characters, so a name that fills its field without a terminator
        // does not run on into the next.
        const std::wstring name(pack.texts[i], wcsnlen(pack.texts[i], kNameChars));
        names.push_back(name.empty() ? defaultPointName : name);
    }
    showPoints = pack.ints[0] == 1 ? 1 : 0;
}

void CCoordWatch::WriteToPack(tagGUIPackParams* pack) const
{
    // The count comes from points alone, so shown and names must be at least as long.
    const size_t count = std::min(points.size(), static_cast<size_t>(kMostWatchPoints));
    pack->leadInts[0] = static_cast<int32_t>(count);
    pack->ints[0] = showPoints;
    for (size_t i = 0; i < count; ++i) {
        pack->flags[i] = shown[i];
        pack->trailDbls[3 * i] = points[i].x, pack->trailDbls[3 * i + 1] = points[i].y;
        pack->trailDbls[3 * i + 2] = points[i].z;
        // One place is kept for the terminator, which cuts longer names to 255 characters.
        const size_t n = std::min(names[i].size(), kNameChars - 1);
        names[i].copy(pack->texts[i], n);
        pack->texts[i][n] = 0;
    }
}

long CoordWatchEditPoint(const std::wstring& name, double x, double y, double z, CCoordWatch& scratch)
{
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(kWatchPointSetting, pack.get());
    // Checked before the scratch is filled, so a refusal leaves it as it was.
    if (pack->leadInts[0] >= kMostWatchPoints) {
        AfxMessageBox(IDS_WATCH_POINTS_FULL, MB_OK);
        return kShellFailed;
    }
    scratch.ReadFromPack(*pack);
    scratch.shown.push_back(1);
    scratch.points.push_back({x, y, z});
    scratch.names.push_back(name);
    // Adding a point also turns the display of the set on, even when the engine had it off.
    scratch.showPoints = 1;
    auto out = std::make_unique<tagGUIPackParams>();
    scratch.WriteToPack(out.get());
    guiSetSimSetting(kWatchPointSetting, out.get(), false);
    if (auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp()); app && app->m_pMainWnd)
        if (auto* host = dynamic_cast<CMessageWndHost*>(app->m_pMainWnd))
            host->RedrawViews();
    return 0;
}
