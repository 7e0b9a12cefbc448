#pragma once
// Copies of the short runs of bytes a reader handles most (names, values,
// texts between references) without a call to memcpy, which costs more than
// most of them.

#include <cstddef>
#include <cstdint>
#include <cstring>

// Up to 32 bytes: loads and stores that may overlap and never reach beyond
// either end of the run.
[[gnu::always_inline]] inline void copyShortByteRun(char* to, const char* from, std::size_t n)
{
    if (n > 16) {
        char head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + n - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + n - 16, tail, 16);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Any length: a longer run goes to memcpy.
[[gnu::always_inline]] inline void copyByteRun(char* to, const char* from, std::size_t n)
{
    if (n > 32)
        std::memcpy(to, from, n);
    else
        copyShortByteRun(to, from, n);
}
