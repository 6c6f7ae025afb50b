/*
 * Builds the objects of an access from small configuration records and checks the result code and
 * the number of links. `again` marks a restart, which needs an earlier build of the same access,
 * while a first build is accepted only once. The objects outlast a test, so the two tests use
 * different accesses.
 */
#include "isdn_kit/q931/objects.h"

#include <gtest/gtest.h>

#include "brm_v/appl/init/config_records.h"

namespace brm {
namespace {

using enum NsBuildResult;

NsBuildResult build(uint8_t nai, AccessMode mode, bool again, uint8_t kind = 1) {
  std::array<uint8_t, ns_config_rec::size> record{};
  record[ns_config_rec::access] = nai;
  record[ns_config_rec::access_kind] = kind;
  record[ns_config_rec::mode] = os::raw(mode);
  record[ns_config_rec::two_way_calls] = 5;
  return ns_build_object(record, again);
}

TEST(NsObjects, RestartsMoveTheLinksAndTakeNoMemory) {
  ASSERT_EQ(build(0, AccessMode::network, false), built);
  // Each round goes from nine links to two and back, so links lost in a restart would add up over
  // a hundred rounds.
  for (int restart = 0; restart < 100; ++restart) {
    ASSERT_EQ(build(0, AccessMode::user, true), built);
    EXPECT_EQ(ns_links_in_use(0), 2);
    EXPECT_FALSE(ns_serves_end_point(0, 9));
    ASSERT_EQ(build(0, AccessMode::network, true), built);
    EXPECT_EQ(ns_links_in_use(0), 9);
    EXPECT_TRUE(ns_serves_end_point(0, 9));
  }
}

TEST(NsObjects, Refusals) {
  EXPECT_EQ(build(12, AccessMode::user, false), bad_access);
  EXPECT_EQ(build(3, AccessMode::user, true), conflict) << "never configured";
  ASSERT_EQ(build(3, AccessMode::user, false, 2), built);
  EXPECT_EQ(build(3, AccessMode::user, false, 2), conflict) << "configured twice";
  EXPECT_EQ(build(3, AccessMode::network, true), conflict) << "two links cannot become nine";
}

}  // namespace
}  // namespace brm
