// What the card models take from the bus when a card is reset or changed in the middle of a transfer.
#include <gmock/gmock.h>

#include "sim/board/board.h"
#include "sim/cabinet.h"
#include "sim/kernel/trace.h"
#include "sim/script/player.h"

namespace sim {
namespace {

using script::play;
using testing::HasSubstr;
using testing::Not;

class Cards : public testing::Test {
 protected:
  Cards() {
    build_cabinet();
    on_trace([this](const TraceLine& line) { seen += line.text + "\n"; });
  }

  static void write(std::initializer_list<std::pair<uint16_t, uint8_t>> cycles) {
    for (const auto& [offset, value] : cycles) board::card(1)->write(offset, value);
  }
  static uint8_t read(uint16_t offset) { return board::card(1)->read(offset); }

  std::string seen;
};

// Bus offsets of a paged mailbox in slot 1: the page register, and registers of the control page.
enum Mailbox : uint16_t {
  page_register = 0x100,
  transmit_flag = 0xF8,
  transmit_count = 0xF9,
  attention = 0xFF
};
constexpr uint8_t control_page = 0xFF;
constexpr uint8_t transmit_box_page = 0x1F;
constexpr uint16_t seventh_entry = 6 * 32;
constexpr uint8_t record_start[] = {0x7E, 0x80};

TEST_F(Cards, ARecordEndedAfterAResetIsNotTakenForABox) {
  play("slot 1 mgi");
  write({{page_register, control_page}});
  board::card(1)->set_reset(true);
  write({{page_register, transmit_box_page},
         {seventh_entry, record_start[0]},
         {seventh_entry + 1, record_start[1]}});
  board::card(1)->set_reset(false);
  write({{transmit_flag, 0}, {transmit_count, 0}, {attention, 0}});
  EXPECT_THAT(seen, Not(HasSubstr("complaint")));

  write({{page_register, control_page}, {attention, 32}, {transmit_count, 1}, {transmit_flag, 0}});
  EXPECT_THAT(seen, HasSubstr("card 1 takes 1\n"));
  EXPECT_THAT(seen, Not(HasSubstr("complaint")));
}

// The SPI engine of a VINETIC-xT card, and a read of the chip's mailbox status register.
enum Engine : uint16_t { buffer = 0x100, length = 0x180, start = 0x181, direction = 0x182 };
constexpr uint8_t read_command = 0xBE;
constexpr uint8_t mailbox_status = 0x18;

TEST_F(Cards, ANewVineticCardAnswersNothingToTheEndOfAnEarlierTransfer) {
  play("slot 1 vxt8");
  write({{start, 0xFF}, {direction, 0xFF}, {buffer, read_command}});
  play("slot 1 vxt8");
  write({{buffer + 1, mailbox_status}, {length, 2}});
  EXPECT_THAT(seen, Not(HasSubstr("complaint")));
  EXPECT_EQ(read(buffer), 0xFF);
  EXPECT_EQ(read(buffer + 1), 0xFF);

  write({{start, 0xFF}, {direction, 0xFF}, {buffer, 0}, {buffer + 1, mailbox_status}, {length, 2}});
  EXPECT_THAT(seen, HasSubstr("complaint vxt: bad transfer 00 18 of 2 bytes"));
}

}  // namespace
}  // namespace sim
