// The signalling link of each access, as its management sees it.
#pragma once

#include <cstdint>
#include <optional>

#include "brm_v/appl/init/config_records.h"
#include "os/bytes.h"

namespace brm::q921 {

// A point-to-point access has a fixed TEI; on a multipoint one the network assigns it. False without a timer.
bool start_link(uint8_t nai, AccessMode mode, std::optional<uint8_t> fixed_tei);
void stop_link(uint8_t nai);

std::optional<uint8_t> tei_of(uint8_t nai);
void assign_tei(uint8_t nai, uint8_t tei);

// Also ends the wait for a TEI that did not come, after which the line is asked for again.
void remove_tei(uint8_t nai);

void send_tei_message(uint8_t nai, os::ConstBytes message);

}  // namespace brm::q921
