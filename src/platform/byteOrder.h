// Little-endian field encoding for every stored form. Values are written field by field at
// their natural width, never as a struct image, so the bytes are the same on every machine.
//
// Two layers: load/store on a byte pointer (for in-memory records), and put/get on a stream
// (cTape or cFileStream, anything with write(bytes, n), read(bytes, n) and status()).
// get* leaves the target untouched unless the whole field was read.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::endian::native == std::endian::little, "stored forms assume a little-endian host");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8, "doubles must be IEEE-754 binary64");
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "floats must be IEEE-754 binary32");

namespace le {
inline void storeU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void storeU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void storeU64(uint8_t* p, uint64_t v) { storeU32(p, uint32_t(v)); storeU32(p + 4, uint32_t(v >> 32)); }
inline void storeI16(uint8_t* p, int16_t v) { storeU16(p, uint16_t(v)); }
inline void storeI32(uint8_t* p, int32_t v) { storeU32(p, uint32_t(v)); }
inline void storeF32(uint8_t* p, float v) { storeU32(p, std::bit_cast<uint32_t>(v)); }
inline void storeF64(uint8_t* p, double v) { storeU64(p, std::bit_cast<uint64_t>(v)); }

inline uint16_t loadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t loadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint64_t loadU64(const uint8_t* p) { return uint64_t(loadU32(p)) | (uint64_t(loadU32(p + 4)) << 32); }
inline int16_t loadI16(const uint8_t* p) { return int16_t(loadU16(p)); }
inline int32_t loadI32(const uint8_t* p) { return int32_t(loadU32(p)); }
inline float loadF32(const uint8_t* p) { return std::bit_cast<float>(loadU32(p)); }
inline double loadF64(const uint8_t* p) { return std::bit_cast<double>(loadU64(p)); }
}  // namespace le

// Writers: nothing happens while the stream's status is set (the stream's own rule).
template <class S> S& putU8(S& s, uint8_t v) { s.write(&v, 1); return s; }
template <class S> S& putI8(S& s, int8_t v) { return putU8(s, uint8_t(v)); }
template <class S> S& putU16(S& s, uint16_t v) { uint8_t b[2]; le::storeU16(b, v); s.write(b, 2); return s; }
template <class S> S& putI16(S& s, int16_t v) { return putU16(s, uint16_t(v)); }
template <class S> S& putU32(S& s, uint32_t v) { uint8_t b[4]; le::storeU32(b, v); s.write(b, 4); return s; }
template <class S> S& putI32(S& s, int32_t v) { return putU32(s, uint32_t(v)); }
template <class S> S& putF32(S& s, float v) { uint8_t b[4]; le::storeF32(b, v); s.write(b, 4); return s; }
template <class S> S& putF64(S& s, double v) { uint8_t b[8]; le::storeF64(b, v); s.write(b, 8); return s; }

namespace le::detail {
template <class S, class T, size_t N, class Load>
S& getField(S& s, T& v, Load load) {
    if (s.status() != 0) return s;
    uint8_t b[N];
    s.read(b, N);
    if (s.status() == 0) v = load(b);
    return s;
}
}  // namespace le::detail

template <class S> S& getU8(S& s, uint8_t& v) { return le::detail::getField<S, uint8_t, 1>(s, v, [](const uint8_t* p) { return p[0]; }); }
template <class S> S& getI8(S& s, int8_t& v) { return le::detail::getField<S, int8_t, 1>(s, v, [](const uint8_t* p) { return int8_t(p[0]); }); }
template <class S> S& getU16(S& s, uint16_t& v) { return le::detail::getField<S, uint16_t, 2>(s, v, le::loadU16); }
template <class S> S& getI16(S& s, int16_t& v) { return le::detail::getField<S, int16_t, 2>(s, v, le::loadI16); }
template <class S> S& getU32(S& s, uint32_t& v) { return le::detail::getField<S, uint32_t, 4>(s, v, le::loadU32); }
template <class S> S& getI32(S& s, int32_t& v) { return le::detail::getField<S, int32_t, 4>(s, v, le::loadI32); }
template <class S> S& getF32(S& s, float& v) { return le::detail::getField<S, float, 4>(s, v, le::loadF32); }
template <class S> S& getF64(S& s, double& v) { return le::detail::getField<S, double, 8>(s, v, le::loadF64); }

// Blocks of doubles, field by field through a small buffer. `emit(bytes, count)` takes each
// encoded piece; `take(bytes, count)` fills one and answers how many bytes it read. Decoding
// stops at the first short piece and answers the count of whole doubles stored.
namespace le {
constexpr size_t blockPiece = 512;

template <class Emit>
void encodeF64Block(const double* v, size_t n, Emit emit) {
    uint8_t b[8 * blockPiece];
    while (n > 0) {
        const size_t k = n < blockPiece ? n : blockPiece;
        for (size_t i = 0; i < k; ++i) storeF64(b + 8 * i, v[i]);
        if (!emit(b, 8 * k)) return;
        v += k;
        n -= k;
    }
}

template <class Take>
size_t decodeF64Block(double* v, size_t n, Take take) {
    uint8_t b[8 * blockPiece];
    size_t done = 0;
    while (done < n) {
        const size_t k = n - done < blockPiece ? n - done : blockPiece;
        const size_t got = take(b, 8 * k);
        for (size_t i = 0; i < got / 8; ++i) v[done + i] = loadF64(b + 8 * i);
        done += got / 8;
        if (got < 8 * k) break;
    }
    return done;
}
}  // namespace le

template <class S> S& putF64Block(S& s, const double* v, size_t n) {
    le::encodeF64Block(v, n, [&](const uint8_t* b, size_t k) {
        s.write(b, k);
        return s.status() == 0;
    });
    return s;
}
// The stream's own rule for a short read: the status is set.
template <class S> S& getF64Block(S& s, double* v, size_t n) {
    le::decodeF64Block(v, n, [&](uint8_t* b, size_t k) -> size_t {
        if (s.status() != 0) return 0;
        s.read(b, k);
        return s.status() == 0 ? k : 0;
    });
    return s;
}
