#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/station_driver.h"

namespace sp {
namespace {

class DuslicDriver final : public StationDriver {
 public:
  constexpr DuslicDriver()
      : StationDriver(
            {.ring_trip_samples = 1, .chip_sends_caller_id = true, .caller_id_steps = line_chip_steps}) {}

  bool supervise(const StationGroup&) const override { return false; }
  void act(HwPort, LineAction) const override {}
  uint8_t ring_delay(HwPort, uint8_t) const override { return 0; }
  void ring(HwPort, bool) const override {}
};

constexpr DuslicDriver driver;

}  // namespace

const StationDriver& duslic_driver() { return driver; }

void init_duslic_driver() {}
void select_duslic_tables(const CountryProfile&) {}
void DXT_INITIAL_AGENT(void*) {}
void DXT_interrupt_routine(Module, unsigned) {}
void DXT_10MS_TIMER() {}
void DXT_MWI_TRIGGER() {}
void DXT_100MS_TIMER() {}
void DXT_1000MS_TIMER() {}
bool duslic_cid_pump() { return true; }

}  // namespace sp
