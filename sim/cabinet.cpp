// The one list of what the cabinet is made of. A new model adds its header and its line here.
#include "sim/cabinet.h"

#include "sim/board/board.h"
#include "sim/board/codec.h"
#include "sim/board/duslic/chip.h"
#include "sim/board/engine/time_switch.h"
#include "sim/board/processor_card.h"
#include "sim/board/qdasl/qdasl.h"
#include "sim/board/stations/station_cards.h"
#include "sim/board/trunks/trunk_cards.h"
#include "sim/board/vinetic/vinetic_card.h"
#include "sim/kernel/files.h"
#include "sim/peers/dsp_server.h"
#include "sim/peers/exchange.h"
#include "sim/peers/isdn_device.h"
#include "sim/peers/isdn_line.h"
#include "sim/peers/kp.h"
#include "sim/peers/mp.h"
#include "sim/peers/phone/phone.h"
#include "sim/peers/sounds.h"
#include "sim/peers/telephone.h"
#include "sim/script/player.h"

namespace sim {

// Runs the installers one after another in the order written, so that order is set here and
// doesn't depend on how static objects are initialised across the program. A model whose installer
// isn't called here gets neither its cards nor its script commands from this function.
void build_cabinet() {
  create_shared_mutex_block();
  script::install_player();
  board::install();
  Codec::install();
  install_slc_cards();
  install_slac_cards();
  install_slm_module();
  // Registers the cards by name as well as the vxt commands; a chip is made only when a card is.
  vinetic::install();
  duslic::Chip::install();
  telephone::install();
  qdasl::install();
  phone::install();
  install_processor_cards();
  install_register_trunks();
  install_codec_trunks();
  // The command looks for trunk circuits when it runs, so it needs no particular place among the
  // card installers.
  install_trunk_show();
  exchange::install();
  engine::install();
  install_sounds();
  mp::install();
  dsp_server::install();
  kp::install();
  isdn_device::install();
  isdn_line::install();
}

}  // namespace sim
