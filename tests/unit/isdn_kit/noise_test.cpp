/*
 * Plays nearly valid signalling against a simulated cabinet for 6000 steps over four accesses,
 * then checks that calls still get through. message() and frame() make the traffic of the lines,
 * act_as_the_mp() makes the commands from the other side, and all of them draw from one generator.
 */
#include <random>

#include <gtest/gtest.h>

#include "sim/cabinet.h"
#include "sim/kernel/trace.h"
#include "sim/peers/isdn_line.h"
#include "sim/script/player.h"

namespace {

using sim::isdn_line::Frame;
using sim::script::play;

// Seeded by default, so runs repeat. One more draw anywhere shifts all the later ones and makes a
// different test.
std::minstd_rand dice;

// `choices` must not be empty, as the remainder would divide by zero. A value listed twice is
// drawn twice as often.
uint8_t one_of(const Frame& choices) { return choices[dice() % choices.size()]; }

void append_noise(Frame& frame, size_t count) {
  while (count-- > 0) frame.push_back(dice() >> 8);
}

// Near enough to the truth to reach every state, with elements that are mostly nonsense.
Frame message() {
  const Frame types{0x01, 0x02, 0x03, 0x05, 0x05, 0x05, 0x07, 0x07, 0x0D, 0x0F, 0x20, 0x21, 0x22, 0x24, 0x28,
                    0x2D, 0x2E, 0x30, 0x31, 0x33, 0x37, 0x45, 0x46, 0x4D, 0x5A, 0x62, 0x6E, 0x7B, 0x7D};
  const Frame ids{0x08, 0x14, 0x18, 0x1C, 0x1E, 0x27, 0x28, 0x2C,
                  0x4C, 0x6C, 0x6D, 0x70, 0x71, 0x79, 0x7C, 0x7E};
  Frame bytes{0x08, 1, static_cast<uint8_t>(dice() % 10 | one_of({0, 0x80})), one_of(types)};
  // A SETUP has to carry a bearer capability, so a valid one goes first and the noise follows it.
  if (bytes[3] == 0x05) bytes.insert(bytes.end(), {0x04, 3, 0x80, 0x90, 0xA3});
  // The size is tested before an element is added, so the last one may pass 130: 129 bytes and an
  // element of 122 make 251 at most.
  while (dice() % 3 != 0 && bytes.size() < 130) {
    const uint8_t length = one_of({1, 1, 2, 2, 5, 20, 120});
    bytes.insert(bytes.end(), {one_of(ids), length, one_of({0x80, 0x81, 0x89, 0x8A, 0x9E, 0x86, 0x21})});
    // One content byte is already in place. A length of 0 among the choices would make this count
    // wrap to a huge number.
    append_noise(bytes, length - 1);
  }
  return bytes;
}

Frame frame() {
  Frame bytes{one_of({0x00, 0x02, 0xFC, 0xFE}), one_of({0x01, 0x81, 0xFF})};
  append_noise(bytes, one_of({0, 1, 1, 2, 2, 6, 255}));
  return bytes;
}

void act_as_the_mp(unsigned port) {
  const uint8_t code = one_of({0x41, 0x42, 0x43, 0x44, 0x45, 0x4B, 0x4C, 0x4E, 0x55, 0x57, 0x58});
  const unsigned conn_id =
      code == 0x41 || code == 0x4C || dice() % 2 == 0 ? 1 + dice() % 3 : 128 + dice() % 127;
  play(sim::format("kp send %02X port %u conn %u %s", code, port, conn_id, code == 0x41 ? "@14 56" : ""));
}

TEST(DChannel, ServiceOutlastsNoise) {
  sim::build_cabinet();
  for (const char* line : {"slot 1 uni bri bri", "kp access 1 network", "kp access 2 user ptp",
                           "kp access 3 network ptp", "load", "expect 20s kp 0 2A *"}) {
    play(line);
  }
  for (unsigned step = 0; step < 6000; ++step) {
    const unsigned access = step % 4;
    if (step % 400 < 4) play(sim::format("dchan %u cut", access));
    if (step % 400 < 4) play(sim::format("dchan %u mend", access));
    if (step % 400 < 4) play(sim::format("dchan %u broadcast 08 01 01 05 04 03 80 90 A3", access));
    // The last 40 steps of every 400 add raw frames, ten for each access.
    if (step % 400 >= 360) sim::isdn_line::send_to(access, frame());
    play(sim::format("dchan %u say%s", access, sim::hex(message()).c_str()));
    act_as_the_mp(64 + 2 * access);
    play("wait 40ms");
  }

  // With the cables gone every call must end, and leave its record and its channel to the next.
  for (const char* line : {"dchan 0 cable 1", "dchan 2 cable 3", "dchan 0 cut", "dchan 2 cut", "wait 10s",
                           "dchan 0 mend", "dchan 2 mend", "wait 20s", "isdn idle"}) {
    play(line);
  }
  // These are the ports of accesses 0 and 2, whose cables lead to accesses 1 and 3. A call from
  // port 64 therefore arrives at port 66, and asking for both channels shows that neither is still
  // held.
  for (const unsigned port : {64, 68}) {
    for (const unsigned channel : {1, 2}) {
      play(sim::format("kp send 41 port %u conn %u @14 56 00 01", port, channel));
      play(sim::format("expect 3s kp 6 61 port %u conn * channel %u *", port + 2, channel));
    }
  }
  sim::script::finish();
}

}  // namespace
