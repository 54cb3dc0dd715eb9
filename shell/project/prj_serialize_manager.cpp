// Loading and saving a project file: the header, the fourteen sections in their fixed order,
// and the unknown lines kept so nothing a file held is lost.
#include "project/prj_serialize_manager.h"

#include "foundation/tx_file_parser.h"
#include "gui_engine.h"
#include "plat_text.h"
#include "project/prj_header.h"
#include "project/prj_sr_axis.h"
#include "project/prj_sr_display.h"
#include "project/prj_sr_dxf.h"
#include "project/prj_sr_file.h"
#include "project/prj_sr_mdlcmp.h"
#include "project/prj_sr_optim.h"
#include "project/prj_sr_setting.h"
#include "project/prj_sr_status.h"
#include "project/prj_sr_turn.h"
#include "project/prj_sr_wrkjig.h"
#include "tx_file.h"
#include "tx_file_path.h"

#include <filesystem>
#include <vector>

namespace {

// Moves a project between its file and the section objects. A load checks the header, sets up
// sections and key map in BeginLoad, collects each line as an item through DispatchLine, and only
// then lets ExchangeAll pass the items on. A save runs the other way: BeginSave creates empty
// items, ExchangeAll runs the sections over them and WriteItems turns them into text. The level,
// key map, section objects and kept lines are shared state, so Prepare must run first in both
// directions. CTxProjectHolder owns the manager and replaces it on each load or reset.
constexpr int kProjectCodePage = 932;
// Types from this one on are refused, so a header with version 3.0 ends in the version error.
constexpr int32_t kFirstRefusedType = 3;
// What the code-page converter puts where bytes are no text of the code page: the
// replacement character, or the substitute control character for an unassigned byte.
constexpr wchar_t kUndecodable = 0xFFFD;
constexpr wchar_t kSubstitute = 0x1A;

// Collects the fields of each line and hands every non-empty line to the manager; the first
// line the manager refuses is kept by its number (`line` is the reader's current line).
class CTxPrjHandler : public CTxFileHandler {
public:
    // The line pointer refers to the counter in ReadItemLines, which must outlive the handler.
    CTxPrjHandler(CTxPrjSerializeManager* manager, const long* line) : m_pManager(manager), m_pLine(line) {}

    void BeginInput() override { m_fields.clear(); }
    void EndInput() override {}
    void AddField(const wchar_t* field) override
    {
        // Empty fields are dropped here, so a line without content reaches EndLine with no fields
        // and is skipped.
        if (field && *field)
            m_fields.emplace_back(field);
    }
    void EndLine(const wchar_t* line) override
    {
        if (m_fields.empty())
            return;
        // Later lines are still dispatched after an error, but only the first error and its line
        // number are kept.
        if (const long result = m_pManager->DispatchLine(m_fields, line); result != 0 && m_nError == 0) {
            m_nError = result;
            m_nErrorLine = *m_pLine;
        }
        m_fields.clear();
    }

    long m_nError = 0;
    long m_nErrorLine = 0;

private:
    CTxPrjSerializeManager* m_pManager;
    const long* m_pLine;
    TxPrjValues m_fields;
};

// Collects the output in a string, so that a save has its whole text before the file is opened.
class CTxPrjTextSink : public CTxPrjLineSink {
public:
    explicit CTxPrjTextSink(std::wstring* text) : m_text(text) {}
    void WriteLine(const std::wstring& line) override
    {
        *m_text += line;
        *m_text += L'\n';
    }

private:
    std::wstring* m_text;
};

// The text a written line is compared with to find the kept lines that followed it: its
// fields as a reader sees them, without the quotes a path is written in.
std::wstring readBackText(const std::wstring& key, const TxPrjValues& values)
{
    // The result has to equal the text DispatchLine remembered for the same line, character for
    // character; otherwise the kept lines behind it move to the end of the file.
    TxPrjValues fields{key};
    for (const std::wstring& value : values)
        fields.push_back(PrjStripQuotes(value));
    return PrjJoinFields(fields);
}

void writeItemLine(const std::wstring& key, const TxPrjValues& values, CTxPrjLineSink& out)
{
    TxPrjValues fields{key};
    fields.insert(fields.end(), values.begin(), values.end());
    out.WriteLine(PrjJoinFields(fields));
}

// The customer report variant's process sheet (the settings file's choice).
bool g_customSheet = false;

} // namespace

std::wstring PrjMessageText(unsigned id)
{
    switch (id) {
    case kPrjMsgCannotRead:
        return L"The project file cannot be opened or read.";
    case kPrjMsgNotProject:
        return L"The file is not a project file of a version this program reads.";
    case kPrjMsgCannotWrite:
        return L"The project file cannot be written.";
    default:
        return {};
    }
}

CTxPrjSerializeManager::CTxPrjSerializeManager() = default;
CTxPrjSerializeManager::~CTxPrjSerializeManager() = default;

// Null means either an index out of range or a slot without a section, so callers have to test the
// result.
CTxPrjSerializer* CTxPrjSerializeManager::GetSection(int index) const
{
    if (index < 0 || index >= kPrjSectionCount)
        return nullptr;
    return m_sections[static_cast<size_t>(index)].get();
}

void CTxPrjSerializeManager::SetMessage(unsigned id)
{
    m_strErrorText = PrjMessageText(id) + L"\n" + m_strPath;
}

// Callers pass their result on unconditionally, success included. For codes other than the
// version, not-a-project and cannot-read ones, a text that is already set stays, such as the one
// ExchangeAll takes from a section.
void CTxPrjSerializeManager::RecordError(long code)
{
    if (code == kPrjErrVersion || code == kPrjErrNotProject)
        SetMessage(kPrjMsgNotProject);
    else if (code == kPrjErrCannotRead || (code != 0 && m_strErrorText.empty()))
        SetMessage(kPrjMsgCannotRead); // a failure never goes without its words
}

long CTxPrjSerializeManager::EngineInitLoad() { return guiInitLoadPrj(); }
long CTxPrjSerializeManager::EngineTermLoad(const std::wstring& path) { return guiTermLoadPrj(path.c_str()); }
long CTxPrjSerializeManager::EngineInitSave() { return guiInitSavePrj(); }

void CTxPrjSerializeManager::EnableSections() { m_bSectionEnabled.fill(true); }

// The choice is shared by all managers and is read when a sheet section is created; a section that
// exists already keeps the form it was made with.
void CTxPrjSerializeManager::SetCustomSheet(bool on) { g_customSheet = on; }

std::unique_ptr<CTxPrjSerializer> CTxPrjSerializeManager::CreateSection(int index)
{
    switch (index) {
    case kPrjSectionFiles: return std::make_unique<CTxPrjSrFile>();
    case kPrjSectionWorkJig: return std::make_unique<CTxPrjSrWrkJig>();
    case kPrjSectionAxis: return std::make_unique<CTxPrjSrAxis>();
    case kPrjSectionDrawOption: return std::make_unique<CTxPrjSrDrawOption>();
    case kPrjSectionSetting: return std::make_unique<CTxPrjSrSetting>();
    case kPrjSectionSheet: return std::make_unique<CTxPrjSrSheet>(g_customSheet);
    case kPrjSectionStatus: return std::make_unique<CTxPrjSrStatus>();
    case kPrjSectionToolColor: return std::make_unique<CTxPrjSrToolColor>();
    case kPrjSectionView: return std::make_unique<CTxPrjSrView>();
    case kPrjSectionOptim: return std::make_unique<CTxPrjSrOptim>();
    case kPrjSectionDxf: return std::make_unique<CTxPrjSrDxf>();
    case kPrjSectionModelCompare: return std::make_unique<CTxPrjSrMdlcmpQor>();
    case kPrjSectionTurn: return std::make_unique<CTxPrjSrTurn>();
    case kPrjSectionWorkProperties: return std::make_unique<CTxPrjSrWrkPrp>();
    default: return nullptr;
    }
}

long CTxPrjSerializeManager::BeginLoad(int type, int minor, bool callEngine)
{
    m_nType = type;
    m_nMinor = minor;
    // Must be set before Prepare, which decides by it whether to discard the sections and kept
    // lines.
    m_bLoading = true;
    if (const long result = Prepare(true); result != 0)
        return result;
    // The engine is told only once all sections are in place, so a failed set-up never reaches it.
    return callEngine ? EngineInitLoad() : 0;
}

long CTxPrjSerializeManager::EndLoad(bool callEngine)
{
    const long result = callEngine ? EngineTermLoad(m_strPath) : 0;
    // Remembered for the next save: Prepare compares it with the type being saved to decide about
    // the kept lines.
    m_nLoadedType = m_nType;
    return result;
}

long CTxPrjSerializeManager::BeginSave(int type, int minor, bool callEngine, bool relativePaths)
{
    m_nType = type;
    m_nMinor = minor;
    m_bLoading = false;
    if (const long result = Prepare(relativePaths); result != 0)
        return result;
    // Needs the key map and the sections from Prepare, and must come before ExchangeAll, which
    // works on the items created here.
    PrepareSaveItems();
    return callEngine ? EngineInitSave() : 0;
}

long CTxPrjSerializeManager::EndSave(bool) { return 0; }

long CTxPrjSerializeManager::Prepare(bool relativePaths)
{
    // The level is that of this file, while the minimum and maximum say which registrations enter
    // the key map. A wider window lets DispatchLine recognise keys of other levels and pass over
    // them instead of keeping them as unknown lines.
    if (m_nType == 1) {
        m_nLevel = kPrjLevelType1;
        m_nMinLevel = m_nMaxLevel = kPrjLevelType1;
    } else if (m_nType == 2) {
        // Version 2.0 is level 2 and version 2.1 is level 3.
        m_nLevel = m_nMinor == 0 ? 2 : m_nMinor == 1 ? 3 : 0;
        m_nMinLevel = 2;
        m_nMaxLevel = kPrjLevelNewest;
    } else {
        m_nLevel = 0;
        m_nMinLevel = kPrjLevelType1;
        m_nMaxLevel = kPrjLevelNewest;
    }
    m_commandMap.Clear();
    // A load starts from nothing. A save keeps the section objects, because they carry what was
    // loaded.
    if (m_bLoading) {
        m_strLastItemLine.clear();
        m_keeper.ClearKeptLines();
        for (auto& section : m_sections)
            section.reset();
    } else if (m_nType != m_nLoadedType) {
        // Kept lines only make sense in the format they came from. After loading type 1 and saving
        // as type 2 they are gone for good, also for a later save as type 1.
        m_keeper.ClearKeptLines();
    }
    return BuildSections(relativePaths);
}

long CTxPrjSerializeManager::BuildSections(bool relativePaths)
{
    m_bSectionEnabled.fill(false);
    EnableSections();
    for (int index = 0; index < kPrjSectionCount; ++index) {
        std::unique_ptr<CTxPrjSerializer>& section = m_sections[static_cast<size_t>(index)];
        if (!m_bSectionEnabled[static_cast<size_t>(index)]) {
            section.reset();
            continue;
        }
        // During a save this creates only what is not there yet; after a load all slots have been
        // emptied, so each section is new.
        if (!section)
            section = CreateSection(index);
        if (!section)
            continue;
        // Type 1 never gets relative paths, whatever the caller asked for. Init comes before
        // GetCommands so that the section knows path and direction when its registrations are
        // read.
        section->Init(m_strPath, m_bLoading, relativePaths && m_nType != 1);
        if (!m_commandMap.Merge(index, section->GetCommands(), m_nMinLevel, m_nMaxLevel, !m_bLoading))
            return kShellFailed;
    }
    return 0;
}

void CTxPrjSerializeManager::PrepareSaveInstance(int32_t id)
{
    // The id comes from NextCommandId, which returns registered ids only, so Find has an entry for
    // it.
    const CTxPrjCommandMap::CommandInfo* info = m_commandMap.Find(id);
    CTxPrjSerializer* section = GetSection(info->section);
    if (!section)
        return;
    // The new item becomes the parent for the sub-items added below.
    section->m_nParentItem = section->AddItem(id, nullptr, -1);
    const CTxPrjCommandMap::SubCommandIDs* subIds = m_commandMap.GetSubIds(id);
    if (!subIds)
        return;
    for (const int32_t subId : *subIds) {
        const CTxPrjCommandMap::CommandInfo* subInfo = m_commandMap.Find(subId);
        CTxPrjSerializer* subSection = subInfo ? GetSection(subInfo->section) : nullptr;
        // A sub-item may be registered by another section than its parent; it is then attached to
        // that section's own current parent, or left out if there is none.
        if (!subSection || subSection->m_nParentItem < 0)
            continue;
        // A repeated sub-item gets as many empty entries as its section reports, 3 for a count of
        // 3 and none for 0; a single one always gets one entry.
        const int32_t count = subInfo->repeated ? subSection->GetItemCount(subId) : 1;
        for (int32_t n = 0; n < count; ++n)
            subSection->AddItem(subId, nullptr, subSection->m_nParentItem);
    }
}

void CTxPrjSerializeManager::PrepareSaveItems()
{
    // Walks the registered ids in ascending order, which also fixes the order in which items are
    // added to a section.
    for (int32_t id = m_commandMap.NextCommandId(-1); id >= 0; id = m_commandMap.NextCommandId(id)) {
        const CTxPrjCommandMap::CommandInfo* info = m_commandMap.Find(id);
        CTxPrjSerializer* section = GetSection(info->section);
        // Sub-items are skipped because PrepareSaveInstance adds them under their parent.
        if (info->isSubItem || !section)
            continue;
        const int32_t count = info->repeated ? section->GetItemCount(id) : 1;
        for (int32_t n = 0; n < count; ++n)
            PrepareSaveInstance(id);
    }
}

long CTxPrjSerializeManager::StoreItem(int32_t sectionIndex, int32_t id, const TxPrjValues& values, bool isSubItem)
{
    CTxPrjSerializer* section = GetSection(sectionIndex);
    // A key whose section does not exist is ignored and does not fail the load.
    if (!section)
        return 0;
    if (isSubItem) {
        // A sub-item before any top-level line of its section belongs nowhere.
        if (section->m_nParentItem < 0)
            return kShellFailed;
        return section->AddItem(id, &values, section->m_nParentItem) < 0 ? kShellFailed : 0;
    }
    const int index = section->AddItem(id, &values, -1);
    if (index < 0)
        return kShellFailed;
    // Sub-item lines that follow attach to this item until the section's next top-level line. Each
    // section has its own parent, so lines of other sections in between do not disturb it.
    section->m_nParentItem = index;
    return 0;
}

long CTxPrjSerializeManager::DispatchLine(const TxPrjValues& fields, const std::wstring& rawLine)
{
    if (fields.empty())
        return 0;
    CTxPrjCommandMap::CommandInfo info;
    const int32_t id = m_commandMap.LookUpKey(fields[0]);
    // An unknown key gives id -1, which GetCommandInfo refuses. A line kept before any known line
    // has an empty predecessor text, matches no written item and is therefore written at the end.
    if (!m_commandMap.GetCommandInfo(id, &info) || info.section < 0) {
        m_keeper.KeepLine(rawLine, m_strLastItemLine);
        return 0;
    }
    // A key of another format level is known but means nothing in this file.
    if (m_nLevel < info.fromLevel || m_nLevel > info.toLevel)
        return 0;
    // Sub-items do not change the remembered line. An unknown line behind a sub-item therefore
    // belongs to the top-level item, and WriteItems puts it back after all of that item's
    // sub-items.
    if (!info.isSubItem)
        m_strLastItemLine = PrjJoinFields(fields);
    // The first field is the key; the section receives only the values behind it.
    const TxPrjValues values(fields.begin() + 1, fields.end());
    return StoreItem(info.section, id, values, info.isSubItem != 0);
}

long CTxPrjSerializeManager::ExchangeAll()
{
    const bool filter = !m_bLoading && m_nType != 1;
    long result = 0;
    for (const auto& section : m_sections) {
        if (!section)
            continue;
        // A failing section does not stop the others. The code returned is that of the last
        // failure, and the text comes from the last failing section that has one.
        if (const long sectionResult = section->Exchange(filter); sectionResult != 0) {
            result = sectionResult;
            if (!section->GetErrorText().empty())
                m_strErrorText = section->GetErrorText() + L"\n" + m_strPath;
        }
    }
    return result;
}

void CTxPrjSerializeManager::WriteItems(CTxPrjLineSink& out)
{
    // The kept lines stay with the project, so that every later save of it keeps them too.
    CTxPrjCommandKeeper kept = m_keeper;
    // Without kept lines the comparison text need not be built for each item.
    const bool writeKept = !kept.IsEmpty();
    for (const auto& section : m_sections) {
        if (!section)
            continue;
        // The cursor starts before the first item and NextItem moves it on, so an empty section
        // writes nothing.
        for (int cursor = -1; section->NextItem(&cursor, nullptr, nullptr);) {
            const CTxPrjSerializer::PrjItem* item = section->GetItem(cursor);
            const CTxPrjCommandMap::CommandInfo* info = m_commandMap.Find(item->id);
            // An item whose id is not in the current key map has no key to write and is left out
            // together with its sub-items.
            if (!info)
                continue;
            writeItemLine(info->key, item->values, out);
            for (const auto& sub : item->subItems) {
                if (const CTxPrjCommandMap::CommandInfo* subInfo = sub ? m_commandMap.Find(sub->id) : nullptr)
                    writeItemLine(subInfo->key, sub->values, out);
            }
            // Comes after the sub-items, so that a kept line does not separate them from their
            // parent.
            if (writeKept)
                kept.WriteKeptLinesAfter(readBackText(info->key, item->values), out);
        }
    }
    // Lines whose predecessor was changed or no longer exists found no match above; they go to the
    // end of the file instead of being lost.
    kept.WriteRemainingKeptLines(out);
}

long CTxPrjSerializeManager::ReadItemLines(CTxFile& file)
{
    long line = 2; // the header was the first line
    // The handler reads the counter through the pointer at the moment an error occurs, so it
    // reports the line the parser is in.
    CTxPrjHandler handler(this, &line);
    CTxFileParser parser(&handler);
    parser.Reset();
    std::vector<wchar_t> block(kTxReadBlockBytes);
    long result = 0;
    m_nFailedLine = 0;
    while (result == 0) {
        const int64_t bytes = file.ReadAll(block.data(), kTxReadBlockBytes);
        if (bytes <= 0)
            break;
        const size_t count = static_cast<size_t>(bytes / 2);
        for (size_t at = 0; at < count && result == 0; ++at) {
            const wchar_t c = block[at];
            // A zero or undecodable byte: the file is no text of the project's code page, and
            // reading on would load something other than what it holds.
            if (c == L'\0' || c == kUndecodable || c == kSubstitute) {
                // No line number is set here, and Load then gives its message without one.
                result = kPrjErrCannotRead;
                break;
            }
            if (!parser.Input(c)) {
                result = kShellFailed;
                m_nFailedLine = line;
            } else if (c == L'\n') {
                // Counted only after the parser has taken the line feed, so an error raised by
                // that character still carries the number of the line it ends.
                ++line;
            }
        }
    }
    // The input is finished before the handler's error is looked at, so that an error from a last
    // line without a line feed is noticed too.
    if (result == 0)
        parser.Finish();
    // The reading loop does not stop for errors from DispatchLine; they turn into a failure only
    // here, with the number of the first such line.
    if (result == 0 && handler.m_nError != 0) {
        result = kShellFailed;
        m_nFailedLine = handler.m_nErrorLine;
    }
    return result;
}

long CTxPrjSerializeManager::Load(const std::wstring& path, bool reset)
{
    // Set first because the messages and the sections' Init both use the path.
    m_strPath = path;
    m_strErrorText.clear();
    // A reset runs the load steps for version 2.1 without a file: no header, no lines and no
    // ExchangeAll, which leaves freshly initialised sections.
    if (reset) {
        if (const long result = BeginLoad(2, 1, true); result != 0) {
            RecordError(result);
            return result;
        }
        const long result = EndLoad(true);
        RecordError(result);
        return result;
    }
    CTxFile file(kProjectCodePage);
    if (!file.Open(path.c_str(), std::ios_base::in)) {
        SetMessage(kPrjMsgCannotRead);
        return kShellFailed;
    }
    int type = -1;
    int minor = -1;
    if (!ReadProjectHeader(file, &type, &minor, nullptr)) {
        SetMessage(kPrjMsgCannotRead);
        return kShellFailed;
    }
    // Refused before BeginLoad, so the sections this manager already holds stay as they are. The
    // return value is the same for both cases; only the code passed to RecordError differs.
    if (type < 0 || type >= kFirstRefusedType) {
        RecordError(type < 0 ? kPrjErrNotProject : kPrjErrVersion);
        return kShellFailed;
    }
    if (const long result = BeginLoad(type, minor, true); result != 0) {
        RecordError(result);
        return result;
    }
    if (const long result = ReadItemLines(file); result != 0) {
        // a line the parser refuses (an unbalanced quote) makes the file unreadable too
        if (result == kPrjErrCannotRead || m_nFailedLine > 0)
            SetMessage(kPrjMsgCannotRead);
        if (m_nFailedLine > 0)
            m_strErrorText += L" (line " + std::to_wstring(m_nFailedLine) + L")";
        return kShellFailed;
    }
    file.Close();
    // The sections exchange their items only after the whole file was read without error; a file
    // that fails halfway never gets this far.
    if (const long result = ExchangeAll(); result != 0) {
        RecordError(result);
        return result;
    }
    const long result = EndLoad(true);
    RecordError(result);
    return result;
}

long CTxPrjSerializeManager::SaveToText(const std::wstring& path, int type, int minor, bool relativePaths, const wchar_t* comment, std::wstring* text)
{
    m_strPath = path;
    text->clear();
    if (const long result = BeginSave(type, minor, true, relativePaths); result != 0) {
        RecordError(result);
        return result;
    }
    // Written after BeginSave, so a failed set-up leaves the text empty.
    WriteProjectHeader(text, type, minor, comment);
    long result = ExchangeAll();
    if (result == 0) {
        CTxPrjTextSink sink(text);
        WriteItems(sink);
        result = EndSave(true);
    }
    if (result != 0) {
        RecordError(result);
        // The caller gets either the complete text or none.
        text->clear();
    }
    return result;
}

long CTxPrjSerializeManager::Save(const std::wstring& path, int type, int minor, bool relativePaths, const wchar_t* comment)
{
    std::wstring text;
    // The text is complete before the file is opened for writing, so a failure in a section leaves
    // an existing file on disk untouched.
    if (const long result = SaveToText(path, type, minor, relativePaths, comment, &text); result != 0)
        return result;
    CTxFile file(kProjectCodePage);
    if (!file.OpenWrite(path.c_str())) {
        SetMessage(kPrjMsgCannotWrite);
        return kShellFailed;
    }
    file.WriteTextStr(text);
    // Closing can fail too, and the save then counts as failed although all text was handed over.
    if (!file.Close()) {
        SetMessage(kPrjMsgCannotWrite);
        return kShellFailed;
    }
    return 0;
}

long CTxProjectHolder::Load(const wchar_t* path)
{
    if (!path)
        return kShellFailed;
    // The previous manager is replaced before the result is known. After a failed load the holder
    // has the new one, from which GetErrorText takes the message.
    m_manager = std::make_unique<CTxPrjSerializeManager>();
    if (const long result = m_manager->Load(path, false); result != 0)
        return result;
    CTxFile file(kProjectCodePage);
    bool oldestForm = false;
    // The file is opened a second time just to ask for the oldest form, and only after a
    // successful load.
    if (file.Open(path, std::ios_base::in) && ReadProjectHeader(file, nullptr, nullptr, &oldestForm) && oldestForm) {
        CTxFilePath filePath;
        filePath.SetPath(path);
        std::wstring backup;
        // The copy stands beside the file under the same name with the extension .bak.
        filePath.ReplaceExtension(&backup, L".bak");
        std::error_code error;
        // With the error code argument a failed copy does not throw, and the load still returns
        // success. An existing backup is overwritten.
        std::filesystem::copy_file(platToUtf8(filePath.GetPath()), platToUtf8(backup), std::filesystem::copy_options::overwrite_existing, error);
    }
    return 0;
}

long CTxProjectHolder::Reset()
{
    m_manager = std::make_unique<CTxPrjSerializeManager>();
    // The empty path goes with the reset flag, which keeps Load from opening a file.
    return m_manager->Load(std::wstring(), true);
}

CTxPrjSerializeManager& CTxProjectHolder::Manager()
{
    // Created on first use, so callers get a valid reference even before any load; a later Load or
    // Reset replaces the object and ends that reference.
    if (!m_manager)
        m_manager = std::make_unique<CTxPrjSerializeManager>();
    return *m_manager;
}

bool CTxProjectHolder::ReadFileType(const wchar_t* path, int* type)
{
    CTxFile file(kProjectCodePage);
    if (!path || !file.Open(path, std::ios_base::in))
        return false;
    // True only means that a first line could be read; a file that is no project yields true with
    // type -1.
    return ReadProjectHeader(file, type, nullptr, nullptr);
}

std::wstring CTxProjectHolder::GetErrorText() const
{
    return m_manager ? m_manager->GetErrorText() : std::wstring();
}
