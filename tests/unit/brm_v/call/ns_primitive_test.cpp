// Call control and the kit share this writer and reader, so only a look at the bytes can show them wrong.
#include "brm_v/appl/init/ns_primitive.h"

#include <array>

#include <gmock/gmock.h>

namespace brm {
namespace {

using testing::ElementsAre;

class NsPrimitive : public testing::Test {
 protected:
  std::vector<uint8_t> bytes(size_t from, size_t to) const {
    return {area.begin() + from, area.begin() + to};
  }

  std::array<uint8_t, 512> area{};
};

TEST_F(NsPrimitive, AFlagSharesItsOffsetWithTheNextInstance) {
  NsWriter writer{NS_CONN_RQ, area};
  writer.add_flag(Ie::sending_complete);
  // The flag takes no space, so both offsets are 20. The limit lets two of the three characters
  // through, and the count of 3 includes the closing zero.
  writer.add_text(Ie::called_subaddress, {0, 0}, std::array<uint8_t, 3>{'5', '6', '7'}, 2);
  EXPECT_EQ(area[0], 20);
  EXPECT_EQ(area[11], 20);
  EXPECT_THAT(bytes(20, writer.size()), ElementsAre(0, 0, 0, 3, '5', '6', 0));
}

TEST_F(NsPrimitive, InstancesOfOneElementAreAlignedAndChained) {
  NsWriter writer{NS_RESTART_RS, area};
  for (const uint8_t channel : {1, 2}) writer.add_counted(Ie::channel, {0, 1, 0, channel, 0, 0, 0}, {});
  // Byte 0 leads to 8, where the link of the first instance holds 20, the aligned offset of the
  // second; the 0 there ends the chain.
  EXPECT_THAT((std::array{area[0], area[8], area[20]}), ElementsAre(8, 20, 0));

  const IeView second = NsReader{NS_RESTART_IN, area}.first(Ie::channel).next();
  EXPECT_EQ(second[ie::channel::selection], 2);
  EXPECT_FALSE(second.next());
}

TEST_F(NsPrimitive, AnElementBeyondTheReachOfALinkIsLeftOut) {
  NsWriter writer{NS_USER_INFO_RQ, area};
  // With 8 bytes ahead of its data the element runs from 4 to 256. An offset is one byte and can't
  // hold 256, so the element after it is dropped.
  writer.add_facility(1, std::array<uint8_t, 244>{});
  writer.add_counted(Ie::user_user, {4}, {});
  EXPECT_THAT(bytes(0, 4), ElementsAre(0, 0, 4, 0));
  EXPECT_EQ(writer.size(), 256);
}

}  // namespace
}  // namespace brm
