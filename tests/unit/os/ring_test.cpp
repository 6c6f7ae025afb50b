/*
 * Checks that a ring of four slots takes three entries and refuses a fourth.
 */
#include "os/ring.h"

#include <gtest/gtest.h>

namespace os {
namespace {

TEST(Ring, RefusesTheNewEntryWhenFullWhereverItsIndexesStand) {
  Ring<int, 4> ring;
  // Three entries a lap in four slots make each lap begin one slot further back.
  for (int lap = 0; lap < 5; ++lap) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ring.push(lap + i));
    EXPECT_FALSE(ring.push(99));
    EXPECT_EQ(ring.size(), 3U);
    EXPECT_EQ(ring.peek(2), lap + 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ring.pop(), lap + i);
    EXPECT_EQ(ring.pop(), std::nullopt);
  }
}

}  // namespace
}  // namespace os
