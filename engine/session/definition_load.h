// Reading a machine definition into the engine: the interpreter and the definition are
// reset, the reader's pass runs, and the definition it built is applied to the controller,
// the parser, the macro calls and the simulation.
#pragma once

// Reads the definition at path (an empty path clears it); kMchOk or the reader's failure.
long mchReadFile(const wchar_t* path);
// Returns every setting of the definition and the interpreter state it feeds to its default.
void mchResetState();
// Frees what a definition built and forgets it; the engine's tear-down calls it.
void mchTermDefinition();
