#include "order/albums/AlbumRandom.h"

#include <QRandomGenerator>

namespace {
// Starts from a random state, so that books differ from run to run unless a
// seed is put back.
std::uint32_t& state()
{
    static std::uint32_t value = QRandomGenerator::global()->generate() & 0x7FFFFFFFu;
    return value;
}
} // namespace

namespace AlbumRandom {

std::int32_t Seed()
{
    return std::int32_t(state());
}

void SetSeed(std::int32_t seed)
{
    state() = std::uint32_t(seed);
}

int Bounded(int range)
{
    // Linear congruential step; the high bits scale to the range.
    state() = state() * 134775813u + 1u;
    if (range <= 1)
        return 0;
    return int((std::uint64_t(state()) * std::uint64_t(range)) >> 32);
}

} // namespace AlbumRandom
