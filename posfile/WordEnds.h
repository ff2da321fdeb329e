#pragma once
// Finding where the n-th whitespace-separated word of a text ends without
// looking at the words: the threads of a Make run find their scenes in the
// position file this way, and parse them apart.
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {

// White space of the C locale: blanks, tabs and line ends all separate words.
constexpr bool IsWordSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

namespace word_ends {

#if defined(__SSE2__)
// One bit a byte of the 64 at p: set for white space.
inline std::uint64_t SpaceBits(const char* p)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i blank = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
        // \t \n \v \f \r are 9 to 13; bytes from 0x80 on compare as negative.
        const __m128i control =
            _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(8)), _mm_cmplt_epi8(v, _mm_set1_epi8(14)));
        bits |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(blank, control))))
                << (16 * i);
    }
    return bits;
}
#endif

// The set bits of x, counted without a library call: without the processor's
// own instruction std::popcount calls one, which would take most of the time.
constexpr int SetBits(std::uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

} // namespace word_ends

// Counts down `count` (> 0) over the words that end in [first, last): a word
// ends where white space follows it inside [first, last), so a word that
// runs up to `last` is not counted, nor one that ends just before `first`.
// Gives the place just after the word that brought `count` to 0 (the white
// space that ends it), or else `last`, with `count` lowered by the words
// that end there.
inline const char* AfterWords(const char* first, const char* last, std::int64_t& count)
{
    const char* p = first;
    bool spaceBefore = true;  // a word that ends at `first` was counted before
#if defined(__SSE2__)
    // 64 bytes at a time: a word ends at white space after a byte that is none.
    for (; last - p >= 64; p += 64) {
        const std::uint64_t spaces = word_ends::SpaceBits(p);
        std::uint64_t ends = spaces & ~(spaces << 1 | static_cast<std::uint64_t>(spaceBefore));
        spaceBefore = spaces >> 63 != 0;
        const int n = word_ends::SetBits(ends);
        if (n < count) {
            count -= n;
            continue;
        }
        for (; count > 1; --count)
            ends &= ends - 1;  // the lowest end passed
        count = 0;
        return p + std::countr_zero(ends);
    }
#endif
    for (; p < last; ++p) {
        const bool space = IsWordSpace(*p);
        if (space && !spaceBefore && --count == 0)
            return p;
        spaceBefore = space;
    }
    return p;
}

} // namespace rv
