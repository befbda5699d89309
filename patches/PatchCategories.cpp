/*
 * Keeps the fixed category list in one function-local static, so callers share the same vector by
 * reference.
 */
#include "PatchCategories.h"

namespace xdsp
{
const std::vector<std::string>& getCategories()
{
    static const std::vector<std::string> categories {
        "", "Bass", "Keys", "E.Piano", "Organ", "Brass", "Strings", "Pad", "Lead",
        "Bell", "Pluck", "Synth", "Perc", "FX", "Vox", "Arp", "Other",
    };
    return categories;
}
} // namespace xdsp
