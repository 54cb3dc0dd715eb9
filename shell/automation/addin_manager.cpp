// Add-ins: outside conversion libraries found only in the configured folder, opened by absolute
// path for one load or save of a file kind and freed after it.
#include "automation/addin_manager.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <system_error>
#include <thread>

#include "foundation/shell_status.h"
#include "plat_text.h"

namespace {

// The room offered to the library for a description, its closing zero included, so an entry holds
// at most 255 characters.
constexpr int kDescriptionChars = 256;
constexpr const wchar_t* kLoadWord = L"Load";
constexpr const wchar_t* kSaveWord = L"Save";
// Indexed by the slot, which is the number of the kind's bit. Even slots load and odd ones save,
// so each name stands twice.
constexpr const wchar_t* kKindNames[kAddInKindCount] = {L"NC", L"NC", L"PRJ", L"PRJ", L"BAT", L"BAT",
                                                         L"MCH", L"MCH", L"WRK", L"WRK", L"DXF", L"DXF"};
constexpr auto kProbeTimeout = std::chrono::seconds(10);

std::u16string toUtf16(const std::wstring& text)
{
    std::u16string out;
    for (const wchar_t c : text) {
        const uint32_t u = static_cast<uint32_t>(c);
        // Characters above 0xFFFF become a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
        // give 0xD83D and lower ten bits 0xDE00.
        if (u >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(u);
        }
    }
    return out;
}

std::wstring fromUtf16(const char16_t* text, size_t max)
{
    std::wstring out;
    // Stops at the zero or at max, whichever comes first, so a buffer without a closing zero is
    // not read past its end. A null pointer gives an empty text.
    for (size_t i = 0; text && i < max && text[i]; ++i) {
        const uint32_t u = text[i];
        // The second half is looked at only when it lies within max. A half without its partner is
        // copied as it stands.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < max && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

// The lowest kind bit of the mask, as a slot index; -1 without one.
int slotOf(uint32_t kinds)
{
    // The lowest bit wins: mask 0x0C gives slot 2. Bits beyond the known kinds are not looked at.
    for (uint32_t i = 0; i < kAddInKindCount; ++i)
        if (kinds & (1u << i))
            return static_cast<int>(i);
    return kShellNoIndex;
}

bool sameNoCase(const std::wstring& a, const std::wstring& b)
{
    // The lengths are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

bool contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// A file name of an add-in library: "Tx...U.so", not a resource library.
bool isCandidate(const std::wstring& name)
{
    if (name.rfind(L"Tx", 0) != 0)
        return false;
    // Has to come before the last test: "TxDemo64U.so" also contains "U.so" and would otherwise
    // pass.
    for (const wchar_t* excluded : {L"64U.res.so", L"64.res.so", L"U.res.so", L".res.so", L"64U.so"})
        if (contains(name, excluded))
            return false;
    return contains(name, L"U.so");
}

// Owned by the user or root and writable by no one else.
std::wstring unsafeReason(const struct stat& s)
{
    // Used for the folder as well as the library, since write access to the folder is enough to
    // swap a file in it.
    if (s.st_uid != ::geteuid() && s.st_uid != 0)
        return L"belongs to another user";
    // Mode 0755 passes this test, 0775 does not because of the group's write bit.
    if (s.st_mode & (S_IWGRP | S_IWOTH))
        return L"is writable by group or others";
    // An empty text means no objection; the callers test for that.
    return {};
}

// Loads the library in a child process first: false when it cannot be loaded there or the
// child dies (a library that crashes while it loads).
bool loadsInChild(const std::string& path)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // RTLD_NOW resolves the functions at once, so a library with a missing one fails here in
        // the child and not at a later call in the program.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ::_exit(handle ? 0 : 2);
    }
    // The steady clock does not jump when the system time is changed, so the wait keeps its
    // length.
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which keeps the loop free to watch the
        // deadline. A child ended by a signal fails the WIFEXITED test below.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // A child that hangs while loading is killed and then waited for, so it is not left behind
        // as a zombie.
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

// One library opened for one operation; closed when it goes.
class CTxAddInManager::Library {
public:
    // The constructor reports a refusal through Warn and leaves the object closed, so callers have
    // to test it before use.
    Library(const CTxAddInManager& manager, const std::wstring& name) { Open(manager, name); }
    ~Library()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    // A copy would close the same handle twice.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    template <class F>
    F Find(const char* symbol) const
    {
        // Null for a closed library as well as for a missing function, so callers can look up what
        // they need and test it together. The pointers hold only while this object lives, because
        // its destructor may unload the code.
        return handle_ ? reinterpret_cast<F>(::dlsym(handle_, symbol)) : nullptr;
    }

private:
    void Open(const CTxAddInManager& manager, const std::wstring& name)
    {
        const std::string path = platToUtf8(manager.LibraryPath(name));
        const std::string folder = platToUtf8(manager.folder);
        struct stat folderStat {};
        struct stat fileStat {};
        // From here each refusal returns with handle_ still null. The folder is checked at each
        // opening, as it may have changed since it was configured.
        if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
            return manager.Warn(L"add-in folder missing: " + manager.folder);
        if (const std::wstring why = unsafeReason(folderStat); !why.empty())
            return manager.Warn(L"add-in folder refused, it " + why + L": " + manager.folder);
        // lstat does not follow a link, so a symbolic link in the folder fails the plain-file test
        // next, wherever it points.
        if (::lstat(path.c_str(), &fileStat) != 0)
            return manager.Warn(L"add-in missing: " + platFromUtf8(path));
        if (!S_ISREG(fileStat.st_mode))
            return manager.Warn(L"add-in refused, not a plain file: " + platFromUtf8(path));
        if (const std::wstring why = unsafeReason(fileStat); !why.empty())
            return manager.Warn(L"add-in refused, it " + why + L": " + platFromUtf8(path));
        // The trial comes after the cheap checks, as it starts a process and runs the library's
        // loading code there.
        if (!loadsInChild(path))
            return manager.Warn(L"add-in refused, it cannot be loaded: " + platFromUtf8(path));
        // The child's copy ended with the child, so the library is loaded a second time, now in
        // the program itself.
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // every library that enters the program is logged, so a support case can tell
        // which outside code ran
        manager.Warn((handle_ ? L"add-in loaded: " : L"add-in not loaded: ") + platFromUtf8(path));
    }

    void* handle_ = nullptr;
};

CTxAddInManager::CTxAddInManager() = default;

void CTxAddInManager::Warn(const std::wstring& text) const
{
    // Without a callback the text goes to the error output, so messages also appear before the
    // program has set one.
    if (warn)
        warn(text);
    else
        std::fprintf(stderr, "txshell: %s\n", platToUtf8(text).c_str());
}

// Names are kept without the ending: "TxDemoU" becomes the file TxDemoU.so in the folder.
std::wstring CTxAddInManager::LibraryPath(const std::wstring& name) const { return folder + L"/" + name + L".so"; }

bool CTxAddInManager::Bind(Library& library) const
{
    const auto setVersion = library.Find<TxAddInSetVersion>("TXADDINSetTarvexVersion");
    const auto setWatch = library.Find<TxAddInSetWatch>("TXADDINSetTarvexWatch");
    const auto enable = library.Find<TxAddInEnableWatch>("TXADDINEnableTarvexWatch");
    // The enable function is optional, but if the library has one and it answers 0 for this
    // edition, the library is not used. It is asked before the version and the edition text are
    // handed over.
    if (!setVersion || !setWatch || (enable && enable(editionWord) == 0))
        return false;
    setVersion(kAddInHostVersion);
    // The UTF-16 text is a temporary that lasts until the call returns.
    setWatch(toUtf16(editionText).c_str());
    return true;
}

void CTxAddInManager::LoadAddIns()
{
    // Without a folder the scan ends at once, and the names and entries stay as they are.
    if (folder.empty())
        return;
    std::vector<std::wstring> titles;
    std::error_code error;
    // With the error code a folder that cannot be read yields no items and throws nothing when
    // opened; ApplyNames then still runs.
    for (const auto& item : std::filesystem::directory_iterator(platToUtf8(folder), error)) {
        const std::wstring name = platFromUtf8(item.path().filename().string());
        // The titles are collected first and the libraries opened afterwards, so no outside code
        // runs while the folder is being listed.
        if (!item.is_directory(error) && isCandidate(name))
            titles.push_back(platFromUtf8(item.path().stem().string()));
    }
    // The order matters beyond the display: ApplyNames gives a kind to the first matching entry,
    // so sorting makes that choice the same on each start.
    std::sort(titles.begin(), titles.end()); // the listing's order is the file system's
    for (const std::wstring& title : titles) {
        // Lives for one round of the loop, so a library is closed before the next one is opened.
        Library library(*this, title);
        const auto getType = library.Find<TxAddInGetType>("TXADDINGetType");
        const auto describe = library.Find<TxAddInGetDescription>("TXADDINGetDescription");
        if (!library || !getType || !describe || !Bind(library))
            continue;
        const uint32_t type = static_cast<uint32_t>(getType());
        // Asks about twelve bits, 0x001 to 0x800. One library can serve several kinds and then
        // gets one entry for each, provided it describes that kind.
        for (uint32_t bit = 1; bit <= 0x800; bit <<= 1) {
            // Zeroed for each kind, so a library that reports success without writing gives an
            // empty description and not the one before.
            char16_t text[kDescriptionChars] = {};
            if ((type & bit) && describe(static_cast<int32_t>(bit), text, kDescriptionChars) != 0)
                AddEntry(bit, title, fromUtf16(text, kDescriptionChars));
        }
    }
    ApplyNames();
}

void CTxAddInManager::ApplyNames()
{
    // This pass has to finish before ClearNames, because it compares the entries with the
    // configured names the slots still hold.
    for (CTxAddInData& e : entries) {
        const int slot = slotOf(e.kind);
        e.enabled = slot >= 0 && sameNoCase(nameSlots[slot], e.name) ? 1 : 0;
    }
    // The slots are rebuilt from the entries found, so a configured name without a library in the
    // folder drops out.
    ClearNames();
    for (CTxAddInData& e : entries) {
        if (!e.enabled)
            continue;
        // A filled slot means an earlier entry has the kind. This can happen with two files whose
        // names differ only in case, as the comparison ignores it.
        if (!GetAddInName(e.kind).empty()) {
            e.enabled = 0; // one library per kind
            continue;
        }
        kindMask |= e.kind;
        // Stores the spelling found in the folder in place of the configured one, since
        // LibraryPath needs it where the file system tells cases apart.
        SetAddInName(e.kind, e.name);
    }
}

void CTxAddInManager::ClearNames()
{
    // The mask and the slots are cleared together, as the mask tells which slots are filled. The
    // enabled marks of the entries are not touched.
    kindMask = 0;
    for (std::wstring& slot : nameSlots)
        slot.clear();
}

std::wstring CTxAddInManager::GetAddInName(uint32_t kinds) const
{
    // Looks at the lowest bit only: mask 0x06 asks for slot 1, even when just slot 2 has a name.
    const int slot = slotOf(kinds);
    return slot < 0 ? std::wstring() : nameSlots[slot];
}

void CTxAddInManager::SetAddInName(uint32_t kinds, const std::wstring& name)
{
    // A mask without a known kind is ignored. Neither kindMask nor the entries change here;
    // ApplyNames brings them into line.
    if (const int slot = slotOf(kinds); slot >= 0)
        nameSlots[slot] = name;
}

std::wstring CTxAddInManager::GetEnabledAddInName(uint32_t kinds) const
{
    for (const CTxAddInData& e : entries)
        if (e.enabled && (e.kind & kinds))
            return e.name;
    return {};
}

int CTxAddInManager::AddEntry(uint32_t kind, const std::wstring& name, const std::wstring& description)
{
    // Returns the number of entries added, 0 for a kind outside the mask and 1 otherwise.
    if (!(kind & kAddInKindMask))
        return 0;
    // A new entry starts disabled; ApplyNames decides whether it is used.
    entries.push_back({name, description.substr(0, kDescriptionChars - 1), KindLabel(kind), kind, 0});
    return 1;
}

std::wstring CTxAddInManager::KindLabel(uint32_t kind)
{
    const int slot = slotOf(kind);
    if (slot < 0)
        return {};
    // Kind 0x20 is slot 5, odd, and reads "BAT Save"; kind 0x40 is slot 6 and reads "MCH Load".
    return std::wstring(kKindNames[slot]) + L" " + (slot % 2 == 0 ? kLoadWord : kSaveWord);
}

bool CTxAddInManager::LoadFile(uint32_t kind, const std::wstring& input)
{
    if (folder.empty())
        return false;
    // Takes the name the slot holds, so a kind without a chosen add-in ends here and no library is
    // opened.
    const std::wstring name = GetAddInName(kind);
    if (name.empty())
        return false;
    // From here a failure leaves an empty list; the two returns above keep the former one.
    outputList.clear();
    Library library(*this, name);
    if (!library)
        return false;
    const auto load = library.Find<TxAddInLoadFile>("TXADDINLoadFile");
    const auto next = library.Find<TxAddInLoadNextFile>("TXADDINLoadNextFile");
    const auto filePath = library.Find<TxAddInGetFilePath>("TXADDINGetFilePath");
    const auto compiler = library.Find<TxAddInGetCompilerVersion>("TXADDINGetVisualCVersion");
    if (!compiler) {
        Warn(L"Failed Get AddIn Version Function");
        return false;
    }
    // the ABI number stands where a compiler version would: the same number means the same
    // calling convention and types, whatever compiler built the library
    const int32_t abi = compiler();
    // Tested before Bind and the load, so no function that takes arguments is called in a library
    // built for another interface. A higher number is refused just like a lower one.
    if (abi != kAddInAbiVersion) {
        const std::wstring theirs = std::to_wstring(abi), ours = std::to_wstring(kAddInAbiVersion);
        Warn(L"Failed Get AddIn Version\nAddIn:" + theirs + L" TARVEX:" + ours);
        return false;
    }
    // Bind stands last because it already calls into the library, which makes no sense when a
    // needed function is missing.
    if (!load || !next || !filePath || !Bind(library))
        return false;
    if (load(static_cast<int32_t>(kind), toUtf16(input).c_str()) != 0) {
        // A successful load has the first path ready, so it is read before the next one is asked
        // for. If next answers 1 and then 0, two paths are collected.
        do {
            const std::wstring produced = fromUtf16(filePath(), 4096); // the library's text, copied at once
            if (!produced.empty())
                outputList.push_back(produced);
        } while (next() != 0);
    }
    // Success means at least one path; a load that names no file counts as failed.
    return !outputList.empty();
}

bool CTxAddInManager::SaveFile(const std::wstring& output, long workId)
{
    if (folder.empty())
        return false;
    const std::wstring name = GetAddInName(kAddInSaveWork);
    if (name.empty())
        return false;
    outputList.clear();
    Library library(*this, name);
    const auto save = library.Find<TxAddInSaveFile>("TXADDINSaveFile");
    const auto filePath = library.Find<TxAddInGetFilePath>("TXADDINGetFilePath");
    // The lookups above return null for a closed library, so one test covers a refused library and
    // a missing function.
    if (!library || !save || !filePath || !Bind(library))
        return false;
    // The answer 0 is a refusal, and the exchange is then not started.
    if (save(static_cast<int32_t>(kAddInSaveWork), toUtf16(output).c_str()) == 0)
        return false;
    if (!RunSaveExchange(library, workId))
        return false;
    const std::wstring produced = fromUtf16(filePath(), 4096);
    if (!produced.empty())
        outputList.push_back(produced);
    return !outputList.empty();
}

// The stock edits a save exchange asks for, each only in the editions it makes sense in (the
// edition bits: 0x30 tile stock, 0x03 grids, 0x08 turning). The edit's result is not the
// exchange's business.
void CTxAddInManager::RunWorkEdit(int32_t code, long workId, TxAddInGetPos getPos)
{
    // Without the callback no position is asked for, yet the exchange still confirms the command.
    if (!work.workEdit)
        return;
    const TxAddInPos none{0, 0, 0};
    // True when at least one of the given bits is set: 0x33 stands for tile stock or grids, and
    // 0x3B adds turning.
    const auto edition = [this](int32_t bits) { return (editionWord & bits) != 0; };
    switch (code) {
    case 0x51001:
        if (edition(0x33))
            work.workEdit(0, workId, 0, getPos(code, 1), none);
        break;
    case 0x51002:
        if (edition(0x3B))
            work.workEdit(4, workId, 0, none, none);
        break;
    case 0x51003:
        if (edition(0x0A))
            work.workEdit(2, workId, 0, none, none);
        break;
    case 0x51004:
        if (edition(0x30)) {
            // Fetched into a variable first, because C++ does not fix the order in which arguments
            // are evaluated and the library should be asked for position 1 before 2.
            const TxAddInPos centre = getPos(code, 1);
            work.workEdit(3, workId, 0, centre, getPos(code, 2));
        } else if (edition(0x03)) {
            work.workEdit(1, workId, 0, none, none);
        }
        break;
    default: break;
    }
}

// The position exchange of a save: the library asks by command codes until it sends a
// negative one. It never reports success, so the program writes the work file itself.
bool CTxAddInManager::RunSaveExchange(Library& library, long workId)
{
    const auto command = library.Find<TxAddInSaveCommand>("TXADDINSaveCommand");
    const auto done = library.Find<TxAddInDoneCommand>("TXADDINDoneCommand");
    const auto setPos = library.Find<TxAddInSetPos>("TXADDINSetPos");
    const auto getPos = library.Find<TxAddInGetPos>("TXADDINGetPos");
    // The four functions are tested before the first command, so an exchange does not stop halfway
    // for want of one.
    if (!command || !done || !setPos || !getPos)
        return false;
    // A negative first answer ends the exchange before it begins. Codes not listed below, 0 among
    // them, are passed over without a confirmation.
    for (int32_t code = command(); code >= 0; code = command()) {
        switch (code) {
        case 1: {
            TxAddInPos first{}, second{};
            // Positions are sent only when the program can supply them, but done follows either
            // way, so the library gets its answer.
            if (work.workPositions && work.workPositions(workId, &first, &second)) {
                setPos(1, 1, first);
                setPos(1, 2, second);
            }
            done(1);
            break;
        }
        case 2: {
            // Starts as zeros, so without the callback the library receives zero positions.
            std::array<double, 9> d{};
            if (work.currentWorkCoord)
                work.currentWorkCoord(d);
            // the further linear values are added onto X, Y, Z
            setPos(2, 1, {d[0] + d[6], d[1] + d[7], d[2] + d[8]});
            // The second position goes out unchanged, while the first is a sum: d[0] = 100 and
            // d[6] = 5 send X = 105.
            setPos(2, 2, {d[3], d[4], d[5]});
            done(2);
            break;
        }
        case 0x51001:
        case 0x51002:
        case 0x51003:
        case 0x51004:
            RunWorkEdit(code, workId, getPos);
            // Confirms the command whether or not the edition allowed the edit.
            done(code);
            break;
        default: break;
        }
    }
    return false;
}

void CTxAddInManager::ShowAdvanced(int index)
{
    // A call that comes in while the library's own window function is still running returns here
    // and does not open the library a second time.
    if (folder.empty() || busy || index < 0 || index >= static_cast<int>(entries.size()))
        return;
    busy = 1;
    {
        // The inner block closes the library before busy is cleared, so a new call cannot overlap
        // with the unloading.
        Library library(*this, entries[index].name);
        const auto show = library.Find<TxAddInShowAdvanced>("TXADDINShowAdvanced");
        if (library && show && Bind(library))
            show(static_cast<int32_t>(entries[index].kind));
    }
    busy = 0;
}

bool CheckAddInFolder(const std::wstring& path, const std::function<void(const std::wstring&)>& warn)
{
    // Reports the reason, if a callback is given, and returns false, so each check below can leave
    // in one statement.
    const auto refuse = [&](const std::wstring& text) {
        if (warn)
            warn(text);
        return false;
    };
    // Only an absolute folder: a relative one would follow the folder the program was
    // started in.
    if (path.empty() || path.front() != L'/')
        return refuse(L"add-in folder refused, it is not an absolute path: " + path);
    std::error_code error;
    const std::filesystem::path folder(platToUtf8(path));
    struct stat info {};
    // Both calls follow links, so a link to a folder is accepted and the owner and mode checked
    // next are those of its target.
    if (!std::filesystem::is_directory(folder, error) || ::stat(folder.c_str(), &info) != 0)
        return refuse(L"warning 40092: the add-in folder does not exist: " + path);
    // Code is loaded from here: nobody but the user (or root) may put a library in.
    if (const std::wstring why = unsafeReason(info); !why.empty())
        return refuse(L"add-in folder refused, it " + why + L": " + path);
    // If the link cannot be read, own is empty and the comparison below is skipped.
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    // Compares the folders themselves and not their spelling, so a path through a link or ".." is
    // recognised too.
    if (!own.empty() && std::filesystem::equivalent(folder, own, error))
        return refuse(L"warning 40093: the program's own folder cannot hold add-ins: " + path);
    return true;
}
