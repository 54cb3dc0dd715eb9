// Drawing a preview's own items (views 6 to 8): what its facet slots, boxes and points hold.
#pragma once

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
