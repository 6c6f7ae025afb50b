// The settings of one line: feed, gains, speech path, DTMF receiver and caller-ID levels.
#pragma once

#include "sp_app/sli_service/duslic/chip.h"
#include "sp_app/sli_service/duslic/gains.h"
#include "sp_app/sli_service/linechip/line_mode.h"

namespace sp::dxt {

enum class LineType : uint8_t { fxs = 0, fxo = 3 };

constexpr int default_dtmf_level = -40;  // dB
constexpr int default_dtmf_twist = 9;

inline constinit PerPort<Gains> dxt_gain_info{};  // as last accepted

// Fills the command caches of the chip's lines with their defaults.
void DXT_InitDevFWData(Chip chip);

Status DXT_LL_ALM_Line_Type_Set(Line line, LineType type);
Status DXT_LL_ALM_Line_Mode_Set(Line line, LineMode mode);

// The same, for callers that only print a failure.
bool switch_line_mode(Line line, LineMode mode);

// Sends the cached operating mode, under the channel lock. One that the chip refuses stays in the cache and
// is due again: a line left without its mode may stay unfed, and its next lift unheard.
Status send_operating_mode(Line line);

// Every 100 ms: sends a refused mode again, as the cache holds it then, once the chip has room for it.
void resend_refused_mode(Line line);

Status DXT_LL_ALM_Volume_Set(Line line, Gains gains);
Status DXT_LL_ALM_Volume_Set_by_Direct_Value(Line line, uint16_t transmit, uint16_t receive);
Status DXT_LL_ALM_Volume_High_Level(Line line, bool on);

Status DXT_LL_PCM_CH_Enable(Line line, bool on);

Status DXT_DTMF_REC_CTRL(Line line, bool on);
Status irq_DXT_DTMF_REC_CTRL(Line line, bool on);

// The lowest level that counts as a digit, -40 to 0 dB, and the twist, 0 to 12; other values are clamped.
Status DXT_DTMF_REC_COEF_SET(Line line, int level, int twist);

void DXT_VIEW_CURRENT_OPMODE(Line line);

}  // namespace sp::dxt
