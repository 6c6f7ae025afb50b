/*
 * Fills the trunks' settings: a full default record for each port of a slot, and the values that
 * follow from the country.
 */
#include "sp_app/trk_service/parameters.h"

#include "sp_app/trk_service/qslac/coefficients.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

constexpr trunk_param_rec default_trunkdb{
    .ring_off_time = 7,
    .detection_time = 6,
    .debounce = 4,
    .loop_loss_time = 5,
    .release_guard = 6,
    .wink_length = 3,
    .start_type = StartType::immediate,
    .early_caller_id = false,
    .charging = Charging::reversal,
    .reversal_class = 0,
    .digit_pause = 6,
    .first_path_code = 0,
    .second_path_code = 0,
    .ring_reported = false,
    .packed_path_register = false,
};

}  // namespace

void trunk_default(Slot slot) {
  for (const HwPort port : ports_of(slot)) portdb[port] = default_trunkdb;
}

// Copies the whole gain set, so blocks replaced by 08/9 messages are lost. The new DID_ID_table
// takes effect at a DID port's next step, also during a call.
void select_trunk_tables(const CountryProfile& country) {
  METER_PULSE_MIN = METER_PAUSE_MIN = country.shortest_meter_pulse;
  DID_ID_table = country.second_did_table;
  trk_gain = country.trunk_codecs == LineStandard::normal ? normal_trk_gain : complex_trk_gain;
}

}  // namespace sp
