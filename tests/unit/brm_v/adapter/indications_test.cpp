/*
 * Feeds spelled-out primitives to format_stack_kp and compares the frames that come out of the
 * call_tx FIFO with two tables. A reader on the FIFO collects each record as hex text in `frames`;
 * check() sends one primitive, spells the frames that its row expects and empties `frames` for the
 * next row. In the spelling @n moves to byte n, pairs of digits are hex bytes and quotes hold
 * characters. The last test sends random primitives and has no expected output.
 */
#include "brm_v/appl/cc/adapter/indications.h"

#include <random>

#include "tests/unit/brm_v/stack_test.h"

namespace brm {
namespace {

// A message for the MP, spelled from frame byte 12.
struct Sent {
  // Goes into header byte 8. It need not be the primitive's own code: a row for 101 also expects
  // 0x47 and 0x48, which carry single facility components.
  uint8_t code;
  // Counts from frame byte 0 and is even in these rows: code 112 ends with three characters at 82,
  // so its 85 bytes are sent as 86. It fills one header byte, so a row can't go beyond 255.
  size_t length;
  // An @ offset still counts from the start of the frame, so @10 reaches back into the header and
  // replaces the 00 there with the B channel.
  const char* bytes;
};

// `sent` lists the frames in the order in which they must arrive, and an empty list means that the
// primitive must produce none.
struct Case {
  uint8_t code;
  const char* primitive;
  std::vector<Sent> sent;
};

// clang-format off
const Case calls[] = {
    {97, R"(@8 01 02 @12 11 12 13 14 15 16 EE EE 03 04 @25 05 @29 02 @32 06 07 08 00 02 @44 01 @48 01 09 01 @56 01
            @61 01 01 @65 02 @116 "12-3-u-dd")",
     {{97, 46, R"(@10 02 @12 01 11 12 13 14 15 16 02 05 03 04 06 07 @29 91 00 02 01 01 01 02 08 @40 "123udd")"}}},
    {116, R"(@8 01 @13 12 @29 02 @36 01 @44 01 @50 01 @61 01 01 @116 "1-2uf")",
     {{116, 26, R"(01 12 02 01 01 01 01 00 "12uf")"}}},
    {98, R"(@8 01 @17 02 @20 21 22 23 24 01 25 26 27 11 12 13 14 15 16 17 EE @40 01 @44 01 @48 31 32 @53 01 01 @57 01
            @92 01 @96 03 04 05 01 06 @104 "-u-d-7")",
     {{98, 56, R"(@10 02 @12 21 22 23 24 25 26 27 01 03 04 01 06 05 11 12 13 14 15 16 17 FF FF FF FF FF FF
                  @42 01 01 01 01 31 32 @52 "ud7")"}}},
    {101, R"(@8 "A" @17 02 @24 01 @29 01 01 @33 01 @72 01 @76 31 32 @80 "-u-d")",
     {{101, 26, R"(@10 02 @12 "A" @17 01 01 01 01 31 32 00 "ud")"}}},
    {102, R"(@8 "T" @12 01 @16 31 32 @25 01 @29 02 @32 01 @37 02 @76 "-dd")",
     {{102, 26, R"(@10 02 @12 "T" 01 @18 01 02 01 31 32 00 "dd")"}}},
    {99, R"(@8 "h" 10 @12 21 22 23 24 01 25 26 27 00 01 01 @25 01 @64 01 @68 31 32 @72 "u-d")",
     {{99, 36, R"("h" 10 21 22 23 24 25 26 27 @25 01 01 01 01 31 32 @34 "ud")"}}},
    {100, R"(@8 "b" 11 @21 01 @25 01 @64 "ud")", {{100, 34, R"("b" 11 @25 01 00 01 @32 "ud")"}}},
    {112, R"(@8 01 02 03 04 "A" @65 "Z" 01 01 01 @73 01 @124 "f-5---d")",
     {{112, 86, R"(01 02 03 04 @21 "A" @74 "Z" 01 01 01 @82 "f5d")"}}},
    {106, R"(@8 01 04 02 00 "hi" 00 11 @22 18)", {{106, 32, R"(01 @17 11 @24 18 02 @30 "hi")"}}},
    {118, R"(@8 01 02 @13 01 @48 "45s")", {{118, 28, R"(01 @18 02 01 @24 "45s")"}}},
    {110, R"(01 02 @36 "dd")", {{110, 24, R"(@17 02 @22 "dd")"}}},
    {115, R"(07 @4 21 22 23 24 01 25 26 27 01 01 @48 02 @52 "d-12")",
     {{115, 32, R"(21 22 23 24 25 26 27 07 @24 01 02 @30 "d")"}}},
    {103, "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D", {{103, 28, "10 12 14 15 16 18 1C 1D"}}},
    {107, R"(01 02 03 04 05 06 07 @9 01 @44 "d")", {{107, 30, R"(01 02 @18 03 04 05 06 07 01 @28 "d")"}}},
    {108, R"(01 07 03 02 05 @13 01 @48 "d")", {{108, 28, R"(@10 02 @12 01 07 05 03 @21 01 @26 "d")"}}},
    {90, "01 02 03 04 05 06 07 08 09 0A", {{90, 30, "01 02 04 05 03 @21 06 07 08 09 0A"}}},
    {104, "01 02 03", {{104, 16, "01 03 04"}}},
    {109, "01 02 03 04 05", {{109, 20, "01 02 03 04"}}},
    {117, R"(09 @5 01 @40 "n")", {{117, 16, R"(01 09 "n")"}}},
    {120, "01", {{120, 24, ""}}},
    {63, "01", {}},
    {97, "@36 FF @50 FF", {}},
};

// Byte 4 of a primitive is the offset of its facility element: in the first row 0x7C leads to 124.
// Components start 8 bytes into the element, and each begins with the distance to the next, 0 in
// the last. Those that are passed on singly go out before the call message itself. In the last two
// rows only the total in byte 2 differs: 8 agrees with the element at 76 and the message is sent,
// 12 does not and nothing is.
const Case facilities[] = {
    {97, R"(01 00 18 00 7C @36 03 @50 02 @116 "12345" @124 00 01 18 00 01 @134 0C 00 01 07 05 01 00 00 21 00 AA BB)",
     {{0x46, 22, "01 21 00 00 01 05 00 00 AA BB"},
      {97, 60, R"(@30 01 03 02 @40 "12345" 03 @48 00 01 21 00 00 05 01 00 AA BB)"}}},

    // An error, a reject, an operation that the MP does not hear of, and a result without an operation.
    {101, R"(01 00 38 00 54 @33 01 @80 "d" @84 00 01 38 00 04 @92 0C 00 00 00 03 07 01 00 00 00 09 00
             0C 00 00 00 04 06 02 00 03 01 00 00 0C 00 00 00 01 07 03 00 00 00 30 00 00 00 00 00 02 07 04 00)",
     {{0x47, 20, "03 09 00 00 00 01"}, {0x47, 20, "04 00 01 03 00 02"}, {0x48, 20, "02 00 00 00 00 04"},
      {101, 46, R"(@19 01 @23 02 04 @28 08 03 09 00 00 01 00 00 00 02 00 00 00 04 00 00 "d")"}}},

    // Charges: a currency at the end of the call, two kinds of unit, and "free of charge".
    {99, R"(01 00 6C 00 48 @72 00 01 6C 00 03 @80 20 00 0C 00 01 07 @90 06 00 02 09 00 00 01 02 03 04 05 @106 03 00 "EUR"
            @112 24 00 0C 00 01 07 @122 05 00 02 07 08 00 14 00 @132 1C 00 0A 00 11 12 13 14 00 00 0B 00 21
            @150 0C 00 01 07 @158 04 00 01 EE EE)",
     {{99, 88, R"(@24 03 @34 02 @36 10 06 02 01 09 00 01 02 03 04 05 03 "EUR" 00
                  18 05 02 07 08 @63 02 0A 00 11 12 13 14 0B 00 21 @76 0C 04 01)"}}},

    // Diversions: the one argument that is reordered, and the two lists.
    {106, R"(01 00 28 00 20 @32 00 01 28 00 01 @42 0C 00 01 07 @50 11 00
             01 02 03 04 01 05 06 00 00 09 0A 0B 0C 00 0E 0F 00 "n")",
     {{0x42, 38, R"(01 11 @20 01 02 03 04 01 05 06 00 00 0A 0B 0C 00 09 0E 0F 00 "n")"}, {106, 30, ""}}},
    {106, R"(01 00 24 00 20 @32 00 01 24 00 01 @42 0C 00 02 06 @50 0E 00 14 00 01 02 01 "1" @62 03 04 03 "234")",
     {{0x42, 36, R"(02 0E @20 08 00 01 02 01 "1" @30 03 04 03 "234")"}, {106, 30, ""}}},
    {106, R"(01 00 24 00 20 @32 00 01 24 00 01 @42 0C 00 02 06 @50 0D 00 EE EE EE EE 04 05 06 01 @65 01 "ab")",
     {{0x42, 36, R"(02 0D @22 04 05 06 01 @31 01 "ab")"}, {106, 30, ""}}},

    // A list that runs in a circle, a component beyond its element, and elements that do not add up.
    {106, "01 00 24 00 20 @32 00 01 24 00 01 @42 0C 00 02 06 @50 0E 00 0C 00", {{106, 30, ""}}},
    {106, "01 00 14 00 20 @32 00 01 14 00 02 @40 0C 00 00 00 01 07 @50 18 @56 03",
     {{0x45, 20, "01 18"}, {106, 30, ""}}},
    {102, "01 00 08 00 4C @76 01 00 08 00", {{102, 28, "@24 04"}}},
    {102, "01 00 0C 00 4C @76 01 00 08 00", {}},
};
// clang-format on

class Indications : public StackTest {
 protected:
  // The base class goes first, because the FIFO has to exist when it is looked up. The reader then
  // serves every row of a test.
  void SetUp() override {
    StackTest::SetUp();
    sim::Fifo::find("/qp5300/sys/fifo/bri/call_tx")->add_reader([this](std::span<const uint8_t> record) {
      frames.push_back(sim::hex(record));
    });
  }

  // Connection 5 comes back as the fixed 05 in header byte 9. `frames` is read right after
  // in_thread, so the conversion has to be finished when that returns.
  void check(const Case& row) {
    in_thread([&] {
      format_stack_kp(*make_msg({.nai = 11, .conn_id = 5, .code = row.code}, spelled(row.primitive)));
    });
    std::vector<std::string> expected;
    for (const Sent& sent : row.sent) {
      const std::string header =
          sim::format("7E 80 8A 00 %02zX 00 06 32 %02X 05 00 FF ", sent.length, sent.code);
      // The row's bytes continue behind the twelve of the header. The whole 336-byte record is
      // spelled, so a stray byte behind the message fails the comparison too.
      expected.push_back(sim::hex(spelled(header + sent.bytes, 0, 336)));
    }
    // Takes the frames and leaves the list empty, so that a row that fails does not spoil the
    // next.
    EXPECT_EQ(std::exchange(frames, {}), expected) << int{row.code} << ": " << row.primitive;
  }

  std::vector<std::string> frames;
};

TEST_F(Indications, CallMessages) {
  for (const Case& row : calls) check(row);
}

TEST_F(Indications, FacilityComponents) {
  for (const Case& row : facilities) check(row);
}

// Nothing is compared here, so a fault shows only as a crash or in a memory checker. The generator
// keeps its default seed, which makes each run repeat the same primitives.
TEST_F(Indications, AnyPrimitiveStaysInsideItsBuffers) {
  in_thread([&] {
    std::minstd_rand random;
    for (int round = 0; round < 5'000; ++round) {
      sim::Record primitive(512);
      // Half of the bytes or more are 0. In even rounds the others stay below 20 and so pass more
      // easily for lengths and offsets; odd rounds use the full range.
      for (uint8_t& byte : primitive) byte = random() % 2 == 0 ? 0 : random() % (round % 2 ? 256 : 20);
      // 0x80 puts the element at 128 and its first component at 136. The high byte of that
      // component's link is 0 and its length is 12, while the low byte of the link stays random.
      sim::spell_into(primitive, 0, "01 00 00 00 80 00 00 00 @128 00 01 @137 00 0C 00");
      // Keeps the component's kind from 0 to 4; the tables use 1 to 4.
      primitive[140] %= 5;
      format_stack_kp(*make_msg({.nai = 0, .code = static_cast<uint8_t>(97 + random() % 16)}, primitive));
      frames.clear();
    }
  });
}

}  // namespace
}  // namespace brm
