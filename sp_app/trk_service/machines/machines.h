// The state machines of the trunks, one for each kind. They run in the main loop, one step in each pass.
#pragma once

#include <initializer_list>

#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/line.h"

namespace sp::trunk {

class StateTable {
 public:
  using Handler = void(port_rec& port);

  struct Row {
    uint8_t state;
    Handler* handler;
  };

  constexpr StateTable(std::initializer_list<Row> rows) {
    for (const Row& row : rows) handlers_[row.state] = row.handler;
  }

  bool has(uint8_t state) const { return state < handlers_.size() && handlers_[state] != nullptr; }
  void run(uint8_t state, port_rec& port) const { handlers_[state](port); }

 private:
  std::array<Handler*, 16> handlers_{};
};

extern const StateTable loop_jump_table;
extern const StateTable enm_jump_table;
extern const StateTable did_jump_table[2];  // by DID_ID_table
extern const StateTable gnd_jump_table;
extern const StateTable diod_jump_table;
extern const StateTable rnd_jump_table;

void ALM_port_service(port_rec& port);

// Whether the port is a trunk that can carry an outgoing call.
bool can_be_seized(const port_rec& port);

}  // namespace sp::trunk
