#pragma once
// Near-duplicate photos by their difference hash: 64 bits, one per pair of neighbouring pixels
// of a 9 x 8 grey copy, set where the left one is brighter. Re-encoding, a little brightening or a
// slight crop move few bits; another photo moves about half of them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace albumist::images {

// At most this many differing bits: the same photo.
inline constexpr int kNearDuplicateDistance = 10;

// `grey` holds 9 x 8 pixels, row by row.
uint64_t DifferenceHash(const unsigned char* grey);
int HashDistance(uint64_t a, uint64_t b);
// 16 lower-case hex digits, and back; nullopt for any other text.
std::string HashText(uint64_t hash);
std::optional<uint64_t> ParseHashText(const std::string& text);

// A group number per photo, counted from 1 in the order of each group's first photo: photos
// within the distance of each other, directly or through a chain of such photos, share one.
std::vector<int> GroupNearDuplicates(const std::vector<uint64_t>& hashes, int maxDistance = kNearDuplicateDistance);

}  // namespace albumist::images
