#include "sp_app/sli_service/caller_id.h"

#include <string>

#include <gtest/gtest.h>

#include "sp_app/sli_service/stations.h"

namespace sp {
namespace {

constexpr SystemPort station{70};

void send_part(uint8_t part, const std::string& text, int length_change = 0) {
  mpsp_frame frame{'~', 0x80};
  os::put_le16(frame, 2, station.value);
  os::put_le16(frame, 4, 12 + text.size() + length_change);
  frame[10] = part;
  std::copy(text.begin(), text.end(), frame.begin() + 12);
  mid_C_subid_3(mid_msg_rec(frame));
}

// "2:1234": the type, then the value.
std::string shown(const CidParameter& parameter) {
  return std::to_string(os::raw(parameter.type)) + ":" +
         std::string(parameter.text().begin(), parameter.text().end());
}

class GeneratorSlot : public testing::Test {
 protected:
  GeneratorSlot() { slot.station = station; }
  cid_tx_slot_rec& slot = cidTxData[2];
};

TEST_F(GeneratorSlot, TakesTheThreeParts) {
  using namespace std::string_literals;
  const struct {
    std::string number, date_time, name;
    std::string expected;
  } cases[] = {
      {"0123      ", "01011230", "Ann Lee\xFF \xFF", "2:0123 1:01011230 7:Ann Lee"},
      {"12345678901234567890", "0101123059", "A name of 22 letters..",
       "2:123456789012345 1:01011230 7:A name of 22 letters"},
      {"\xF0", "\xF1", "\xF2xyz", "4:P 1:\xF1 8:C"},
      {"\0"s, "\0"s, "\0"s, "4:O 1: 8:O"},
      {"", "  ", "   ", "2: 1: 7:"},
  };
  for (const auto& c : cases) {
    slot.complete = false;
    send_part(1, c.number);
    send_part(2, c.date_time);
    EXPECT_FALSE(slot.complete);
    send_part(255, c.name);
    EXPECT_TRUE(slot.complete);
    EXPECT_EQ(shown(slot.caller.number) + " " + shown(slot.caller.date_time) + " " + shown(slot.caller.name),
              c.expected);
  }
}

TEST_F(GeneratorSlot, TakesTheLastPartForWhicheverIsNext) {
  send_part(1, "12");
  send_part(255, "Someone Else");
  EXPECT_EQ(shown(slot.caller.date_time), "1:Someone ");

  send_part(255, "Ann");
  slot.complete = false;
  send_part(255, "Once too often");
  EXPECT_FALSE(slot.complete);
  EXPECT_EQ(shown(slot.caller.name), "7:Ann");
}

TEST_F(GeneratorSlot, IgnoresWhatLiesBehindTheLength) {
  send_part(1, "\xF0", -3);
  send_part(2, "01011230");
  send_part(255, "Annie", -2);
  EXPECT_EQ(shown(slot.caller.number), "2:");
  EXPECT_EQ(shown(slot.caller.name), "7:Ann");
}

}  // namespace
}  // namespace sp
