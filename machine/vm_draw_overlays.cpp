// The overlays drawn around the machine model by the option word: axis widgets of the
// world, the machine and the highlighted component, markers of the shown machine axis on
// the components it moves, and the labels of the highlighted component's set-up points.
#include <GL/gl.h>

#include <cwchar>
#include <cstring>

#include "sl_color.h"
#include "sl_matrix.h"
#include "sl_view.h"
#include "sl_view_overlay.h"
#include "vm_internal.h"

namespace {

constexpr long kOptionCompAxes = 0x2, kOptionAxisMarkers = 0x4, kOptionMachineAxes = 0x8, kOptionWorldAxes = 0x10,
               kOptionSetUpLabels = 0x20;
// Directions 1 to 6 are linear and 7 to 12 are the rotary ones about the same lines, so a rotary
// direction is its linear partner plus 6.
constexpr long kFirstRotaryDirection = 7;
constexpr double kMarkerPixels = 100, kRingPixels = 10;

// The same colour goes to all three axes. A size of 0 leaves the size the widget was created with,
// as the component widget does.
SLglaxis* newWidget(const wchar_t* const letters[3], int r, int g, int b, int size)
{
    SLglaxis* axis = slCreateGLAxis();
    if (axis == nullptr)
        return nullptr;
    slSetAxisCharGLAxis(axis, letters[0], letters[1], letters[2]);
    slSetColorGLAxis(axis, r, g, b, r, g, b, r, g, b);
    if (size > 0)
        slSetSizeGLAxis(axis, size);
    return axis;
}

void showWidgetAt(SLglaxis* axis, SLview* view, txpos at)
{
    if (axis == nullptr)
        return;
    // The world position is set before the switch to 2D drawing. slTerm2DGL is called only when
    // slInit2DGL returned 0, so the two stay paired.
    slSetPosWorldGLAxis(axis, view, at);
    if (slInit2DGL() == 0) {
        slShowGLAxis(axis, view);
        slTerm2DGL();
    }
}

// GL's Z axis turned onto the axis direction.
void turnOntoDirection(long direction)
{
    // Turning by 90 degrees about Y takes +Z to +X, and by -90 about X takes it to +Y. Each case
    // serves a linear direction and its rotary partner, for example 3 and 9.
    switch (direction) {
    case 1: case 7: glRotated(90, 0, 1, 0); break;
    case 2: case 8: glRotated(-90, 0, 1, 0); break;
    case 3: case 9: glRotated(-90, 1, 0, 0); break;
    case 4: case 10: glRotated(90, 1, 0, 0); break;
    case 6: case 12: glRotated(180, 1, 0, 0); break;
    default: break; // +Z and +C already lie along it
    }
}

void drawAxisMarkers(const tagVmMchStructures* vm, const SLview* view)
{
    const long shown = vm->options.shownAxis;
    // The scale test also protects the divisions below: with zero pixels per unit the marker
    // length could not be computed.
    if (shown < 0 || shown >= kVmMainAxes || view->pixelsPerUnit[0] <= 0)
        return;
    const tagVmAxis& axis = vm->axes[shown];
    if (axis.direction < 1 || axis.direction > 12)
        return;
    const bool rotary = axis.direction >= kFirstRotaryDirection;
    // Converts pixels to model units so that markers keep their size on screen at any zoom. At 4
    // pixels per unit the length is 100 / 4 = 25 units and the ring radius 10 / 4 = 2.5.
    const double length = kMarkerPixels / view->pixelsPerUnit[0], ring = kRingPixels / view->pixelsPerUnit[0];
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    slRender(2);
    slSetColorRGBA(1, 0.5f, 0, 1);
    for (const tagVmAxisComp* member = axis.members; member != nullptr; member = member->next) {
        const tagVmComponents* comp = member->node != nullptr ? member->node->comp : nullptr;
        if (comp == nullptr)
            continue;
        glPushMatrix();
        // GL applies these steps to the marker in reverse: it is first turned onto the axis
        // direction, then through the inverse axis frame, moved to its point in the component, and
        // finally taken into the world. Changing their order would move the marker off that point.
        glMultMatrixd(comp->worldMatrix.m);
        // A rotary marker sits on the member's pivot, where the turning happens, and a linear one
        // at the centre of the component.
        const txpos at = rotary ? member->pivot : comp->localCentre;
        glTranslated(at.x, at.y, at.z);
        glMultMatrixd(axis.frameInverse.m);
        turnOntoDirection(axis.direction);
        if (!rotary) {
            slDrawArrowGL({0, 0, 0}, {0, 0, 1}, length, 3);
        } else {
            glLineWidth(2);
            slDrawInstantCircle(ring);
            slDrawInstantCircle(ring / 2);
            glBegin(GL_LINES);
            glVertex3d(ring, 0, 0), glVertex3d(-ring, 0, 0);
            glVertex3d(0, ring, 0), glVertex3d(0, -ring, 0);
            glVertex3d(0, 0, length), glVertex3d(0, 0, -length);
            glEnd();
        }
        glPopMatrix();
    }
    glLineWidth(width);
}

} // namespace

// Returns false if any of the three could not be created; those that were stay in their fields.
bool vmCreateAxisWidgets(tagVmMchStructures* vm)
{
    static const wchar_t* const world[3] = {L"GX", L"GY", L"GZ"};
    static const wchar_t* const machine[3] = {L"mchX", L"mchY", L"mchZ"};
    static const wchar_t* const comp[3] = {L"cmpX", L"cmpY", L"cmpZ"};
    vm->worldAxesWidget = newWidget(world, 204, 51, 51, 100);
    vm->machineAxesWidget = newWidget(machine, 255, 255, 255, 200);
    vm->compAxesWidget = newWidget(comp, 255, 0, 0, 0);
    return vm->worldAxesWidget != nullptr && vm->machineAxesWidget != nullptr && vm->compAxesWidget != nullptr;
}

void vmDestroyAxisWidgets(tagVmMchStructures* vm)
{
    vm->worldAxesWidget = slDestroyGLAxis(vm->worldAxesWidget);
    vm->machineAxesWidget = slDestroyGLAxis(vm->machineAxesWidget);
    vm->compAxesWidget = slDestroyGLAxis(vm->compAxesWidget);
}

// "SP1", "SP2", ... at the component's set-up points mapped by the matrix, projected with
// the GL matrices in force.
void vmDrawSetUpLabels(const tagVmComponents* comp, const tagSLm4x4s& matrix, SLview* view)
{
    glPointSize(4);
    for (long i = 0; i < comp->slotCount; ++i) {
        // A missing slot is skipped but keeps its number, so with the first slot empty the next
        // label is still SP2 and matches the slot's index plus one.
        const tagVmSetSpecSlot* slot = comp->slots != nullptr ? comp->slots[i] : nullptr;
        if (slot == nullptr)
            continue;
        const txpos at = slMultiM4x4(slot->point, &matrix);
        wchar_t text[16];
        std::swprintf(text, 16, L"SP%ld", i + 1);
        // The screen point must be taken while the model's matrices are in force, before
        // slInit2DGL switches to 2D drawing.
        tagSLintpos point = slGetGLScreenPoint2i(at);
        tagSLintpos offset{0, 5};
        if (slInit2DGL() == 0) {
            slSetColorRGBA(1, 0, 0, 1); // plain colour: the 2D mode draws unlit
            slDrawPointStringGL(text, view, &point, &offset);
            slTerm2DGL();
        }
    }
}

void vmDrawOverlays(tagVmMchStructures* vm, SLview* view, long option)
{
    const tagVmComponents* highlighted = vm->highlighted != nullptr ? vm->highlighted->comp : nullptr;
    // The widget is tested here because its matrix is set before showWidgetAt makes its own null
    // test. The world widget has no matrix to set and can rely on that test.
    if ((option & kOptionCompAxes) && highlighted != nullptr && vm->compAxesWidget != nullptr) {
        tagSLm4x4s turn = highlighted->worldRotation;
        slSetMatrixGLAxis(vm->compAxesWidget, &turn);
        showWidgetAt(vm->compAxesWidget, view, highlighted->origin);
    }
    if (option & kOptionAxisMarkers)
        drawAxisMarkers(vm, view);
    if (option & kOptionWorldAxes)
        showWidgetAt(vm->worldAxesWidget, view, {0, 0, 0});
    if ((option & kOptionMachineAxes) && vm->machineAxesWidget != nullptr) {
        // the widget shows the machine's axes as they are turned now
        slSetMatrixGLAxis(vm->machineAxesWidget, &vm->machineAxisMatrix);
        showWidgetAt(vm->machineAxesWidget, view, {0, 0, 0});
    }
    if ((option & kOptionSetUpLabels) && highlighted != nullptr)
        vmDrawSetUpLabels(highlighted, highlighted->worldMatrix, view);
}

VML_API long vmlGetVmAxis(long handle, long which, SLglaxis* out)
{
    if (out == nullptr || handle > 3)
        return kVmlErrArgument;
    long status = kVmlOk;
    const tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    // The selecting bits have the values of the machine and world axes options, and the machine
    // wins if both are given: 0x18 returns the machine widget.
    const SLglaxis* widget = (which & 0x8) ? vm->machineAxesWidget : (which & 0x10) ? vm->worldAxesWidget : nullptr;
    if (!(which & 0x18))
        return kVmlErrGeneral;
    // If the widget does not exist, out is left unchanged and the result is still kVmlOk, so the
    // caller should initialise out beforehand.
    if (widget != nullptr)
        std::memcpy(out, widget, sizeof *out);
    return kVmlOk;
}
