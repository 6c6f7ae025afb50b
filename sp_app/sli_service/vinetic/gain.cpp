/*
 * Turns decibel gains into the chip's linear values with integer arithmetic only, and sends both
 * directions of a line in one command. The decibels become an exponent of 2, an offset sets the 0
 * dB point, and a short series gives the power. A changed level in the port record is looked up in
 * the current country's table and takes the same path.
 */
#include "sp_app/sli_service/vinetic/gain.h"

#include "sp_app/core/port_record.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

constexpr Gain gain_for_unknown_level{-3, 2, 1};
constexpr int most_transmit_db = 0;
constexpr int least_receive_db = -4;

// Exponents of 2, in Q24.
constexpr int32_t octave = 0x1000000;
// log2(10)/20, the exponent that one decibel adds.
constexpr int32_t decibel = 0x2A8550;
constexpr int32_t transmit_offset = -0x17D607;  // 0 dB is 0x7800
constexpr int32_t receive_offset = -0xB23B81;   // 0 dB is 0x4F00

// Q15
constexpr int32_t one = 0x8000;
constexpr int32_t one_third = 0x2AAB;
constexpr int32_t ln_2 = 0x58B9;

// The console can ask for gains that leave 32 bits.
constexpr int32_t wrapped(int64_t value) { return static_cast<int32_t>(value); }

// Rounds to the nearest Q15 step. The product has to fit 32 bits before the shift, or it wraps.
constexpr int32_t VXT_FIX_Mult(int32_t a, int32_t b) { return wrapped(int64_t{a} * b + one / 2) >> 15; }

// 2 to the power of x, from Q24 to Q15: whole octaves by shifting, the rest by five terms of the series.
int32_t power_of_two(int32_t x) {
  // Leaves x within half an octave of 0, where the series is accurate. At -9.7 dB transmit, x is
  // about -1.704 octaves: two halvings make scale 0x2000 and leave 0.296, for a result of about
  // 0.307.
  int32_t scale = one;
  for (; x >= octave / 2; x -= octave) scale <<= 1;
  for (; x < -octave / 2; x += octave) scale >>= 1;

  // The shift by 9 takes Q24 to Q15. Each later term is made from the one before it, which
  // supplies the factorials.
  const int32_t linear = VXT_FIX_Mult(x >> 9, ln_2);
  const int32_t square = VXT_FIX_Mult(linear, linear >> 1);
  const int32_t cube = VXT_FIX_Mult(square, VXT_FIX_Mult(linear, one_third));
  const int32_t fourth = VXT_FIX_Mult(cube, linear >> 2);
  return VXT_FIX_Mult(scale, one + linear + square + cube + fourth);
}

}  // namespace

uint16_t VXT_ALM_DbGain2FwGain(int16_t gain, uint16_t nDiv, Direction direction) {
  // Multiplying before dividing keeps the fractions of a decibel. The product fits 32 bits for
  // gains up to 770 either way.
  const int32_t exponent = wrapped(int64_t{gain} * decibel) / (nDiv > 1 ? nDiv : 1);
  const int64_t offset = direction == Direction::transmit ? transmit_offset : receive_offset;
  return power_of_two(wrapped(exponent + offset));
}

Result VXT_ALM_TxRxGain_Set(HwPort port, Gain gain) {
  if (gain.nDiv > 1 && gain.nDiv % 10 != 0) return Result::bad_divisor;
  const int divisor = gain.nDiv == 0 ? 1 : gain.nDiv;
  // The division drops the fraction: a TxGain of 9 with nDiv 10 counts as 0 dB here.
  if (gain.TxGain / divisor > most_transmit_db || gain.RxGain / divisor < least_receive_db) {
    return Result::gain_out_of_range;
  }
  const uint16_t transmit = VXT_ALM_DbGain2FwGain(gain.TxGain, divisor, Direction::transmit);
  const uint16_t receive = VXT_ALM_DbGain2FwGain(-gain.RxGain, divisor, Direction::receive);
  // Catches what the whole decibels let through: 0.9 dB transmit comes to about 1.04, more than
  // Q15 holds in 15 bits.
  if (transmit > INT16_MAX || receive > INT16_MAX) return Result::gain_out_of_range;

  GainCommand command;
  command.set(GainCommand::transmit, transmit);
  command.set(GainCommand::receive, receive);
  if (const Result result = send(port, command); failed(result)) return result;
  channel(port).line.gain_command = command;
  channel(port).line.gain = gain;
  return Result::ok;
}

void follow_gain_level(HwPort port) {
  port_rec& station = porttb[port];
  if (!station.attr_changed) return;
  // Cleared before the command is sent, so a failure is reported once and not retried until the
  // flag is set again.
  station.attr_changed = false;

  const GainTable& levels = *VXT_GAIN_MAPPING_TABLE;
  const bool known = station.port_attr < levels.size();
  if (!known) rtl_printf("\r\n[SP] Gain Level Parameter Error. Default Gain Level Set.");
  report_failure(VXT_ALM_TxRxGain_Set(port, known ? levels[station.port_attr] : gain_for_unknown_level),
                 "\r\n[VXT] SLOT:%02X CH:%02X Gain Setting Error.", port);
}

}  // namespace sp::vxt
