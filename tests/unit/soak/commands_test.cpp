// How many PCM codings the line processor takes from a soak step, each of which holds its main loop.
#include "tests/soak/commands.h"

#include <gtest/gtest.h>

namespace soak {
namespace {

TEST(SoakCommands, CountThePcmCodingsThatTheLineProcessorTakes) {
  const struct {
    const char* step;
    unsigned taken;
  } cases[] = {
      {"send 08/4 00 00 01", 1},
      {"send 08/4 port 35  03 01 0C 00 00 16 C9 00 03 03 1A 00 00", 1},
      {"send 08/4 port 35 00 00 01 times 3", 3},
      {"send 08/4 port 177 len 17  42 44 BF 67", 1},
      {"send 08/4 port 192 len 38", 0},  // longer than a command
      {"send 08/4 port 35 len 9", 0},    // shorter than its header and the task bytes
      {"send 08/4 port 35 len 10", 1},
      {"send 08/4 port 35 len 34", 1},  // 32 bytes and the task bytes
      {"send 08/4 port 35 len 35", 0},
      {"send 08/4 port 1600 00 00 01", 0},
      {"send 08/4 port 35 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17", 1},
      {"send 08/4 port 35 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18", 0},
      {"send 08/5 00 00 01", 0},
      {"send 0B/2 00 00", 0},
      {"line 71 lift", 0},
      {"send raw 7E 80 23 00 14 00 1B 06 08 04 00 00 01", 1},           // port 35, 20 bytes
      {"send raw size 336 7E 80 23 00 14 00 1B 06 08 04 00 00 01", 1},  // a whole record
      {"send raw size 335 7E 80 23 00 14 00 1B 06 08 04 00 00 01", 0},  // dropped whole
      {"send raw size 9 7E 80 23 00 14 00 1B 06 08 04", 0},             // ends within its header
      {"send raw 7F 80 23 00 14 00 1B 06 08 04 00 00 01", 0},           // no start mark
      {"send raw 7E 80 23 00 22 00 1B 06 08 04 00 00 01", 1},           // 32 bytes
      {"send raw 7E 80 23 00 23 00 1B 06 08 04 00 00 01", 0},           // 33 bytes
  };
  for (const auto& a_case : cases) {
    SCOPED_TRACE(a_case.step);
    EXPECT_EQ(pcm_codings_taken(a_case.step), a_case.taken);
  }
}

}  // namespace
}  // namespace soak
