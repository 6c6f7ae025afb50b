#include "sp_app/resources/dsp/voice_dsp.h"

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/connection.h"
#include "sp_app/resources/dsp/countries.h"
#include "sp_app/resources/dsp/link/acom_client.h"
#include "sp_app/resources/dsp/link/acom_io.h"
#include "sp_app/resources/dsp/replies/dispatcher.h"
#include "sp_app/resources/dsp/tone_sets.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {

bool start_dsp_client(DspChannelHandler& received_caller_id) {
  caller_id_handler = received_caller_id;
  if (!start_acom_client(AcomApp::sp, {ReadData, clie_resp_proc})) return false;
  mDSP_Init_VP();
  return true;
}

void API_CLOSE() { stop_acom_client(AcomApp::sp); }

void ini_msp_api(CodecLaw law) {
  constexpr unsigned channel_gap_ms = 400;

  mDSP_CPtoneSetting(all_tone_sets);
  const country_rec& country = get_country(COUNTRY_CODE_1);
  rtl_printf("\n[SYS] COUNTRY[%02d] : %s", country.dsp_index, country.name);

  for (const DspChannel channel : sp_dsp_channels) {
    const bool opened = mDSP_CreateConnection(channel, law, country.dsp_index);
    trace_dsp(" [MAIN] test_sp():(%02d) mDSP_CreateConnection() %s!\n\n", channel.value, verdict(opened));
    if (!acom_mdelay(channel_gap_ms)) break;
  }
  MSP_INIT_END = true;
}

}  // namespace sp
