// The tool the cut slots cut with: the current tool of the current path's tool magazine.
#pragma once

class tagToolList;

// Null when the path's magazine is empty or no tool is mounted.
tagToolList* toolCurrentTool();
