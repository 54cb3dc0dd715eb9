// Tool definitions in the program: when the machine definition asks for it, the search pass
// turns every (ATCDEF T<n> <name> DIA = <d>) comment into a line of a tool file for the
// program, copied from the tool library under the declared number, and loads that file.
#pragma once
#include <string>

// Starts the program's tool file (the program's name with ".tol") when the definition asks
// for one; a file of that name is replaced once the pass has written the new one. True when
// the file is open: only then do the pass's blocks go to ncAtcPassBlock.
bool ncAtcPassBegin();
// Takes the declarations in the comments of one block of the pass.
void ncAtcPassBlock(const std::wstring& blockText);
// Appends the library's offset lines, writes the file and loads it as the channel's tool file.
void ncAtcPassEnd();

// One declaration, left by the comment scanner in the reader's items: 1 when a matching
// library line was found, 0 when the number was declared before or nothing matched.
long toolReadLibraryDefinition();
// Writes the library line under the tool number, with the library name as its comment.
bool toolWriteAtcLine(const std::wstring& libraryLine, long number, const std::wstring& name);
void toolCopyLibraryOffsetLines();
