// The OSP conversion forms of a turning centre with a C axis: a line or arc in the polar X-C
// form (milling on the end face) and an arc on the developed cylinder surface. Each only
// sequences the motion handlers: the conversion starts, the block's words are converted, the
// ordinary move runs, the conversion ends.
#include <cwchar>

#include "core/modal_state.h"
#include "cycles/nc_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/polar_coordinates.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

using MoveHandler = long (*)(const BlockWords&, AddressDefinition*, KeywordDefinition*);

// A function entry with nothing but the options the arc handlers read: the arc radius from the
// L word.
KeywordDefinition radiusFromL()
{
    KeywordDefinition def;
    std::wcsncpy(def.options[0].data(), L"radius=L", kKeywordOptionChars);
    return def;
}

bool conversionWaiting() { return ncOspConvState().waiting != 0; }

// The polar X-C form: converted when the conversion starts or runs, else the plain move (arcs
// only converted).
long polarForm(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, MoveHandler move, bool arc)
{
    ncConvCoordUpdate(words);
    ncConvCoordBegin(words, def);
    if (!conversionWaiting()) {
        if (arc)
            ncBlockConsumed() = 1; // an arc has no plain form
        return arc ? 0 : move(words, address, def);
    }
    ncConvCoordPolar(words);
    KeywordDefinition arcDef = radiusFromL();
    const long result = move(words, address, arc ? &arcDef : def);
    ncConvCoordEnd();
    return result;
}

// The block's words with C laid over them at value: what the switch of cylindrical
// interpolation reads (the radius to switch on at, 0 to switch off).
BlockWords withC(const BlockWords& words, WordOverlay& overlay, double value)
{
    overlay = words.overlay() ? *words.overlay() : WordOverlay{};
    BlockWord& c = overlay.lay(L'C', words.table().at(L'C'));
    c.present = 1;
    c.value = value;
    return BlockWords(words.table(), &overlay);
}

// An arc on the cylinder whose radius is the current X: cylindrical interpolation on for the
// arc with the block's own C word, off again after it. The arc's conversion onto the
// cylinder spends the block's C; the block takes it back after the arc.
long cylinderArc(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, MoveHandler arc)
{
    const bool withOwnC = ncWordPresent(L'C');
    KeywordDefinition switchDef;
    switchDef.options[0] = def->options[0];
    switchDef.options[1] = def->options[1];
    WordOverlay radius;
    ncCylinderCoordSet(withC(words, radius, ncModal().programPos.x), address, &switchDef);
    KeywordDefinition arcDef = radiusFromL();
    const long result = arc(words, address, &arcDef);
    WordOverlay off;
    ncCylinderCoordSet(withC(words, off, 0.0), address, &switchDef);
    if (withOwnC)
        ncTakeWordBack(L'C');
    return result;
}

} // namespace

long kwLZxcform101Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return polarForm(words, a, d, kwCuttingMove, false); }
long kwLZxcform102Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return polarForm(words, a, d, kwClwMove, true); }
long kwLZxcform103Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return polarForm(words, a, d, kwCcwMove, true); }
long kwLZxcform132Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return cylinderArc(words, a, d, kwClwMove); }
long kwLZxcform133Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return cylinderArc(words, a, d, kwCcwMove); }
