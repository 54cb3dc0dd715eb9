// A view's posture as text, "v1;plane;ax,ay,az;cx,cy;x1,y1,z1,x2,y2,z2;zoom": the plane,
// the angles, the centre of the shown region in view coordinates (the pan), the range the
// view is fitted to and the zoom. Numbers are written in the C locale, shortest form that
// reads back exactly.
#include "core/engine_lock.h"
#include "gui_view.h"
#include "sl_view.h"
#include "view/view_navigation.h"
#include "drawing/view_postures.h"
#include "view/view_slots.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>
#include "core/engine_status.h"

namespace {

constexpr int kFieldCounts[] = {1, 3, 2, 6, 1}; // after "v1": plane, angles, centre, range, zoom
constexpr size_t kFields = 5;

void appendNumbers(std::string& out, std::initializer_list<double> values)
{
    out += ';';
    bool first = true;
    for (const double v : values) {
        if (!first)
            out += ',';
        first = false;
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        out.append(buffer, end);
    }
}

// The text's numbers per field; false for a text of another form or a non-finite number.
bool parse(const std::string& text, std::vector<std::vector<double>>& fields)
{
    if (text.rfind("v1;", 0) != 0)
        return false;
    fields.assign(kFields, {});
    const char* p = text.data() + 3;
    const char* const end = text.data() + text.size();
    for (size_t f = 0; f < kFields; ++f) {
        for (int i = 0; i < kFieldCounts[f]; ++i) {
            double v = 0;
            const auto [next, ec] = std::from_chars(p, end, v);
            if (ec != std::errc() || !std::isfinite(v))
                return false;
            fields[f].push_back(v);
            p = next;
            const char separator = i + 1 < kFieldCounts[f] ? ',' : ';';
            if (f + 1 == kFields && i + 1 == kFieldCounts[f])
                return p == end;
            if (p == end || *p != separator)
                return false;
            ++p;
        }
    }
    return false;
}

bool validPlane(double plane) { return plane == std::floor(plane) && plane >= 0 && plane <= 9 && plane != 4; }

txpos boxCentre(const SLview& v) { return {(v.boxMax.x + v.boxMin.x) / 2, (v.boxMax.y + v.boxMin.y) / 2, 0}; }

} // namespace

long guiGetPostureTxView(long number, wchar_t* text, long size)
{
    CEngineLockGuard lock;
    const postures* slot = viewSlot(number);
    if (!slot || !text || size <= 0)
        return kEngFailed;
    const SLview& v = *slot->view;
    const txpos c = boxCentre(v);
    std::string out = "v1";
    appendNumbers(out, {static_cast<double>(slot->plane)});
    appendNumbers(out, {v.angle[0], v.angle[1], v.angle[2]});
    appendNumbers(out, {c.x, c.y});
    appendNumbers(out, {v.rangeMax.x, v.rangeMax.y, v.rangeMax.z, v.rangeMin.x, v.rangeMin.y, v.rangeMin.z});
    appendNumbers(out, {slot->zoom});
    if (static_cast<long>(out.size()) >= size)
        return kEngFailed;
    for (size_t i = 0; i < out.size(); ++i)
        text[i] = static_cast<wchar_t>(out[i]);
    text[out.size()] = L'\0';
    return static_cast<long>(out.size());
}

namespace {

// The text's fields, checked: a standard plane, a positive zoom and an ordered range.
bool readPosture(const wchar_t* text, std::vector<std::vector<double>>& f)
{
    if (!text)
        return false;
    std::string narrow;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p > 0x7F)
            return false;
        narrow += static_cast<char>(*p);
    }
    if (!parse(narrow, f) || !validPlane(f[0][0]) || !(f[4][0] > 0))
        return false;
    const std::vector<double>& r = f[3];
    return r[0] >= r[3] && r[1] >= r[4] && r[2] >= r[5];
}

} // namespace

bool viewPostureTextValid(const wchar_t* text)
{
    std::vector<std::vector<double>> f;
    return readPosture(text, f);
}

long guiSetPostureTxView(long number, const wchar_t* text)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    std::vector<std::vector<double>> f;
    if (!slot || !readPosture(text, f))
        return kEngFailed;
    const std::vector<double>& r = f[3];
    slSetViewPlane(slot->view, static_cast<long>(f[0][0]));
    slot->plane = static_cast<int32_t>(f[0][0]);
    slSetViewAngle(slot->view, f[1][0], f[1][1], f[1][2]);
    slSetViewRange(slot->view, r[0], r[1], r[2], r[3], r[4], r[5]);
    slot->zoom = 1;
    viewScaleVolume(*slot, f[4][0]);
    const SLview& v = *slot->view;
    const txpos c = boxCentre(v);
    viewPan(*slot, (c.x - f[2][0]) / v.viewWidth, (f[2][1] - c.y) / v.viewHeight);
    return 0;
}
