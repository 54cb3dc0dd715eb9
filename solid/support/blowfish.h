// 64-bit Feistel block cipher of the scrambled data files (Blowfish structure), keyed
// once per operation; each block is enciphered on its own (no chaining). Private to txsolid.
#pragma once
#include <cstddef>
#include <cstdint>

class Blowfish {
public:
    // Keys the cipher with 1 to 56 key bytes; false for any other length.
    bool SetKey(const uint8_t* key, size_t length);
    void Encrypt(uint32_t* left, uint32_t* right) const;
    void Decrypt(uint32_t* left, uint32_t* right) const;
    // Whole 8-byte blocks in place; each block is two little-endian words, left first.
    void EncryptBlocks(uint8_t* data, size_t length) const;
    void DecryptBlocks(uint8_t* data, size_t length) const;

private:
    uint32_t F(uint32_t x) const;

    uint32_t p_[18];
    uint32_t s_[4][256];
};
