#include "sp_app/resources/dsp/caller_id_signal.h"

#include "platform/rtos.h"
#include "sp_app/core/card_types.h"
#include "sp_app/core/settings.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/dsp/commands/voice_commands.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

bool mDSP_EnableCIDDetection(DspChannel channel, bool on) {
  if (!caller_id_dsp_channels.contains(channel)) return true;
  const StepTrace step{channel, "EnableCIDDetection"};
  return step("mm_cid_detect_control ", mm_cid_detect_control(channel, false, on)) &&
         mm_cid_detect_set_params(channel, CidVariant::standard) && step("mm_cid_detect_set_params ", true);
}

bool mDSP_StopCallerId(DspChannel channel) {
  const StepTrace step{channel, "StopCallerId"};
  return step("mm_cnd_stop                 ", mm_cnd_stop(channel)) &&
         step("mm_disable_rtp              ", mm_disable_rtp(channel));
}

CidVariant variant_for(Country country) {
  const bool european = country > Country::usa && country <= Country::switzerland;
  return european || is_one_of(country, Country::south_africa, Country::new_zealand) ? CidVariant::alternative
                                                                                     : CidVariant::standard;
}

}  // namespace

bool msp_CID_DETECTION(DspChannel channel, bool on) {
  const bool done = mDSP_EnableCIDDetection(channel, on);
  trace_dsp(" [MAIN] test_sp():(%02d) mDSP_%sCIDDetection() %s!\n\n", channel.value,
            on ? "Enable" : "Disable", verdict(done));
  return done;
}

bool mDSP_StartCallerId(DspChannel channel, os::ConstBytes message, Hook hook, CidVariant variant) {
  if (message.empty()) {
    trace_dsp(" [API_LIB](%02d) StartCallerId(): NULL msg!\n", channel.value);
    return false;
  }
  const StepTrace step{channel, "StartCallerId"};
  if (!step("mm_cnd_set_params          ", mm_cnd_set_params(channel, variant))) return false;
  return hook == Hook::on ? step("mm_cnd_onhook_gen          ", mm_cnd_onhook_gen(channel, message))
                          : step("mm_cnd_offhook_gen         ", mm_cnd_offhook_gen(channel, message));
}

bool msp_CID_SEND(DspChannel channel, os::ConstBytes message) {
  return mDSP_StartCallerId(channel, message, Hook::on, variant_for(COUNTRY_CODE_1));
}

bool msp_CID_STOP(DspChannel channel) {
  const bool done = mDSP_StopCallerId(channel);
  if (CID_PRINT_FLAG)
    rtl_printf(" [SP_CID_TX] 6.5 (%02d) mDSP_StopCallerId() %s!\n", channel.value, verdict(done));
  return done;
}

}  // namespace sp
