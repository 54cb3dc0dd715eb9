// Fuzz target: one line of definition-file text through every item splitter and the
// number scanners. The bytes are taken as UTF-8, as lines arrive after decoding.
#include "plat_text.h"
#include "sl_text_items.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<wchar_t> lineOf(const std::wstring& text)
{
    std::vector<wchar_t> line(text.begin(), text.end());
    line.push_back(0);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring text = platFromUtf8(std::string(reinterpret_cast<const char*>(data), size));
    static tagSLitem items[kSlItemsPerLine];
    wchar_t rest[256];

    auto line = lineOf(text);
    const int n = slGetItem(line.data(), items, L'#');
    for (int i = 0; i < n; ++i) {
        slAtod(items[i].text);
        double first;
        slAtod2(items[i].text, &first);
    }
    line = lineOf(text);
    slGetItem2(line.data(), items, L';', rest);
    line = lineOf(text);
    slGetItem3(line.data(), items, L", ");
    line = lineOf(text);
    slGetItemExt(line.data(), items, L'%');

    line = lineOf(text);
    slSetScanCursor(line.data());
    for (int i = 0; i < 64 && *slGetScanCursor(); ++i)
        slScanDouble();
    return 0;
}
