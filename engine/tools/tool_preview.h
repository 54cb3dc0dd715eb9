// The solid of the tool dialog's preview tool, built from a copy of the tool with the
// holders of the last tool channel.
#pragma once
#include "sl_types.h"

class tagToolList;

// Copies the tool, checks it and builds its solid: 0, the check's negative result, or the
// build's failure (the copy then has no solid).
long toolBuildPreviewShape(const tagToolList& tool);
// The copy last built (its solid, when the build succeeded).
tagToolList& toolPreviewShapeTool();

// The tool dialogs' preview kinds.
constexpr long kPreviewMill = 64, kPreviewInsert = 128, kPreviewHolder = 256;

// Draws what a tool dialog's preview of that kind shows (64 the preview tool with its
// holder, 128 the preview insert, 256 the preview holder) into the current GL context.
void toolDrawPreviewProfile(long kind);
// The box of what toolDrawPreviewProfile draws for the kind: false when it draws nothing.
bool toolPreviewBox(long kind, txpos* lo, txpos* hi);
