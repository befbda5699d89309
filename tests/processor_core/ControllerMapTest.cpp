#include "processor/core/ControllerMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
struct Target
{
    int id;
};
using Map = ControllerMap<Target>;
} // namespace

TEST (ControllerMap, CodesAreChannelAndController)
{
    auto map = std::make_unique<Map>();
    Target a { 1 }, b { 2 };

    // (channel << 8) | controller, channels 1..16, controllers 0..127; nothing else.
    for (int code : { 0x100, 0x107, 0x207, 0x107F, 0x1000 + 127 })
        EXPECT_TRUE (Map::isValidCode (code)) << code;
    for (int code : { -1, 0, 7, 0xFF, 0x180, 0x1FF, 0x1080, 0x1100, 0x7FFFFFFF })
    {
        EXPECT_FALSE (Map::isValidCode (code)) << code;
        EXPECT_FALSE (map->set (code, &a)) << code;
        EXPECT_EQ (map->find (code), nullptr) << code;
    }
    EXPECT_EQ (map->size(), 0);

    // One code drives one target; learning it again moves it.
    ASSERT_TRUE (map->set (0x214, &a));  // controller 20 on channel 2
    EXPECT_EQ (map->find (0x214), &a);
    EXPECT_EQ (map->find (0x114), nullptr);  // the same controller on channel 1
    map->set (0x214, &b);
    EXPECT_EQ (map->find (0x214), &b);
    EXPECT_FALSE (map->hasTarget (&a));

    // A target may have several codes; removing the target removes them all.
    map->set (0x214, &a);
    map->set (0x215, &a);
    map->set (0x1001, &b);
    EXPECT_EQ (map->size(), 3);
    std::vector<std::pair<int, int>> seen;
    map->forEach ([&seen] (int code, Target* t) { seen.emplace_back (code, t->id); });
    EXPECT_EQ (seen, (std::vector<std::pair<int, int>> { { 0x214, 1 }, { 0x215, 1 }, { 0x1001, 2 } }));
    map->removeTarget (&a);
    EXPECT_EQ (map->size(), 1);
    EXPECT_TRUE (map->hasTarget (&b));
    map->remove (0x1001);
    EXPECT_EQ (map->size(), 0);

    map->set (0x101, &a);
    map->clear();
    EXPECT_EQ (map->find (0x101), nullptr);
}
