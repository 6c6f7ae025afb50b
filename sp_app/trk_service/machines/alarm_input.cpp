// The alarm contact on the fourth circuit of the smallest loop-start cards.
#include "sp_app/trk_service/machines/call_steps.h"

namespace sp::trunk {
namespace {

enum State : uint8_t { idle = idle_state, confirming = 1, raised = 2, unused = 3, state_count };

// In 50 ms ticks.
constexpr uint8_t ALM_ONTM = 16;
constexpr uint8_t ALM_WAITTM = 16;
constexpr uint8_t ALM_OFTM = 3;

// Where the MP's numbering plan has the input.
constexpr unsigned reported_position = 8;

bool is_closed(const port_rec& port) { return senses(port, sense::alarm_contact); }

void enter(port_rec& port, State next) {
  port.tmr_50ms = 0;
  port.state = next;
}

void alarm_state_0(port_rec& port) {
  if (has_lasted(port, is_closed(port), ALM_ONTM)) enter(port, confirming);
}

void alarm_state_1(port_rec& port) {
  if (port.tmr_50ms <= ALM_WAITTM) return;
  enter(port, raised);
  ALM_msg(port_at(port.hno.slot(), reported_position));
}

void alarm_state_2(port_rec& port) {
  if (has_lasted(port, !is_closed(port), ALM_OFTM)) enter(port, idle);
}

constexpr StateTable alarm_jump_table{
    {idle, alarm_state_0},
    {confirming, alarm_state_1},
    {raised, alarm_state_2},
    {unused, alarm_state_0},
};

}  // namespace

void ALM_port_service(port_rec& port) {
  resume(port, timer_50ms);
  alarm_jump_table.run(port.state % state_count, port);
}

}  // namespace sp::trunk
