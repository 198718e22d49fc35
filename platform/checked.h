#pragma once
// Overflow-checked 32-bit arithmetic and range-checked fixed arrays.
#include <array>
#include <cstdint>

#include "platform/errors.h"

namespace vantle {

inline int32_t checkedAdd(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

inline int32_t checkedSub(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

inline int32_t checkedMul(int32_t a, int32_t b)
{
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

// A 64-bit intermediate narrowed to 32 bits, as an assignment with range checking does.
inline int32_t checkedNarrow(int64_t v)
{
    if (v < INT32_MIN || v > INT32_MAX) throw ERangeError();
    return static_cast<int32_t>(v);
}

// Fixed array indexed Lo..Hi; any other index is a range error.
template <typename T, int Lo, int Hi>
class FixedArray {
    static_assert(Hi >= Lo);
public:
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static constexpr int size = Hi - Lo + 1;

    T& operator[](int i) { check(i); return items_[i - Lo]; }
    const T& operator[](int i) const { check(i); return items_[i - Lo]; }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    void fill(const T& v) { items_.fill(v); }

private:
    static void check(int i) { if (i < Lo || i > Hi) throw ERangeError(); }
    std::array<T, size> items_{};
};

} // namespace vantle
