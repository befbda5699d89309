/*
 * Pins the category list to seventeen texts in order, the first one empty, and to one shared
 * object across calls.
 */
#include "patches/PatchCategories.h"

#include <gtest/gtest.h>

TEST (PatchCategories, SeventeenTextsInOrder)
{
    const std::vector<std::string> expected {
        "", "Bass", "Keys", "E.Piano", "Organ", "Brass", "Strings", "Pad", "Lead",
        "Bell", "Pluck", "Synth", "Perc", "FX", "Vox", "Arp", "Other",
    };
    EXPECT_EQ (xdsp::getCategories(), expected);
    EXPECT_EQ (&xdsp::getCategories(), &xdsp::getCategories());
}
