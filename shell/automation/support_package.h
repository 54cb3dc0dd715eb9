// The support package: every file of the current job, chosen by content kind, gathered into
// a time-stamped folder and packed by the built-in ZIP writer into one archive a user sends
// to support. What the job is made of comes through SupportPackageSources, so the packing
// does not depend on where the files live or which parts of the program write them.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The content kinds (the file pane's row kinds).
enum SupportContent : int {
    kSupportProject = 1,      // the project, saved anew, and the shape files of works, jigs, chucks
    kSupportMachine = 2,      // the machine definition and its macro libraries
    kSupportTools = 3,        // the tool files of slots 0-11, written anew
    kSupportWork = 4,         // the work file of work unit 0
    kSupportNcPrograms = 5,   // the NC programs of channels 0-4, written anew
    kSupportIndexHead = 6,    // the index file, written anew, and the attachment shapes
    kSupportMachineModel = 7, // the machine model, written anew, and its component shapes
};

// What the package asks of the program; an unset member leaves its files out.
struct SupportPackageSources {
    std::function<std::wstring()> projectPath;
    std::function<bool(const std::wstring& target)> saveProject;
    // Shape files read from files by the works, jigs, chucks and their jaws.
    std::function<std::vector<std::wstring>()> workJigShapes;
    // The program's file of a kind and index ("" when it has none).
    std::function<std::wstring(int kind, int index)> path;
    std::function<long()> macroLibraryCount;
    std::function<bool(long slot, const std::wstring& target)> saveTools;
    std::function<bool(long channel, const std::wstring& target)> saveNcProgram;
    std::function<bool(const std::wstring& target)> saveIndexHead;
    std::function<std::vector<std::wstring>()> attachmentShapes;
    std::function<bool(const std::wstring& target)> saveMachineModel;
    // Component shape files, innermost components first.
    std::function<std::vector<std::wstring>()> machineShapes;
    // Called once the files are written, so the job's own saves do not count as changes.
    std::function<void()> clearSaveFlag;
};

struct SupportPackageRequest {
    std::vector<int> kinds;      // in pane order; kinds outside 1-7 are dropped
    std::wstring dataFolder;     // the per-user data folder; the work happens below it
    std::wstring archive;        // where the ZIP goes
    std::wstring settingsFile;   // the settings file's name in the data folder
    std::wstring productLine;    // the first line of the version file
    bool includeOsVersion = false; // the user's consent to name the system's version
    std::wstring timeStamp;      // the package folder's name; the local time when empty
};

// The engine's path kinds the package reads.
constexpr int kSupportPathMachine = 2, kSupportPathTools = 3, kSupportPathWork = 4, kSupportPathNc = 5,
              kSupportPathIndexHead = 6, kSupportPathMachineModel = 7, kSupportPathMacroLibrary = 27;

// Builds the package; 0 when the archive was written, -1 when nothing was packed (no
// archive or data folder, no valid kind, or the archive could not be written: *problem
// says why). The working folder "ToSupport" below the data folder is emptied before and
// after.
int BuildSupportPackage(const SupportPackageRequest& request, const SupportPackageSources& sources,
                        std::wstring* problem = nullptr);

// The kinds of the list that the package knows, in order.
std::vector<int> SupportKinds(const std::vector<int>& kinds);
// The local time as "%04d%02d%02d%02d%02d%02d".
std::wstring SupportTimeStamp();
// The version file's system line: "<system> Version: a.b.c" from the kernel's name and
// release, 0.0.0 when they cannot be read.
std::wstring SupportOsVersionLine();
std::wstring SupportOsVersionText(const std::string& system, const std::string& release);
// Removes everything below the folder; the folder itself only when removeFolder.
void DeleteFolderContents(const std::wstring& folder, bool removeFolder);
