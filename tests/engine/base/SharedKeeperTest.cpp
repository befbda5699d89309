#include "engine/base/SharedKeeper.h"

#include <gtest/gtest.h>

#include <memory>

TEST (SharedKeeper, FreesAnObjectOnlyOnceNobodyElseHoldsIt)
{
    SharedKeeper<int> keeper;
    auto a = std::make_shared<int> (1);
    std::weak_ptr<int> watch = a;
    keeper.keep (a);
    keeper.keep (a);  // kept once
    keeper.keep (nullptr);
    EXPECT_EQ (keeper.size(), 1u);

    auto voice = a;   // a voice still plays it
    a.reset();
    keeper.collect();
    EXPECT_FALSE (watch.expired());

    voice.reset();    // the voice lets go: the keeper, not the voice, holds the last reference
    EXPECT_FALSE (watch.expired());
    keeper.collect();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (keeper.size(), 0u);
}
