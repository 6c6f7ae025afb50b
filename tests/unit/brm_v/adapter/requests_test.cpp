/*
 * Turns frames from the MP into primitives with build_acu_request, checks their size and contents
 * against tables, and joins segmented messages with Reassembly. convert() puts a row's payload
 * behind a fixed header and has to run inside in_thread; check() sees to that and compares the
 * result, or expects none. The service requests share a long fixed part, which their test spells
 * once and each row then writes over. Random frames go through the same conversion without a
 * comparison.
 */
#include "brm_v/appl/cc/adapter/requests.h"

#include <random>

#include "brm_v/appl/cc/adapter/kp_msg.h"
#include "tests/unit/brm_v/stack_test.h"

namespace brm {
namespace {

struct Case {
  uint8_t code;
  // An @ offset counts from the start of the frame, so @18 is the seventh byte of the payload.
  const char* payload;  // from frame byte 12
  // What size() must return. The contents are compared over the whole 512-byte area, whatever this
  // says.
  size_t size;
  const char* primitive;  // null: the message is dropped
};

// On access 3, with B channel 2 in the header.
// clang-format off
constexpr Case calls[] = {
    {65, R"(01 02 "3" 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 EE 02 03 02 00 EE EE EE EE "12345uu")", 119,
     R"(@8 01 02 "3" 05 0D 0E 0F 10 11 12 @20 01 06 @24 03 04 @28 08 09 0A 0B 0C @36 15 14 02 @40 0B 07 13 00 03
        @57 02 @100 01 @105 03 @108 "12" 00 "345" @116 "uu")"},
    {66, R"(01 02 03 04 05 06 07 11 12 13 14 15 16 17 02 @34 00 00 01 02 21 22 23 EE 02 01 05 FF 31 32
            @52 "u" 01 01 01 01 01 "78")", 116,
     R"(@8 01 02 @20 01 03 @24 03 02 @28 02 01 00 00 01 21 22 23 11 12 13 14 15 16 17 @45 01 @85 "O" @92 31 32
        @96 05 04 07 02 06 @104 05 @108 "u" @113 "78")"},
    {67, R"(01 10 @24 01 00 FF 31 32 @32 00 00 01 02 21 22 23 @44 "u")", 74,
     R"(@8 01 10 @12 02 01 00 00 01 21 22 23 00 01 @61 3F @68 31 32 @72 "u")"},
    {68, R"(01 10 @18 01 00 00 00 00 00 21 22 23 @30 "u")", 66, R"(@8 01 @17 21 22 23 00 01 @64 "u")"},
    {69, R"(01 02 @18 01 00 01 31 32 @24 "u")", 70, R"(@8 01 01 @12 03 02 @17 01 @57 01 @60 01 @64 31 32 @68 "u")"},
    {85, R"(02 01 @19 FF 01 31 32 @24 "u")", 64, "@8 01 01 @12 03 02 @56 01 @60 31 32"},
    {70, R"(05 01 @18 01 02 01 31 32 EE "abc")", 80,
     R"(@8 05 @12 01 @16 31 32 @24 01 01 @28 03 02 @32 01 @37 02 @76 "abc")"},
    {79, R"(01 02 03 04 @21 "A" @74 "Z" 02 01 07 @82 EE EE "5")", 127,
     R"(@8 01 02 03 04 "A" @65 "Z" 00 01 @73 07 @125 "5")"},
    {78, R"(01 @18 02 @24 "45")", 43, R"(01 02 @40 "45")"},
    {78, "01", 40, "01"},
    {74, R"(01 @17 EE @25 02 @30 "hi")", 15, R"(@8 01 00 02 00 "hi")"},
    {75, "01 02 @18 EE 03 04 05 06 07", 44, "01 02 03 04 05 06 07"},
    {121, "01 02 @18 03 04 05 06 07 EE", 44, "01 02 03 04 05 06 07"},
    {76, "01 02 03 04 05 @21 06 07 08 09 0A", 48, "01 02 05 03 04 06 07 08 09 0A"},
    {122, "01 07 03 04", 48, "01 07 04 02 03"},
    {83, R"(01 02 03 04 05 06 07 08 @28 01 @32 "#")", 54, R"(08 @4 04 03 02 01 00 05 06 07 @48 01 @53 "#")"},
    {86, R"(01 09 @18 "n")", 42, R"(09 @5 01 @40 "n")"},
    {71, "01 02 03 04", 4, "01 02 03"},
    {54, "01 02 03 04 05 06 07 08", 12, "01 02 03 00 04 05 06 00 07"},
    {87, "01 02", 0, "01"},
    {65, "@34 FF FF", 0, nullptr},
};

// Byte 19 counts the facility bytes behind the user information: 0x13 is 19, from byte 25 to 43.
// They become an element at 72 (0x48) of 36 bytes (0x24), which ends the primitive at 108; its
// components lie at 80 and, 16 bytes on, at 96. The unsound rows for code 68 expect the bare 64
// bytes: the facility is left out, but the message still goes through.
constexpr Case facilities[] = {
    // Two components behind the user information, and data that is unsound in one way each.
    {69, R"(@18 01 13 @24 "u" 01 0A 01 21 EE EE 05 01 00 AA BB 00 04 09 03 02 06 00 00)", 108,
     R"(01 00 24 00 48 00 00 00 01 @12 03 @17 01 @57 01 @68 "u" @72 00 01 24 00 02 00 00 00
        10 00 0C 00 01 07 05 01 00 00 21 00 AA BB 00 00 00 00 00 00 04 06 06 00 03 02 09 00)"},
    {68, "@19 07 @30 00 01", 64, ""},
    {68, "@19 09 @30 01 00 05", 64, ""},
    {68, "@19 10 @30 01 07 01 @38 00 01", 64, ""},
    {68, "@19 11 @30 01 08 01 @39 09 01", 64, ""},
    {68, "@19 09 @30 02 00 00 01", 64, ""},

    {49, "07", 144, "01 00 14 00 84 @132 00 01 14 00 01 @144 01 07 07 00 00 00 29"},
    {79, "01 02 1D 04 @18 02 18 09", 152, "01 00 14 00 84 @8 01 02 1D 04 @132 00 01 14 00 01 @144 02 06 09 00 00 00 18"},
    {'e', "01 02 03 04 @18 03 18 09", 0, nullptr},
    {'f', "01 20", 0, nullptr},
    {'g', "01 05", 0, nullptr},
    {'b', "03 09", 0, nullptr},
    {51, "01 09", 0, nullptr},
};

// These follow the fixed part that the MP's facility requests share.
constexpr Case service_requests[] = {
    {'f', "01 21 @16 05 01 @20 AA BB", 154, "@10 3C @142 0C 00 01 07 05 01 00 00 21 00 AA BB"},
    {'g', "04 05 03 02 06", 152, "@10 3C @144 04 06 06 00 03 02 05"},
    {'b', R"(01 0A @16 05 00 EE 01 02 03 04 05 02 "12" EE)", 160,
     R"(@10 0A @142 0C 00 01 07 05 00 00 00 0A 00 01 02 03 04 05 02 "12")"},
    {'b', "01 14 @16 05 00 09 EE", 153, "@10 14 @142 0C 00 01 07 05 00 00 00 14 00 09"},
    {'b', R"(02 0E @18 08 00 01 02 01 "1" 00 00 00 00 03 04 02 "23")", 167,
     R"(@10 3C @142 0C 00 02 06 @150 0E 00 14 00 01 02 01 "1" @162 03 04 02 "23")"},
    {'b', R"(02 0D @25 01 @28 01 @32 "abc")", 169, R"(@10 3C @142 0C 00 02 06 @150 0D @159 01 @162 01 @166 "abc")"},
    {'b', "02 0E @18 FF 7F", 0, nullptr},
    {'b', "01 0F @22 FF @27 FF", 0, nullptr},
};
// clang-format on

class Requests : public StackTest {
 protected:
  // Code, connection and B channel are set after the payload is spelled, so a row can't change
  // them through an offset. The frame is gone when this returns, so nothing in the primitive may
  // still refer to it.
  static Msg convert(uint8_t code, const std::string& payload, uint8_t conn_id = 5) {
    sim::Record frame = spelled(payload, 12, 170);
    frame[8] = code;
    frame[9] = conn_id;
    frame[10] = 2;
    return build_acu_request(FieldReader{frame}, 3);
  }

  // `common` is what a group of rows shares. The @0 behind it moves back to the start, so the
  // row's bytes replace the shared ones, as @10 3C replaces the 00 behind 62.
  static void check(const Case& row, const std::string& common = "") {
    SCOPED_TRACE(sim::format("%u: %s", row.code, row.payload));
    in_thread([&] {
      const Msg msg = convert(row.code, row.payload);
      // A failure here leaves only the lambda. Together with the next line it keeps a null message
      // from being read and a null `primitive` out of the string sum below.
      ASSERT_EQ(bool(msg), row.primitive != nullptr);
      if (!msg) return;
      EXPECT_EQ(msg->size(), row.size);
      EXPECT_EQ(sim::hex(msg->area()), sim::hex(spelled(common + " @0 " + row.primitive, 0, 512)));
    });
  }
};

TEST_F(Requests, CallMessages) {
  for (const Case& row : calls) check(row);
}

TEST_F(Requests, FacilityComponents) {
  for (const Case& row : facilities) check(row);
  for (const Case& row : service_requests) {
    // The element runs from 132 to the end: size 154 leaves 22, or 0x16. For a dropped row the
    // size is 0 and the subtraction wraps round; the mask keeps two digits of it, and check()
    // returns before it uses the text.
    const unsigned element = row.size - 132;
    // The length stands both in byte 2 and in the element at 132. Bytes 11 to 65 are FF, and no
    // row writes there.
    check(row, sim::format("01 00 %02X 00 84 @9 62 00", element & 0xFF) + sim::hex(sim::Record(55, 0xFF)) +
                   sim::format(" @132 00 01 %02X 00 01", element & 0xFF));
  }
}

// The destination hangs on the connection as well as on the code: 'g' goes to 'a' on connection 5
// and to 'A' on 127, whereas 49 goes to 'a' on 127.
TEST_F(Requests, Addresses) {
  const auto address = [](const Msg& msg) { return sim::format("%u %c", msg->code, msg->sapi); };
  in_thread([&] {
    EXPECT_EQ(address(convert(77, "")), "77 A");
    EXPECT_EQ(address(convert(49, "", 127)), "79 a");
    EXPECT_EQ(address(convert('g', "03")), "79 a");
    EXPECT_EQ(address(convert('g', "03", 127)), "79 A");
  });
}

TEST_F(Requests, AnyFrameStaysInsideItsBuffers) {
  in_thread([] {
    std::minstd_rand random;
    for (int round = 0; round < 20'000; ++round) {
      // Sizes run from 12 to 335, so the frame may end right behind its header, but byte 8 is
      // there to take the code.
      sim::Record frame(12 + random() % 324);
      for (uint8_t& byte : frame) byte = random() % (round % 2 ? 256 : 16);
      frame[8] = 49 + random() % 75;
      // Hands the message back at once, so that 20,000 rounds do not use up the pool.
      build_acu_request(FieldReader{frame}, 0).reset();
    }
  });
}

// Data starts at byte 12; byte 11 numbers the segments from 0 and is FF in the last. Two segments
// of length 0x5A bring 78 bytes each and the last, of 14, brings 2, so the whole is 12 + 78 + 78 +
// 2 = 170, or 0xAA. The 99 lies beyond the last segment's length and must not appear.
TEST(Reassembly, JoinsTheSegmentsUnderTheLastHeader) {
  Reassembly reassembly;
  EXPECT_FALSE(reassembly.add(FieldReader{spelled("@4 5A @8 01 @11 00 AA @89 BB")}));
  EXPECT_FALSE(reassembly.add(FieldReader{spelled("@4 5A @8 02 @11 01 CC @89 DD")}));
  const auto message = reassembly.add(FieldReader{spelled("@4 0E @8 41 @11 FF EE FF 99")});
  ASSERT_TRUE(message);
  EXPECT_EQ(sim::hex(message->bytes(0, 512)),
            sim::hex(spelled("@4 AA @8 41 @11 FF AA @89 BB CC @167 DD EE FF")));
}

// A configuration in the middle of a message: the frames that the MP sends after it belong to that message,
// and its last one is not a message of its own. Nothing else is lost.
TEST(Reassembly, DropsTheRestOfAnAbandonedMessage) {
  Reassembly reassembly;
  reassembly.abandon();
  // No message was begun, so abandoning leaves nothing to drop and the next one comes through.
  EXPECT_TRUE(reassembly.add(FieldReader{spelled("@2 44 @4 0E @8 48 @11 FF 01")}));

  EXPECT_FALSE(reassembly.add(FieldReader{spelled("@2 44 @4 5A @8 49 @11 00 AA @89 BB")}));
  reassembly.abandon();
  // Swallowed as the end of the abandoned message, which also ends the dropping: the same kind of
  // frame is a message again on the next line.
  EXPECT_FALSE(reassembly.add(FieldReader{spelled("@2 44 @4 0E @8 49 @11 FF CC")}));
  EXPECT_TRUE(reassembly.add(FieldReader{spelled("@2 44 @4 0E @8 49 @11 FF DD")}));

  EXPECT_FALSE(reassembly.add(FieldReader{spelled("@2 44 @4 5A @8 49 @11 00 AA @89 BB")}));
  reassembly.abandon();
  // Differs from the abandoned message in bytes 2, 8 and 9, so it must not be taken for the rest
  // of it. The frame stays in a variable because the result, which may still read from it, is
  // looked at after the call.
  const sim::Record frame = spelled("@2 46 @4 0E @8 42 @9 01 @11 FF EE");
  const auto other = reassembly.add(FieldReader{frame});
  ASSERT_TRUE(other);
  EXPECT_EQ((*other)[12], 0xEE);
}

}  // namespace
}  // namespace brm
