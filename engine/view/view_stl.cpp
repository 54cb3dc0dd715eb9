// The STL view's GUI functions over its file side: the loaded model and its source, the
// transform built from the six values, the output format and division, and the export,
// which reads the source again with the export switched on.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "cad_bridge.h"
#include "core/engine_lock.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "plat_files.h"
#include "sl_angle.h"
#include "work/stl_view_file.h"

namespace {

constexpr int32_t kStlViewFunction = 283; // the STL view's reader and its loading
constexpr int kConversionFailed = 16;

struct StlViewSource {
    bool loaded = false;
    std::wstring path;      // the file read (a STEP file's converted STL)
    std::wstring converted; // a converted STL this view owns
    double values[6] = {0, 0, 0, 0, 0, 0}; // shift x, y, z, rotations A, B, C
    uint16_t inputFormat = 0;
};
StlViewSource g_source;

bool isStep(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
        return false;
    std::wstring ext = path.substr(dot + 1);
    for (wchar_t& c : ext)
        c = static_cast<wchar_t>(std::towlower(c));
    return ext == L"stp" || ext == L"step";
}

void dropConverted()
{
    if (!g_source.converted.empty())
        platRemoveFile(g_source.converted.c_str());
    g_source.converted.clear();
}

// Rows of R = Rz(C) Ry(B) Rx(A) with the shift as the fourth column; scale multiplies the
// vertex rows only.
void buildTransforms(StlViewSettings& s, double scale)
{
    const double* v = g_source.values;
    const double a = v[3] * kDegree, b = v[4] * kDegree, c = v[5] * kDegree;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c), sc = std::sin(c);
    const double r[3][3] = {{cc * cb, cc * sb * sa - sc * ca, cc * sb * ca + sc * sa},
                            {sc * cb, sc * sb * sa + cc * ca, sc * sb * ca - cc * sa},
                            {-sb, cb * sa, cb * ca}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            s.vertexTransform[row * 4 + col] = r[row][col] * scale;
            s.normalTransform[row * 4 + col] = r[row][col];
        }
        s.vertexTransform[row * 4 + 3] = v[row] * scale;
        s.normalTransform[row * 4 + 3] = 0;
    }
}

} // namespace

long guiLoadSTLView(const wchar_t* path)
{
    CEngineLockGuard lock;
    if (!path || !*path)
        return kEngFailed;
    // a file that cannot be converted or read leaves the model loaded before
    std::wstring source = path, converted;
    if (isStep(source)) {
        double deflection = 0, angle = 0;
        wchar_t text[kGuiPathChars] = {};
        guiGetOCCSTEPParam(&deflection, &angle, text);
        OCCExecute converter(deflection, angle);
        wchar_t stl[kCadPathChars] = {};
        const long result = converter.Perform(path, stl, 1);
        if (result != 0 || !stl[0]) {
            ncSetErrorText(path);
            msgReport(kEngErrRead, result, msgLocation(kStlViewFunction, kConversionFailed), 0);
            return result < 0 ? result : kEngFailed;
        }
        source = converted = stl;
    }
    StlViewSettings& s = stlViewSettings();
    s.exportOn = 0;
    StlViewModel loaded;
    if (stlViewLoadFacets(loaded, txpos{0, 0, 0}, source.c_str()) != 0) {
        if (!converted.empty())
            platRemoveFile(converted.c_str());
        return kEngFailed;
    }
    dropConverted();
    stlViewModel() = std::move(loaded);
    g_source.converted = converted;
    g_source.loaded = true;
    g_source.path = source;
    g_source.inputFormat = s.format & kStlInputBinary;
    return 0;
}

long guiGetInfoSTLView(long* count, txpos* maximum, txpos* minimum)
{
    CEngineLockGuard lock;
    if (!g_source.loaded)
        return kEngFailed;
    const StlViewModel& m = stlViewModel();
    if (count)
        *count = m.count;
    if (maximum)
        *maximum = m.max;
    if (minimum)
        *minimum = m.min;
    return 0;
}

long guiSetTransParamSTLView(const double* x, const double* y, const double* z, const double* a, const double* b,
                             const double* c)
{
    CEngineLockGuard lock;
    const double* given[6] = {x, y, z, a, b, c};
    for (int i = 0; i < 6; ++i)
        if (given[i] && std::isfinite(*given[i]))
            g_source.values[i] = *given[i];
    buildTransforms(stlViewSettings(), 1);
    return 0;
}

void gui_reset_showSTL()
{
    CEngineLockGuard lock;
    for (double& v : g_source.values)
        v = 0;
    buildTransforms(stlViewSettings(), 1);
}

uint16_t guiGetFormatSTLView()
{
    CEngineLockGuard lock;
    return g_source.inputFormat;
}

void guiSetFormatSTLView(uint16_t format)
{
    CEngineLockGuard lock;
    StlViewSettings& s = stlViewSettings();
    s.format = (format & kStlInputBinary) ? static_cast<uint16_t>(s.format | kStlOutputBinary)
                                          : static_cast<uint16_t>(s.format & ~kStlOutputBinary);
}

long guiSetDivOutParamSTLView(double position, long axis)
{
    CEngineLockGuard lock;
    StlViewSettings& s = stlViewSettings();
    if (axis == -1) {
        s.splitAxis = kStlSplitNone;
        return 0;
    }
    if (axis < 0 || axis > 2 || !std::isfinite(position))
        return kEngFailed;
    s.splitAxis = kStlSplitX + static_cast<int32_t>(axis);
    s.splitPosition = position;
    return 0;
}

long guiSaveSTLView(int16_t tenTimes, const wchar_t* path1, const wchar_t* path2)
{
    if (!path1 || !*path1)
        return kEngFailed;
    CEngineLockGuard lock;
    StlViewSettings& s = stlViewSettings();
    if (!g_source.loaded || (s.splitAxis != kStlSplitNone && (!path2 || !*path2)))
        return kEngFailed;
    // the export goes with a read of the source into a model of its own: the view's model
    // stays as loaded, untransformed
    s.outPath1 = path1;
    s.outPath2 = path2 ? path2 : L"";
    const double splitAt = s.splitPosition;
    if (tenTimes)
        s.splitPosition = splitAt * 10; // the plane stays where the user set it on the model
    buildTransforms(s, tenTimes ? 10 : 1);
    s.exportOn = 1;
    StlViewModel scratch;
    const long r = stlViewLoadFacets(scratch, txpos{0, 0, 0}, g_source.path.c_str());
    s.exportOn = 0;
    s.splitPosition = splitAt;
    buildTransforms(s, 1);
    return r == 0 ? 0 : kEngFailed;
}
