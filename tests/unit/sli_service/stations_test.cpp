// What no command of the MP brings about, on the running cabinet.
#include <gtest/gtest.h>

#include "sim/cabinet.h"
#include "sim/script/player.h"
#include "sp_app/core/line_power.h"

namespace sp {
namespace {

using sim::script::play;

// Plays a short script on a simulated cabinet, once for each kind of station card in slot 1, and
// checks that a port without line power reports no lift to the MP.
class Stations : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    sim::build_cabinet();
    play("slot 1 " + GetParam());
    play("load");
    play("service country 1");
  }
  void TearDown() override { sim::script::finish(); }
};

TEST_P(Stations, WithoutLinePowerAreNotServed) {
  SNO2PWRNO[HwPort{33}] = false;
  play("wait 100ms");
  play("line 65 lift");
  play("line 66 lift");
  play("never 1s mp 6 * port 65 *");
  play("expect 1s mp 6 01/?? port 66 *");
}

INSTANTIATE_TEST_SUITE_P(Cards, Stations, testing::Values("slc16", "slac16", "vxt16", "uni slm"));

}  // namespace
}  // namespace sp
