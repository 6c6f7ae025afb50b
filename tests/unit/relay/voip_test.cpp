/*
 * Exercises both directions of the VOIP link of one card. Segments from send() are collected by
 * key into frames, which next_frame() takes from the table of the link. Received bytes go through
 * VoipParser, and sp_to_mp_voip_msg() cuts the finished frame into segments for the call task.
 */
#include <gtest/gtest.h>

#include "os/task_fifo.h"
#include "sim/kernel/files.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/relay/relay.h"
#include "sp_app/relay/voip_link.h"

namespace sp {
namespace {

using Bytes = std::vector<uint8_t>;

class Voip : public testing::Test {
 protected:
  static constexpr Slot slot{1};

  Voip() {
    cardtb[slot] = CardType::mgi_legacy;
    LP_CARD_STS[slot] = true;
    ini_VOIPTB();
  }

  // The payload is the segment's number over and over.
  static void send(uint8_t key, uint8_t number, uint16_t length = 32) {
    mpsp_frame frame;
    frame.fill(number);
    // The payload starts at byte 12, behind key and number, so a segment of length 32 carries 34 -
    // 12 = 22 bytes of it.
    os::task_msg_hdr{.port = 64, .length = static_cast<uint16_t>(length + 2), .id = 0x3B}.write(frame);
    frame[10] = key;
    mid_3B_subid_0(mid_msg_rec(frame));
  }

  static Bytes next_frame() {
    const auto frame = voip_link(slot)->VOIP_TABLE.pop();
    return frame ? Bytes(frame->on_the_wire().begin(), frame->on_the_wire().end()) : Bytes{};
  }
};

TEST_F(Voip, ALastSegmentAloneIsAFrame) {
  send('A', 0xFF, 13);
  EXPECT_EQ(next_frame(), (Bytes{0x7E, 0, 11, 0x86, 0, 0x80, 0, 10, 0xFF, 0xFF, 0xFF, 0, 0x81}));
}

TEST_F(Voip, TwoStreamsAreCollectedSideBySide) {
  send('A', 0);
  send('B', 0);
  send('C', 0);
  send('B', 2);
  send('A', 1);
  send('C', 0xFF, 20);
  send('A', 0xFF, 20);
  send('B', 0xFF, 20);

  const Bytes first = next_frame();
  // Segments 0, 1 and the last of stream A give 22 + 22 + 10 bytes, and the framing adds 9.
  ASSERT_EQ(first.size(), 61U + 2);
  EXPECT_EQ(std::count(first.begin(), first.end(), 1), 22);
  // Segment 2 of stream B came without segment 1 and is left out: 22 + 10 + 9 = 41.
  EXPECT_EQ(next_frame().size(), 39U + 2);
  // C began while A and B were both being collected, so neither of its segments leads to a frame.
  EXPECT_TRUE(next_frame().empty());
}

TEST_F(Voip, AMessageTooLongForAFrameIsDropped) {
  // Twenty segments in proper order make 440 bytes. The last segment must not send off a shortened
  // frame.
  for (uint8_t number = 0; number < 20; ++number) send('A', number);
  send('A', 0xFF);
  EXPECT_TRUE(next_frame().empty());
}

TEST_F(Voip, TheParserFindsItsWayBackAndFramesBecomeReports) {
  os::os_make_fifo_sp();
  VoipParser parser;
  for (const uint8_t byte : {0x7E, 0x00, 0x02}) parser.take(byte);
  EXPECT_EQ(parser.state(), VoipParser::State::lost);

  // The length counts all but the two marks: 36 bytes here and the closing 0x81 make 37, less 2 is
  // 35.
  Bytes bytes{0x7E, 0x00, 35, 0x86, 0x00, 0x80, 0x00, 34, 6, 0x82};
  bytes.resize(36, 0x55);
  // The lost parser needs an end mark before it accepts the next 0x7E as a start.
  parser.take(0x81);
  for (const uint8_t byte : bytes) ASSERT_EQ(parser.take(byte), VoipParser::Result::more);
  ASSERT_EQ(parser.take(0x81), VoipParser::Result::complete);

  sp_to_mp_voip_msg(slot, parser.frame());
  Bytes head(13);
  const auto call = sim::Fifo::find("/qp5300/sys/fifo/sp/call_tx");
  call->read(head);
  EXPECT_EQ(head, (Bytes{0x7E, 0x80, 64, 0, 32, 0, 6, 0x16, 0x49, 0, 0x55, 0, 0x55}));
  call->read(head);
  EXPECT_EQ(head, (Bytes{0x7E, 0x80, 64, 0, 20, 0, 6, 0x16, 0x49, 0, 0x55, 0xFF, 0x55}));
}

}  // namespace
}  // namespace sp
