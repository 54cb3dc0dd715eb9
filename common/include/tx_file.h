// Text files in a code page. Every open works on a private copy: a reader's in the
// temporary folder, a writer's beside the target (so that it can be renamed over it and
// needs no room elsewhere). A written (or truncated) file replaces its target atomically
// only at Close, so a reader sees a snapshot and a writer that fails half-way (a full
// disk, no write rights) leaves the previous file as it was; the target itself is never
// written in place.
// Without the binary flag, lines are written with CR LF and CR LF is read as LF.
#pragma once
#include "tx_char_converter.h"

#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>
#include <string>

// Bytes read per ReadAll call; the caller's buffer needs room for as many characters.
constexpr unsigned kTxReadBlockBytes = 32768;
// Prefix of the file objects' temporary files in the temporary folder.
constexpr const wchar_t* kTxTempPrefix = L"txf-";
// Prefix of a writer's hidden temporary file beside its target.
constexpr const wchar_t* kTxBesideTargetPrefix = L".txf-";

class CTxFile {
public:
    explicit CTxFile(int codePage);
    virtual ~CTxFile();
    CTxFile(const CTxFile&) = delete;
    CTxFile& operator=(const CTxFile&) = delete;

    // True when the stream is open. A file object must be closed before it opens again.
    // An open for writing fails when no temporary file can be made beside the target.
    bool Open(const wchar_t* path, std::ios_base::openmode mode);
    // Opens for reading when the path exists (file or folder).
    bool OpenIfExists(const wchar_t* path);
    // Opens for writing with truncate.
    bool OpenWrite(const wchar_t* path);
    // Closes and, when the file was written or truncated, replaces the target with the
    // temporary copy. False when a write, the close or the replacement failed; the target
    // then keeps its previous content. Closing a closed file does nothing and gives true.
    bool Close();

    // One line without its line feed; false at the end of the file or on a read error.
    bool ReadLine(std::wstring& line);
    // The line with its terminating zero in buffer, or null when no line could be read.
    // A line that does not fit is an error: null, with its first length - 1 characters
    // and a terminating zero in the buffer.
    wchar_t* ReadLineBuf(wchar_t* buffer, unsigned length);
    // Reads the next block of at most kTxReadBlockBytes bytes into buffer (no terminating
    // zero). Returns the number of characters placed times two, 0 on a read error or when
    // nothing was left. A character cut by the block's end is completed by the next call.
    int64_t ReadAll(wchar_t* buffer, unsigned ignoredLength);

    void WriteText(const wchar_t* text);
    void WriteTextStr(const std::wstring& text);
    // Writes the first character of text alone.
    void WriteChar(const wchar_t* character);

    const std::wstring& GetTargetPath() const { return m_targetPath; }
    const std::wstring& GetTempPath() const { return m_tempPath; }
    bool IsWritten() const { return m_written; }

    // Callers test directly whether it is open and at its end.
    std::fstream m_stream;

private:
    static bool Writes(std::ios_base::openmode mode);
    bool OpenThroughTemp(const wchar_t* path, std::ios_base::openmode mode);
    bool OpenBesideTarget(const wchar_t* path, std::ios_base::openmode mode);
    // Opens the temporary file, holding a copy of the target when there is one.
    bool OpenCopyOfTarget(const wchar_t* path, std::ios_base::openmode mode);
    bool OpenStream(const std::wstring& path, std::ios_base::openmode mode);
    void RemoveTempFile();
    void WriteBytes(const std::string& bytes);
    bool IsTextMode() const { return !(m_mode & std::ios_base::binary); }

    int32_t m_codePage;
    std::unique_ptr<CTxCharConverter> m_converter;
    std::wstring m_targetPath;
    std::wstring m_tempPath;
    bool m_written = false;
    bool m_safeWriting = true;
    std::ios_base::openmode m_mode{};
    // A carriage return at a block's end waits for the next block to see whether a line
    // feed follows it.
    std::string m_pendingReturn;
};

// Maps the engine's numeric open flags to a stream open mode.
std::ios_base::openmode TxOpenModeFromFlags(int flags);

// Creates a new, empty file (mode 0600) named prefix + six unique characters in the
// temporary folder and gives its full path. Creating it, rather than only naming it,
// keeps another process from taking the name before the caller opens it.
bool TxMakeTempFileName(const wchar_t* prefix, std::wstring* out);

// Size in bytes; 0 when the file does not exist or cannot be queried.
uint64_t TxGetFileSize(const wchar_t* path);
// True when the path names an existing file or folder.
bool TxFileExists(const wchar_t* path);
bool TxIsDirectory(const wchar_t* path);
