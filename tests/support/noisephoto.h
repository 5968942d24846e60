#pragma once
// Photos of colour noise. Noise compresses badly, so a photo is about as large as a camera's of
// its size, and a cut file of one lacks most of its rows.
#include <string>

namespace albumist::test {

// The encoded photo: PNG for the extension ".png" (any case), JPEG (quality 90, full colour resolution)
// otherwise; `progressive` makes an interlaced PNG or a progressive JPEG. One seed gives the same
// pixels every time.
std::string NoisePhoto(int width, int height, const std::string& extension, unsigned seed, bool progressive = false);

// That photo written to `path`, encoded by its extension and seeded by its file name, so that
// photos of different names differ.
void WriteNoisePhoto(const std::string& path, int width, int height, bool progressive = false);

}  // namespace albumist::test
