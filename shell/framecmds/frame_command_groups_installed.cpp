// Compiled into every program and test that links the shell, never into the shell's library:
// a file of the library that nothing calls would be left out of a static link, and a frame
// made without its command groups would take no command.
#include "framecmds/frame_command_groups.h"

namespace {

const bool kGroupsInstalled = (InstallFrameCommandGroups(), true);

} // namespace
