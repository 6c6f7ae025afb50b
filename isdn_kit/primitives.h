// The messages that the kit's entities send each other. Those to and from layer 1 are the PhCodes.
#pragma once

#include <cstdint>

#include "brm_v/appl/init/server.h"

namespace brm {

enum DlCode : uint8_t {
  // Between network signalling and the data link. The data is one Q.931 message.
  DL_DATA_RQ = 1,  // sets the link up first, if need be
  DL_DATA_IN,
  DL_UNIT_DATA_RQ,  // unacknowledged, to every terminal
  DL_UNIT_DATA_IN,
  DL_RESET_IN,    // a link that was up has been set up anew, so messages may have been lost
  DL_RELEASE_IN,  // the link is down, and what waited for it has been discarded

  // From the data link to its management.
  MDL_ASSIGN_IN,     // the terminal needs a TEI
  MDL_UNIT_DATA_IN,  // the data is a TEI management message
};

// An access has one link, so its number is all the address that these messages need.
inline Msg make_primitive(Entity from, Entity to, uint8_t nai, uint8_t code, os::ConstBytes data = {}) {
  return make_msg({from, to, nai, 0, 0, code}, data);
}

}  // namespace brm
