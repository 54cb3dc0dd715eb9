// The library file of stocks, jigs and chucks: one kind's sections read and written.
#include "workdlg/wrkjig_lib.h"

#include <sys/stat.h>

#include <cmath>
#include <cwchar>
#include <memory>

#include "gui_work.h"
#include "gui_work_views.h"
#include "modal_host.h"
#include "string_table.h"
#include "plat_text.h"
#include "workdlg/setup_format.h"

namespace {

constexpr UINT kTextReplace = 40002;
#include "workdlg/wrkjig_lib.txres.inc"

constexpr double kWrittenAbove = 1e-10; // smaller parameters are left out of the file
constexpr long kSampleStocks = 1;
constexpr long kSampleNameChars = 256;
// More entries than any user keeps: a count above it comes from a damaged file.
constexpr long kMaxEntries = 100000;

// The prefix names both the section holding the count and, with an index added, each entry's
// section. Any kind other than a jig or a chuck is taken as a stock.
const wchar_t* kindPrefix(int kind)
{
    switch (kind) {
    case CWrkJigLIB::kJig: return L"JIG";
    case CWrkJigLIB::kChuck: return L"CHUCK";
    default: return L"WORK";
    }
}

bool fileExists(const std::wstring& path)
{
    struct stat info {};
    return !path.empty() && ::stat(platToUtf8(path).c_str(), &info) == 0;
}

// Indexes start at 0: "WORK" and 0 give "WORK0", "PARAM" and 2 give "PARAM2".
std::wstring numbered(const std::wstring& prefix, size_t index) { return prefix + std::to_wstring(index); }

std::wstring fieldText(const wchar_t* field, size_t chars) { return std::wstring(field, wcsnlen(field, chars)); }

} // namespace

CWrkJigLIB::CWrkJigLIB(std::wstring path, int kind) : m_strPath(std::move(path)), m_strKind(kindPrefix(kind)), m_nKind(kind)
{
    m_xml.m_rootName = L"WRKJIG";
}

// Unsaved changes are written here, while m_xml and the entries still exist; members are destroyed
// only after this body.
CWrkJigLIB::~CWrkJigLIB()
{
    if (m_bModified)
        Write();
    m_arrData.clear();
}

// Only raises m_bLoaded; a failed load does not clear it.
void CWrkJigLIB::LoadDocument()
{
    m_xml.m_rootName = L"WRKJIG";
    m_xml.Load(m_strPath.c_str());
    if (m_xml.m_loaded)
        m_bLoaded = 1;
}

// A missing file is not damage: the list stays as it is and Write may still run. A file that
// exists but does not load, or has an impossible count, sets m_bDamaged, which makes Write refuse.
// In these cases m_arrData is not touched.
int CWrkJigLIB::Read()
{
    m_bDamaged = false;
    if (!fileExists(m_strPath)) {
        m_bLoaded = 0;
        return 0;
    }
    LoadDocument();
    if (!m_bLoaded) {
        m_bDamaged = true;
        return 0;
    }
    // The count is the ID key of the kind's own section: WORK with ID 3 means the entries WORK0 to
    // WORK2. A file without this kind gives 0.
    const long count = m_xml.GetInt(m_strKind.c_str(), L"ID", 0);
    if (count < 0 || count > kMaxEntries) {
        // Writing this document back would drop the entries the count cannot reach.
        m_xml.m_loaded = 0;
        m_bLoaded = 0;
        m_bDamaged = true;
        return 0;
    }
    m_arrData.assign(static_cast<size_t>(count), WRKJIGLIBDATA{});
    for (size_t i = 0; i < m_arrData.size(); ++i)
        ReadEntry(numbered(m_strKind, i), m_arrData[i]);
    return m_bLoaded;
}

void CWrkJigLIB::ReadEntry(const std::wstring& section, WRKJIGLIBDATA& entry)
{
    const wchar_t* name = section.c_str();
    const int32_t id = m_xml.GetInt(name, L"ID", -1);
    // An entry without a valid ID keeps its place in the list with its initial values, so the
    // entries after it still match their section numbers.
    if (id < 0)
        return;
    entry.nId = id;
    entry.strComment = m_xml.GetString(name, L"COMMENT", L"");
    entry.nForm = m_xml.GetInt(name, L"FORM", 0);
    entry.strFile = m_xml.GetString(name, L"FILE", L"");
    const auto readParams = [&](const wchar_t* key, std::array<double, kParams>& params) {
        for (size_t p = 0; p < kParams; ++p) {
            const std::wstring text = m_xml.GetString(name, numbered(key, p).c_str(), L"");
            // Parameters too small to be written are absent from the file, so a missing key keeps
            // the entry's initial value.
            if (!text.empty())
                params[p] = TxSetupNumber(text);
        }
    };
    readParams(L"PARAM", entry.dParam);
    if (m_nKind != kChuck)
        return;
    entry.nJawForm = m_xml.GetInt(name, L"JAWFORM", 0);
    entry.strJawFile = m_xml.GetString(name, L"JAWFILE", L"");
    readParams(L"JAWPARAM", entry.dJawParam);
}

// Replaces the list with the engine's sample stocks in two passes, one to count and one to fill.
// Once guiInitSampleWJ has succeeded, every way out must call guiTermSampleWJ. Without samples the
// list ends up empty and is not marked as modified.
BOOL CWrkJigLIB::FillFromSamples()
{
    if (guiInitSampleWJ() != 0)
        return FALSE;
    auto block = std::make_unique<tagGUIPackParams>();
    const GuiPackShape shape{*block};
    const GuiSampleEntry found{*block};
    guiResetSampleWJ(kSampleStocks);
    size_t count = 0;
    while (guiGetNextSampleWJ(-1, block.get()) != 0)
        ++count;
    m_arrData.assign(count, WRKJIGLIBDATA{});
    if (count == 0) {
        guiTermSampleWJ();
        return FALSE;
    }
    // The counting pass ran to the end of the samples, so the engine has to start over.
    guiResetSampleWJ(kSampleStocks);
    // The index is tested first, so a second pass that yields more samples than the first cannot
    // run past the list.
    for (size_t i = 0; i < count && guiGetNextSampleWJ(-1, block.get()) != 0; ++i) {
        WRKJIGLIBDATA& entry = m_arrData[i];
        // The identifier and the name are copied out before guiGetSampleWJ, which is handed the
        // same block for the sample's shape.
        const std::wstring sample = fieldText(found.id(), kGuiTextChars);
        entry.nId = TxGuiXmlNumber(sample);
        entry.strComment = fieldText(found.name(), kGuiTextChars);
        guiGetSampleWJ(kSampleStocks, sample.c_str(), kSampleNameChars, block.get());
        entry.nForm = shape.code();
        std::copy_n(block->dbls, kParams, entry.dParam.begin());
        entry.strFile = fieldText(shape.file(), kGuiPathChars);
    }
    m_bModified = 1;
    guiTermSampleWJ();
    return TRUE;
}

void CWrkJigLIB::ClearSection(const wchar_t* name)
{
    CTxXMLSection* section = m_xml.FindSection(name);
    if (!section)
        section = &m_xml.m_sections.emplace_back(CTxXMLSection{name, {}});
    m_xml.SetKey(section, nullptr, nullptr);
}

// Replaces only this kind's sections in the document. The modified flag is cleared before the
// damage check, so a refused write is not tried again by the destructor.
int CWrkJigLIB::Write()
{
    m_bModified = 0;
    if (m_bDamaged)
        return 0;
    // The document may also hold the other kinds' sections; it is loaded first so that they are
    // kept.
    if (!m_bLoaded)
        LoadDocument();
    ClearSection(m_strKind.c_str());
    m_xml.WriteInt(m_strKind.c_str(), L"ID", static_cast<int32_t>(m_arrData.size()));
    for (size_t i = 0; i < m_arrData.size(); ++i)
        WriteEntry(numbered(m_strKind, i), m_arrData[i]);
    return 0;
}

void CWrkJigLIB::WriteEntry(const std::wstring& section, const WRKJIGLIBDATA& entry)
{
    const wchar_t* name = section.c_str();
    // Cleared first because small parameters are skipped below: an old PARAM3 left in the section
    // would be read back as a current value.
    ClearSection(name);
    m_xml.WriteInt(name, L"ID", entry.nId);
    m_xml.WriteString(name, L"COMMENT", entry.strComment.c_str());
    m_xml.WriteInt(name, L"FORM", entry.nForm);
    m_xml.WriteString(name, L"FILE", entry.strFile.c_str());
    const auto writeParams = [&](const wchar_t* key, const std::array<double, kParams>& params) {
        for (size_t p = 0; p < kParams; ++p)
            if (std::fabs(params[p]) > kWrittenAbove)
                m_xml.WriteString(name, numbered(key, p).c_str(), TxSetupNumberText(params[p]).c_str());
    };
    writeParams(L"PARAM", entry.dParam);
    if (m_nKind != kChuck)
        return;
    m_xml.WriteInt(name, L"JAWFORM", entry.nJawForm);
    m_xml.WriteString(name, L"JAWFILE", entry.strJawFile.c_str());
    writeParams(L"JAWPARAM", entry.dJawParam);
}

// The entry is both the question and the answer. A negative index looks for its nId; otherwise the
// index counts from 0 among the entries with its nForm. It stays unchanged when nothing matches.
bool CWrkJigLIB::GetItem(int index, WRKJIGLIBDATA& entry) const
{
    int ofForm = 0;
    for (const WRKJIGLIBDATA& candidate : m_arrData) {
        // ofForm rises only on entries of the wanted form, because && skips the rest for others.
        // With forms 5, 7, 5 and nForm 5, index 1 gives the third entry.
        const bool match = index < 0 ? candidate.nId == entry.nId : candidate.nForm == entry.nForm && ofForm++ == index;
        if (match) {
            entry = candidate;
            return true;
        }
    }
    return false;
}

// Keeps identifiers unique: an entry with a known nId replaces the old one in place after the user
// agrees. The result is 0 even when the user declines.
int CWrkJigLIB::AddItem(const WRKJIGLIBDATA& entry)
{
    for (WRKJIGLIBDATA& existing : m_arrData) {
        if (existing.nId != entry.nId)
            continue;
        const std::wstring question = std::to_wstring(entry.nId) + TxLoadString(kTextReplace);
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
        existing = entry;
        m_bModified = 1;
        return 0;
    }
    m_arrData.push_back(entry);
    m_bModified = 1;
    return 0;
}

void CWrkJigLIB::DeleteItem(int32_t id)
{
    for (auto it = m_arrData.begin(); it != m_arrData.end(); ++it) {
        if (it->nId == id) {
            m_arrData.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    // Set even when no entry had the identifier.
    m_bModified = 1;
}

// The result bounds GetItem's index for this form: valid indexes run from 0 to one less.
int CWrkJigLIB::CountOfForm(int32_t form) const
{
    int count = 0;
    for (const WRKJIGLIBDATA& entry : m_arrData)
        count += entry.nForm == form ? 1 : 0;
    return count;
}

// Gives the smallest unused number from 1 up, so gaps are filled: 1, 2 and 4 in use give 3.
int32_t CWrkJigLIB::NextFreeId() const
{
    for (int32_t id = 1;; ++id) {
        bool used = false;
        for (const WRKJIGLIBDATA& entry : m_arrData)
            used = used || entry.nId == id;
        if (!used)
            return id;
    }
}

std::wstring TxWrkJigLibPath(const std::wstring& machineFile, bool byMachine, const std::wstring& folder,
                             const std::wstring& userFolder)
{
    // Without a library per machine, folder is returned unchanged and so has to be the full path
    // of the file.
    if (!byMachine)
        return folder;
    const size_t slash = machineFile.find_last_of(L"/\\");
    std::wstring stem = machineFile.substr(slash == std::wstring::npos ? 0 : slash + 1);
    // Only the last extension goes: "mill.v2.mcn" becomes "mill.v2", and a name without a dot
    // stays whole.
    if (const size_t dot = stem.find_last_of(L'.'); dot != std::wstring::npos)
        stem.erase(dot);
    // The given folder wins over the user's. With both empty the result is a bare file name, such
    // as "mill.wlib".
    std::wstring place = folder.empty() ? userFolder : folder;
    if (!place.empty() && place.back() != L'/')
        place += L'/';
    return place + stem + L".wlib";
}
