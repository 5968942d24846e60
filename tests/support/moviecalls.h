#pragma once
// What a designer page sends its host, as tests write it.
#include <string>
#include <vector>

#include "model/printingorder.h"

namespace albumist::test {

// A movie call with the given texts as its string arguments.
std::string Invoke(const std::string& name, const std::vector<std::string>& texts = {});

// Prints as the photo-print page adds them to its order: one print of two 6-inch copies per photo.
void AddPrints(TPrintingOrder& order, const std::vector<std::string>& photos);
// An order of such prints as the page writes it.
std::string PrintOrderXml(const std::vector<std::string>& photos);

}  // namespace albumist::test
