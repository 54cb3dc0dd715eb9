// CTxFile: code-page text files worked on through a private temporary copy, and the small
// file queries that the system's file code shares.
#include "tx_file.h"

#include "plat_files.h"
#include "plat_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kMaxCharsPerBlock = 65536;

// Turns each CR LF of a block into LF, in place, and gives the new length. A CR at the
// block's end is moved to carry when one is given (more blocks follow), since its LF may
// start the next block.
size_t joinLineEnds(char* data, size_t count, std::string* carry)
{
    size_t out = 0;
    for (size_t in = 0; in < count; ++in) {
        if (data[in] == '\r' && in + 1 < count && data[in + 1] == '\n')
            continue;
        data[out++] = data[in];
    }
    if (carry && out > 0 && data[out - 1] == '\r') {
        carry->assign(1, '\r');
        --out;
    }
    return out;
}

std::string splitLineEnds(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    for (char c : bytes) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

CTxFile::CTxFile(int codePage) : m_codePage(codePage) {}

CTxFile::~CTxFile()
{
    Close();
}

bool CTxFile::Open(const wchar_t* path, std::ios_base::openmode mode)
{
    if (!path || !*path || m_stream.is_open())
        return false;
    m_converter = std::make_unique<CTxCharConverter>(m_codePage);
    m_targetPath.clear();
    m_pendingReturn.clear();
    m_written = false;
    m_mode = mode;

    bool open = false;
    if (m_safeWriting) {
        open = Writes(mode) ? OpenBesideTarget(path, mode) : OpenThroughTemp(path, mode);
        if (!open)
            RemoveTempFile();
    }
    // Only a reader may fall back to the target itself: a writer that did so would empty
    // or half-overwrite the old file when the disk fills.
    if (!open && !Writes(mode))
        open = OpenStream(path, mode);
    if (!open)
        return false;
    m_targetPath = path;
    return true;
}

bool CTxFile::Writes(std::ios_base::openmode mode)
{
    return (mode & (std::ios_base::out | std::ios_base::app | std::ios_base::trunc)) != 0;
}

bool CTxFile::OpenThroughTemp(const wchar_t* path, std::ios_base::openmode mode)
{
    return TxMakeTempFileName(kTxTempPrefix, &m_tempPath) && OpenCopyOfTarget(path, mode);
}

bool CTxFile::OpenBesideTarget(const wchar_t* path, std::ios_base::openmode mode)
{
    if (!platMakeTempFile(platFolderOf(path), kTxBesideTargetPrefix, &m_tempPath))
        return false;
    if (mode & std::ios_base::trunc)
        return OpenStream(m_tempPath, mode);
    return OpenCopyOfTarget(path, mode);
}

bool CTxFile::OpenCopyOfTarget(const wchar_t* path, std::ios_base::openmode mode)
{
    if (platPathExists(path))
        return platCopyFile(path, m_tempPath.c_str()) && OpenStream(m_tempPath, mode);
    if (mode & std::ios_base::in)
        return false;
    return OpenStream(m_tempPath, mode);
}

bool CTxFile::OpenStream(const std::wstring& path, std::ios_base::openmode mode)
{
    // A folder is never a text file, although the C library opens one for reading.
    if (platIsDirectory(path.c_str()))
        return false;
    m_stream.clear();
    m_stream.open(platToUtf8(path), mode);
    return m_stream.is_open();
}

bool CTxFile::OpenIfExists(const wchar_t* path)
{
    return TxFileExists(path) && Open(path, std::ios_base::in);
}

bool CTxFile::OpenWrite(const wchar_t* path)
{
    return Open(path, std::ios_base::out | std::ios_base::trunc);
}

bool CTxFile::Close()
{
    if (!m_stream.is_open())
        return true;
    bool ok = !m_stream.bad();
    m_stream.clear();
    m_stream.close();
    if (m_stream.fail())
        ok = false;

    // A truncating open empties the target even when nothing was written.
    const bool replace = m_written || (m_mode & std::ios_base::trunc);
    if (replace && !m_tempPath.empty() && ok) {
        ok = platMoveFileOver(m_tempPath.c_str(), m_targetPath.c_str());
        if (ok)
            m_tempPath.clear(); // it is the target now
    }
    RemoveTempFile();
    m_written = false;
    m_targetPath.clear();
    m_pendingReturn.clear();
    return ok;
}

void CTxFile::RemoveTempFile()
{
    if (m_tempPath.empty())
        return;
    if (m_stream.is_open()) {
        m_stream.flush();
        m_stream.close();
    }
    platRemoveFile(m_tempPath.c_str());
    m_tempPath.clear();
}

bool CTxFile::ReadLine(std::wstring& line)
{
    if (!m_stream.is_open() || !m_converter)
        return false;
    std::string bytes;
    if (!std::getline(m_stream, bytes))
        return false;
    const bool endedByLineFeed = !m_stream.eof();
    if (IsTextMode() && endedByLineFeed && !bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = m_converter->ToWide(bytes);
    return true;
}

wchar_t* CTxFile::ReadLineBuf(wchar_t* buffer, unsigned length)
{
    if (!buffer || length == 0)
        return nullptr;
    std::wstring line;
    if (!ReadLine(line))
        return nullptr;
    const size_t copied = std::min<size_t>(line.size(), length - 1);
    std::wmemcpy(buffer, line.data(), copied);
    buffer[copied] = L'\0';
    return copied == line.size() ? buffer : nullptr;
}

int64_t CTxFile::ReadAll(wchar_t* buffer, unsigned /*ignoredLength*/)
{
    if (!m_stream.is_open() || !m_converter || !buffer)
        return 0;
    std::string block(kTxReadBlockBytes, '\0');
    const size_t carried = m_pendingReturn.size();
    std::memcpy(block.data(), m_pendingReturn.data(), carried);
    m_pendingReturn.clear();

    m_stream.clear();
    m_stream.read(block.data() + carried, static_cast<std::streamsize>(kTxReadBlockBytes - carried));
    if (m_stream.bad())
        return 0;
    const bool last = m_stream.eof();
    size_t count = carried + static_cast<size_t>(m_stream.gcount());
    if (IsTextMode())
        count = joinLineEnds(block.data(), count, last ? nullptr : &m_pendingReturn);

    const std::wstring text = m_converter->ToWideContinue(block.data(), static_cast<unsigned>(count), last);
    const size_t chars = std::min<size_t>(text.size(), kMaxCharsPerBlock);
    std::wmemcpy(buffer, text.data(), chars);
    return static_cast<int64_t>(chars) * 2;
}

void CTxFile::WriteText(const wchar_t* text)
{
    if (!text || !*text || !m_converter)
        return;
    const std::string bytes = m_converter->ToMultiByte(text);
    // The bytes count up to their first zero byte.
    WriteBytes(std::string(bytes.c_str()));
}

void CTxFile::WriteTextStr(const std::wstring& text)
{
    WriteText(text.c_str());
}

void CTxFile::WriteChar(const wchar_t* character)
{
    if (!character || !m_converter)
        return;
    WriteBytes(m_converter->ToMultiByte(std::wstring(1, *character)));
}

void CTxFile::WriteBytes(const std::string& bytes)
{
    if (bytes.empty() || !m_stream.is_open())
        return;
    m_written = true;
    if (IsTextMode()) {
        const std::string lines = splitLineEnds(bytes);
        m_stream.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    } else {
        m_stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

std::ios_base::openmode TxOpenModeFromFlags(int flags)
{
    constexpr int kWriteOnly = 0x0001, kReadWrite = 0x0002, kTruncate = 0x1000, kAppend = 0x2000,
                  kBinary = 0x8000;
    std::ios_base::openmode mode = (flags & kWriteOnly) ? std::ios_base::out : std::ios_base::in;
    if (!(flags & kWriteOnly) && (flags & kReadWrite))
        mode |= std::ios_base::out;
    if (flags & kAppend) {
        mode |= std::ios_base::app;
        if (flags & kBinary)
            mode |= std::ios_base::binary;
        return mode;
    }
    if (flags & kTruncate)
        mode |= std::ios_base::trunc;
    if (flags & kBinary)
        mode |= std::ios_base::binary;
    return mode;
}

bool TxMakeTempFileName(const wchar_t* prefix, std::wstring* out)
{
    std::wstring folder;
    if (!out || !platTempFolder(&folder))
        return false;
    return platMakeTempFile(folder, prefix ? prefix : L"", out);
}

uint64_t TxGetFileSize(const wchar_t* path)
{
    uint64_t size = 0;
    return platFileSize(path, &size) ? size : 0;
}

bool TxFileExists(const wchar_t* path)
{
    return platPathExists(path);
}

bool TxIsDirectory(const wchar_t* path)
{
    return platIsDirectory(path);
}
