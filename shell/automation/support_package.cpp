// Gathers the job's files into ToSupport/<time stamp>/ and packs that folder.
#include "automation/support_package.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "plat_text.h"
#include "tx_file.h"
#include "tx_zip.h"

namespace fs = std::filesystem;

namespace {

// Paths reach the disk as UTF-8 bytes and come back through wide() the same way, so every name
// built here must pass through this pair.
fs::path fsPath(const std::wstring& path) { return fs::path(platToUtf8(path)); }
std::wstring wide(const fs::path& path) { return platFromUtf8(path.string()); }

// Copies a source file into the folder under its own name; a file that cannot be read or
// copied is passed over, as the package is a best effort for the support desk.
void copyInto(const std::wstring& source, const fs::path& folder)
{
    if (source.empty())
        return;
    // Errors land in this code instead of being thrown, and none is passed on: one bad file must
    // not stop the rest of the package.
    std::error_code error;
    const fs::path from = fsPath(source);
    if (!fs::is_regular_file(from, error))
        return;
    // Made only once there is a file to copy, so a kind without files leaves no empty subfolder
    // behind.
    fs::create_directories(folder, error);
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing, error);
}

// The target of an engine writer: the source's name in the folder (made first).
std::wstring targetIn(const fs::path& folder, const std::wstring& source)
{
    // Only the source's file name is used, so the source need not exist on disk: "/jobs/a/part.x"
    // with the package folder gives package/part.x.
    std::error_code error;
    fs::create_directories(folder, error);
    return wide(folder / fsPath(source).filename());
}

// An unset path callback gives an empty path, which the callers take as "nothing to pack" for that
// item.
std::wstring pathOf(const SupportPackageSources& s, int kind, int index)
{
    return s.path ? s.path(kind, index) : std::wstring();
}

void copyAll(const std::function<std::vector<std::wstring>()>& list, const fs::path& folder)
{
    if (list)
        for (const std::wstring& file : list())
            copyInto(file, folder);
}

// Puts one kind's files into the package. Files the engine can write are saved afresh through its
// callbacks, the others are copied from disk; an unset callback just leaves its part out.
void gather(int kind, const SupportPackageSources& s, const fs::path& package)
{
    switch (kind) {
    case kSupportProject:
        if (const std::wstring project = s.projectPath ? s.projectPath() : L""; !project.empty() && s.saveProject)
            s.saveProject(targetIn(package, project));
        copyAll(s.workJigShapes, package / "WORKJIG");
        break;
    case kSupportMachine:
        copyInto(pathOf(s, kSupportPathMachine, 0), package);
        for (long i = 0, n = s.macroLibraryCount ? s.macroLibraryCount() : 0; i < n; ++i)
            copyInto(pathOf(s, kSupportPathMacroLibrary, static_cast<int>(i)), package);
        break;
    case kSupportTools:
        // The callback test in the loop condition ends the loop before the first slot when tools
        // cannot be saved; a slot without a path is skipped and the next one is still tried.
        for (long slot = 0; slot < 12 && s.saveTools; ++slot)
            if (const std::wstring file = pathOf(s, kSupportPathTools, static_cast<int>(slot)); !file.empty())
                s.saveTools(slot, targetIn(package, file));
        break;
    case kSupportWork:
        copyInto(pathOf(s, kSupportPathWork, 0), package);
        break;
    case kSupportNcPrograms:
        for (long channel = 0; channel < 5 && s.saveNcProgram; ++channel)
            if (const std::wstring file = pathOf(s, kSupportPathNc, static_cast<int>(channel)); !file.empty())
                s.saveNcProgram(channel, targetIn(package / "NC", file));
        break;
    case kSupportIndexHead:
        if (const std::wstring file = pathOf(s, kSupportPathIndexHead, 0); !file.empty() && s.saveIndexHead)
            s.saveIndexHead(targetIn(package, file));
        copyAll(s.attachmentShapes, package / "IDXSTLSTEP");
        break;
    case kSupportMachineModel:
        if (const std::wstring file = pathOf(s, kSupportPathMachineModel, 0); !file.empty() && s.saveMachineModel)
            s.saveMachineModel(targetIn(package, file));
        copyAll(s.machineShapes, package / "VMSTL");
        break;
    default:
        break;
    }
}

// Always returns false; BuildSupportPackage drops that value with the comma operator and returns
// -1, so reporting and leaving fit in one statement.
bool fail(std::wstring* problem, const std::wstring& what)
{
    if (problem)
        *problem = what;
    return false;
}

} // namespace

std::vector<int> SupportKinds(const std::vector<int>& kinds)
{
    std::vector<int> known;
    // Order and duplicates are kept, and numbers outside the range are dropped. The test relies on
    // the kinds being numbered without gaps from project to machine model.
    std::copy_if(kinds.begin(), kinds.end(), std::back_inserter(known),
                 [](int k) { return k >= kSupportProject && k <= kSupportMachineModel; });
    return known;
}

std::wstring SupportTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    wchar_t text[32];
    // The fields are zero-padded, so the stamp has a fixed width and sorts by time. tm_year counts
    // from 1900 and tm_mon from 0: 124 and 2 begin the text with "202403".
    std::swprintf(text, std::size(text), L"%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::wstring SupportOsVersionText(const std::string& system, const std::string& release)
{
    // the release's leading major.minor.build numbers ("6.1.0-13-amd64" gives 6.1.0); what
    // the release does not give counts as 0
    long numbers[3] = {0, 0, 0};
    const char* p = release.c_str();
    for (long& number : numbers) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            break;
        char* end = nullptr;
        number = std::strtol(p, &end, 10);
        // Only a dot leads on to the next number. "5.15-rc1" reads 5, steps over the dot, reads 15
        // and stops at the dash, giving 5.15.0.
        p = *end == '.' ? end + 1 : end;
        if (end == p)
            break;
    }
    wchar_t text[96];
    std::swprintf(text, std::size(text), L"%ls Version: %ld.%ld.%ld",
                  platFromUtf8(system.empty() ? "OS" : system).c_str(), numbers[0], numbers[1], numbers[2]);
    return text;
}

std::wstring SupportOsVersionLine()
{
    struct utsname name {};
    // Without system information the line still has its usual form: "OS Version: 0.0.0".
    if (::uname(&name) != 0)
        return SupportOsVersionText("", "");
    return SupportOsVersionText(name.sysname, name.release);
}

void DeleteFolderContents(const std::wstring& folder, bool removeFolder)
{
    std::error_code error;
    const fs::path root = fsPath(folder);
    // symlink_status looks at the link itself, so a root that is a link is left alone and its
    // target is not emptied.
    if (!fs::is_directory(fs::symlink_status(root, error)))
        return;
    // increment sets the error code anew, so an entry that cannot be removed is passed over and
    // the loop goes on.
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        fs::remove_all(it->path(), error); // links are removed, not followed
    // Removes only an empty folder, so the root stays if something in it could not be deleted.
    if (removeFolder)
        fs::remove(root, error);
}

int BuildSupportPackage(const SupportPackageRequest& request, const SupportPackageSources& sources,
                        std::wstring* problem)
{
    const std::vector<int> kinds = SupportKinds(request.kinds);
    // Both request checks come before anything on disk is touched.
    if (request.archive.empty() || request.dataFolder.empty())
        return fail(problem, L"no archive or data folder"), -1;
    if (kinds.empty())
        return fail(problem, L"nothing to pack"), -1;
    std::error_code error;
    const fs::path data = fsPath(request.dataFolder);
    const fs::path work = data / "ToSupport";
    fs::create_directories(work, error);
    if (!fs::is_directory(fs::symlink_status(work, error)))
        return fail(problem, L"the working folder cannot be made: " + wide(work)), -1;
    // Clears what an earlier run left behind. Builds on one data folder share this working folder,
    // so they must run one after another.
    DeleteFolderContents(wide(work), false);
    const std::wstring stamp = request.timeStamp.empty() ? SupportTimeStamp() : request.timeStamp;
    const fs::path package = work / platToUtf8(stamp);
    fs::create_directories(package, error);

    for (const int kind : kinds)
        gather(kind, sources, package);
    if (sources.clearSaveFlag)
        sources.clearSaveFlag();

    // These go in whatever kinds were asked for; copyInto passes over those the data folder does
    // not have.
    for (const std::wstring& name : {request.settingsFile, std::wstring(L"mdbg.xml"), std::wstring(L"userdefpoint.xml")})
        if (!name.empty())
            copyInto(wide(data / platToUtf8(name)), package / "XML");
    fs::create_directories(package / "version", error);
    {
        CTxFile version(932);
        if (version.Open(wide(package / "version" / "version.txt").c_str(), std::ios::out | std::ios::trunc)) {
            version.WriteText((request.productLine + L"\n").c_str());
            // The second line is written even when the system version is not wanted, then blank,
            // so the file keeps two lines.
            version.WriteText(((request.includeOsVersion ? SupportOsVersionLine() : std::wstring()) + L"\n").c_str());
            version.Close();
        }
    }

    TxZipWriter zip;
    // Each step runs only if the one before succeeded, and a failing Close counts as a failed
    // archive too.
    const bool packed = zip.Open(request.archive) && zip.AddFolder(wide(package), platToUtf8(stamp)) && zip.Close();
    // Comes after packing, which reads from this folder, and before the result is tested, so the
    // gathered copies go on failure as well.
    DeleteFolderContents(wide(work), false);
    if (!packed)
        return fail(problem, L"the archive cannot be written: " + request.archive), -1;
    return 0;
}
