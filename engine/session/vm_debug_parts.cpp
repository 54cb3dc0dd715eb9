// Set-up parts hung into the machine model by hand, to look at a set-up point before any
// work or tool uses it: a tool-side part is read from an STL file, a work-side part is a
// test cylinder (diameter 200, height 100) the model's first such part builds and the
// others share.
#include <cmath>
#include <cwchar>
#include <iterator>

#include "gui_vm.h"
#include "gui_vm_views.h"
#include "motion/vm_history.h"
#include "motion/vm_link.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_stl.h"
#include "stockengine/stock_engine.h"
#include "vml_machine.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr double kTestCylinderDiameter = 200.0, kTestCylinderHeight = 100.0;
constexpr long kTestCylinderColour = 0;

// The test cylinder and the model it was built for.
struct TestCylinder {
    SLbass* stock = nullptr;
    long model = -1;
    ~TestCylinder() { slDestroyBass(stock); }
};
TestCylinder g_cylinder;

SLbass* testCylinder(long model)
{
    if (g_cylinder.stock && g_cylinder.model == model)
        return g_cylinder.stock;
    g_cylinder.stock = slDestroyBass(g_cylinder.stock);
    SLbass* stock = slCreateBass();
    if (!stock || slBuildBassCylinder(stock, kTestCylinderDiameter, kTestCylinderDiameter, kTestCylinderHeight,
                                      kTestCylinderColour, txpos{0, 0, 0}) != 0) {
        slDestroyBass(stock);
        return nullptr;
    }
    g_cylinder.stock = stock;
    g_cylinder.model = model;
    return stock;
}

// The turn about X, then Y, then Z (degrees), as the model's placement.
tagSLm4x4s turnOf(const double* degrees)
{
    tagSLm4x4s x{}, y{}, z{};
    slM4x4pRotX(&x, degrees[0] * kDegToRad);
    slM4x4pRotY(&y, degrees[1] * kDegToRad);
    slM4x4pRotZ(&z, degrees[2] * kDegToRad);
    return slM4x4Concate(slM4x4Concate(x, y), z);
}

// Hangs the part the block describes at its set-up point, on the model or under the carrier
// part given; the model's result.
long attachDebugPart(const tagGUIPackParams* block, long carrier)
{
    const long model = vmModelNumber();
    if (!block || model < 0)
        return kEngFailed;
    const GuiVmDebugPart part{*block};
    const bool workSide = part.side() == kGuiVmDebugWorkSide;
    tagSpecCompInterfaces rec{};
    tagfacets* facets = nullptr;
    if (workSide) {
        rec.shapeKind = kStockShapeTile;
        rec.stock = testCylinder(model);
        if (!rec.stock)
            return kEngFailed;
    } else {
        facets = slBuildFacetsSTL(part.file(), kTestCylinderColour, txpos{0, 0, 0});
        if (!facets)
            return kEngErrRead;
        rec.shapeKind = kStockShapeFacets;
        rec.facets = facets;
    }
    rec.carrierKind = workSide ? kVmTypeWork : kVmTypeTool;
    rec.carrierNumber = part.unit();
    rec.slot = part.slot();
    rec.specialId = part.id();
    std::swprintf(rec.name, std::size(rec.name), L"SpecComp_%ld_%ld_%ld", static_cast<long>(part.side()),
                  static_cast<long>(part.unit()), static_cast<long>(part.slot()));
    rec.colour[0] = rec.colour[1] = rec.colour[2] = rec.colour[3] = 1.0f;
    tagSLm4x4s turn = turnOf(part.angles());
    rec.placement = &turn;
    tagSLm4x4s pointFrame{};
    long result = vmlGetSetSpecPoint(model, rec.carrierKind, rec.carrierNumber, rec.slot, &rec.position, &pointFrame);
    rec.show = part.showShape() == 2 ? 2 : 1;
    rec.checkEnabled = 1;
    if (result == 0)
        result = carrier < 0 ? vmlAttachSpecComponet(model, &rec) : vmlAttachChildSpecComponet(model, carrier, &rec);
    slDestroyFacets(facets);
    return result;
}

} // namespace

long guiAttachDebugSpecComp(const tagGUIPackParams* block) { return attachDebugPart(block, -1); }

long guiAttachDebugChildSpecComp(const tagGUIPackParams* block)
{
    return block ? attachDebugPart(block, GuiVmDebugPart{*block}.carrier()) : kEngFailed;
}

long guiDettachDebugSpecComp(long id)
{
    if (vmModelNumber() < 0)
        return kEngFailed;
    vmCheckCollisionSteps(); // the replay's block before the model changed ends here
    return vmlDettachSpecComponet(vmModelNumber(), id);
}

long guiDettachDebugAllSpecComp(const tagGUIPackParams* block)
{
    if (!block || vmModelNumber() < 0)
        return kEngFailed;
    const GuiVmDebugPart part{*block};
    vmCheckCollisionSteps();
    return vmlDettachAllSpecComponet(vmModelNumber(), part.side() == kGuiVmDebugWorkSide ? kVmTypeWork : kVmTypeTool,
                                     part.unit());
}
