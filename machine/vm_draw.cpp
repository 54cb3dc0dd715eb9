// Drawing and picking the machine model with OpenGL into the caller's current context:
// every component at its world placement, coloured by its status, transparent ones in a
// blended second pass, a box around the highlighted component; in pick mode every
// component under a GL name equal to its identifier.
#include <GL/gl.h>

#include <algorithm>

#include "sl_color.h"
#include "sl_facet_ops.h"
#include "sl_rvl_ops.h"
#include "sl_view.h"
#include "sl_view_bass.h"
#include "sl_view_overlay.h"
#include "vm_internal.h"

namespace {

// The kDraw bits travel in the flags argument and the kOption bits in the separate option word, so
// 0x40 means both faces in the first and the arrow preview in the second. Never test one word with
// the other's constants.
constexpr long kDrawShaded = 0x1;
constexpr long kDrawWire = 0x2;
constexpr long kDrawBothFaces = 0x40;
constexpr long kDrawKeepColour = 0x100;
constexpr long kDrawStockOutline = 0x20000;
constexpr long kDrawPick = 0x10000000;
constexpr long kDrawTileMode = 0x40000000;
constexpr long kOptionHighlightBox = 0x1;
constexpr long kOptionArrowPreview = 0x40;
// These are whole values compared for equality, not bits to combine.
constexpr long kDrawFilterShown = 0, kDrawFilterChecked = 2;

// The fourth element acts as alpha for highlightBox and arrow only. For collision and overStroke
// it is stored and handed back, but statusColour takes the opacity from the model's options
// instead.
struct DrawColours {
    float collision[4] = {0, 0, 0, 0};
    float overStroke[4] = {0, 0, 0, 0};
    float highlightBox[4] = {1, 1, 1, 1};
    float arrow[4] = {1, 1, 0, 1};
};

// One set for the whole process, built on first use, so a colour changed through one call shows in
// the drawings of every machine handle.
DrawColours& colours()
{
    static DrawColours c;
    return c;
}

// The colour a status sets and reads: collision (2) before over-stroke (4); null for others.
float* statusColourSlot(wchar_t status)
{
    // A status of 6 carries both bits and gets the collision colour. The pointer leads into the
    // shared set, so a write through it takes effect at the next draw.
    return (status & kVmStatusCollision) ? colours().collision : (status & kVmStatusOverStroke) ? colours().overStroke : nullptr;
}

// Shared by all machine handles, unlike the draw state, which SetDrawState keeps in each model.
long& optionWord()
{
    static long word = 0;
    return word;
}

// Leaves in the model what the tree walk cannot pass along: vmDrawComponent receives only a mode
// and a node and reads the view, flags, filter and callback from here. It must therefore run
// before any walk that draws.
void SetDrawState(tagVmMchStructures* vm, SLview* view, long flags, long stockMode, long filter,
                  void (*callback)(long, long, long))
{
    vm->drawView = view;
    vm->drawFlags = flags | kDrawKeepColour;
    vm->stockDrawMode = stockMode;
    // A negative filter becomes -1, which admits all works put in by the engine. Otherwise the top
    // bit is added so that the value can equal a component's specialFlags, which carry that bit
    // too: filter 5 is stored as 0x80000005 and matches specialFlags 0x80000005.
    vm->specialFilter = filter < 0 ? -1 : (filter | static_cast<long>(0x80000000UL));
    vm->drawCallback = callback;
}

// Multiplies onto the current matrix without saving it, so the caller must have pushed one. The
// translation is issued first, which makes GL turn the geometry about its own origin before moving
// it to the world position.
void placeAtWorld(const tagVmComponents* comp)
{
    glTranslated(comp->origin.x, comp->origin.y, comp->origin.z);
    glMultMatrixd(comp->worldRotation.m);
}

// The component's own box at its world placement, as lines.
void showLocalBox(const tagVmComponents* comp)
{
    glPushMatrix();
    placeAtWorld(comp);
    const txpos lo{comp->localBox.minx, comp->localBox.miny, comp->localBox.minz};
    const txpos hi{comp->localBox.maxx, comp->localBox.maxy, comp->localBox.maxz};
    slShowAABB(&lo, &hi, 0, 0x102, nullptr);
    glPopMatrix();
}

// Collision outranks over-stroke, and either replaces the component's own colour. Only red, green
// and blue are taken from the source; alpha is the model-wide opacity.
void statusColour(const tagVmMchStructures* vm, const tagVmComponents* comp, const float* own)
{
    const float* rgb = (comp->statusBits & kVmStatusCollision) ? colours().collision
                       : (comp->statusBits & kVmStatusOverStroke) ? colours().overStroke
                                                                  : own;
    slSetColorRGBA(rgb[0], rgb[1], rgb[2], vm->options.opacity);
}

void DrawMeshWithStatus(const tagVmMchStructures* vm, const tagVmComponents* comp, const tagfacets* mesh,
                        const float* colour, long flags)
{
    statusColour(vm, comp, colour);
    if (!(flags & kDrawBothFaces)) {
        slShowFacets(mesh, flags);
        return;
    }
    // Culling front faces first draws the far side of the mesh, and the second pass lays the near
    // side over it. Blending depends on this order, because with depth writes off the later
    // surface is mixed over the earlier one.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    slShowFacets(mesh, flags);
    glCullFace(GL_BACK);
    slShowFacets(mesh, flags);
    glDisable(GL_CULL_FACE);
}

} // namespace

// Expects vmDrawComponent to have pushed the matrix, since placeAtWorld changes it and nothing
// here restores it. A component without a mesh returns before the callback, so the callback does
// not hear of it.
long vmDrawShapeMesh(tagVmMchStructures* vm, SLview*, long flags, tagVmComponents* comp, long id)
{
    const tagVmShape* shape = comp->shape;
    if (shape == nullptr || shape->mesh == nullptr)
        return kVmlOk;
    // The callback replaces the drawing instead of accompanying it. Its second argument is the
    // shape kind, using the same numbers as drawFunctionOfKind.
    if (vm->drawCallback != nullptr) {
        vm->drawCallback(id, 1, comp->specialFlags);
        return kVmlOk;
    }
    placeAtWorld(comp);
    // A mesh split into parts is drawn part by part so that the second part can have colour2. The
    // whole mesh is used only when there is no first part, otherwise the surfaces would be drawn
    // twice.
    if (shape->partMeshes[0] == nullptr) {
        DrawMeshWithStatus(vm, comp, shape->mesh, comp->colour, flags);
        return kVmlOk;
    }
    DrawMeshWithStatus(vm, comp, shape->partMeshes[0], comp->colour, flags);
    if (shape->partMeshes[1] != nullptr)
        DrawMeshWithStatus(vm, comp, shape->partMeshes[1], comp->colour2, flags);
    return kVmlOk;
}

// Unlike the mesh and revolved functions, this one draws the stock and then also calls the
// callback, and does so only in shaded drawing.
long vmDrawShapeStock(tagVmMchStructures* vm, SLview* view, long flags, tagVmComponents* comp, long id)
{
    SLbass* stock = comp->shape != nullptr ? comp->shape->stock : nullptr;
    if (stock == nullptr || view == nullptr)
        return kVmlOk;
    if (flags & kDrawShaded) {
        // The real GL mode is asked for, not the kDrawPick flag, so selection started by the
        // caller is noticed whatever flags were passed.
        GLint renderMode = GL_RENDER;
        glGetIntegerv(GL_RENDER_MODE, &renderMode);
        if (renderMode == GL_RENDER)
            slRender(flags);
        // Selection takes precedence over transparency. A transparent stock adds 0x40 to the usual
        // 0x09, giving 0x49; tile mode is then added on top, for example 0x40000009 for an opaque
        // stock.
        int show = renderMode == GL_SELECT ? 0x10000001 : comp->transparent ? 0x49 : 0x09;
        if (flags & kDrawTileMode)
            show |= kDrawTileMode;
        // The placement goes in as arguments, so placeAtWorld must not be called here as well or
        // the stock would be moved twice. The mask keeps the low 20 bits of specialFlags:
        // 0x80000005 is passed as 5.
        slShowBassEx(show, stock, view, comp->specialFlags & 0xFFFFF, &comp->origin, &comp->worldRotation);
        if (vm->drawCallback != nullptr)
            vm->drawCallback(id, 2, comp->specialFlags);
        return kVmlOk;
    }
    // Wire drawing shows a stock as its box.
    statusColour(vm, comp, comp->colour);
    showLocalBox(comp);
    return kVmlOk;
}

// The callback is tested before the solid, so it is told of a component even when there is nothing
// to draw, in contrast to the mesh function.
long vmDrawShapeRevolved(tagVmMchStructures* vm, SLview*, long flags, tagVmComponents* comp, long id)
{
    tagRvls* solid = comp->shape != nullptr ? comp->shape->rvl : nullptr;
    if (vm->drawCallback != nullptr) {
        vm->drawCallback(id, 3, comp->specialFlags);
        return kVmlOk;
    }
    if (solid == nullptr)
        return kVmlOk;
    glTranslated(comp->origin.x, comp->origin.y, comp->origin.z);
    // A component not marked as placed is only translated; its world rotation is left out.
    if (comp->placed)
        glMultMatrixd(comp->worldRotation.m);
    statusColour(vm, comp, comp->colour);
    // The section mode is 9 for shaded and 10 for wire drawing, with the pick bit added on top, so
    // a shaded pick passes 0x10000009.
    int mode = (flags & kDrawShaded) ? 9 : 10;
    if (flags & kDrawPick)
        mode |= 0x10000000;
    slShowRvlSection(mode, solid);
    return kVmlOk;
}

// B-rep components have no display of their own yet: only a draw callback sees them.
long vmDrawShapeBrep(tagVmMchStructures* vm, SLview*, long, tagVmComponents* comp, long id)
{
    if (vm->drawCallback != nullptr)
        vm->drawCallback(id, 4, comp->specialFlags);
    return kVmlOk;
}

namespace {

// The kinds are the numbers vmlSetShowCompShape accepts and the callbacks report. Null for an
// unknown kind lets setShowShape leave the present function in place.
VmDrawFunction drawFunctionOfKind(long kind)
{
    switch (kind) {
    case 1: return vmDrawShapeMesh;
    case 2: return vmDrawShapeStock;
    case 3: return vmDrawShapeRevolved;
    case 4: return vmDrawShapeBrep;
    default: return nullptr;
    }
}

// Filter 0 hides components whose show is 0, and filter 2 hides those not enabled for checking.
// With another value, such as 1, nothing is hidden.
bool filteredOut(const tagVmMchStructures* vm, const tagVmComponents* comp)
{
    if (vm->options.drawFilter == kDrawFilterShown)
        return comp->show == 0;
    if (vm->options.drawFilter == kDrawFilterChecked)
        return comp->checkEnabled == 0;
    return false;
}

// The caller must have checked that vm->highlighted is not null; only its component is tested
// here.
void DrawHighlightBox(const tagVmMchStructures* vm)
{
    const tagVmComponents* comp = vm->highlighted->comp;
    if (comp == nullptr)
        return;
    // The width in force is read first and put back at the end, so the thicker box lines do not
    // carry over into the overlays.
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    const float* c = colours().highlightBox;
    slSetColorRGBA(c[0], c[1], c[2], c[3]);
    glLineWidth(2);
    showLocalBox(comp);
    glLineWidth(width);
}

// Depth writes are off so that one transparent surface does not hide another drawn after it, while
// the depth test still lets opaque parts cover them. Each call needs its endBlend, or later opaque
// drawing would leave no depth.
void beginBlend()
{
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void endBlend()
{
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The arrow component drawn see-through where the arrow would take it, then the arrow.
// Walks from a node other than the root also re-place and draw its later siblings.
void DrawArrowPreview(tagVmMchStructures* vm)
{
    // An arrow of practically no length shows no preview, and the component is then not even
    // searched for.
    tagVmCompNode* node = vm->arrowLength > 1e-10 ? vmFindComp(vm->compList, vm->arrowComp) : nullptr;
    if (node == nullptr || node->comp == nullptr)
        return;
    const txpos offset = node->comp->offset;
    // The shift is made in the component's real offset so that the ordinary placement walk carries
    // its children along. With an offset x of 10 and an arrow x of 5, the subtree is placed and
    // drawn at 15, then returned to 10.
    node->comp->offset = {offset.x + vm->arrowVector.x, offset.y + vm->arrowVector.y, offset.z + vm->arrowVector.z};
    vmWalkCompTree(kWalkPlaceFromParent, vm, node);
    beginBlend();
    vmWalkCompTree(kWalkDrawPreview, vm, node);
    endBlend();
    // The saved offset must be back before the second placement walk; without that walk the world
    // placements would still be those of the preview.
    node->comp->offset = offset;
    vmWalkCompTree(kWalkPlaceFromParent, vm, node);
    slRender(2);
    const float* c = colours().arrow;
    slSetColorRGBA(c[0], c[1], c[2], c[3]);
    slDrawArrowGL(vm->arrowStart, vm->arrowVector, vm->arrowLength, 3);
}

// An id of 0 gives kVmlErrNoComp without a search. The status is written only on failure, so the
// caller must set it to kVmlOk beforehand.
tagVmCompNode* nodeOf(tagVmMchStructures* vm, long id, long* status)
{
    tagVmCompNode* node = id != 0 ? vmFindComp(vm->compList, id) : nullptr;
    if (node == nullptr || node->comp == nullptr)
        *status = kVmlErrNoComp;
    return node;
}

long setShowShape(tagVmCompNode* node, long kind)
{
    tagVmComponents* comp = node->comp;
    // Kind 0 changes nothing and succeeds. Any other value outside 1 to 4 means "choose from the
    // shape": -1, for instance, asks vmShapeKind, and a negative answer from it is returned as the
    // error.
    if (kind < 1 || kind > 4) {
        if (kind == 0)
            return kVmlOk;
        kind = vmShapeKind(comp->shape);
        if (kind < 0)
            return kind;
    }
    if (const VmDrawFunction f = drawFunctionOfKind(kind))
        comp->drawFunction = f;
    return kVmlOk;
}

// The draw function of the component named by its identifier or its special identifier.
long setShowShapeOf(long handle, long key, bool special, long kind)
{
    if (handle > 3 || key == 0)
        return kVmlErrArgument;
    long status = kVmlOk;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    tagVmCompNode* node = special ? vmFindSpecComp(vm->compList, key) : vmFindComp(vm->compList, key);
    return node != nullptr && node->comp != nullptr ? setShowShape(node, kind) : kVmlErrNoComp;
}

// The component a single-component drawing call draws, with the draw state set for it (no
// callback); null with the status for a bad argument, an empty slot or an unknown component.
tagVmCompNode* componentToDraw(long handle, long id, SLview* view, long flags, tagVmMchStructures** vm, long* status)
{
    if (handle > 3 || id == 0 || view == nullptr) {
        *status = kVmlErrArgument;
        return nullptr;
    }
    *vm = vmInstance(handle, status);
    tagVmCompNode* node = *vm != nullptr ? nodeOf(*vm, id, status) : nullptr;
    // Stock mode 0 keeps each component's own draw function, and filter -1 lets works put in by
    // the engine through whatever their number.
    if (node != nullptr)
        SetDrawState(*vm, view, flags, 0, -1, nullptr);
    return node;
}

// One component in its own frame (its position, turned by its orientation) in its own colour,
// then, when asked, its children and the components hung in its slots inside that frame.
void DrawLocalSubtree(const tagVmMchStructures* vm, long flags, const tagVmCompNode* node, const txpos* position,
                      bool withChildren)
{
    const tagVmComponents* comp = node->comp;
    // A node without a mesh ends its branch: its children are not drawn either, even when asked
    // for.
    if (comp == nullptr || comp->shape == nullptr || comp->shape->mesh == nullptr)
        return;
    slRender((flags & kDrawShaded) ? 1 : 2);
    glPushMatrix();
    // A given position replaces only that of the component asked for. The recursion passes null,
    // so descendants use their own basePosition, relative to the matrix still in force from their
    // parent.
    const txpos at = position != nullptr ? *position : comp->basePosition;
    glTranslated(at.x, at.y, at.z);
    glMultMatrixd(comp->orientation.m);
    slSetColorRGBA(comp->colour[0], comp->colour[1], comp->colour[2], vm->options.opacity);
    if (flags & kDrawBothFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        slShowFacets(comp->shape->mesh, flags);
        glCullFace(GL_BACK);
        glDisable(GL_CULL_FACE);
    }
    slShowFacets(comp->shape->mesh, flags);
    if (comp->slotCount > 0)
        vmDrawSetUpLabels(comp, comp->orientation, vm->drawView);
    if (withChildren) {
        const auto drawChain = [&](const tagVmCompNode* child) {
            for (; child != nullptr; child = child->nextSibling)
                DrawLocalSubtree(vm, flags, child, nullptr, true);
        };
        drawChain(node->firstChild);
        // Slot children hang in separate chains beside firstChild, one per slot, and the array may
        // be absent although slotCount is above zero.
        for (long s = 0; node->slotChildren != nullptr && s < comp->slotCount; ++s)
            drawChain(node->slotChildren[s]);
    }
    // Popped only after the children are done, since they are placed inside this component's
    // frame. Matrix stack use therefore grows by one for each level of the tree.
    glPopMatrix();
}

} // namespace

// Handles one node of a walk: it filters, works out the flags for the mode, picks the draw
// function and calls it between matrix push and pop. Negative results are errors; a filtered
// component counts as success.
long vmDrawComponent(tagVmMchStructures* vm, long mode, tagVmCompNode* node)
{
    if (vm == nullptr || node == nullptr || node->comp == nullptr)
        return kVmlErrArgument;
    tagVmComponents* comp = node->comp;
    if (filteredOut(vm, comp))
        return kVmlOk;
    long flags = 0;
    switch (mode) {
    case kWalkDrawOpaque:
        // The 1 tells the caller that the component was left for the blended pass. In wire drawing
        // nothing is blended, so a transparent component is drawn at once with the others.
        if (comp->transparent && (vm->drawFlags & kDrawShaded))
            return 1;
        flags = vm->drawFlags;
        break;
    case kWalkDrawTransparent:
        if (!comp->transparent)
            return kVmlOk;
        flags = vm->drawFlags | kDrawBothFaces;
        break;
    case kWalkDrawPick:
        flags = vm->drawFlags;
        glLoadName(static_cast<GLuint>(node->id));
        glPushName(static_cast<GLuint>(node->id));
        break;
    case kWalkDrawPreview: flags = vm->drawFlags | kDrawBothFaces; break;
    default: break;
    }
    // The draw functions multiply their placement onto the current matrix and do not undo it, so
    // this push and the pop below keep one component's placement from reaching the next.
    glPushMatrix();
    VmDrawFunction draw = comp->drawFunction != nullptr ? comp->drawFunction : vmDrawShapeMesh;
    if (comp->specialFlags < 0) {
        // works put in by the engine: only the filter's one, drawn as the engine asks
        if (vm->specialFilter == -1 || vm->specialFilter == comp->specialFlags) {
            // The stock mode given to vmlDrawVM overrides the component's own function here, but
            // only for works put in by the engine. Modes other than 2 and 3 leave that function as
            // it is.
            if (vm->stockDrawMode == 2)
                draw = vmDrawShapeStock;
            else if (vm->stockDrawMode == 3)
                draw = vmDrawShapeRevolved;
            draw(vm, vm->drawView, flags, comp, node->id);
        }
    } else {
        draw(vm, vm->drawView, flags, comp, node->id);
    }
    // Balances the push made for pick mode. The filter returns before that push, so a hidden
    // component leaves the name stack alone.
    if (mode == kWalkDrawPick)
        glPopName();
    glPopMatrix();
    return kVmlOk;
}

// Draws a frame in a fixed order: opaque components, blended ones, arrow preview, highlight box,
// overlays. A null view or an unavailable machine ends the call silently, as there is no return
// value to carry a status.
VML_API void vmlDrawVM(long handle, SLview* view, long flags, long stockDrawMode, long filter,
                       void (*callback)(long, long, long))
{
    long status = kVmlOk;
    tagVmMchStructures* vm = view != nullptr ? vmInstance(handle, &status) : nullptr;
    if (vm == nullptr)
        return;
    SetDrawState(vm, view, flags, stockDrawMode, filter, callback);
    if (!(flags & kDrawWire)) {
        glDisable(GL_CULL_FACE);
        slRender(1);
    } else {
        slRender(2);
    }
    glDrawBuffer(GL_BACK);
    GLfloat width = 1;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // Picking stops after the components, so the blended pass, previews and overlays cannot add
    // hits.
    if (flags & kDrawPick) {
        vmWalkCompTree((flags & kDrawWire) ? kWalkDrawOpaque : kWalkDrawPick, vm, nullptr);
        glLineWidth(width);
        return;
    }
    // Cleared just before the opaque walk, so a nonzero value afterwards comes from that walk and
    // calls for the second pass.
    vm->redrawNeeded = 0;
    if (vmWalkCompTree(kWalkDrawOpaque, vm, nullptr) != kVmlOk) {
        glLineWidth(width);
        return;
    }
    // The blended pass has to follow the opaque one: it mixes with the colours already there and
    // relies on the depth the opaque parts have written.
    if ((flags & kDrawShaded) && vm->redrawNeeded) {
        beginBlend();
        vmWalkCompTree(kWalkDrawTransparent, vm, nullptr);
        endBlend();
        vm->redrawNeeded = 0;
    }
    if (optionWord() & kOptionArrowPreview)
        DrawArrowPreview(vm);
    if ((optionWord() & kOptionHighlightBox) && vm->highlighted != nullptr) {
        slRender(2);
        DrawHighlightBox(vm);
    }
    vmDrawOverlays(vm, view, optionWord());
    glLineWidth(width);
}

VML_API long vmlDrawComponentVM(long handle, long id, SLview* view, long flags)
{
    tagVmMchStructures* vm = nullptr;
    long status = kVmlOk;
    tagVmCompNode* node = componentToDraw(handle, id, view, flags, &vm, &status);
    if (node == nullptr)
        return status;
    // Chooses the mode beforehand because an opaque call would skip a transparent shaded component
    // with result 1 and leave it undrawn.
    const bool blended = node->comp->transparent && (flags & kDrawShaded);
    if (blended)
        beginBlend();
    const long result = vmDrawComponent(vm, blended ? kWalkDrawTransparent : kWalkDrawOpaque, node);
    if (blended)
        endBlend();
    return result < 0 ? result : kVmlOk;
}

VML_API long vmlSetShowCompShape(long handle, long id, long kind)
{
    return setShowShapeOf(handle, id, false, kind);
}

VML_API long vmlSetShowSpecCompShape(long handle, long specialId, long kind)
{
    return setShowShapeOf(handle, specialId, true, kind);
}

VML_API long vmlSetHiLightComp(long handle, long id)
{
    long status = kVmlOk;
    tagVmMchStructures* vm = handle <= 3 ? vmInstance(handle, &status) : nullptr;
    if (vm == nullptr)
        return handle > 3 ? kVmlErrArgument : status;
    if (vm->highlighted != nullptr && vm->highlighted->comp != nullptr)
        vm->highlighted->comp->statusBits ^= kVmStatusHighlight;
    // Forgotten before the lookup, so a call that finds nothing leaves no component highlighted.
    // An id of 0 can thus remove the highlight, though the call then returns kVmlErrNoComp.
    vm->highlighted = nullptr;
    tagVmCompNode* node = nodeOf(vm, id, &status);
    if (node == nullptr)
        return status;
    node->comp->statusBits |= kVmStatusHighlight;
    vm->highlighted = node;
    return kVmlOk;
}

// Reads four floats from rgba. A status with neither the collision nor the over-stroke bit changes
// nothing and still returns kVmlOk.
VML_API long vmlSetCompStatusColor(wchar_t status, const float* rgba)
{
    if (rgba == nullptr)
        return kVmlErrArgument;
    if (float* target = statusColourSlot(status))
        std::copy(rgba, rgba + 4, target);
    return kVmlOk;
}

// For a status without a colour of its own rgba is left as it was, so kVmlOk alone does not mean
// it was filled.
VML_API long vmlGetCompStatusColor(wchar_t status, float* rgba)
{
    if (rgba == nullptr)
        return kVmlErrArgument;
    if (const float* source = statusColourSlot(status))
        std::copy(source, source + 4, rgba);
    return kVmlOk;
}

VML_API void vmlSetOptionRenderMode(long word) { optionWord() = word; }
// Flips the given bits and leaves the others: with the word at 0x41, bits of 0x40 give 0x01, and
// the same call again restores 0x41.
VML_API void vmlChangeOptionRenderMode(long bits) { optionWord() ^= bits; }
VML_API long vmlGetOptionRenderMode() { return optionWord(); }

// The index counts from 0 and must stay below kVmMainAxes. It only selects the axis; the markers
// appear when their bit is set in the option word.
VML_API long vmlSetShowAxisNo(long handle, long axis)
{
    if (handle > 3 || axis < 0 || axis >= kVmMainAxes)
        return kVmlErrArgument;
    long status = kVmlOk;
    tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    vm->options.shownAxis = axis;
    return kVmlOk;
}

// Each output pointer may be null, so a caller can ask for just the values it needs. None is
// written on failure.
VML_API long vmlGetWorldMinMax(long handle, txpos* min, txpos* max, txpos* centre, double* radius)
{
    if (handle > 3)
        return kVmlErrArgument;
    long status = kVmlOk;
    const tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    if (min)
        *min = vm->worldMin;
    if (max)
        *max = vm->worldMax;
    if (centre)
        *centre = vm->worldCentre;
    if (radius)
        *radius = vm->worldRadius;
    return kVmlOk;
}

VML_API long vmlSetViewMinMax(long handle, SLview* view)
{
    if (handle > 3 || view == nullptr)
        return kVmlErrArgument;
    long status = kVmlOk;
    const tagVmMchStructures* vm = vmInstance(handle, &status);
    if (vm == nullptr)
        return status;
    view->boxMax = vm->worldMax;
    view->boxMin = vm->worldMin;
    // With a world box from (-100, 0, -50) to (300, 200, 150) the rotation centre is (100, 100,
    // 50), the view width 400 and the height 200. Depth affects only the centre and the stored
    // box.
    view->rotateCentre = {(vm->worldMin.x + vm->worldMax.x) / 2, (vm->worldMin.y + vm->worldMax.y) / 2,
                          (vm->worldMin.z + vm->worldMax.z) / 2};
    view->viewWidth = vm->worldMax.x - vm->worldMin.x;
    view->viewHeight = vm->worldMax.y - vm->worldMin.y;
    view->extentCentre[0] = view->rotateCentre.x;
    view->extentCentre[1] = view->rotateCentre.y;
    return kVmlOk;
}

VML_API long vmlDrawLocalComponent(long handle, long id, SLview* view, long flags, const txpos* position,
                                   wchar_t withChildren)
{
    tagVmMchStructures* vm = nullptr;
    long status = kVmlOk;
    const tagVmCompNode* node = componentToDraw(handle, id, view, flags, &vm, &status);
    if (node == nullptr)
        return status;
    // Only the face and shading choices survive, and wire is assumed when shading is not asked
    // for. Flags of 0x10000041 become 0x141: shaded, both faces, colour kept, with the pick bit
    // dropped.
    const long own = (flags & kDrawBothFaces) | kDrawKeepColour | ((flags & kDrawShaded) ? kDrawShaded : kDrawWire);
    DrawLocalSubtree(vm, own, node, position, withChildren != 0);
    return kVmlOk;
}
