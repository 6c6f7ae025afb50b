#include "sp_app/resources/dsp/tone_sets.h"

#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/resources/dsp/commands/device_commands.h"
#include "sp_app/resources/dsp/countries.h"
#include "sp_app/resources/dsp/voice_dsp.h"
#include "sp_app/resources/switching/receivers.h"

namespace sp {
namespace {

constexpr ToneTimes steady{4000, 4000, 0, 0};

constexpr std::array<cp_tone_set_rec, tone_set_count> DEFAULT_TONE_SET{{
    {0, steady, {900, 1200, 2900, 3200}, {450, 600, 450, 600}, steady},                 // U.S.A
    {1, steady, {400, 450, 1900, 2200}, {330, 400, 330, 400}, steady},                  // U.K
    {2, steady, {350, 450, 1900, 2200}, {350, 390, 350, 390}, {2000, 3000, 450, 600}},  // Australia
    {3, steady, {360, 1200, 3900, 4300}, {470, 550, 470, 550}, {170, 230, 170, 230}},   // Italy
    {4, steady, {350, 450, 1900, 2200}, {330, 400, 330, 400}, steady},                  // New Zealand
    {5, steady, {350, 450, 1900, 2200}, {450, 600, 450, 600}, {2300, 2700, 450, 600}},  // South Africa
    {6, steady, {800, 1200, 3700, 4300}, {330, 370, 330, 370}, steady},                 // Russia
    {7, {4000, 40000, 0, 0}, {1300, 1700, 2700, 3300}, {450, 600, 450, 600}, steady},   // the user's
}};

// 08/C carries half a set.
namespace half {
constexpr uint8_t dial_and_ringback = 0;
constexpr uint8_t busy_and_unobtainable = 1;
constexpr size_t first_tone_at = 2;
constexpr size_t second_tone_at = 10;
constexpr size_t size = 18;
}  // namespace half

ToneTimes times_at(const mid_msg_rec& msg, size_t at) {
  return {msg.data_le16(at), msg.data_le16(at + 2), msg.data_le16(at + 4), msg.data_le16(at + 6)};
}

unsigned current_set() {
  return std::min<unsigned>(get_country(COUNTRY_CODE_1).dsp_index, tone_set_count - 1);
}

// In 100 ms ticks: 110 % of the longest period, rounded up, and one tick for the phase of the timer.
uint32_t repeat_limit(const ToneTimes& tone) {
  const uint32_t period = tone.max_on + tone.max_off;
  return (period + period / 10 + 99) / 100 + 1;
}

void derive_limits(const cp_tone_set_rec& tones) {
  msp_busy_tone_limit = repeat_limit(tones.busy);
  msp_nu_tone_limit = repeat_limit(tones.unobtainable);
  rtl_printf("\r\n[SP] country_index:%d msp_busy_tone_limit:%u00msec, msp_nu_tone_limit:%u00msec",
             tones.number, msp_busy_tone_limit, msp_nu_tone_limit);
}

}  // namespace

constinit std::array<cp_tone_set_rec, tone_set_count> TONE_SET = DEFAULT_TONE_SET;

bool mDSP_CPtoneSetting(unsigned set) {
  if (set != all_tone_sets) return mm_cp_set_country_code_params(set);
  for (unsigned each = 0; each < tone_set_count; ++each) {
    if (!mm_cp_set_country_code_params(each)) return false;
  }
  return true;
}

// The DSP learns of a set when its second half arrives.
void mid_8_subid_C(const mid_msg_rec& msg) {
  if (msg.data_length() < half::size) return;
  const uint8_t which_half = msg.data(0);
  const uint8_t set = msg.data(1);
  if (set >= tone_set_count) return rtl_printf("\n mid_8_subid_C : cp_index error = %02X", set);

  cp_tone_set_rec& tones = TONE_SET[set];
  if (which_half == half::dial_and_ringback) {
    tones.dial = times_at(msg, half::first_tone_at);
    tones.ringback = times_at(msg, half::second_tone_at);
    return;
  }
  tones.busy = times_at(msg, half::first_tone_at);
  tones.unobtainable = times_at(msg, half::second_tone_at);
  if (MSP_INIT_END) mDSP_CPtoneSetting(set);
  if (which_half == half::busy_and_unobtainable && set == current_set()) derive_limits(tones);
}

}  // namespace sp
