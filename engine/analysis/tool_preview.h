// The solid of the tool dialog's preview tool, built from a copy of the tool with the
// holders of the last tool channel.
#pragma once

class tagToolList;

// Copies the tool, checks it and builds its solid: 0, the check's negative result, or the
// build's failure (the copy then has no solid).
long toolBuildPreviewShape(const tagToolList& tool);
// The copy last built (its solid, when the build succeeded).
tagToolList& toolPreviewShapeTool();
