#include "sp_app/resources/caller_id/caller_id.h"
#include "sp_app/resources/caller_id/reception.h"
#include "sp_app/resources/caller_id/sending.h"
#include "sp_app/resources/dsp/caller_id_signal.h"

namespace sp {

bool msp_CID_DETECTION(DspChannel, bool) { return true; }
void cidBufInit() {}
void get_cidRxBuf(SystemPort, CidChannel) {}
void RX_ALLOCATE_CID2(SystemPort, CidChannel) {}
void RX_DEALLOCATE_CID2(CidChannel) {}
void TX_ALLOCATE_CID2(SystemPort, CidChannel) {}
void TX_DEALLOCATE_CID2(CidChannel) {}

}  // namespace sp
