// The index-head dialog's preview: the engine's one preview attachment, built from the
// dialog's kind, values and component files, drawn with an arrow from its tool point along
// the tool's direction.
#pragma once
#include "sl_types.h"

struct SLview;

// The preview kind of the index-head dialog.
constexpr long kPreviewIndexHead = 512;
constexpr int kAttachPreviewValues = 15; // 11 shape values, then 4 further values

// Builds the preview attachment: 0, -1 for a kind without a preview, else the build's code
// (with buildFacets the part solids are built first, and their failure is returned).
long pvBuildIndexHead(long kind, const double* values, const wchar_t* const* files, bool buildFacets);
// Draws the attachment and its arrow into the current frame; nothing before a build.
void pvDrawAttachmentCallback();
// Fits the view to the origin, the tool point and the parts' boxes; a box thinner than
// 1e-10 on an axis leaves the view as it is.
void pvFitAttachmentView(SLview* view);
// The tool point and direction of the last build (angles in degrees about Z).
struct AttachmentPreviewArrow {
    txpos point{0, 0, 0}, direction{0, 0, -1};
    double angle = 0.0;
};
const AttachmentPreviewArrow& pvAttachmentArrow();
void pvFreeAttachmentPreview();
