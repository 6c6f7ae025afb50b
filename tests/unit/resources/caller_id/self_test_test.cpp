/*
 * Runs the caller ID self-test twice on the DSP fixture: first with all loops working, when the
 * reported bytes are zero, then with one DSP deaf, when the report and the console name the
 * failure.
 */
#include "sp_app/resources/caller_id/self_test.h"

#include "tests/unit/resources/dsp/dsp_test.h"

namespace sp {
namespace {

using CallerIdSelfTest = DspTest;

TEST_F(CallerIdSelfTest, PassesWithItsLoopsIntactAndNamesABrokenOne) {
  play("service");
  start_caller_id_test(0);
  play("expect 1s dsp 14 sends 80 28 01 08 30 32 31 32 30 30 30 31 02 0A *");
  play("never 3s mp 6 *");
  play("expect 3s mp 67 40/07 port 0 len 18 data 00 00 00 00 00 00 00 00");
  play("expect 1s dsp 17 detection off");
  play("expect 1s hears cid 5 <- nothing");
  play("wait 100ms");
  // The first run has to be over before the second one is started.
  EXPECT_FALSE(selfCIDTestStart);

  play("dsp 16 deaf");
  start_caller_id_test(2);
  play("expect 1s dsp 12 sends 80 28 01 08 30 32 31 32 30 30 30 32 *");
  play("expect 3s mp 67 40/07 port 0 len 18 data 01 00 *");
  play("expect 100ms console [MSP_CID_AFT] CID CH #4 RECV FAIL #####");
}

}  // namespace
}  // namespace sp
