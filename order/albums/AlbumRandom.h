#pragma once
// The one random generator of the photo-book builder and of the preview
// books: a small generator whose whole state is one 32-bit seed, so that a
// preview's page models and backgrounds can be made again by putting its
// seed back. Main thread only, like the builder.

#include <cstdint>

namespace AlbumRandom {
// The generator's state; reading it and setting it back later repeats the
// same draws.
std::int32_t Seed();
void SetSeed(std::int32_t seed);
// A number from 0 to range - 1 (0 for a range below 1); advances the state.
int Bounded(int range);
} // namespace AlbumRandom
