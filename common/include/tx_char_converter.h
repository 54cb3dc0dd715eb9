// Conversion between the system's wide text and the bytes of a Windows code page, through
// ICU converters named "windows-" + code page. Every failure gives an empty string.
#pragma once
#include <cstdint>
#include <string>

struct UConverter;

// The code page that code page 0 ("the default converter") stands for. It is pinned so that
// files read the same whatever locale the process runs under.
constexpr int kTxDefaultCodePage = 932;

// "windows-" followed by the code page in decimal; code page 0 names kTxDefaultCodePage.
std::string TxMakeConverterName(int codePage);

class CTxBaseCharConverter {
public:
    virtual ~CTxBaseCharConverter() = default;

    int32_t GetCodePage() const { return m_codePage; }
    const std::string& GetConverterName() const { return m_converterName; }

protected:
    // Stores the code page and the converter name that belongs to it.
    void SetCodePage(int codePage);

    int32_t m_codePage = 0;
    std::string m_converterName;
    std::string m_secondName;
};

class CTxCharConverter : public CTxBaseCharConverter {
public:
    // Opens the converter; a code page ICU does not know leaves a converter that converts
    // everything to empty strings.
    explicit CTxCharConverter(int codePage);
    ~CTxCharConverter() override;
    CTxCharConverter(const CTxCharConverter&) = delete;
    CTxCharConverter& operator=(const CTxCharConverter&) = delete;

    bool IsOpen() const { return m_handle != nullptr; }

    // Wide text up to its first zero character, in the code page.
    std::string ToMultiByte(const std::wstring& text);
    // Bytes up to their first zero byte, as wide text.
    std::wstring ToWide(const std::string& bytes);
    // Exactly count bytes (zero bytes included); an incomplete character at the end is
    // ended there.
    std::wstring ToWideN(const char* bytes, unsigned count);
    // One block of a longer byte stream: an incomplete character at the block's end is
    // kept in the converter and completed by the next block, until a block with last set.
    std::wstring ToWideContinue(const char* bytes, unsigned count, bool last);

private:
    void OpenConverter(int codePage, int* error);

    UConverter* m_handle = nullptr;
};
