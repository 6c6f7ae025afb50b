#include "sp_app/sli_service/linechip/bbd.h"

#include <vector>

#include <gtest/gtest.h>

#include "sp_app/sli_service/linechip/placeholders.h"

namespace sp {
namespace {

using Set = std::vector<uint8_t>;

Set operator+(Set first, const Set& second) {
  for (const uint8_t byte : second) first.push_back(byte);
  return first;
}

Set master(uint8_t family = 'D', uint8_t magic = '!') {
  return {0, 0x0A, 0, 1, 0, 0, 0, 99, magic, 'b', 'b', 'd', family, 'X', 'T', '!', 0, 0, 0, 0};
}
Set ring(uint8_t value) { return {0x10, 0x03, 0, 1, 0, 0, 0, 1, value}; }
Set end() { return Set(8); }

TEST(Bbd, TheCheckNamesWhatIsWrong) {
  constexpr auto placeholder = placeholder_set<54>(BbdFamily::duslic, 0, {{BbdTag::ring_config, 1, 18}});
  const std::pair<Set, unsigned> cases[] = {
      {Set(placeholder.begin(), placeholder.end()), 256},
      {master() + ring(1) + end(), 256},
      {{}, 257},
      {ring(1) + end(), 258},
      {master('D', '?') + ring(1) + end(), 259},
      {ring(1) + master() + end(), 260},
      {master('V') + ring(1) + end(), 261},
      {master() + ring(1) + master() + end(), 262},
      {master() + ring(1), 263},
      {master() + ring(1) + end() + end(), 264},
      {master() + ring(1) + end() + Set{0x10}, 265},
      {master() + end() + Set{0x10, 0x03, 0, 1, 0xFF, 0xFF, 0xFF, 0xF8}, 265},
  };
  for (const auto& [set, verdict] : cases) {
    EXPECT_EQ(os::raw(bbd_check_integrity(set, BbdFamily::duslic)), verdict);
    EXPECT_EQ(bbd_is_well_framed(set), verdict != 265);
  }
}

TEST(Bbd, ADownloadTakesTenBlocksOfATagFromItsOwnSections) {
  Set set = master() + ring(0) + master('V') + ring(77) + master();
  for (uint8_t n = 1; n < 12; ++n) set = set + ring(n);
  constexpr BbdTag tags[] = {BbdTag::basic_config, BbdTag::ring_config};

  Set applied;
  const auto result = bbd_apply_blocks(set, BbdFamily::duslic, tags, [&](const bbd_block_ref& block) {
    applied.push_back(block.data[0]);
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(applied, (Set{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace sp
