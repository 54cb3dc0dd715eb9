// The turning overlay: built from the overlay state on demand, so loading, hiding and
// moving the overlay reach the turning view and the comparison alike.
#include "dxf/dxf_turn_overlay.h"

#include <GL/gl.h>

#include "dxf/dxf_overlay_draw.h"
#include "sl_color.h"

namespace {

constexpr int kTurnOverlayColour = 10;

} // namespace

bool dxfGetTurnOverlay(const txpos& settingPos, dxfTurnOverlay* overlay)
{
    const DxfOverlay& o = dxfOverlay();
    // The comparison only moves the drawing, so the drawn overlay carries no rotation
    // either: what the view shows is what is compared.
    overlay->placement = txpos{settingPos.x + o.translation.x, settingPos.y + o.translation.y,
                               settingPos.z + o.translation.z};
    overlay->matrix = DxfOverlay::identity();
    overlay->objects.clear();
    if (!o.shown || o.entryLayers.size() != o.table.size())
        return false;
    for (size_t i = 0; i < o.table.size(); ++i)
        if (o.table[i].visible)
            overlay->objects.push_back(o.entryLayers[i]);
    return !overlay->objects.empty();
}

void dxfDrawTurnOverlay(const dxfTurnOverlay& overlay)
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    slSetColor(kTurnOverlayColour);
    glTranslated(overlay.placement.x, overlay.placement.y, overlay.placement.z);
    glRotated(-90, 0, 0, 1);
    glRotated(-90, 0, 1, 0);
    for (const DxfLayer* object : overlay.objects) {
        glPushMatrix();
        glMultMatrixd(overlay.matrix.data());
        dxfDrawLayerEntities(*object);
        glPopMatrix();
    }
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}
