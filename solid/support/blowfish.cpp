// The data-file block cipher: 16 Feistel rounds over two 32-bit halves.
#include "support/blowfish.h"
#include "support/blowfish_tables.h"

#include <cstring>
#include <utility>

namespace {

// Enciphers and deciphers buffers in place, 8 bytes at a time. SetKey has to succeed first,
// because it fills the subkeys and tables that Encrypt and Decrypt read, directly and through F.
// The block methods load two words, run the matching cipher method and store the words back.
uint32_t loadLittle(const uint8_t* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24); }

void storeLittle(uint32_t v, uint8_t* b)
{
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <typename Op>
void eachBlock(uint8_t* data, size_t length, Op op)
{
    // A tail shorter than 8 bytes stays as it was: with length 20, bytes 0 to 15 change and 16 to
    // 19 do not.
    for (size_t i = 0; i + 8 <= length; i += 8) {
        uint32_t l = loadLittle(data + i), r = loadLittle(data + i + 4);
        op(&l, &r);
        storeLittle(l, data + i);
        storeLittle(r, data + i + 4);
    }
}

} // namespace

uint32_t Blowfish::F(uint32_t x) const
{
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::Encrypt(uint32_t* left, uint32_t* right) const
{
    uint32_t l = *left, r = *right;
    for (int i = 0; i < 16; ++i) {
        l ^= p_[i];
        r ^= F(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round, so that the two remaining subkeys meet the intended
    // halves.
    std::swap(l, r);
    r ^= p_[16];
    l ^= p_[17];
    *left = l;
    *right = r;
}

void Blowfish::Decrypt(uint32_t* left, uint32_t* right) const
{
    uint32_t l = *left, r = *right;
    for (int i = 17; i > 1; --i) {
        l ^= p_[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= p_[1];
    l ^= p_[0];
    *left = l;
    *right = r;
}

bool Blowfish::SetKey(const uint8_t* key, size_t length)
{
    // Refused before anything is written, so an earlier key stays in force.
    if (!key || length == 0 || length > 56)
        return false;
    std::memcpy(s_, kBlowfishInitialTables, sizeof s_);
    size_t k = 0;
    for (int i = 0; i < 18; ++i) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            // Key bytes start over when they run out: a 3-byte key k0 k1 k2 gives k0k1k2k0, then
            // k1k2k0k1.
            word = (word << 8) | key[k];
            k = (k + 1) % length;
        }
        p_[i] = kBlowfishInitialSubkeys[i] ^ word;
    }
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        // Each result replaces subkeys that the next call reads, and l and r carry on into the
        // table loop, so the order is fixed.
        Encrypt(&l, &r);
        p_[i] = l;
        p_[i + 1] = r;
    }
    for (auto& table : s_)
        for (int i = 0; i < 256; i += 2) {
            Encrypt(&l, &r);
            table[i] = l;
            table[i + 1] = r;
        }
    return true;
}

void Blowfish::EncryptBlocks(uint8_t* data, size_t length) const
{
    eachBlock(data, length, [this](uint32_t* l, uint32_t* r) { Encrypt(l, r); });
}

void Blowfish::DecryptBlocks(uint8_t* data, size_t length) const
{
    eachBlock(data, length, [this](uint32_t* l, uint32_t* r) { Decrypt(l, r); });
}
