// Scanner settings, word definitions, the modal-call view and the character classes.
#include "parser_context.h"

#include <algorithm>
#include <array>

namespace {

std::array<uint8_t, 256> g_classes = [] {
    std::array<uint8_t, 256> a{};
    a.fill(0);
    return a;
}();

} // namespace

ParserSettings& ncParserSettings()
{
    static ParserSettings settings;
    return settings;
}

ParserDefinitions& ncParserDefinitions()
{
    static ParserDefinitions defs;
    return defs;
}

ModalCallView& ncModalCallView()
{
    static ModalCallView view;
    return view;
}

void ncRebuildCharClasses()
{
    const ParserSettings& s = ncParserSettings();
    g_classes.fill(kCharInvalid);
    auto mark = [](const std::wstring& set, uint8_t cls) {
        for (wchar_t c : set)
            if (c >= 0 && c < 256)
                g_classes[static_cast<size_t>(c)] = cls;
    };
    mark(s.addressChars, kCharAddress);
    mark(s.numericChars, kCharNumeric);
    mark(s.blankChars, kCharBlank);
    mark(s.blockEndChars, kCharBlockEnd);
}

int ncCharClass(wchar_t c)
{
    if (g_classes[0] == 0)
        ncRebuildCharClasses();
    return c >= 0 && c < 256 ? static_cast<int>(g_classes[static_cast<size_t>(c)]) : static_cast<int>(kCharInvalid);
}
