// The entry point through which a move block's end reaches the modal macro calls.
#include "handlers/after_move_call.h"

namespace {

AfterMoveCall g_afterMoveCall = nullptr;

} // namespace

void ncSetAfterMoveCall(AfterMoveCall call) { g_afterMoveCall = call; }

long ncCallAfterMove() { return g_afterMoveCall ? g_afterMoveCall() : 0; }
