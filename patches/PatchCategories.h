#pragma once

#include <string>
#include <vector>

namespace xdsp
{
// The 17 patch categories, entry 0 the empty text (no category). Built on the first call;
// any thread may call it.
const std::vector<std::string>& getCategories();
} // namespace xdsp
