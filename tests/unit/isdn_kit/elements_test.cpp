/*
 * Drives the Q.931 element codec both ways. decoded() turns the elements of a SETUP into a
 * primitive, and encoded() turns a primitive back into elements. A table compares the fields in
 * between and the bytes after the round trip. The other tests feed elements that have to vanish,
 * that compete for room or that are random, and look at what is left after the same round trip.
 */
#include "isdn_kit/q931/elements.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace brm::q931 {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t none = ie::absent;

// The writer works in a buffer of 512 bytes. The result is cut to what was written, so encoded()
// does not get the unused tail.
Bytes decoded(NsCode code, const Bytes& elements) {
  Bytes primitive(512);
  NsWriter writer{code, primitive};
  decode_elements({{}, MessageType::setup, elements}, IeSet::all(), writer);
  primitive.resize(writer.size());
  return primitive;
}

Bytes encoded(NsCode code, const Bytes& primitive) {
  MessageWriter message{{}, MessageType::setup};
  encode_elements({code, primitive}, IeSet::all(), message);
  // The first three bytes are the message header: with an empty call reference these are protocol
  // discriminator, reference length and message type. What remains is elements only, and is empty
  // when none was written.
  return {message.bytes().begin() + 3, message.bytes().end()};
}

Bytes fields_of(NsCode code, const Bytes& primitive, Ie element, size_t count) {
  // Reading starts at offset 1, so the expected rows leave out the first byte of an entry.
  const auto fields = NsReader{code, primitive}.first(element).bytes(1, count);
  return {fields.begin(), fields.end()};
}

Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// In the first row 0x90 without its top bit is rate 0x10, and 0xA3 gives 3 for layer 1; octets
// that did not arrive read as `none`. Texts count their closing zero, so the calling number "42"
// has length 3.
TEST(Elements, BothFormsSayTheSame) {
  const struct {
    NsCode code;
    Ie element;
    Bytes wire;
    Bytes fields;
  } cases[] = {
      {NS_CONN_IN, Ie::bearer, {0x04, 3, 0x80, 0x90, 0xA3}, {0, 0, 0, 0x10, none, none, 3, none, none, none}},
      {NS_CONN_IN,  // V.110 at 9600 bit/s, asynchronous, 8N1, under X.25
       Ie::bearer,
       {0x04, 8, 0x88, 0x90, 0x21, 0x48, 0x40, 0xBB, 0xC6, 0xE6},
       {0, 8, 0, 0x10, none, none, 1, 1, 0, 8, 2, 0, 0, 0, 0, 1, 3, 3, none, none, 6, 6}},
      {NS_CONN_IN,  // V.120
       Ie::low_layer,
       {0x7C, 6, 0x88, 0x90, 0x28, 0x48, 0x62, 0xBB},
       Bytes{0, 8, none, 0, 0x10, none, none, 8, 1, 0, 8} + Bytes(5, none) +
           Bytes{1, 1, 0, 0, 0, 1, 1, 3, 3}},
      {NS_CONN_IN, Ie::high_layer, {0x7D, 2, 0x91, 0x84}, {0, 4, none}},
      {NS_CONN_IN, Ie::channel, {0x18, 1, 0x8A}, {0, 1, 0, 2, none, none, none, 0}},
      {NS_CONN_IN, Ie::calling_number, {0x6C, 4, 0x21, 0xA3, '4', '2'}, {2, 1, 1, 3, 3, '4', '2', 0}},
      {NS_CONN_IN, Ie::calling_number, {0x6C, 2, 0x81, '7'}, {0, 1, none, none, 2, '7', 0}},
      {NS_CONN_IN, Ie::called_number, {0x70, 3, 0x91, '1', '2'}, {1, 1, 3, '1', '2', 0}},
      {NS_CONN_IN, Ie::called_subaddress, {0x71, 3, 0xA8, '5', '6'}, {2, 1, 3, '5', '6', 0}},
      {NS_CONN_IN, Ie::user_user, {0x7E, 4, 4, 'a', 0, 'b'}, {4, 3, 'a', 0, 'b'}},
      {NS_CONN_IN, Ie::sending_complete, {0xA1}, {}},
      {NS_CONN_CO, Ie::date_time, {0x29, 5, 26, 12, 24, 18, 30}, {26, 12, 24, 18, 30, none}},
      {NS_CONN_CO, Ie::progress, {0x1E, 2, 0x82, 0x88}, {0, 2, 8}},
      {NS_CONN_CO,
       Ie::charge_codeset_6,
       {0x9E, 0x1A, 8, 2, 0, none, 4, 5, 1, 2, 3},
       {2, 0, none, 4, 5, 3, 1, 2, 3}},
      {NS_CLEAR_IN, Ie::cause, {0x08, 3, 0x82, 0xE0, 0x04}, {0, 2, none, 6, 0, 1, 4}},
      {NS_INFO_IN, Ie::keypad, {0x2C, 2, '*', '#'}, {3, '*', '#', 0}},
      {NS_INFO_IN, Ie::information_request, {0x32, 1, 0xC2}, {1, 2}},
      {NS_FAC_IN, Ie::facility, {0x1C, 5, 0x9E, 1, 0, 0xAA, 0xBB}, {none, 1, 0, 2, 0, 0, 0, 0xAA, 0xBB}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::PrintToString(each.wire));
    const Bytes primitive = decoded(each.code, each.wire);
    EXPECT_TRUE(NsReader(each.code, primitive).has(each.element));
    // The length of the row decides how much is compared. For sending_complete it is empty, so
    // that row rests on has() and on the way back.
    EXPECT_EQ(fields_of(each.code, primitive, each.element, each.fields.size()), each.fields);
    EXPECT_EQ(encoded(each.code, primitive), each.wire);
  }
}

TEST(Elements, RateAdaptionFieldsOfASpeechCallStayAtHome) {
  Bytes primitive(512);
  NsWriter writer{NS_CONN_RQ, primitive};
  const os::Bytes bearer = writer.add(Ie::bearer, ie::bearer::size);
  bearer[ie::bearer::rate] = 0x10;
  bearer[ie::bearer::layer_1] = 3;
  // Layers 2 and 3 have to be marked absent by hand. The rate adaption fields are left as add()
  // made them, and they must not become octets, because layer 1 value 3 is A-law speech and has no
  // such octets.
  bearer[ie::bearer::layer_2] = bearer[ie::bearer::layer_3] = none;
  EXPECT_EQ(encoded(NS_CONN_RQ, primitive), (Bytes{0x04, 3, 0x80, 0x90, 0xA3}));
}

TEST(Elements, WhatIsInvalidOrForeignIsLeftOut) {
  // A good element goes in front of each bad one. Getting exactly this one back shows that the bad
  // one was dropped without taking its neighbour along.
  const Bytes channel{0x18, 1, 0x89};
  const Bytes left_out[] = {
      {0x04, 1, 0x80},                         // a mandatory octet is missing
      {0x04, 2, 0x80, 0x10},                   // a group does not end
      Bytes{0x70, 22, 0x80} + Bytes(21, '1'),  // too many digits
      {0x18, 3, 0xA9, 0x83, 0x81},             // the channel of a primary rate access
      {0x1C, 4, 0x91, 0xA1, 0x01, 0x00},       // remote operations
      {0x96, 0x28, 1, 'x', 0x28, 1, 'y'},      // not displays, after a locking shift
      {0x28, 9, 'x'},                          // cut off
  };
  for (const Bytes& element : left_out) {
    EXPECT_EQ(encoded(NS_CONN_IN, decoded(NS_CONN_IN, channel + element)), channel)
        << testing::PrintToString(element);
  }
}

TEST(Elements, BulkNeverDisplacesTheNumbers) {
  // Each display takes 80 bytes with its two header bytes, so 240 bytes come before the called
  // number. It still has to find room in the primitive.
  const Bytes display = Bytes{0x28, 78} + Bytes(78, 'x');
  const Bytes primitive = decoded(NS_CONN_IN, display + display + display + Bytes{0x70, 2, 0x80, '5'});
  EXPECT_EQ(fields_of(NS_CONN_IN, primitive, Ie::called_number, 5), (Bytes{0, 0, 2, '5', 0}));
}

// Whatever survives one decoding is sound, and so survives the next unchanged.
TEST(Elements, RandomContentSettlesAfterOneRound) {
  // The default seed gives the same sequence on every run, so a failing round can be repeated.
  std::minstd_rand random;
  const Bytes ids{0x04, 0x18, 0x1C, 0x1E, 0x28, 0x2C, 0x6C, 0x6D, 0x70, 0x7C, 0x7D, 0x7E};
  for (int round = 0; round < 20000; ++round) {
    // Every eighth round draws a length of up to 253, the others up to 11. The loop below then
    // adds as many content bytes as the length promises, so the element is not cut off.
    Bytes wire{ids[random() % ids.size()], static_cast<uint8_t>(random() % (round % 8 == 0 ? 254 : 12))};
    while (wire.size() < 2U + wire[1]) wire.push_back(random() >> 8);
    const Bytes once = encoded(NS_CONN_IN, decoded(NS_CONN_IN, wire));
    // `once` may differ from `wire`, since the first pass drops what is invalid. When nothing was
    // left, `once` is empty and has to stay empty.
    ASSERT_EQ(encoded(NS_CONN_IN, decoded(NS_CONN_IN, once)), once) << testing::PrintToString(wire);
  }
}

}  // namespace
}  // namespace brm::q931
