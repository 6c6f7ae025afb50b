/*
 * Sends three-part coefficient downloads through the message handler and compares entries of the
 * shared table TRK_PARA, which keeps its state from one download to the next.
 */
#include "sp_app/trk_service/qslac/coefficients.h"

#include <gmock/gmock.h>

#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

using testing::ElementsAre;

// A part of variant 0 whose data count up from `first`.
void download(uint8_t part, uint8_t first) {
  constexpr size_t part_at = 11;
  mpsp_frame frame{0x7E, 0x80, 0, 0, command_frame_size, 0, 27, 6, 0x08, 0x08, 0, part};
  for (size_t at = part_at + 1; at < frame.size(); ++at) frame[at] = first++;
  mid_8_subid_8(mid_msg_rec(frame));
}

std::vector<uint8_t> data_of(size_t entry) {
  const os::ConstBytes bytes = TRK_PARA[entry].bytes();
  return {bytes.begin(), bytes.end()};
}

TEST(TrunkCoefficients, OnlyAWholeDownloadFillsTheWorkingBlock) {
  const std::vector<uint8_t> before = data_of(0);
  download(0, 1);
  // Part 255 closes the download, so coming before part 1 it must leave the table as it was.
  download(255, 45);
  download(1, 23);
  EXPECT_EQ(data_of(0), before);

  download(0, 1);
  download(1, 23);
  download(255, 45);
  EXPECT_THAT(data_of(0), ElementsAre(1, 2));
  // This entry straddles two parts: 20 to 22 end part 0, 23 to 31 begin part 1.
  EXPECT_THAT(data_of(3), ElementsAre(20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
  EXPECT_THAT(data_of(10), ElementsAre(65));
}

}  // namespace
}  // namespace sp
