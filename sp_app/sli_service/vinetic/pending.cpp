/*
 * Gives the station layer a driver that states what the chip does by itself, hook detection and
 * caller ID, while its line actions, ringing and timers do nothing.
 */
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp {
namespace {

class VineticDriver final : public StationDriver {
 public:
  constexpr VineticDriver()
      : StationDriver({.chip_detects_hook = true,
                       .chip_sends_caller_id = true,
                       .empty_name_is_absent = true,
                       .caller_id_steps = line_chip_steps}) {}

  bool supervise(const StationGroup&) const override { return false; }
  void act(HwPort, LineAction) const override {}
  uint8_t ring_delay(HwPort, uint8_t) const override { return 0; }
  void ring(HwPort, bool) const override {}
};

// Built at compile time, so vinetic_driver can hand out the reference at any moment, even before
// init_vinetic_driver has run.
constexpr VineticDriver driver;

}  // namespace

const StationDriver& vinetic_driver() { return driver; }

void init_vinetic_driver() {}
void select_vinetic_tables(const CountryProfile&) {}
void vxt_10ms_timer() {}
void vxt_100ms_timer() {}
void VXT_1000MS_TIMER() {}
void vinetic_cid_pump() {}

}  // namespace sp
