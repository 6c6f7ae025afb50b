#include "sp_app/resources/dsp/voice_dsp.h"

namespace sp {

int start_dsp_client() { return 0; }
void API_CLOSE() {}
void ini_newCid() {}
void ini_msp_api(CodecLaw) {}
void CID2_SRV() {}
void mspCIDTest() {}
void cidSendSrv() {}
void CID_100MSEC() {}
void mid_8_subid_B(const mid_msg_rec&) {}
void mid_8_subid_C(const mid_msg_rec&) {}

}  // namespace sp
