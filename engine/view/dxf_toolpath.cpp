// The tool path written as DXF: the view's tool-path chain turned into wireframe lines and
// arcs (a run of steps of one arc move becomes one arc when its plane is the drawing's),
// moved by a work offset, turned into the chosen plane and written with the wireframe DXF
// writer, whose temporary file replaces the target only when everything was written.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "gui_work.h"
#include "nc_data.h"
#include "plat_text.h"
#include "sl_wireframe.h"
#include "view/tool_path.h"
#include "view/tool_path_filter.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include "core/engine_status.h"
#include "tx_math.h"
#include "core/modal_state.h"

namespace {

constexpr long kPlaneMask = 0xff;
constexpr long kPlaneCount = 7;
constexpr int32_t kCuttingColour = 2, kRapidColour = 3; // colour codes of the writer
constexpr double kPlanarTolerance = 1e-9;
constexpr long kToolPathOutFunction = 346;

// Output planes 2-6 name the path's axes that become the drawing's X and Y; the third axis
// follows so that the turn is a rotation.
txpos toPlane(const txpos& p, long plane)
{
    switch (plane) {
    case 2: return {p.y, p.z, p.x};   // "YZ"
    case 3: return {p.z, p.x, p.y};   // "ZX"
    case 4: return {p.x, p.z, -p.y};  // "XZ"
    case 5: return {p.y, p.x, -p.z};  // "YX"
    case 6: return {p.z, p.y, -p.x};  // "ZY"
    default: return p;                // entry 0 and "XY"
    }
}

double degreesAround(const txpos& c, const txpos& p)
{
    double a = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

class PathElements {
public:
    PathElements(long plane, const txpos& offset) : m_plane(plane), m_offset(offset) {}
    ~PathElements() { slDestroyWireFrame(m_list); }

    bool ok() const { return m_list && m_ok; }
    const tagWireframe* list() const { return m_list; }

    txpos place(const txpos& p) const
    {
        return toPlane({p.x + m_offset.x, p.y + m_offset.y, p.z + m_offset.z}, m_plane);
    }

    void line(const txpos& a, const txpos& b, int32_t colour) { append(slBuildWireFrameLine(&a, &b), colour); }

    // Steps from..to of one arc move (the points placed already): one arc when they lie in
    // a plane parallel to the drawing's, else their lines.
    void arc(const std::vector<txpos>& points, txpos centre, int32_t colour)
    {
        const double z = points.front().z;
        bool planar = std::fabs(centre.z - z) <= kPlanarTolerance;
        double turn = 0;
        for (size_t i = 1; i < points.size() && planar; ++i) {
            planar = std::fabs(points[i].z - z) <= kPlanarTolerance;
            const txpos& a = points[i - 1];
            const txpos& b = points[i];
            turn += (a.x - centre.x) * (b.y - centre.y) - (a.y - centre.y) * (b.x - centre.x);
        }
        if (!planar || turn == 0) {
            for (size_t i = 1; i < points.size(); ++i)
                line(points[i - 1], points[i], colour);
            return;
        }
        const double radius = std::hypot(points.front().x - centre.x, points.front().y - centre.y);
        const txpos& end = points.back();
        tagWireframe* w =
            slBuildWireFrameArc(&centre, radius, degreesAround(centre, points.front()), degreesAround(centre, end));
        if (w)
            w->dir = turn > 0 ? kWfCcw : kWfCw;
        append(w, colour);
    }

private:
    void append(tagWireframe* w, int32_t colour)
    {
        if (!w) {
            m_ok = false;
            return;
        }
        w->color = colour;
        m_tail->next = w;
        m_tail = w;
    }

    long m_plane;
    txpos m_offset;
    tagWireframe* m_list = slCreateWireFrame();
    tagWireframe* m_tail = m_list;
    bool m_ok = true;
};

// The chain's steps as elements: consecutive steps of one arc move make one arc. Steps the
// current view's display filter hides are left out.
void collectElements(PathElements& out, bool skipRapids)
{
    const ToolPathDisplayFilter* filter = viewCurrentToolPathFilter();
    const size_t arcs = viewToolPathArcCount();
    std::vector<txpos> run;
    viewForEachToolPathBlock([&](const ToolPathBlock& block) {
        const std::vector<ToolPathPoint>& pts = block.points;
        for (size_t i = 1; i < pts.size();) {
            const ToolPathPoint& to = pts[i];
            const int32_t colour = to.stepType == kMotionTypeRapid ? kRapidColour : kCuttingColour;
            const bool skip =
                (skipRapids && to.stepType == kMotionTypeRapid) || (filter && !toolPathFilterShows(*filter, to));
            if (to.arc < 0 || static_cast<size_t>(to.arc) >= arcs) {
                if (!skip)
                    out.line(out.place(pts[i - 1].point), out.place(to.point), colour);
                ++i;
                continue;
            }
            run.assign(1, out.place(pts[i - 1].point));
            size_t j = i;
            for (; j < pts.size() && pts[j].arc == to.arc && pts[j].stepType == to.stepType; ++j)
                run.push_back(out.place(pts[j].point));
            if (!skip)
                out.arc(run, out.place(viewToolPathArc(static_cast<size_t>(to.arc)).centre), colour);
            i = j;
        }
    });
}

std::filesystem::path normalised(const std::wstring& path)
{
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::path(platToUtf8(path)), ignored);
}

// An open NC program (the one the run reads or one in the program store) is never
// overwritten by its tool path.
bool namesOpenProgram(const wchar_t* path)
{
    const std::filesystem::path target = normalised(path);
    const std::wstring& running = prgText().programPath;
    if (!running.empty() && normalised(running) == target)
        return true;
    CNcDataManager& programs = CNcDataManager::GetInstance();
    const long count = programs.GetFileCount(0, 1);
    for (long file = 0; file < count; ++file) {
        std::wstring name;
        const CNcData* data = programs.GetNcData(0, file);
        if (data && data->GetFileName(name) && !name.empty() && normalised(name) == target)
            return true;
    }
    return false;
}

txpos workOffset(long workCoordinate)
{
    if (workCoordinate < 1)
        return {0, 0, 0};
    tagGUIPackParams params{};
    if (guiGetWorkCoordOffsetOld(workCoordinate, &params) != 0)
        return {0, 0, 0};
    return {params.dbls[0], params.dbls[1], params.dbls[2]};
}

} // namespace

long dxfWriteToolPath(const wchar_t* path, long flags, long workCoordinate)
{
    const long plane = flags & kPlaneMask;
    CEngineLockGuard lock;
    if (!path || !*path || plane >= kPlaneCount || namesOpenProgram(path))
        return kEngFailed;
    PathElements elements(plane, workOffset(workCoordinate));
    collectElements(elements, (flags & kDxfSkipRapids) != 0);
    if (!elements.ok())
        return kEngFailed;
    return slWriteWireFrameToDXF(path, elements.list(), 0);
}

int guiToolpathDxfOut(const wchar_t* path, long flags, long workCoordinate)
{
    const long rc = dxfWriteToolPath(path, flags, workCoordinate);
    if (rc != 0)
        msgReport(kDxfErrToolPathOut, rc, msgLocation(kToolPathOutFunction, 0), kMsgNoBlockPosition);
    return static_cast<int>(rc);
}
