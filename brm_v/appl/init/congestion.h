// The module is congested while any pool or stock of spares runs low. System management hears when that
// begins and ends, and tells the entities that have asked.
#pragma once

#include <cstdint>

#include "brm_v/appl/init/codes.h"
#include "brm_v/appl/init/message.h"

namespace brm {

struct Congestible {
  bool congested = false;
  uint16_t episodes = 0;

  // Tells whether that was a change.
  bool change_to(bool now) {
    if (now == congested) return false;
    congested = now;
    if (now) ++episodes;
    return true;
  }
};

struct Congestion {
  Congestible message_pool;
  Congestible buffer_pool;
  Congestible spare_messages;
  Congestible spare_buffers;
  bool congestion_flag = false;

  // Whether any entity wants the news.
  bool announce_on = false;
  bool announce_off = false;
};

extern Congestion congestion;

inline bool congestion_busy() { return congestion.congestion_flag; }

// The interrupt side must not allocate, and takes its messages from the spares.
enum class Side : uint8_t { task, interrupt };

void test_and_set_congestion(Side side);
void test_and_reset_congestion(Side side);
void send_busy(SmCode code, Side side);

// A stock is refilled to `middle` below `low`, and cut back to it above `high`. 0 selects a default.
struct SpareMarks {
  uint16_t low;
  uint16_t middle;
  uint16_t high;
  uint16_t congestion_low;
  uint16_t congestion_high;
};

struct InterruptMarks {
  SpareMarks messages;
  SpareMarks buffers;
};

constexpr InterruptMarks it_init_data{{20, 25, 30, 4, 6}, {20, 25, 30, 4, 6}};

// Refuses marks that are out of order, and to run again until it_var_init() has.
Result it_init(const InterruptMarks& marks);
void it_var_init();

// For physical-layer code: it takes spares, and has the server thread level the stocks.
Msg take_spare_msg();
Buffer take_spare_buffer();
void it_stack_msg_mgt();
void it_stack_buffer_mgt();

}  // namespace brm
