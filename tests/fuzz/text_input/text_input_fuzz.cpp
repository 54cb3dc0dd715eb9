// Fuzz target: arbitrary bytes as a text file another program wrote, read with delimited and
// fixed-column formats of both kinds (with conversion formulas) into targets that collect
// what they would apply. Every record must carry a positive number and a value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/scratch_folder.h"
#include "textinput/text_input.h"

namespace {

class Offsets : public CTextInputOffset {
public:
    Offsets() : CTextInputOffset(0) {}
    void Apply() override {} // the engine is not running here
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-text-input-");
    const std::wstring path = input.Write(data, size);
    const uint8_t pick = size ? data[0] : 0;
    TextInputFormat format;
    format.delimiter = pick % 3;
    format.quotation = pick & 0x4 ? L'"' : 0;
    format.mergeDelimiters = (pick >> 3) & 1;
    format.startLine = (pick >> 4) & 3;
    for (int32_t fixedWidth = 0; fixedWidth < 2; ++fixedWidth) {
        format.fixedWidth = fixedWidth;
        format.headerLine = fixedWidth ? (pick >> 6) : 0;
        format.items = {{kItemOffsetNumber, L"X"}, {kItemDummy, L""}, {kItemOffsetLength, L"X*2-1"},
                        {kItemOffsetDia, L"1/X"}};
        Offsets offsets;
        const long count = offsets.ReadFile(path, format);
        if (count != static_cast<long>(offsets.Records().size()))
            std::abort();
        for (const auto& record : offsets.Records())
            if (record.number <= 0 || !(record.flags & (CTextInputOffset::kLengthRead | CTextInputOffset::kDiameterRead)))
                std::abort();
        format.items = {{kItemCoordNumber, L"X-1"}, {kItemFirstAxis, L""}, {kItemFirstAxis + 8, L"X/3"}};
        long rows = 0;
        CTextInputCoord coords([&rows](long number, const CTextInputCoord::Values& values) {
            if (number < 0 || values.empty())
                std::abort();
            ++rows;
        });
        if (coords.ReadFile(path, format) != rows)
            std::abort();
    }
    return 0;
}
