/*
 * Turns detector codes into recognised tones, with an empty result while there is nothing to
 * report. Samples are judged by country, either by a code that holds steady or by the lengths of
 * bursts and pauses, which are compared with fixed windows or with the patterns that 08/3
 * programs. DSP events take another path and need the same code twice within a time limit, which
 * the repeat timers measure. Everything a receiver has heard so far is in its tone_rx_rec, and
 * both paths use its last_code and count.
 */
#include "sp_app/resources/switching/tone_recognition.h"

#include <algorithm>

#include "sp_app/core/settings.h"
#include "sp_app/resources/switching/receiver_processor.h"
#include "sp_app/resources/switching/switching.h"

namespace sp {
namespace {

constexpr uint8_t busy_tone = 1;
constexpr uint8_t ringback_tone = 2;

constexpr uint8_t default_valid_counter = 6;                // samples that make a steady tone
constexpr std::array<uint8_t, 4> TONE_ID_CNVT{2, 2, 2, 1};  // Spain: the detector's code by wanted tone

struct Window {
  CadenceHalf shortest;
  CadenceHalf longest;

  bool holds(CadenceHalf half) const {
    return half.on >= shortest.on && half.on <= longest.on && half.off >= shortest.off &&
           half.off <= longest.off;
  }
};

using Windows = std::array<Window, 2>;

enum class PatternType : uint8_t { cadence = 0, steady = 1 };

struct tone_rx_pattern {
  PatternType type;
  Windows windows;
};

// All zero makes each pattern a cadence, so search_cad_tone also works before any 08/3 has come.
std::array<tone_rx_pattern, 3> TONE_RXTM{};

// Stops at 255, since a long tone or silence that wrapped round would look like a short one.
void count_up(tone_rx_rec& receiver) {
  if (receiver.count < UINT8_MAX) ++receiver.count;
}

CadenceHalf& current_half(tone_rx_rec& receiver) { return receiver.cadence[receiver.half % 2]; }

// The receiver may have come in at either half.
bool fits(const Windows& windows, const tone_rx_rec& receiver) {
  const auto& [first, second] = receiver.cadence;
  return (windows[0].holds(first) && windows[1].holds(second)) ||
         (windows[0].holds(second) && windows[1].holds(first));
}

// Spain listens only for the tone that the MP wants.
template <class Test>
RecognisedTone first_pattern(const tone_rx_rec& receiver, PatternType type, Test test) {
  for (unsigned p = 0; p < TONE_RXTM.size(); ++p) {
    if (in_spain() && p != receiver.wanted_tone) continue;
    // Tones are numbered from 1, so pattern 0 reports tone 1. If several patterns match, the
    // lowest wins.
    if (TONE_RXTM[p].type == type && test(TONE_RXTM[p].windows)) return p + 1;
  }
  return std::nullopt;
}

RecognisedTone search_cad_cntl_lock(const tone_rx_rec& receiver) {
  return first_pattern(receiver, PatternType::cadence,
                       [&](const Windows& windows) { return fits(windows, receiver); });
}

// A steady pattern uses nothing but the shortest on time of its first window, which is compared
// with the burst so far.
RecognisedTone search_cad_off_lock(const tone_rx_rec& receiver) {
  return first_pattern(receiver, PatternType::steady,
                       [&](const Windows& windows) { return windows[0].shortest.on <= receiver.count; });
}

// The programmed windows play no part here, but the type of pattern 0 switches the whole search on
// or off. Busy needs 6 to 8 samples on and off in both halves; ringback needs at least 16 on and
// 45 off.
RecognisedTone search_cad_tone(const tone_rx_rec& receiver) {
  constexpr Window busy{{6, 6}, {8, 8}};
  constexpr Window ringback{{16, 45}, {UINT8_MAX, UINT8_MAX}};
  if (TONE_RXTM[0].type != PatternType::cadence) return std::nullopt;
  if (fits({busy, busy}, receiver)) return busy_tone;
  if (fits({ringback, ringback}, receiver)) return ringback_tone;
  return std::nullopt;
}

RecognisedTone SP2TONE(uint8_t code) {
  switch (code) {
    case 1: return ringback_tone;
    case 2: return busy_tone;
    default: return std::nullopt;
  }
}

// The detector tells the tones apart by their frequencies, and a tone is reported for as long as it lasts.
RecognisedTone take_by_code(tone_rx_rec& receiver, uint8_t code) {
  if (code != receiver.last_code) {
    receiver.last_code = code;
    receiver.count = 0;
  }
  // A changed code starts at 1 after this increment, so the sixth equal sample reports. The count
  // then restarts, and a lasting tone is reported at every sixth sample.
  if (++receiver.count < default_valid_counter) return std::nullopt;
  receiver.count = 0;
  return SP2TONE(code);
}

void take_silence(tone_rx_rec& receiver) {
  receiver.off_seen = true;
  if (!receiver.on_seen) return count_up(receiver);
  receiver.on_seen = false;
  current_half(receiver).on = receiver.count;
  // This sample is already the first of the silence, so the count restarts at 1 and not at 0.
  receiver.count = 1;
}

RecognisedTone continue_burst(tone_rx_rec& receiver) {
  current_half(receiver).on = receiver.count;
  const RecognisedTone tone = search_cad_off_lock(receiver);
  // Restarting the count makes a lasting tone report again after a further stretch. The on length
  // stored at its end then covers only the time since the last report.
  if (tone) receiver.count = 1;
  return tone;
}

// Closes the half that the previous burst opened. After 3 samples on and 2 off, that half holds
// {3, 2}; the off length must be stored before half moves on, or it would land beside the wrong
// burst.
void begin_burst(tone_rx_rec& receiver) {
  receiver.off_seen = false;
  current_half(receiver).off = receiver.count;
  receiver.count = 1;
  ++receiver.half;
}

enum class Cadences { fixed, programmed };

RecognisedTone take_by_cadence(tone_rx_rec& receiver, bool on, Cadences cadences) {
  if (!on) {
    take_silence(receiver);
    return std::nullopt;
  }
  receiver.on_seen = true;
  if (receiver.off_seen) {
    begin_burst(receiver);
    // Cadences are compared only here, at the first sample of a new burst, when the previous on
    // and off lengths are both complete.
    return cadences == Cadences::fixed ? search_cad_tone(receiver) : search_cad_cntl_lock(receiver);
  }
  count_up(receiver);
  return cadences == Cadences::fixed ? std::nullopt : continue_burst(receiver);
}

uint8_t repeat_limit(uint8_t code) {
  switch (code) {
    case tone_code::busy: return os::low_byte(msp_busy_tone_limit);
    case tone_code::unobtainable: return os::low_byte(msp_nu_tone_limit);
    default: return 0;
  }
}

// On times may be 1 shorter or 2 longer, off times 2 shorter or 1 longer: 10 on and 10 off accept
// 9 to 12 on and 8 to 11 off. The sums are made in int and clamped, so an off time of 1 gives a
// lower bound of 1 instead of wrapping to 255.
Window window_around(int on, int off) {
  const auto length = [](int samples) -> uint8_t { return std::clamp(samples, 1, int{UINT8_MAX}); };
  return {.shortest = {length(on - 1), length(off - 2)}, .longest = {length(on + 2), length(off + 1)}};
}

}  // namespace

void forget_repetition(tone_rx_rec& receiver) {
  receiver.repeat_timer_runs = false;
  receiver.repeat_timer = 0;
  receiver.last_code = no_code;
  receiver.count = 0;
}

RecognisedTone take_dsp_event(tone_rx_rec& receiver, uint8_t code) {
  const uint8_t tone = in_spain() ? receiver.wanted_tone + 1 : code;
  if (code == receiver.last_code) {
    // Must be worked out before forget_repetition, which clears the timer. In time or late, the
    // pair is then forgotten, so a third equal event counts as a first one. Codes without a limit
    // of their own have 0, and must repeat before the timer counts at all.
    const bool in_time = receiver.repeat_timer <= repeat_limit(code);
    forget_repetition(receiver);
    return in_time && code != tone_code::none ? RecognisedTone(tone) : std::nullopt;
  }
  // Reported at once, without disturbing a code that still waits for its repeat.
  if (in_spain() && code == tone_code::other) return tone;

  receiver.last_code = code;
  receiver.repeat_timer = 0;
  receiver.repeat_timer_runs = true;
  return std::nullopt;
}

RecognisedTone take_detector_sample(tone_rx_rec& receiver, uint8_t code) {
  switch (COUNTRY_CODE_1) {
    case Country::korea:
    case Country::usa: return take_by_code(receiver, code);
    case Country::russia:
    case Country::latvia: return take_by_cadence(receiver, code == tone_code::present, Cadences::fixed);
    case Country::spain:
      // Any code other than that of the wanted tone counts as silence. wanted_tone must be below
      // 4, as it indexes the table.
      return take_by_cadence(receiver, code == TONE_ID_CNVT[receiver.wanted_tone], Cadences::programmed);
    default: return take_by_cadence(receiver, code == tone_code::present, Cadences::programmed);
  }
}

void count_repeat_timers() {
  for (tone_rx_rec& receiver : tonetb) {
    if (receiver.repeat_timer_runs) ++receiver.repeat_timer;
  }
}

// 08/3: the three patterns, each a type, two pairs of on and off lengths, and a spare byte.
void mid_8_subid_3(const mid_msg_rec& msg) {
  constexpr size_t pattern_size = 6;
  constexpr Window spanish_steady_tone{{28, 58}, {32, 62}};
  if (!is_receiver_setting(msg)) return;

  size_t at = 4;
  for (tone_rx_pattern& pattern : TONE_RXTM) {
    // A type other than 0 or 1 matches neither search, which leaves the pattern unused.
    pattern = {PatternType{msg.data(at)},
               {window_around(msg.data(at + 1), msg.data(at + 2)),
                window_around(msg.data(at + 3), msg.data(at + 4))}};
    at += pattern_size;
  }
  // Replaces whatever the command held for the third pattern, so a wanted_tone of 2 is reported
  // after 28 samples of unbroken tone.
  if (in_spain()) TONE_RXTM.back() = {PatternType::steady, {spanish_steady_tone, spanish_steady_tone}};
}

}  // namespace sp
