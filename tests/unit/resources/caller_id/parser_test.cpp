/*
 * Feeds whole caller ID messages to parse_caller_id() and compares status, number and name.
 * parse() puts type, length and checksum around the data, and parameter() builds the parts inside
 * a multiple data message. The table covers single data, multiple data and lamp indicators, and a
 * last test uses random bytes.
 */
#include "sp_app/resources/caller_id/parser.h"

#include <numeric>
#include <random>

#include <gtest/gtest.h>

namespace sp {
namespace {

using namespace std::string_literals;
using enum cid_parse_rec::Status;

cid_parse_rec parse(uint8_t type, const std::string& data, uint8_t checksum_error = 0) {
  std::vector<uint8_t> bytes{type, static_cast<uint8_t>(data.size())};
  for (const char byte : data) bytes.push_back(byte);
  // The checksum brings the sum of all bytes to 0 modulo 256; any `checksum_error` is what
  // remains. For type 6 with "BBB" the sum is 6 + 3 + 198 = 207, so the byte is 49.
  bytes.push_back(checksum_error - std::accumulate(bytes.begin(), bytes.end(), 0));
  cid_rx_msg_rec message;
  os::put_bytes(message.bytes, 0, bytes);
  return parse_caller_id(message);
}

std::string text_of(const CidField& field) {
  // The length of a field may be larger than the room for its text, so the smaller of the two is
  // used.
  return {field.text.begin(), field.text.begin() + std::min<size_t>(field.length, field.text.size())};
}

std::string parameter(char type, const std::string& value) {
  return std::string{type, static_cast<char>(value.size())} + value;
}

// The row with 34 sevens keeps two of them, since 34 in five bits is 2. In the row with the long
// date eight characters are read as the date, and the bytes 2 and 4 behind them then start a
// number of four digits. Some literals are split after a length such as "\5", because digits right
// behind it would be read as part of the octal escape.
TEST(CallerIdParser, ReadsWhatItCan) {
  const std::string date = "01021230";
  const struct {
    const char* what;
    uint8_t type;
    std::string data;
    cid_parse_rec::Status status;
    // Rows that end early leave number and name empty, and the parser has to return them empty
    // too.
    std::string number;
    std::string name;
  } cases[] = {
      {"an unknown type is single data", 0x81, date + "12", correct, "12"},
      {"a number's length has five bits", 0x04, date + std::string(34, '7'), damaged, "77"},
      {"too short for single data", 0x04, date, nothing_to_report},
      {"too short for multiple data", 0x80, parameter(2, "123"), damaged},
      {"the second number stands in", 0x80, parameter(3, "5551234"), correct, "5551234"},
      {"but only for a missing one", 0x80, parameter(3, "555") + parameter(2, "12"), correct, "12"},
      {"a repeat is skipped", 0x80, parameter(2, "12") + parameter(2, "34") + parameter(7, "AL"), correct,
       "12", "AL"},
      {"a long date runs into the next parameter", 0x80, parameter(1, date + "\2\4") + "1234", correct,
       "1234"},
      {"a long name is not read", 0x80, parameter(7, std::string(40, 'N')), damaged, "",
       std::string(32, ' ')},
      {"zeros lie beyond the message", 0x80,
       parameter(7, std::string(32, 'N')) + parameter(9, std::string(20, '-')) +
           "\2\5"
           "12",
       damaged, "12\0\0\0"s, std::string(32, 'N')},
      {"the budget ends a number", 0x80,
       parameter(9, std::string(31, '-')) + parameter(9, std::string(21, '-')) +
           "\2\7"
           "12",
       damaged, "12\0\0\0  "s},
      {"lamp on", 0x06, "BBB", nothing_to_report},
      {"lamp off", 0x06, "ooo", nothing_to_report},
      {"an unknown indicator", 0x06, "BBo", damaged},
      {"a long indicator", 0x06, "BBBB", nothing_to_report},
  };
  for (const auto& each : cases) {
    const cid_parse_rec caller = parse(each.type, each.data);
    EXPECT_EQ(caller.status, each.status) << each.what;
    EXPECT_EQ(text_of(caller.number), each.number) << each.what;
    EXPECT_EQ(text_of(caller.name), each.name) << each.what;
  }
  EXPECT_EQ(parse(0x04, date + "P").number.absence_reason, 'P');
  // The same data with a correct checksum is nothing_to_report above, so the status comes from the
  // sum alone.
  EXPECT_EQ(parse(0x06, "BBB", 1).status, damaged);
}

TEST(CallerIdParser, TakesAnyBytes) {
  std::minstd_rand random(1);
  for (int round = 0; round < 20000; ++round) {
    cid_rx_msg_rec message;
    // About half of the bytes stay below 9, which makes short lengths and low parameter types
    // common enough to get deep into the parser.
    for (uint8_t& byte : message.bytes) byte = random() % (random() % 2 ? 9 : 256);
    // Left to chance, this type would be rare, so every second round sets it.
    if (round % 2 == 0) message.type() = 0x80;
    // A length of five bits ends at 31.
    ASSERT_LT(parse_caller_id(message).number.length, 32);
  }
}

}  // namespace
}  // namespace sp
