// The main frame's command groups, made for every frame from the installed maker.
#pragma once

// Installs the maker of the frame's command groups; every program and test that links the
// shell does it before it runs (framecmds/frame_command_groups_installed.cpp).
void InstallFrameCommandGroups();
