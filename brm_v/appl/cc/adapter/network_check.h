// The network parameters that the MP gives a module during the restart handshake.
#pragma once

#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/fields.h"

namespace brm {

struct Network {
  uint16_t country;
  uint8_t network_operator;

  constexpr bool operator==(const Network&) const = default;
};

struct NetworkRow {
  Network network;
  bool enabled;  // the first row that is not ends the table
};

constexpr NetworkRow FUNC_NETWORK[] = {
    {{default_country, etsi_operator}, true},
    {{82, 25}, false},
    {{44, 5}, false},
    {{49, 4}, false},
    {{46, 14}, false},
    {{32, 12}, false},
    {{32, 12}, false},
};

constexpr auto enabled_networks = [] {
  size_t count = 0;
  while (count < std::size(FUNC_NETWORK) && FUNC_NETWORK[count].enabled) ++count;
  return std::span(FUNC_NETWORK).first(count);
}();

// Accepts an operator of the table. The parameters then go into the records that system management has
// yet to send, and the S/T chips take their modes. A refusal changes nothing.
Result chk_operator_network(FieldReader frame, uint8_t module);

}  // namespace brm
