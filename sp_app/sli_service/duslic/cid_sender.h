// On-hook caller ID through the chip's own generator, which asks for the message piece by piece.
#pragma once

#include "sp_app/sli_service/caller_id.h"
#include "sp_app/sli_service/duslic/chip.h"

namespace sp::dxt {

// Only `start` comes from a thread; the event service gives the others.
enum class CidEvent : uint8_t { start, data_wanted, buffer_empty, off_hook };

// A debugger may change these.
inline int32_t dxt_cidtx_txgain = -15;  // dB
inline uint16_t dxt_cidtx_seizure_bits = 300;
inline uint16_t dxt_cidtx_mark_bits = 150;
inline uint8_t dxt_cidtx_standard = 0;

Status DXT_CID_SH(Line line, CidEvent event);

// Standard 1 has no channel seizure; those above it keep both counts as they were.
Status DXT_CID_SetCidCoeff(Line line, uint8_t standard, int32_t level, uint16_t seizure_bits,
                           uint16_t mark_bits);

Status DXT_CID_GEN_DISABLE(Line line);

// The pump sends it once the first ring is over.
void offer_caller_id(Line line, const mdmf_cid_msg& message);

// Drops the message, however far it has come.
void withdraw_caller_id(Line line);

// A bring-up starts what is under way on the line afresh. A message that the MP gave with a ringing that
// still stands, and that has not gone out whole, is kept: the cadence starts again once the module runs, and
// the message goes after its first burst.
void start_activity_afresh(Line line);

// A line that loses its feed before its message has gone out whole sends it after the first burst of its
// ringing, which starts again.
void put_off_caller_id(Line line);

// The same for the lines of a module whose chip has restarted by itself, before it is loaded again.
void put_off_caller_ids(Module module);

}  // namespace sp::dxt
