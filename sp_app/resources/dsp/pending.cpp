#include "sp_app/resources/dsp/link/acom_client.h"
#include "sp_app/resources/dsp/voice_dsp.h"

namespace sp {

int start_dsp_client() {
  return start_acom_client(AcomApp::sp, {[](const dsp_msg&) {}, [](const acom_chan_rec&, const dsp_msg&) {}})
             ? 0
             : -1;
}
void API_CLOSE() { stop_acom_client(AcomApp::sp); }
void ini_newCid() {}
void ini_msp_api(CodecLaw) { rtl_sleep(milliseconds(6400)); }
void CID2_SRV() {}
void mspCIDTest() {}
void cidSendSrv() {}
void CID_100MSEC() {}
void mid_8_subid_B(const mid_msg_rec&) {}
void mid_8_subid_C(const mid_msg_rec&) {}

}  // namespace sp
