// TxZipWriter: writes a ZIP archive of stored (uncompressed) entries with their CRC-32, the
// names in UTF-8. Report and support packages are small text and shape files that a
// support desk unpacks with any tool, so no compression is needed and nothing outside the
// program is run to pack them.
//
// The archive is written to a private file beside the target and renamed into place on
// Close, so a reader never sees half an archive and a link at the target is replaced, not
// followed. Entry names are relative: a leading '/', "." and ".." parts and backslashes
// are taken out, so no name can point outside the folder it is unpacked into.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class TxZipWriter {
public:
    TxZipWriter() = default;
    ~TxZipWriter(); // an archive not closed is removed
    TxZipWriter(const TxZipWriter&) = delete;
    TxZipWriter& operator=(const TxZipWriter&) = delete;

    // Starts the archive for the target path; false when its folder cannot take the file.
    bool Open(const std::wstring& target);
    // One entry with the bytes given; false when the archive is not open, the name is
    // empty once cleaned or the entry would pass the 4 GiB limit of the plain format.
    bool AddBytes(const std::string& name, const std::string& bytes);
    // One entry with the content of a file; false when it cannot be read.
    bool AddFile(const std::wstring& source, const std::string& name);
    // Every file below the folder, in name order, under prefix + the path below the folder;
    // a folder entry for each folder. Links are not followed. False when the folder cannot
    // be listed or a file cannot be added.
    bool AddFolder(const std::wstring& folder, const std::string& prefix);
    // Writes the directory and the end record and puts the archive at the target.
    bool Close();

    // The cleaned entry name ("" when nothing is left).
    static std::string CleanName(const std::string& name);
    static uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
    };
    bool AddEntry(const std::string& name, const std::string& bytes, bool folder);
    bool Write(const void* data, size_t size);
    void Discard();

    std::FILE* file_ = nullptr;
    std::wstring target_;
    std::string temp_;
    uint64_t written_ = 0;
    uint16_t dosTime_ = 0, dosDate_ = 0;
    std::vector<Entry> entries_;
};
