// Solids of work and jig definitions: the facet model of each shape code, jaws swept from
// their profile and repeated about the chuck axis, grouped stocks stacked piece on piece,
// and the stepped bar's profile written as a sweep text.
#include <cstdio>
#include <memory>
#include <vector>

#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_primitives.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_stl.h"
#include "sl_sweep.h"
#include "stockcut/workjig/cwj_internal.h"
#include "tx_file.h"

namespace {

// The number of jaws comes from a definition's value, so it is limited before the copying loop.
constexpr long kMaxJawCopies = 360;
constexpr int32_t kRvlFileKind = 1000;
constexpr int32_t kDxfFileKind = 1004;

// Lets the build functions return early on an error without leaking a half-made mesh.
struct FacetDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
using Mesh = std::unique_ptr<SLfacet, FacetDeleter>;

// Cuts towards zero, so a count given as 5.9 becomes 5.
long Int(double v) { return static_cast<long>(v); }

// Turns the mesh by the angle (degrees) about the axis, in the right-hand sense.
void Turn(SLfacet* mesh, char axis, double degrees)
{
    tagSLm4x4s m;
    // The matrix builders turn by the negative of the angle they are given.
    const double a = -degrees * kPi / 180.0;
    // Any letter other than X and Y turns about Z.
    if (axis == 'X')
        slM4x4pRotX(&m, a);
    else if (axis == 'Y')
        slM4x4pRotY(&m, a);
    else
        slM4x4pRotZ(&m, a);
    slMultiM4x4Facet(mesh, &m);
}

long RevolvedFile(SLfacet* mesh, int32_t kind, const wchar_t* path, long divisions)
{
    tagRvls* solid = slCreateRvl();
    if (!solid)
        return kTxlErrNoMemory;
    long status = slBuildRvl(solid, kind, 1, 1, 1, path, 0);
    if (status == 0) {
        // The step is in whole degrees: 36 divisions give 10, 50 give 7. Below 1 the solid keeps
        // the step it was created with. The step must be set before the conversion that uses it.
        if (divisions >= 1)
            slSetRvlStepAngle(solid, static_cast<double>(360 / divisions));
        status = slCnvRvlToFacet(mesh, solid, 0);
    }
    slDestroyRvl(solid);
    return status;
}

// The jaw's profile in its sweep plane, or none for the user-defined jaw.
std::vector<tagfposuv> JawProfile(int32_t shape, const double* p)
{
    switch (shape) {
    case 20999: // inner
    case 20743: { // outer: the same with the two reach values exchanged
        // An inner jaw with p[3] to p[7] = 30, 10, 20, 40, 15 has near 40 and far 15, which gives
        // the stepped outline (0,40), (15,40), (15,20), (40,20), (40,50), (0,50). For an outer
        // jaw, p[6] and p[7] change places.
        const double near = shape == 20999 ? p[6] : p[7], far = shape == 20999 ? p[7] : p[6];
        return {{0, p[5] + p[3] - p[4]}, {far, p[5] + p[3] - p[4]}, {far, p[5]},
                {near, p[5]},            {near, p[5] + p[3]},        {0, p[5] + p[3]}};
    }
    case kCwjBlockJaw:
        // A plain rectangle, p[5] wide and p[3] high, starting at height p[4].
        return {{0, p[4]}, {p[5], p[4]}, {p[5], p[4] + p[3]}, {0, p[4] + p[3]}};
    default:
        return {};
    }
}

long BuildJaw(SLfacet* mesh, int32_t shape, const double* p)
{
    // A count of 0 or less passes the limit and adds nothing to the mesh, and the build still
    // succeeds.
    const long copies = Int(p[1]);
    if (copies > kMaxJawCopies)
        return kTxlErrArgument;
    Mesh one(slCreateFacet());
    if (!one)
        return kTxlErrNoMemory;
    const std::vector<tagfposuv> profile = JawProfile(shape, p);
    // Without a profile the sweep is skipped and the jaw stays an empty mesh, which is not an
    // error.
    if (!profile.empty())
        if (const long status = slSweep(one.get(), profile.data(), static_cast<long>(profile.size()), p[0]))
            return status;
    // Centres the sweep on its length and moves it out by p[2]. This has to precede the turn,
    // which takes (x, y, z) to (z, y, -x): the sweep then lies along X, and the profile's height
    // becomes the distance from the chuck axis Z.
    slTransFacet(one.get(), txpos{0, p[2], -p[0] / 2});
    Turn(one.get(), 'Y', 90);
    for (long i = 0; i < copies; ++i) {
        Mesh copy(slCreateFacet());
        if (!copy || slCopyFacet(copy.get(), one.get()) != 0)
            return kTxlErrNoMemory;
        // Each copy is turned from the untouched original, so rounding does not add up. Three jaws
        // stand at 0, 120 and 240 degrees.
        Turn(copy.get(), 'Z', i * 360.0 / copies);
        slCombineFacet(mesh, copy.get());
    }
    return 0;
}

long BuildPrimitive(SLfacet* mesh, const tagCwjDef& d, long divisions)
{
    const double* p = d.params;
    // Drops the group bits, so a grouped piece matches the same case as a single one.
    const int32_t shape = d.code & kCwjShapeMask;
    switch (shape) {
    case 8451: return slBox(mesh, p[0], p[1], p[2]);
    case 8706:
    case 16642: return slCylinder(mesh, p[0], p[1]);
    case 11266:
    case 11522: {
        const long status = slCylinder(mesh, p[0], p[1]);
        // Both turns send the cylinder's Z axis to the negative side: -90 about Y takes +Z to -X,
        // and 90 about X takes +Z to -Y. A failed cylinder is not turned.
        if (status == 0)
            shape == 11266 ? Turn(mesh, 'Y', -90) : Turn(mesh, 'X', 90);
        return status;
    }
    case 8964: return slCylinderEx(mesh, p[0], p[1], p[2], Int(p[3]), p[4]);
    case 9219: return slCone(mesh, p[0], p[1], p[2]);
    case 9478: return slConeEx(mesh, p[0], p[1], p[2], p[3], Int(p[4]), p[5]);
    case 9732: return slPrism(mesh, p[0], p[1], Int(p[2]), p[3]);
    case 9991: return slPrismEx(mesh, p[0], p[1], p[2], Int(p[3]), p[4], Int(p[5]), p[6]);
    case 10245: return slPyramid(mesh, p[0], p[1], p[2], Int(p[3]), p[4]);
    case 10504: return slPyramidEx(mesh, p[0], p[1], p[2], p[3], Int(p[4]), p[5], Int(p[6]), p[7]);
    case 10754: return slFillet(mesh, p[0], p[1]);
    case 11013: return slFilletEx(mesh, p[0], p[1], p[2], Int(p[3]), p[4]);
    case 11904:
    case 17024:
    case 21634:
    case 24960: return slBuildFacetSTL(mesh, d.path, 0, txpos{0, 0, 0});
    case kCwjSweepFile: return slBuildFacetSweep(mesh, d.path, 0, txpos{0, 0, 0});
    // Only the revolved files take the divisions as an argument; the primitives use the split that
    // CircleSplit has set beforehand.
    case 12160: return RevolvedFile(mesh, kRvlFileKind, d.path, divisions);
    case 12416: return RevolvedFile(mesh, kDxfFileKind, d.path, divisions);
    case 20743:
    case 20999:
    case kCwjBlockJaw:
    case 21248: return BuildJaw(mesh, shape, p);
    default: return kCwjErrShape;
    }
}

bool GroupedShape(int32_t code)
{
    // Shapes read from a file are built singly even when they carry a group number.
    return txlCwjGroup(code) != 0 && !(code & kCwjFileBit) && (code & 0xff00) != 0;
}

// Resets the primitives' circle split when a build that set it ends.
struct CircleSplit {
    // The split is a setting shared by the primitives, not an argument. The flag makes the
    // destructor undo only what this object set; divisions below 1 leave the setting alone.
    explicit CircleSplit(long divisions) : set(divisions >= 1)
    {
        if (set)
            slSetPrimitiveCircleSplit(divisions);
    }
    ~CircleSplit()
    {
        if (set)
            slResetPrimitiveCircleSplit();
    }
    bool set;
};

} // namespace

long txlBuildCwjShape(tagCwjDef* d, long circleDivisions)
{
    if (!d)
        return kTxlErrArgument;
    // The old model goes first, so it is gone even when the build below fails.
    d->facet = slDestroyFacet(d->facet);
    if (GroupedShape(d->code)) {
        // Must live until the stacking returns, because the pieces are built inside that call.
        const CircleSplit split(circleDivisions);
        return txlAttachCwjMPFacet(d);
    }
    Mesh mesh(slCreateFacet());
    if (!mesh)
        return kTxlErrNoMemory;
    const CircleSplit split(circleDivisions);
    const long status = BuildPrimitive(mesh.get(), *d, circleDivisions);
    if (status != 0)
        return status;
    // The definition takes over the mesh only after a complete build; on the error paths the mesh
    // is freed here.
    d->facet = mesh.release();
    return 0;
}

long txlAttachCwjMPFacet(tagCwjDef* first)
{
    if (!first)
        return kTxlErrArgument;
    Mesh combined(slCreateFacet());
    if (!combined)
        return kTxlErrNoMemory;
    const int32_t group = txlCwjGroup(first->code);
    double height = 0;
    // Stacking starts at the given record and takes only the ones behind it with the same group,
    // so the caller must pass the first piece.
    for (const tagCwjDef* d = first; d && txlCwjGroup(d->code) == group; d = d->next) {
        // A local copy whose code can change without touching the list. It only borrows the
        // solids, and nothing is freed through it.
        tagCwjDef piece = *d;
        piece.code &= kCwjShapeMask;
        Mesh mesh(slCreateFacet());
        if (!mesh || BuildPrimitive(mesh.get(), piece, 0) != 0)
            return kCwjErrGroupPiece;
        txpos low{}, high{};
        // The extent is measured before the shift. Pieces 20 and 30 high are moved up by 0 and 20,
        // and the height ends at 50.
        slMinMaxFacet(&low, &high, mesh.get());
        slTransFacet(mesh.get(), txpos{0, 0, height});
        height += high.z - low.z;
        slCombineFacet(combined.get(), mesh.get());
    }
    // The earlier model is replaced only once each piece has been built; a bad piece leaves it in
    // place.
    slDestroyFacet(first->facet);
    first->facet = combined.release();
    return 0;
}

long txlAttachCwjRvl(tagCwjDef* first)
{
    if (!first)
        return kTxlErrArgument;
    struct Step {
        double startSize, endSize, length;
    };
    std::vector<Step> steps;
    const int32_t group = txlCwjGroup(first->code);
    for (const tagCwjDef* d = first; d && txlCwjGroup(d->code) == group; d = d->next) {
        // the pieces give diameters; the profile's x is the radius, so that the bar
        // revolved from it is the stack of pieces
        const double* p = d->params;
        // A cylinder with 40, 10 and a cone with 40, 20, 15 become the steps {20, 20, 10} and {20,
        // 10, 15}. Another shape has no outline here and ends the call.
        switch (d->code & kCwjShapeMask) {
        case 8706: steps.push_back({p[0] / 2, p[0] / 2, p[1]}); break;
        case 9219: steps.push_back({p[0] / 2, p[1] / 2, p[2]}); break;
        default: return kCwjErrGroupPiece;
        }
    }
    // Opened only after the pieces have been accepted, so a refused shape leaves an existing file
    // untouched. The output goes to the path of the first piece.
    CTxFile file(932);
    if (!file.OpenWrite(first->path))
        return kTxlErrFileOpen;
    std::wstring text = L"ZXPLANE\nFROM 0.0 0.0\n"; // text mode: each line feed is written as CR LF
    wchar_t line[96];
    double z = 0, previousEnd = 0;
    for (const Step& s : steps) {
        // A line across is needed only where the radius jumps, and the start from 0 makes the
        // first piece draw its end face. The two steps above give the points (20,0), (20,10),
        // (10,25), with no extra one at z = 10.
        if (s.startSize != previousEnd) {
            std::swprintf(line, 96, L"LINE %f %f\n", s.startSize, z);
            text += line;
        }
        z += s.length;
        std::swprintf(line, 96, L"LINE %f %f\n", s.endSize, z);
        text += line;
        previousEnd = s.endSize;
    }
    // Brings the outline back to the axis at the full length, (0,25) in the same example.
    std::swprintf(line, 96, L"LINE %f %f\n", 0.0, z);
    text += line;
    file.WriteTextStr(text);
    return file.Close() ? 0 : kTxlErrOpen;
}
