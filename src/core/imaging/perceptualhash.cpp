/*
 * Turns a 9 x 8 grey grid into a 64-bit hash, counts how many bits two hashes differ in, writes
 * hashes as hex text and reads them back, and sorts photos into groups linked by small distances.
 * Grouping compares every pair of hashes.
 */
#include "imaging/perceptualhash.h"

#include <bit>
#include <cstdio>
#include <numeric>

namespace albumist::images {

uint64_t DifferenceHash(const unsigned char* grey) {
  uint64_t hash = 0;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      // Rows are 9 pixels wide, so each row gives 8 neighbour comparisons; the first pair lands in
      // bit 63 and the last in bit 0.
      const unsigned char* pixel = grey + row * 9 + column;
      hash = hash << 1 | (pixel[0] > pixel[1] ? 1 : 0);
    }
  return hash;
}

int HashDistance(uint64_t a, uint64_t b) { return std::popcount(a ^ b); }

std::string HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::optional<uint64_t> ParseHashText(const std::string& text) {
  if (text.size() != 16) return std::nullopt;
  uint64_t hash = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return std::nullopt;
    // Upper-case digits fall through to nullopt, so only text in HashText's form parses back.
    hash = hash << 4 | digit;
  }
  return hash;
}

std::vector<int> GroupNearDuplicates(const std::vector<uint64_t>& hashes, int maxDistance) {
  // Union-find: a few hundred photos make every pair cheap.
  std::vector<size_t> parent(hashes.size());
  std::iota(parent.begin(), parent.end(), size_t{0});
  auto root = [&parent](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (size_t i = 0; i < hashes.size(); ++i)
    for (size_t j = i + 1; j < hashes.size(); ++j)
      if (HashDistance(hashes[i], hashes[j]) <= maxDistance) {
        const size_t a = root(i), b = root(j);
        // Hanging the larger root under the smaller keeps each set's root at its smallest index.
        // For example, distances A-B 4, B-C 8 and A-C 12 still put all three photos in one group
        // through B.
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
      }
  std::vector<int> groups(hashes.size());
  std::vector<int> numberOfRoot(hashes.size(), 0);
  int next = 0;
  for (size_t i = 0; i < hashes.size(); ++i) {
    int& number = numberOfRoot[root(i)];
    // Roots are first met in index order, so groups are numbered from 1 by their first photo.
    if (number == 0) number = ++next;
    groups[i] = number;
  }
  return groups;
}

}  // namespace albumist::images
