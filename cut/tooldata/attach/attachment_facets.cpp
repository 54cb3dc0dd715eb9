// The part solids of tool attachments: primitive heads built from cylinders, a sphere part
// and boxes, or STL solids read from the record's file slots after the CAD converter has
// turned a STEP file into one. Also drawing an attachment and the box of a list.
#include <GL/gl.h>

#include <cmath>
#include <cwchar>

#include "attach_matrices.h"
#include "cad_bridge.h"
#include "../draw_support.h"
#include "plat_files.h"
#include "sl_aabb.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "txl_attach.h"

namespace {

using namespace txl_attach;

constexpr long kHeadCircleSplit = 24;
constexpr long kShowAttachment = 0x4;

// Applies A then B to the set (null sets pass through).
tagfacets* Transformed(tagfacets* set, const tagSLm4x4s& m)
{
    if (set)
        slMultiM4x4Facets(set, &m);
    return set;
}

tagfacets* Moved(tagfacets* set, const txpos& v)
{
    if (set)
        slTransFacets(set, v);
    return set;
}

// Adds `part` to `body` and destroys it; a body that is missing takes the part's place.
void AddTo(tagfacets*& body, tagfacets* part)
{
    if (!part)
        return;
    if (!body) {
        body = part;
        return;
    }
    slCombineFacets(&body, part);
    slDestroyFacets(part);
}

tagfacets* StlSolid(const wchar_t* path)
{
    if (!path || !path[0])
        return nullptr;
    return slBuildFacetsSTL(path, 2, txpos{0, 0, 0});
}

// Right-angle head: a body across the spindle, and a shank, with a thin neck when the shank
// ends above the body.
tagfacets* RightAngleHead(const double* p)
{
    tagfacets* body = Transformed(slCylinderFacets(p[4], p[0] + p[6]), Then(RotY(90), Trans({p[0], 0, -p[2]})));
    const double drop = std::fabs(p[2]);
    if (p[5] < drop - p[4] / 2) {
        AddTo(body, Moved(slCylinderFacets(p[3], p[5]), {0, 0, -p[5]}));
        AddTo(body, Moved(slCylinderFacets(p[3] * 0.25, drop - p[5]), {0, 0, -drop}));
    } else {
        AddTo(body, Transformed(slCylinderFacets(p[3], drop), Trans({0, 0, -p[2]})));
    }
    return body;
}

// Inclined head: a body, a spindle at the head's angle and the ball joint between them.
tagfacets* InclinedHead(const double* p)
{
    tagfacets* body = Moved(slCylinderFacets(p[0], p[2]), {0, 0, -p[2]});
    const double first = p[4] > 90 ? 0.0 : p[4] + 90;
    const double second = p[4] > 90 ? p[4] - 90 : 180.0;
    const tagSLm4x4s down = Trans({0, 0, -p[2]});
    tagfacets* ball = Transformed(slSpherePartFacets(p[0] / 2, first, second), Then(RotX(90), down));
    tagfacets* spindle = Transformed(slCylinderFacets(p[1], p[3]), Then(RotY(-(p[4] + 90)), down));
    AddTo(body, spindle);
    AddTo(body, ball);
    return body;
}

tagfacets* PlacedBox(const double* p)
{
    const tagSLm4x4s m =
        Then(Then(Then(Trans({-p[0] / 2, -p[1] / 2, -p[2]}), RotY(p[6])), RotZ(p[7])), Trans({p[3], p[4], p[5]}));
    return Transformed(slBoxFacets(p[0], p[1], p[2]), m);
}

tagfacets* PlacedCylinder(const double* p)
{
    const tagSLm4x4s m = Then(Then(Then(Trans({0, 0, -p[1]}), RotY(p[5])), RotZ(p[6])), Trans({p[2], p[3], p[4]}));
    return Transformed(slCylinderFacets(p[0], p[1]), m);
}

tagfacets* Primitive(tagfacets* (*build)(const double*), const double* p)
{
    slSetPrimitiveCircleSplit(kHeadCircleSplit);
    tagfacets* set = build(p);
    slResetPrimitiveCircleSplit();
    return set;
}

bool IsFileKind(int32_t kind)
{
    return kind == kAttachIdxStl || kind == kAttachIdxStep || kind == kAttachStdStl || kind == kAttachStdStep;
}

bool IsSwivelKind(int32_t kind)
{
    return kind == kAttachUniversal || kind == kAttachUnivPdif || kind == kAttachUnivEx ||
           kind == kAttachUniversalStep || kind == kAttachUnivPdifStep || kind == kAttachUnivExStep;
}

// The solid of part `slot` of a record, the file parts read from `path`.
tagfacets* PartSolid(const tagAttachParam& record, int slot, const wchar_t* path)
{
    if (slot == 2)
        return StlSolid(path);
    if (slot != 0 && slot != 1)
        return nullptr;
    const int32_t kind = record.kind;
    if (IsSwivelKind(kind))
        return StlSolid(path);
    if (slot == 1)
        return nullptr;
    if (IsFileKind(kind))
        return StlSolid(path);
    switch (kind) {
    case kAttachStdType1: return Primitive(RightAngleHead, record.params);
    case kAttachStdType2: return Primitive(InclinedHead, record.params);
    case kAttachStdBox: return PlacedBox(record.params);
    case kAttachStdCyl: return PlacedCylinder(record.params);
    default: return nullptr;
    }
}

tagfacets* WithTree(tagfacets* set)
{
    if (set)
        slBuildAABBTreeModelFacets(set);
    return set;
}

} // namespace

long txlBuildAttachmentFacet(tagAttachment* attachment)
{
    if (!attachment || !attachment->param)
        return kTxlErrArgument;
    attachment->state = 2;
    tagAttachParam& record = *attachment->param;
    for (int k = 0; k < kTxlAttachParts; ++k) {
        attachment->facets[k] = slDestroyFacets(attachment->facets[k]);
        // The fixed part has no tolerances of its own: it takes those of part 0.
        const int pair = k < 2 ? k : 0;
        OCCExecute converter(record.linTol[pair], record.angTol[pair]);
        wchar_t stl[kCadPathChars] = {};
        record.paths[k][259] = L'\0';
        converter.Perform(record.paths[k], stl, 1);
        attachment->facets[k] = WithTree(PartSolid(record, k, stl));
        // The record keeps naming the user's file; an STL the converter made is not kept.
        if (stl[0] && std::wcscmp(stl, record.paths[k]) != 0)
            platRemoveFile(stl);
        if (converter.m_path[0])
            std::wcsncpy(record.paths[k], converter.m_path, 259);
    }
    return kTxlOk;
}

tagfacets* txlGetAttachmentFacets(long kind, const double* params, long count, long slot, const wchar_t* path)
{
    if (slot < 0 || slot > 2)
        return nullptr;
    tagAttachParam record{};
    record.kind = static_cast<int32_t>(kind);
    for (long i = 0; params && i < count && i < kTxlAttachParams; ++i)
        record.params[i] = params[i];
    if (path)
        std::wcsncpy(record.paths[slot], path, 259);
    return WithTree(PartSolid(record, static_cast<int>(slot), record.paths[slot]));
}

long txlBuildAttachment(tagAttachment* attachment)
{
    const long built = txlBuildAttachmentFacet(attachment);
    return built != kTxlOk ? built : txlBuildAttachmentParam(attachment);
}

long txlShowAttachment(tagAttachment* attachment, long colour, long flags)
{
    if (!attachment)
        return kTxlErrArgument;
    if (!(flags & kShowAttachment) || !attachment->pose)
        return kTxlOk;
    const long mode = txl_draw::SelectRenderMode(flags);
    txl_draw::BeginTranslucent(flags);
    slSetColor(static_cast<int>(colour));
    for (int k = 0; k < kTxlAttachParts; ++k) {
        if (!attachment->facets[k])
            continue;
        glPushMatrix();
        const txpos& shift = attachment->pose->partShift[k];
        glTranslated(shift.x, shift.y, shift.z);
        glMultMatrixd(attachment->pose->partRotation[k].m);
        slShowFacets(attachment->facets[k], mode);
        glPopMatrix();
    }
    txl_draw::EndTranslucent(flags);
    return kTxlOk;
}

void txlGetAttlistMinMax(tagAttachList* list, tagMinMax3* box)
{
    if (!box)
        return;
    for (tagAttachList* node = list; node; node = node->next) {
        if (!node->attachment || txlBuildAttachment(node->attachment) != kTxlOk)
            continue;
        for (const tagfacets* part : node->attachment->facets) {
            txpos min{}, max{};
            if (!part || slGetMinMaxFacets(&min, &max, part) != 0)
                continue;
            box->minx = std::fmin(box->minx, min.x);
            box->miny = std::fmin(box->miny, min.y);
            box->minz = std::fmin(box->minz, min.z);
            box->maxx = std::fmax(box->maxx, max.x);
            box->maxy = std::fmax(box->maxy, max.y);
            box->maxz = std::fmax(box->maxz, max.z);
        }
    }
}
