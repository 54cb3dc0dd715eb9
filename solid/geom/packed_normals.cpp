// Unit normals packed as three signed bytes (component * 127) and their decode table.
#include "sl_box.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

std::array<double, 256> makeDecodeTable()
{
    std::array<double, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const int s = static_cast<int8_t>(static_cast<uint8_t>(b));
        t[b] = s == -128 ? 0.0 : std::round(s * 1000.0 / 127.0) / 1000.0;
    }
    return t;
}

std::array<double, 256> decodeTable = makeDecodeTable();

// Truncates toward zero after clamping to [-1, 1]; NaN packs as 0. Scaling first gives
// the same bytes (c * 127 is at least 127 exactly when c is at least 1) and keeps the hot
// path to a multiply, two compares and a conversion.
constexpr int8_t kPackedUnit = 127;

inline int8_t packComponent(double c)
{
    const double scaled = c * 127.0;
    if (scaled >= 127.0)
        return kPackedUnit;
    if (scaled <= -127.0)
        return -kPackedUnit;
    return scaled == scaled ? static_cast<int8_t>(static_cast<int>(scaled)) : 0;
}

tagNrm8s pack(double x, double y, double z)
{
    return {packComponent(x), packComponent(y), packComponent(z), 0};
}

int8_t negate(int8_t v) { return static_cast<int8_t>(-static_cast<uint8_t>(v)); }

double decode(int8_t v) { return decodeTable[static_cast<uint8_t>(v)]; }

} // namespace

tagNrm8s slFPos3ToNrm8(txpos n) { return pack(n.x, n.y, n.z); }
tagNrm8s fpos3tonrm8(txpos n) { return pack(n.x, n.y, n.z); }
tagNrm8s slFPos3ToFltAry(float* v) { return pack(v[0], v[1], v[2]); }
tagNrm8s slFPos3ToDblAry(double* v) { return pack(v[0], v[1], v[2]); }

txpos slNrm8ToFPos3(tagNrm8s n) { return {decode(n.x), decode(n.y), decode(n.z)}; }

tagNrm8s slInvertNrm8(tagNrm8s n) { return {negate(n.x), negate(n.y), negate(n.z), n.spare}; }
tagNrm8s invertnrm8(tagNrm8s n) { return slInvertNrm8(n); }

double* slGetNrm8ToDoubleTbl() { return decodeTable.data(); }

void slFPos3ToNrm8x2(txpos n, char* out)
{
    out[0] = static_cast<char>(packComponent(n.x));
    out[1] = static_cast<char>(packComponent(n.y));
    out[2] = static_cast<char>(packComponent(n.z));
}

txpos slNrm8x2ToFPos3(char* in)
{
    auto s = [](char c) { return static_cast<int8_t>(c) / 127.0; };
    return {s(in[0]), s(in[1]), s(in[2])};
}

void slInvertNrm8x2(char* p)
{
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<char>(negate(static_cast<int8_t>(p[i])));
}

void slInvertNrm8x2Both(char* p, char* q)
{
    slInvertNrm8x2(p);
    slInvertNrm8x2(q);
}
