// Drawing a preview's own items (views 6 to 8): what its facet slots, boxes and points hold.
#pragma once

struct SLview;

// Draws the items of the preview of that number into the current frame; nothing for a
// number that is no preview. Call under the engine lock with the view's context current.
void viewDrawPreviewItems(long number);
// True for the numbers of the preview slots.
bool viewIsPreview(long number);
// The kind the preview was opened with; -1 for a number that is no open preview.
long viewPreviewKind(long number);
// The assembly dialog's preview: work 0's stock and the edited assembly list.
constexpr long kPreviewAssembly = 32768;
// The STL view's preview: the loaded model, moved and turned as it will be written.
constexpr long kPreviewStlView = 8192;
// The scrap removal's previews: the work being edited (guiInitWorkEdit) alone; a pick with the
// scrap erase removes the piece cut free under it.
constexpr long kPreviewWorkErase = 0x4000;
constexpr long kPreviewWorkScrap = 0x40000;
// The collision detail's preview: the colliding tool with the region beyond the collision's
// limit point marked, where the stock engine draws one, besides its facet slots.
constexpr long kPreviewCollision = 0x10000;
// The set-up's and the shape dialogs' previews: shape solids in facet slots; a pick finds
// the nearest placed facet under the cursor (guiGetPreviewPickInfo).
constexpr long kPreviewShapes = 16;
// Picks the preview's facet slots along the view's pick ray (pickX, pickY) with the view's
// matrices current: 1 when a facet was hit, else 0. Call under the engine lock.
long viewPickPreviewFacets(long number, SLview& view);
