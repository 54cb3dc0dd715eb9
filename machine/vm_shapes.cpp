// Component shapes: the table of shape kinds with their codes, how each kind becomes a
// mesh (primitives through txsolid's builders, STL files possibly through their encoded
// companion), the steps every new mesh goes through, and the shape getters and setters.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "cad_bridge.h"
#include "plat_files.h"
#include "sl_aabb.h"
#include "sl_facets.h"
#include "sl_files.h"
#include "sl_primitives.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_scramble.h"
#include "sl_stl.h"
#include "sl_sweep.h"
#include "tx_file.h"
#include "vm_internal.h"

namespace {

struct ShapeRow {
    const wchar_t* name;
    long code;
};
// The order matters where a code appears twice: 0x2202 turns back into CYLINDER because that row
// comes before Z_CYLINDER. The low byte is the number of values the kind takes, with 0x80 marking
// kinds read from a file.
constexpr ShapeRow kShapeTable[] = {
    {L"NONE", 0},          {L"BOX", 0x2103},      {L"CYLINDER", 0x2202},   {L"CYLINDEREX", 0x2304},
    {L"CONE", 0x2403},     {L"CONEEX", 0x2506},   {L"PRISM", 0x2604},      {L"PRISMEX", 0x2707},
    {L"PYRAMID", 0x2805},  {L"PYRAMIDEX", 0x2908}, {L"FILLET", 0x2A02},    {L"FILLETEX", 0x2B05},
    {L"STL", 0x2E80},      {L"RVL", 0x2F80},      {L"DXF", 0x3080},        {L"SWP", 0x3180},
    {L"STEP", 0x3480},     {L"Z_CYLINDER", 0x2202}, {L"Y_CYLINDER", 5},    {L"X_CYLINDER", 6},
};

// Written as a negated range test so that NaN fails it too; converting NaN to an integer would be
// undefined. 6.9 gives 6, 2000000 gives 1, and a small negative number goes on to the builder as
// it is.
int32_t Sides(double value)
{
    // Parameters are doubles; a side count is their integer part, bounded so that a
    // machine file cannot ask the builders for billions of corners.
    if (!(value > -1.0e6 && value < 1.0e6))
        return 1;
    return static_cast<int32_t>(value);
}

// The parameter slots are shared between kinds: side counts sit in 8 and 10 and the cylinder
// family takes its height from 5, while a box reads 0, 1 and 4. Slots a kind does not use are
// ignored.
tagfacets* BuildPrimitive(long code, const double* p)
{
    switch (code) {
    case 0x2103: {
        tagfacets* mesh = slBoxFacets(p[0], p[1], p[4]);
        // Shifts the box by half its sizes so that its centre lies on the origin, as the box
        // anchors in AnchorPoint expect. If the shift fails the mesh is released.
        if (mesh != nullptr && slTransFacets(mesh, {-p[0] / 2, -p[1] / 2, -p[4] / 2}) < 0)
            return slDestroyFacets(mesh);
        return mesh;
    }
    case 0x2202: return slCylinderFacets(p[1], p[5]);
    case 0x2304: return slCylinderExFacets(p[1], p[2], p[5], Sides(p[10]), p[11]);
    case 0x2403: return slConeFacets(p[1], p[2], p[5]);
    case 0x2506: return slConeExFacets(p[1], p[2], p[3], p[5], Sides(p[10]), p[11]);
    case 0x2604: return slPrismFacets(p[1], p[5], Sides(p[8]), p[9]);
    case 0x2707: return slPrismExFacets(p[1], p[2], p[5], Sides(p[8]), p[9], Sides(p[10]), p[11]);
    case 0x2805: return slPyramidFacets(p[1], p[2], p[5], Sides(p[8]), p[9]);
    case 0x2908: return slPyramidExFacets(p[1], p[2], p[3], p[5], Sides(p[8]), p[9], Sides(p[10]), p[11]);
    case 0x2A02: return slFilletFacets(p[1], p[12]);
    case 0x2B05: return slFilletExFacets(p[1], p[12], p[2], Sides(p[10]), p[11]);
    default: return nullptr;
    }
}

bool IsPrimitive(long code)
{
    // A range test, not a list: an unlisted code inside the range, such as 0x2200, passes here,
    // finds no builder and ends as kVmlErrShapeBuild.
    return code >= 0x2103 && code <= 0x2B05 && (code & 0xFF) != 0x80;
}

bool IsFileShape(long code)
{
    return code == kVmShapeStl || code == kVmShapeRvl || code == kVmShapeDxf || code == kVmShapeSwp ||
           code == kVmShapeStep;
}

tagfacets* ReadPlainStl(const wchar_t* path)
{
    return TxFileExists(path) ? slBuildFacetsSTL(path, 0, {0, 0, 0}) : nullptr;
}

// A STEP file, turned into an STL by the CAD converter with the shape's two tolerances;
// the STL it wrote is read directly and left where the converter put it.
tagfacets* ConvertStep(const wchar_t* path, double tolerance1, double tolerance2)
{
    OCCExecute converter(tolerance1, tolerance2);
    wchar_t stl[kCadPathChars] = {};
    return converter.Perform(path, stl, 1) == 0 ? slBuildFacetsSTL(stl, 0, {0, 0, 0}) : nullptr;
}

// A revolved profile (its own profile file or a DXF outline), turned about Z into triangles.
tagfacets* ReadRevolvedShape(const wchar_t* path, int32_t kind)
{
    tagRvls* solid = slCreateRvl();
    SLfacet* mesh = slCreateFacet();
    tagfacets* facets = nullptr;
    // Each step needs the one before it, and the chain stops at the first failure with facets
    // still null. Both intermediate objects are released on success and failure alike, so the
    // result must not depend on them.
    if (solid != nullptr && mesh != nullptr && slBuildRvl(solid, kind, 0, 0, 0, path, 0) == 0 &&
        slCnvRvlToFacet(mesh, solid, 0.0) == 0)
        facets = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    slDestroyRvl(solid);
    return facets;
}

tagfacets* BuildFileShape(tagVmComponents* comp)
{
    switch (comp->shapeCode) {
    case kVmShapeStl: return ReadStlShape(comp->shapeFile);
    case kVmShapeRvl: return ReadRevolvedShape(comp->shapeFile, kRvlBuildProfileFile);
    case kVmShapeDxf: return ReadRevolvedShape(comp->shapeFile, kRvlBuildDxf);
    case kVmShapeSwp: return slBuildFacetsSweep(comp->shapeFile, 0, {0, 0, 0});
    case kVmShapeStep: return ConvertStep(comp->shapeFile, comp->shapeParams[1], comp->shapeParams[2]);
    default: return nullptr;
    }
}

void ZeroBoxes(tagVmComponents* comp)
{
    comp->localBox = {};
    comp->localCentre = {0, 0, 0};
}

} // namespace

// The count is the low byte: 0x2707 takes 7 values and NONE takes 0. File kinds carry 0x80 there
// and give kVmlNoIndex.
long vmPrimitiveValueCount(long code)
{
    return (code & 0xFF) == 0x80 ? kVmlNoIndex : (code & 0xFF);
}

// The encoded companion is decoded into a private temporary file; a plain file is read
// as it is. Nothing is written beside the user's shape file: a machine file can name any
// path, and reading a machine must not leave files in the user's folders.
tagfacets* ReadStlShape(const wchar_t* path)
{
    wchar_t chosen[260] = {};
    // Negative means no usable file and 1 a plain STL. Otherwise the name of the encoded file is
    // in chosen.
    const long format = slSelectFileFormat(path, chosen);
    if (format < 0)
        return nullptr;
    if (format == 1)
        return ReadPlainStl(path);
    std::wstring temp;
    if (!TxMakeTempFileName(L"stl", &temp)) {
        // Without a temporary file nothing can be decoded, so the plain STL of the same name is
        // tried instead.
        wchar_t plain[260] = {};
        return slChangeFileExtent(chosen, plain, L"stl") < 0 ? nullptr : ReadPlainStl(plain);
    }
    tagfacets* mesh = nullptr;
    if (slDecodeFile(chosen, temp.c_str(), 1) >= 0)
        mesh = slBuildFacetsSTL(temp.c_str(), 0, {0, 0, 0});
    // Runs after the mesh has been read and also when decoding failed, so the decoded data does
    // not stay on disk.
    platRemoveFile(temp.c_str());
    return mesh;
}

// Builds the mesh completely before handing it to the component, so a failed build leaves the
// former mesh in place. shapeSize and the boxes may already have changed by then, which is why
// vmlSetCompShapeProperty restores them.
long BuildShape(tagVmComponents* comp)
{
    if (comp == nullptr)
        return kVmlErrArgument;
    const long code = comp->shapeCode;
    tagfacets* mesh = nullptr;
    if (code == kVmShapeNone) {
        comp->shapeSize[0] = comp->shapeSize[1] = comp->shapeSize[2] = 0.0;
        ZeroBoxes(comp);
        return kVmlOk;
    }
    if (IsPrimitive(code)) {
        mesh = BuildPrimitive(code, comp->shapeParams);
        if (mesh == nullptr)
            return kVmlErrShapeBuild;
    } else if (IsFileShape(code)) {
        if (comp->shapeFile[0] == L'\0')
            return kVmlErrOpen;
        mesh = BuildFileShape(comp);
        if (mesh == nullptr)
            return kVmlErrShapeBuild;
        // Measured before the anchor orientation is applied, because AnchorPoint works with
        // unturned sizes and turns the resulting point itself.
        comp->shapeSize[0] = mesh->boxMax.x - mesh->boxMin.x;
        comp->shapeSize[1] = mesh->boxMax.y - mesh->boxMin.y;
        comp->shapeSize[2] = mesh->boxMax.z - mesh->boxMin.z;
    } else {
        // Codes outside both groups, such as 5 and 6 in the table, succeed without building
        // anything.
        return kVmlOk;
    }
    slMultiM4x4Facets(mesh, &comp->anchorOrientation);
    mesh->textureMode = comp->textureMode;
    mesh->textureNumber = static_cast<uint8_t>(comp->textureNumber);
    // The tree describes the mesh as it now lies, so it must be built after the turn above. On
    // failure the new mesh is still owned here and has to be destroyed.
    const long tree = slBuildAABBTreeModelFacets(mesh);
    if (tree != 0) {
        slDestroyFacets(mesh);
        ZeroBoxes(comp);
        return tree;
    }
    comp->shapeKind = 1;
    // From here on the mesh belongs to the shape and must not be released in this function.
    vmSetShapeFacets(comp->shape, mesh);
    return vmCompLocalBox(comp);
}

VML_API long vmlConvPrimTypeID(const wchar_t* name)
{
    if (name == nullptr)
        return kVmlErrArgument;
    // The comparison is exact, including upper and lower case. CYLINDER and Z_CYLINDER both give
    // 0x2202.
    for (const ShapeRow& row : kShapeTable)
        if (std::wcscmp(row.name, name) == 0)
            return row.code;
    return kVmlNoIndex;
}

VML_API long vmlConvPrimTypeStr(long code, wchar_t* name)
{
    if (name == nullptr)
        return kVmlOk;
    // An unknown code leaves the name empty and still returns success. The buffer must hold 256
    // characters.
    name[0] = L'\0';
    for (const ShapeRow& row : kShapeTable)
        if (row.code == code) {
            vmCopyText(name, row.name, 256);
            break;
        }
    return kVmlOk;
}

namespace {

long FindShapeComp(long handle, long id, tagVmMchStructures** vm, tagVmCompNode** node)
{
    long status = 0;
    *vm = vmInstance(handle, &status);
    if (*vm == nullptr)
        return status;
    *node = vmFindComp((*vm)->compList, id);
    if (*node == nullptr)
        return kVmlErrNoComp;
    return (*node)->comp == nullptr ? kVmlErrNoRecord : kVmlOk;
}

long RebuildAndPlace(tagVmMchStructures* vm, tagVmCompNode* node)
{
    // The shape comes first because PlaceComponent may need its sizes to resolve an anchor
    // request.
    long result = BuildShape(node->comp);
    // A component without a parent is built but not placed. Children are not visited here either,
    // so they keep their placement.
    if (result == kVmlOk && node->parent != nullptr)
        result = PlaceComponent(vm, node->parent->comp, node->comp);
    if (result == kVmlOk)
        vmExtendWorldBox(vm, node->comp);
    return result;
}

// Holds the former shape description while vmlSetCompShapeProperty tries a new one. The copies are
// sized by these arrays, so they must match the fields of the component; slot 12 is the highest
// that BuildPrimitive reads.
struct ShapeBlock {
    long code;
    double size[3];
    double params[13];
    wchar_t file[260];
};

} // namespace

VML_API long vmlGetCompShapeProperty(long handle, long id, long* code, double* params, wchar_t* file)
{
    if (handle < 0 || handle >= kVmSlots || id < 0 || id > 99 || code == nullptr || params == nullptr ||
        file == nullptr)
        return kVmlErrArgument;
    // Component 0 has no shape to report: the call succeeds with the outputs unwritten.
    if (id == 0)
        return kVmlOk;
    tagVmMchStructures* vm = nullptr;
    tagVmCompNode* node = nullptr;
    const long found = FindShapeComp(handle, id, &vm, &node);
    if (found != kVmlOk)
        return found == kVmlErrNoRecord ? kVmlErrNoComp : found;
    *code = node->comp->shapeCode;
    // Copies the whole parameter array whatever the kind, so the caller needs room for all of it,
    // and for 260 characters of file name.
    std::memcpy(params, node->comp->shapeParams, sizeof(node->comp->shapeParams));
    vmCopyText(file, node->comp->shapeFile, 260);
    return kVmlOk;
}

VML_API long vmlSetCompShapeProperty(long handle, long id, long* code, double* params, const wchar_t* file)
{
    tagVmMchStructures* vm = nullptr;
    tagVmCompNode* node = nullptr;
    const long found = FindShapeComp(handle, id, &vm, &node);
    if (found != kVmlOk)
        return found;
    // A null code means there is nothing to change and succeeds, even if params is null as well.
    if (code == nullptr)
        return kVmlOk;
    if (params == nullptr)
        return kVmlErrArgument;
    tagVmComponents* comp = node->comp;
    ShapeBlock previous = {comp->shapeCode, {}, {}, {}};
    std::memcpy(previous.size, comp->shapeSize, sizeof(previous.size));
    std::memcpy(previous.params, comp->shapeParams, sizeof(previous.params));
    std::memcpy(previous.file, comp->shapeFile, sizeof(previous.file));
    comp->shapeCode = *code;
    std::memcpy(comp->shapeParams, params, sizeof(comp->shapeParams));
    // Leaving out the file clears the stored name, so for a file kind the build then fails with
    // kVmlErrOpen.
    vmCopyText(comp->shapeFile, file != nullptr ? file : L"", 260);
    const long result = RebuildAndPlace(vm, node);
    if (result != kVmlOk) {
        // The stored description keeps matching the mesh the component still holds.
        comp->shapeCode = previous.code;
        // The sizes are saved and restored as well, because building a file shape overwrites them
        // from the new mesh.
        std::memcpy(comp->shapeSize, previous.size, sizeof(previous.size));
        std::memcpy(comp->shapeParams, previous.params, sizeof(previous.params));
        std::memcpy(comp->shapeFile, previous.file, sizeof(previous.file));
        // The failed build may have zeroed the boxes, so they are computed again from the restored
        // state.
        vmCompLocalBox(comp);
        return result;
    }
    if (id <= 99)
        vm->modified = 1;
    return kVmlOk;
}

VML_API long vmlUpdateCompShape(long handle, long id)
{
    if (handle < 0 || handle >= kVmSlots || id > 99)
        return kVmlErrArgument;
    if (id == 0)
        return kVmlOk;
    tagVmMchStructures* vm = nullptr;
    tagVmCompNode* node = nullptr;
    const long found = FindShapeComp(handle, id, &vm, &node);
    if (found != kVmlOk)
        return found == kVmlErrNoRecord ? kVmlErrNoComp : found;
    return RebuildAndPlace(vm, node);
}

VML_API long vmlSetSpecCompBassPolygon(long handle, long specialId, tagSLpolygon4* outline)
{
    if (handle < 0 || handle >= kVmSlots || specialId == 0)
        return kVmlErrArgument;
    long status = 0;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = vmFindSpecComp(vm->compList, specialId);
    if (node == nullptr)
        return kVmlErrNoComp;
    if (node->comp == nullptr)
        return kVmlErrNoRecord;
    if (node->comp->shape == nullptr)
        return kVmlErrShapeKind;
    tagVmShape* shape = node->comp->shape;
    // Keeps the caller's pointer, not a copy, so the outline must outlive its use by the shape.
    shape->stockOutline = outline;
    // the holder fills the same set anew after each change of the stock and hands it again
    shape->outlineMeshStale = 1;
    return kVmlOk;
}
