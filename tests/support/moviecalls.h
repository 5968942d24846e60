#pragma once
// What a designer page sends its host, as tests write it.
#include <string>
#include <vector>

namespace albumist::test {

// A movie call with the given texts as its string arguments.
std::string Invoke(const std::string& name, const std::vector<std::string>& texts = {});

// A photo-print order as the photo-print page writes it: one print of two 6-inch copies per photo.
std::string PrintOrderXml(const std::vector<std::string>& photos);

}  // namespace albumist::test
