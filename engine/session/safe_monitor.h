// The safe monitor inside the engine: the run driver's steps around a block, the project
// hooks' start and end of a project, and the program paths a restore goes back to.
#pragma once
#include <string>
#include <vector>

// Before a block: notes where the block's messages begin.
void smonBeforeBlock();
// After a block of a continuous or single-block run: the block's error events give a record
// with the stock after the block and at the checkpoint before it; the checkpoint moves on.
void smonAfterBlock();
// A project was loaded: the records of the project's ".safemon" file are read. 0, or 1 when
// already initialised or without a name.
int smonInit(const std::wstring& projectFolder, const std::wstring& projectName);
// Before a project is saved (0) or loaded (1): the store goes, changed records are written.
void smonClose(int flag);
struct safemoninfo;
// Restores a record: the B stock of its base record as work 0 and copies of its programs for
// the replay. 0 ready, 1 failed (reported).
long smonLoadFiles(const safemoninfo* record);
// Runs the loaded programs again up to the block before the restored record's block, cutting
// from the base record's block on.
void smonReplay();
// Before a project is saved after a replay: the programs loaded before it become the
// project's NC program again and the project names no work file.
void smonRestoredProgramsForSave();
// Takes the paths of the program files loaded or saved since the list was last started.
void smonTakeProgramList(std::vector<std::wstring>* out);
// A program file was loaded or saved: flag 0 starts the list of paths again, else adds to it.
void smonNoteProgramPath(int flag, const std::wstring& path);
// The name of a program's copy when another program has the same file name: the stem, the
// name of the folder holding the file in brackets, the extension; empty for no path.
std::wstring smonQualifiedName(const std::wstring& path);
