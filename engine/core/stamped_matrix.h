// A 4x4 transform that carries a stamp naming its value, so that readers which keep
// something worked out from it (or skip it where it is the identity) compare eight bytes
// instead of 128.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A matrix that carries a stamp naming its value: every assignment of a new value takes a
// stamp no value had before, and copying the matrix copies its stamp with it, so the same
// stamp always means the same value, bit for bit, even across whole-record copies. Readers
// that keep something worked out from it compare stamps instead of the 128 bytes. It can
// only be written whole: an element written in place would keep a stale stamp. The
// identity (bit for bit) always has stamp 0, whichever way it was written, so that records
// of them need no start-up code and a point need not go through one (isIdentity).
class StampedM4 {
public:
    using Matrix = std::array<double, 16>;
    static constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr StampedM4() = default;
    explicit StampedM4(const Matrix& m) : m_(m), stamp_(stampOf(m)) {}
    // The same value written again keeps its stamp: what was worked out from it still holds.
    StampedM4& operator=(const Matrix& m)
    {
        if (std::memcmp(m_.data(), m.data(), sizeof m_) != 0) {
            m_ = m;
            stamp_ = stampOf(m);
        }
        return *this;
    }
    operator const Matrix&() const { return m_; }
    const Matrix& value() const { return m_; }
    double operator[](size_t i) const { return m_[i]; }
    uint64_t stamp() const { return stamp_; }
    bool isIdentity() const { return stamp_ == 0; }
    friend bool operator==(const StampedM4& a, const Matrix& b) { return a.m_ == b; }

private:
    static uint64_t stampOf(const Matrix& m)
    {
        return std::memcmp(m.data(), kIdentity.data(), sizeof m) == 0 ? 0 : nextStamp();
    }
    static uint64_t nextStamp();
    Matrix m_ = kIdentity;
    uint64_t stamp_ = 0;
};
