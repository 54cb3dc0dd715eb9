// Sequence-number renumbering: every block of a program's main text gets a fresh N word
// counted from a start by a step; old N words go, program headers, tape marks, optional
// skips and comments stay. The new text goes through a code-page-932 temporary file in
// the engine's data folder and is loaded back by the normal load path, so the line and
// program indexes are rebuilt; the program keeps its name and path and is marked edited.
#include "gui_ncedit.h"

#include <optional>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "ncdata/nc_program_list.h"
#include "ncdata/nc_program_text.h"
#include "plat_files.h"
#include "tx_file.h"
#include "core/engine_status.h"

namespace {

constexpr int kCodePage932 = 932;
constexpr int32_t kFnTempFileOpen = 351;
constexpr const wchar_t* kWorkFilePrefix = L"_TXwrk_";
// A program number this large has no meaning as a block number; more digits are ignored.
constexpr int64_t kProgramNumberCap = 100000000000000LL;

struct NArrangeSettings {
    int32_t digits = 4;
    int32_t start = 1;
    int32_t step = 1;
    int32_t leadingZeros = 1;
    int32_t restartAtProgram = 1;
};

std::optional<NArrangeSettings>& settings()
{
    static std::optional<NArrangeSettings> value;
    return value;
}

NArrangeSettings& settingsCreated()
{
    if (!settings())
        settings().emplace();
    return *settings();
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool startsNumber(wchar_t c) { return isDigit(c) || c == L'+' || c == L'-'; }

// The rewriting walk over one main program; its state is that of the block being read.
class Renumberer {
public:
    Renumberer(const NArrangeSettings& s, wchar_t open, wchar_t close, std::wstring addresses)
        : m_s(s), m_open(open), m_close(close), m_addresses(std::move(addresses)), m_number(s.start)
    {
    }

    std::wstring Run(const std::wstring& text)
    {
        m_out.reserve(text.size() + text.size() / 4);
        const size_t n = text.size();
        for (size_t p = 0; p < n; ++p) {
            const wchar_t c = text[p];
            const wchar_t next = p + 1 < n ? text[p + 1] : 0;
            if (c == m_open)
                p = CopyComment(text, p);
            else if (c == kEndOfBlock)
                EndBlock(c, true);
            else if (c == L'%')
                EndBlock(c, false);
            else if (c == L'/') {
                EndWord();
                m_out += c;
                if (next >= L'1' && next <= L'9')
                    m_out += text[++p];
            } else if (c == L'N' && startsNumber(next)) {
                EndWord();
                m_inSequence = true;
            } else if (IsProgramHeader(c, p == 0 ? 0 : text[p - 1], next)) {
                m_inProgram = true;
                m_inSequence = false;
                m_blockStart = false;
                m_program = 0;
                m_out += c;
            } else
                Ordinary(c);
        }
        return std::move(m_out);
    }

private:
    // A comment is copied as it stands. One left open before the end of its block is copied
    // up to that end, and the end of block is then read as usual.
    size_t CopyComment(const std::wstring& text, size_t p)
    {
        size_t q = p + 1;
        while (q < text.size() && text[q] != m_close && text[q] != kEndOfBlock)
            ++q;
        const bool closed = q < text.size() && text[q] == m_close;
        m_out.append(text, p, (closed ? q + 1 : q) - p);
        return closed ? q : q - 1;
    }

    void TakeProgramNumber()
    {
        if (m_inProgram && m_s.restartAtProgram == 1)
            m_number = m_program;
    }

    void EndWord()
    {
        TakeProgramNumber();
        m_inProgram = false;
        m_inSequence = false;
    }

    void EndBlock(wchar_t c, bool nextIsBlockStart)
    {
        EndWord();
        m_blockStart = nextIsBlockStart;
        m_out += c;
    }

    bool IsProgramHeader(wchar_t c, wchar_t previous, wchar_t next) const
    {
        return m_addresses.find(c) != std::wstring::npos && previous <= L'9' && startsNumber(next);
    }

    void Ordinary(wchar_t c)
    {
        if (m_inProgram) {
            if (c == L'+' || c == L'-')
                return;
            if (isDigit(c)) {
                if (m_program < kProgramNumberCap)
                    m_program = m_program * 10 + (c - L'0');
            } else {
                // the header's number ends at its first other character
                TakeProgramNumber();
                m_inProgram = false;
            }
        }
        if (m_inSequence) {
            if (c == L'+' || c == L'-')
                return;
            if (!isDigit(c))
                m_inSequence = false;
        }
        if (m_blockStart) {
            m_blockStart = false;
            WriteNumber();
            m_number += m_s.step;
        }
        if (!m_inSequence)
            m_out += c;
    }

    // The lowest `digits` decimal digits of the number; leading zeros only when asked for
    // or when higher digits were cut off.
    void WriteNumber()
    {
        m_out += L'N';
        wchar_t digits[kNArrangeMaxDigits];
        int64_t rest = m_number;
        for (int i = m_s.digits - 1; i >= 0; --i) {
            digits[i] = static_cast<wchar_t>(L'0' + rest % 10);
            rest /= 10;
        }
        int first = 0;
        if (m_s.leadingZeros != 1 && rest == 0)
            while (first < m_s.digits && digits[first] == L'0')
                ++first;
        m_out.append(digits + first, static_cast<size_t>(m_s.digits - first));
    }

    const NArrangeSettings& m_s;
    const wchar_t m_open;
    const wchar_t m_close;
    const std::wstring m_addresses;
    std::wstring m_out;
    int64_t m_number;
    int64_t m_program = 0;
    bool m_blockStart = true;
    bool m_inSequence = false;
    bool m_inProgram = false;
};

bool canNumber(const NArrangeSettings& s)
{
    return s.digits >= 1 && s.digits <= kNArrangeMaxDigits && s.step >= 1 && s.start >= 0;
}

long reportNoTempFile(const std::wstring& path)
{
    ncSetErrorText(path.c_str());
    msgSetCauseLocation(msgLocation(kFnTempFileOpen, 1));
    return kEngErrOpen;
}

// Writes the text to a fresh temporary file in the data folder; the file's path, or empty
// (and the cause recorded) when it could not be made or written.
long writeWorkFile(const std::wstring& text, std::wstring* path)
{
    const std::wstring folder = engState().engWorkFolder;
    if (!platMakeTempFile(folder, kWorkFilePrefix, path))
        return reportNoTempFile(folder + kWorkFilePrefix);
    CTxFile file(kCodePage932);
    bool written = file.OpenWrite(path->c_str());
    if (written)
        file.WriteTextStr(text);
    written = file.Close() && written;
    if (!written) {
        platRemoveFile(path->c_str());
        return reportNoTempFile(*path);
    }
    return 0;
}

std::wstring registeredProgramPath()
{
    wchar_t path[kRegistryPathChars] = {};
    pathGetName(kPathNcProgram, 0, path);
    return path;
}

long nArrangeRun(CNcDataManager& store, long ch, long file, CNcData& data)
{
    const NArrangeSettings& s = *settings();
    if (!canNumber(s))
        return kEngFailed;
    std::wstring addresses;
    store.GetPnumChr(addresses);
    const SyntaxChars& syntax = prgText().syntax;
    Renumberer walk(s, syntax.commentStart, syntax.commentEnd, addresses);
    const std::wstring text = walk.Run(data.Text()->MainProgramForWriting());

    std::wstring workPath;
    if (const long rc = writeWorkFile(text, &workPath); rc != 0)
        return rc;
    // Read back before the program is touched: a file that cannot be read leaves it as it was.
    std::wstring readBack;
    if (const long rc = ncReadProgramFile(workPath.c_str(), TextReadRules{}, &readBack); rc != 0) {
        platRemoveFile(workPath.c_str());
        return rc;
    }
    std::wstring fileName, label;
    data.GetFileName(fileName);
    data.GetLabel(label);
    const std::wstring registered = registeredProgramPath();
    const bool wasRunText = data.IsRunText();
    const long rc = store.Load(ch, file, workPath.c_str(), 0, 0);
    platRemoveFile(workPath.c_str());
    if (rc != 0) {
        pathSetName(kPathNcProgram, 0, L"", kPathSetPath);
        return rc;
    }
    data.SetFileName(fileName);
    data.SetLabel(label);
    pathSetName(kPathNcProgram, 0, registered.c_str(), kPathSetPath);
    if (wasRunText || data.IsRunText()) {
        prgText().programPath = fileName;
        prgRewindToTop(true);
    }
    // The program now differs from its file: rewriting its first line with itself marks
    // it edited through the store, as any other edit would.
    std::wstring first;
    if (store.GetLine(ch, file, 0, first))
        store.SetLineText(ch, file, 0, first);
    data.Text()->SetChanged(true);
    return 0;
}

} // namespace

void GetNArrange(tagGUIPackParams* params)
{
    if (!params)
        return;
    const NArrangeSettings& s = settingsCreated();
    params->ints[0] = s.digits;
    params->ints[1] = s.start;
    params->ints[2] = s.step;
    params->ints[3] = s.leadingZeros;
    params->ints[4] = s.restartAtProgram;
    params->ints[5] = static_cast<int32_t>(kNArrangeMaxDigits);
}

void SetNArrange(tagGUIPackParams* params)
{
    if (!params)
        return;
    NArrangeSettings& s = settingsCreated();
    s.digits = params->ints[0];
    s.start = params->ints[1];
    s.step = params->ints[2];
    s.leadingZeros = params->ints[3];
    s.restartAtProgram = params->ints[4];
}

long DoNArrange(long ch, long file)
{
    CNcDataManager& store = CNcDataManager::GetInstance();
    // The store hands programs out read-only; renumbering rewrites one in place.
    CNcData* data = const_cast<CNcData*>(store.GetNcData(ch, file));
    if (!settings() || !data || !data->Text())
        return kEngFailed;
    return nArrangeRun(store, ch, file, *data);
}
