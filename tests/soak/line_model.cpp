#include "tests/soak/line_model.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <utility>

#include "sim/kernel/trace.h"

namespace soak {
namespace {

constexpr Milliseconds longest_off_hook_time = 2'550;
constexpr Milliseconds off_hook_margin = 100;
// The card samples its hooks every 10 ms, and the MP's hook times count those samples.
constexpr Milliseconds hook_sample = 10;
// The MP's hook times set the on-hook time too; a hang-up is taken as seen only after the longest.
constexpr Milliseconds longest_on_hook_time = 2'550;
// Card supervision sees a card come in about 1.2 s after it is fitted, or after the release of its slot's
// reset line; the MP's reset (0B/2) holds the line for 3 s, a universal card's 4 s.
constexpr Milliseconds time_to_see_a_card = 2'000;
// The MP's restart of a SLAC card holds it in reset, then lets its lines settle for six seconds before it
// programs them: about nine seconds in all.
constexpr Milliseconds longest_card_restart = 15'000;
// The codec check looks at one slot each second, and programs a chip again at once.
constexpr Milliseconds longest_codec_recovery = 5'000;
constexpr Milliseconds longest_card_reset = 4'000;

// A VINETIC-xT card disables an off-hook line that it finds hotter than this, by the time the heat has gone,
// and sets it back to standby a minute later by its 1 s job, which may run late.
constexpr unsigned hottest_allowed_vxt_temperature = 119;
constexpr Milliseconds longest_vxt_rest = 65'000;

// A DuSLIC-xT chip's recovery, or its card's bring-up, sets each line as the MP's orders call for: a line
// that its chip disables meanwhile may be fed again by it.
constexpr Milliseconds longest_chip_recovery = 15'000;
// A card's bring-up takes its modules one after the other, and a chip that fails a step is tried again.
constexpr Milliseconds longest_card_bring_up = 30'000;
// An order that the MP has just given may still be carried out.
constexpr Milliseconds time_to_carry_out = 1'000;
// Junk, or a flood, from the MP may hold up the commands behind it for a while, or restart a card.
constexpr Milliseconds time_to_catch_up = 30'000;

// The line events that a DuSLIC-xT chip gives for a loop closed a moment: a lift (02), then a hang-up (01).
bool is_closure_event(const std::vector<sim::script::Word>& words, unsigned port) {
  const std::array<std::string, 7> closure{"event", "07", sim::format("%02X", port % 2), "01", "04",
                                           "00",    "00"};
  if (words.size() != 11 || words[9].text != "00") return false;
  if (words[10].text != "01" && words[10].text != "02") return false;
  return std::ranges::equal(
      closure, std::span(words).subspan(2, closure.size()),
      [](const std::string& want, const sim::script::Word& word) { return want == word.text; });
}

// Commands for a port that leave its lamp as it is: calls, tones, receivers, digital phones, trunks and
// cards with a processor.
bool leaves_lamps(int64_t id) {
  return std::ranges::count(std::array{0x00, 0x01, 0x02, 0x03, 0x05, 0x0E, 0x0F, 0x11, 0x12, 0x13, 0x1A, 0x23,
                                       0x25, 0x2A, 0x3E, 0x44, 0x4C},
                            id) > 0;
}

// Commands for a port that drive no station line: those of the calls, tones and receivers, the digital
// phones, ISDN and the maintenance counters. Any other may, as a station's attributes bring its card up.
bool drives_no_station(int64_t id) {
  return id >= 0 &&
         std::ranges::count(
             std::array{0x04, 0x05, 0x09, 0x0B, 0x0C, 0x0D, 0x36, 0x3B, 0x40, 0x41, 0x42, 0x43}, id) == 0;
}

// Commands for a port that leave its line's state as it is: paths, receivers, tones and conferences.
bool keeps_line_state(int64_t id) { return id >= 0x00 && id <= 0x03; }

// The chips whose lines the MP's reversal (0C/4) reverses: a SLAC card's and a VINETIC-xT's.
bool reverses_by_order(const Line& line) {
  return line.chip == "codec" || line.chip == "hybrid codec" || line.chip == "vxt";
}

}  // namespace

void LineModel::follow_line(const std::vector<sim::script::Word>& words, Milliseconds now,
                            Milliseconds sampled_from) {
  // Dial pulses and a flash end with the loop closed, and so does a loop opened for a while.
  Station& lamp = stations_[std::stoul(words[1].text) % stations_.size()];
  const std::string& verb = words[2].text;
  const bool timed = words.size() > 3 && words[3].text == "for";
  if (verb != "lift" && verb != "flash" && verb != "pulses" && verb != "dial" && verb != "close" &&
      verb != "open" && verb != "hangup")
    return;
  settle(lamp, now);
  lamp.call_reversed = false;
  const Milliseconds seen_from = std::max(sampled_from, lamp.rest_may_hold_until);
  // A ring ends only once the card has confirmed the closure as an off-hook; one shorter than the least
  // off-hook time, within a sample, leaves it ringing on. One between that and the longest, or one that the
  // card may not yet sample as it is brought up, may have ended it or not. Only a lift or a loop closed for
  // good is timed: after dial pulses, a flash or a loop opened for a while the ring is taken to go on.
  if (lamp.closed_while_ringing) {
    const Milliseconds closed_for = now - *lamp.closed_while_ringing;
    if (closed_for >= off_hook_time_ + off_hook_margin && !lamp.closed_unseen) {
      lamp.ringing = false;
    } else if (closed_for + hook_sample >= shortest_off_hook_time_) {
      lamp.ring_unknown = "a lift that its card may have confirmed";
    }
  }
  lamp.off_hook = verb == "open" ? timed : verb == "close" ? !timed : verb != "hangup";
  const bool held = verb == "lift" || (verb == "close" && !timed);
  lamp.closed_while_ringing.reset();
  if (held && lamp.ringing) {
    lamp.closed_while_ringing = now;
    lamp.closed_unseen = now < seen_from;
  }
  if (lamp.off_hook) {
    lamp.off_hook_to_card_until = std::numeric_limits<Milliseconds>::max();
  } else if (lamp.off_hook_to_card_until == std::numeric_limits<Milliseconds>::max()) {
    lamp.off_hook_to_card_until = now + longest_on_hook_time + off_hook_margin;
  }
  // A hang-up releases the line once its card has confirmed the lift before it; the loop broken for a while
  // leaves a confirmed lift as it was, or releases the line as well. A hang-up is seen only if the loop stays
  // open for the on-hook time.
  const bool confirmed = lamp.held_since && now >= *lamp.held_since + off_hook_time_ + off_hook_margin;
  lamp.released_at.reset();
  // The card samples the hang-up while the main loop is held, but the station service acts on it only once
  // the loop runs again.
  if (verb == "hangup" && confirmed) lamp.released_at = std::max(now, main_loop_held_until_);
  if (held) lamp.held_since = now >= seen_from ? std::optional(now) : std::nullopt;
  if (verb == "hangup") lamp.held_since.reset();
}

// A lift that its card has seen and confirmed, with the loop held closed since.
bool LineModel::in_confirmed_call(const Station& station, Milliseconds now) const {
  return station.off_hook && station.held_since &&
         now >= *station.held_since + off_hook_time_ + off_hook_margin;
}

// A pending hang-up that its card has had time to confirm ends what its call left on the line, unless its
// chip may have lost it; then only the next one does.
void LineModel::settle(Station& station, Milliseconds now) const {
  if (station.fed_again_at && now >= *station.fed_again_at) {
    station.fed_again_at.reset();
    station.surely_disabled = false;
    if (station.feed_unknown == "disabled by its chip") station.feed_unknown.clear();
  }
  if (!station.released_at || now < *station.released_at + longest_on_hook_time + off_hook_margin) return;
  station.released_at.reset();
  // Junk events of a DuSLIC-xT chip may fake a lift, but hide no hang-up.
  station.path_unknown.clear();
  if (std::exchange(station.release_unsure, false)) return;
  station.reversal_ordered = false;
  station.lit_since_release = station.lit;
  station.reversal_unknown.clear();
  station.feed_unknown.clear();
}

void LineModel::fitted(unsigned slot, const Fitting& fitting, Milliseconds now) {
  cards_[slot].seen_from = std::max(now, cards_[slot].held_until) + time_to_see_a_card;
  cards_[slot].restarted_at.reset();
  cards_[slot].set_up_lost_at.reset();
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot) {
      without_lamps_[port] = true;
      stations_[port].unsettled_until = now + longest_chip_recovery;
      // It confirms no lift of before it came in.
      stations_[port].held_since.reset();
      stations_[port].call_reversed = false;
    }
  }
  for (const Line& line : fitting.lines) {
    without_lamps_[line.port] = !is_station(line) || fitting.card == "hybrid-slc";
  }
  cards_[slot].has_dxt =
      std::ranges::any_of(fitting.lines, [](const Line& line) { return line.chip == "dxt"; });
}

// Card supervision sees the slot empty a while after; until it has seen a card come in again, an order may be
// lost, even once the MP has activated or reset the slot. A card put back before the pull was seen may show
// what the record kept of a lamp that the MP had lit on it; one that card supervision takes in shows none.
void LineModel::pulled(unsigned slot, bool surely_seen) {
  for (unsigned port = 0; port < port_count; ++port) {
    Station& station = stations_[port];
    if (slot_of(port) == slot && (station.lit || station.lit_since_release))
      station.dark_unknown = "a card pulled";
  }
  forget_lamps(slot, "a card pulled", true);
  // A card that card supervision has seen go leaves no lamp to the card taken in after it.
  for (unsigned port = 0; port < port_count && surely_seen; ++port) {
    Station& station = stations_[port];
    if (slot_of(port) != slot) continue;
    station.lit = station.lit_since_release = false;
    station.unknown.clear();
    station.dark_unknown.clear();
  }
  Card& card = cards_[slot];
  card.activated_before_pull = std::exchange(card.activated, false);
  card.seen_before_pull = std::exchange(card.seen_from, std::numeric_limits<Milliseconds>::max());
}

void LineModel::put_back_unseen(unsigned slot) {
  Card& card = cards_[slot];
  card.activated = card.activated_before_pull;
  card.seen_from = card.seen_before_pull;
}

// A DuSLIC-xT chip that finds a ground fault, or a line test, disables the line until the next change of
// its line mode. A line under a call goes back to standby once its card takes the loop's opening for a
// hang-up; an idle one stays unfed until the MP, its chip's recovery or its card's bring-up sets it again, if
// nothing was under way on it that may do that (a ring, an open loop, a thermal rest, a hang-up that its card
// has yet to confirm, or an order of the MP's).
void LineModel::disabled_by_chip(unsigned port, Milliseconds now) {
  Station& station = stations_[port];
  settle(station, now);
  station.surely_disabled =
      !station.off_hook && !station.released_at && !station.ringing && station.ring_unknown.empty() &&
      station.path_unknown.empty() && station.feed_unknown.empty() && now >= station.unsettled_until &&
      cards_[slot_of(port)].activated && now >= cards_[slot_of(port)].seen_from &&
      now >= cards_[slot_of(port)].restarted_until && now >= commands_unsure_until_ && !chip_events_unsure_;
  station.closed_while_disabled = false;
  station.feed_unknown = "disabled by its chip";
}

// Any other step for a DuSLIC-xT chip may set its module's lines again, but a loop closed for a moment on
// a disabled line: its chip reports it, and the line stays off. Junk events may fake a lift.
void LineModel::follow_dxt(const std::vector<sim::script::Word>& words, Milliseconds now) {
  const unsigned port = std::stoul(words[1].text) % port_count;
  const unsigned module = port - port % ports_per_module;
  Milliseconds& recovering_until = recovering_until_[port / ports_per_module];
  const bool fault = words.size() == 4 && words[2].text == "fault";
  // Its line's faults, a clock failure and mailbox errors are only counted or printed; anything else, as
  // junk events or a chip that fails a step, may have the module brought up again.
  const bool only_counted =
      fault || (words.size() > 2 && (words[2].text == "clock" || words[2].text == "mailbox"));
  if (!only_counted) recovering_until = now + longest_chip_recovery;
  for (unsigned line = module; line < module + ports_per_module; ++line) {
    if (!only_counted) stations_[line].surely_hot_until.reset();
  }
  // A thermal rest lasts ten ticks of 100 ms after the one that disables the line.
  constexpr Milliseconds shortest_rest = 900;
  const Card& card = cards_[slot_of(port)];
  if (fault && words[3].text == "thermal" && now >= recovering_until && now >= commands_unsure_until_ &&
      !chip_events_unsure_ && card.activated && now >= card.seen_from && now >= card.restarted_until)
    stations_[port].surely_hot_until = now + shortest_rest;
  if (fault && (words[3].text == "ground" || words[3].text == "linetest")) return disabled_by_chip(port, now);
  if (stations_[port].surely_disabled && is_closure_event(words, port)) {
    stations_[port].closed_while_disabled = true;
    return;
  }
  stations_[port].surely_disabled = false;
  stations_[port].unsettled_until = now + longest_chip_recovery;
  if (only_counted) return;
  for (unsigned line = module; line < module + ports_per_module; ++line) {
    stations_[line].surely_disabled = false;
    stations_[line].unsettled_until = now + longest_chip_recovery;
  }
  if (words.size() > 2 && words[2].text == "event") {
    for (unsigned line = port - port % 2; line < port - port % 2 + 2; ++line)
      stations_[line].path_unknown = "junk from its chip";
  }
}

// A line that heats may be disabled from then until its rest ends, and a lift meanwhile answers no ring: the
// ring ordered goes on at the rest's end.
void LineModel::follow_vxt(const std::vector<sim::script::Word>& words, Milliseconds now) {
  if (words.size() != 4 || words[2].text != "temperature") return;
  Milliseconds& until = stations_[std::stoul(words[1].text) % port_count].rest_may_hold_until;
  if (std::stoul(words[3].text) > hottest_allowed_vxt_temperature) {
    until = std::numeric_limits<Milliseconds>::max();
  } else if (until == std::numeric_limits<Milliseconds>::max()) {
    until = now + longest_vxt_rest;
  }
}

// The codec check comes to each slot every third second; a SLAC card then programs the chip again and sets
// its lines as their calls and the MP's orders call for, a reversed call reversed. Junk from the chip may
// still have hidden a hang-up.
void LineModel::codec_set_up_lost(unsigned slot, Milliseconds now) {
  cards_[slot].set_up_lost_at = now;
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot) stations_[port].release_unsure = true;
  }
}

void LineModel::chip_fault(unsigned slot) {
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) != slot) continue;
    stations_[port].release_unsure = true;
    stations_[port].call_reversed = false;
  }
}

void LineModel::follow(const Sent& sent, const Exemptions& exemptions, Milliseconds now) {
  const bool renumbered = exemptions.renumbered();
  follow_open_loops(sent, renumbered, now);
  if (sent.id == line_processor_number_id && sent.sub == 3 && sent.plain && sent.byte(0) >= 0) return;
  if (sent.id < 0 || (sent.id == system_settings_id && sent.sub == 1)) follow_hook_time(sent);
  // Junk that may have switched any lamp, moved the ports or changed the cadences or the country.
  const bool line_processor = is_for_the_line_processor(sent.id);
  if (renumbered && sent.id == station_command_id && sent.sub <= station_reversal)
    return follow_renumbered(sent);
  const bool switches_any_lamp =
      (line_processor && (sent.id != system_settings_id || sent.sub == 1)) || sent.id < 0;
  // The stations' timing changes a lit lamp's blink, and the country may show it by polarity; but they, the
  // status request and the line processor's messages to come up light no lamp, start no ring and reverse
  // no line. A halt, the power control or a new number may do anything.
  const bool keeps_stations = sent.id == status_request_id || sent.id == system_settings_id ||
                              sent.id == configuration_id ||
                              (sent.id == line_processor_number_id && sent.sub != 3);
  if (switches_any_lamp && keeps_stations) {
    for (Station& station : stations_) {
      if (station.lit) station.unknown = "junk from the MP";
      const bool polarity = sent.id == configuration_id && (station.lit || station.lit_since_release);
      if (polarity) station.reversal_unknown = "junk country";
    }
    return;
  }
  if (switches_any_lamp) return forget_all("junk from the MP");
  if (sent.id == card_command_id) return follow_card_command(sent, exemptions, now);
  if (sent.port < 0 || sent.port >= port_count) return;
  const bool station = sent.id == station_command_id;
  // The MP's restart of a card keeps its calls, and so do the call's paths and tones; any other command for
  // the port may change its line's state, as caller ID or an open loop does.
  const bool reversal = station && sent.plain && sent.sub == station_reversal;
  const bool restart = sent.id == card_restart_id && sent.sub == 0;
  if (!restart && !reversal && !keeps_line_state(sent.id)) stations_[sent.port].call_reversed = false;
  if (sent.id == card_restart_id) restarted(slot_of(static_cast<unsigned>(sent.port)), now);
  // New line attributes may bring the card up again, which ends its calls.
  if (sent.id == settings_id) {
    const unsigned slot = slot_of(static_cast<unsigned>(sent.port));
    restarted(slot, now);
    for (unsigned port = 0; port < port_count; ++port) {
      if (slot_of(port) == slot) stations_[port].call_reversed = false;
    }
  }
  if (leaves_lamps(sent.id)) return;
  Station& lamp = stations_[sent.port];
  settle(lamp, now);
  // A card that has come in takes no order until the MP activates it, nor before card supervision has seen it
  // come in, which clears its lines, and an empty slot none; nor one that a failed bring-up may have taken
  // out of service, until the MP activates it again. A dark lamp or a stopped ring that the order leaves as
  // it was stays so. Once both, it keeps the orders while it is brought up: a ring is started once it runs,
  // and stopped either way. A card without lamps leaves the lamp as it was.
  const unsigned slot = slot_of(static_cast<unsigned>(sent.port));
  const Card& card = cards_[slot];
  // A card out of service drops the MP's orders, and so does one that may be until the MP activates it.
  const bool bringing_up = !card.activated || now < card.seen_from || !exemptions.runs(slot) ||
                           exemptions.needs_activation_only(slot);
  follow_order(sent, lamp, bringing_up, now);
}

// An order of the MP's for the station's line, or junk that names its port.
void LineModel::follow_order(const Sent& sent, Station& lamp, bool bringing_up, Milliseconds now) {
  const int64_t first = sent.byte(0);
  const bool station = sent.id == station_command_id;
  const bool reversal = station && sent.plain && sent.sub == station_reversal;
  if (station && sent.plain && first >= 0 && sent.sub == station_lamp) {
    if (!bringing_up && without_lamps_[sent.port]) return;
    const bool dark = lamp.unknown.empty() && !lamp.lit && lamp.dark_unknown.empty();
    const bool lit_before = lamp.lit || !lamp.unknown.empty();
    lamp.dark_unknown.clear();
    if (bringing_up && !(dark && (first & 1) == 0))
      lamp.dark_unknown = "a lamp switched before an activation";
    lamp.lit = (first & 1) != 0;
    lamp.lit_since_release = lamp.lit_since_release || lamp.lit;
    lamp.unknown.clear();
    // The card may keep the lamp that it had: a lamp lit before may still be lit; and one lit now may not be.
    if (bringing_up && (lit_before || lamp.lit)) lamp.unknown = "a lamp switched before an activation";
    lamp.taken_from_lamp = false;
  } else if (station && sent.plain && first >= 0 && sent.sub == station_ring) {
    const bool stopped = lamp.ring_unknown.empty() && !lamp.ringing;
    // A station that its card holds off-hook does not ring: the card reports it as answering. One that its
    // card may hold off-hook, a lift that it may not yet have confirmed or a hang-up, may ring or not.
    const bool answered = first != 0 && in_confirmed_call(lamp, now);
    lamp.ringing = first != 0 && !answered;
    lamp.ring_ordered = first != 0;
    lamp.ring_unknown.clear();
    if (lamp.ringing && now < lamp.off_hook_to_card_until)
      lamp.ring_unknown = "a ring ordered while its card may hold the station off-hook";
    if (bringing_up && !(stopped && first == 0)) lamp.ring_unknown = "a ring ordered before an activation";
  } else if (reversal) {
    lamp.taken_from_lamp = true;  // takes the line from its lamp
    lamp.reversal_ordered = true;
    lamp.call_reversed = !bringing_up && in_confirmed_call(lamp, now) && lamp.reversal_unknown.empty();
    // A hang-up that its card has yet to confirm does not end a reversal ordered after it: a VINETIC-xT
    // reverses an idle line too, until the next call ends.
    lamp.released_at.reset();
  } else if (station && sent.sub == station_open_loop) {
    lamp.taken_from_lamp = true;
  } else if (!station && drives_no_station(sent.id)) {
    if (lamp.lit) lamp.unknown = "junk from the MP";
  } else if (!station || !sent.plain || sent.sub == station_lamp || sent.sub > station_reversal) {
    forget(lamp, "junk from the MP");
  }
}

// The times until which something may still be under way grow by the hold; those until which something
// surely lasts, as an open loop or a thermal rest, only may.
void LineModel::main_loop_held(Milliseconds from, Milliseconds until) {
  main_loop_held_until_ = std::max(main_loop_held_until_, until);
  const auto later = [&](Milliseconds& time) {
    if (time > from && time != std::numeric_limits<Milliseconds>::max()) time += until - from;
  };
  for (Station& station : stations_) {
    for (Milliseconds* time :
         {&station.off_hook_to_card_until, &station.rest_may_hold_until, &station.unsettled_until})
      later(*time);
    if (station.fed_again_at) later(*station.fed_again_at);
    if (station.released_at) later(*station.released_at);
  }
  for (Card& card : cards_) {
    for (Milliseconds* time : {&card.seen_from, &card.restarted_until, &card.held_until}) later(*time);
  }
  for (Milliseconds& time : recovering_until_) later(time);
  later(commands_unsure_until_);
}

// A lift that the card has not yet confirmed when it restarts is a new call once it runs again.
void LineModel::restarted(unsigned slot, Milliseconds now) {
  cards_[slot].restarted_at = now;
  for (unsigned port = 0; port < port_count; ++port) {
    Station& station = stations_[port];
    if (slot_of(port) == slot && station.held_since && !in_confirmed_call(station, now))
      station.held_since.reset();
  }
}

// A loop that the MP opens (0C/0) stays unfed for its time, whatever the line's chip goes through, and a
// line that its chip has disabled stays so under lamp orders; any other command for the line, or one that
// may restart or bring up its card, junk or an order while the ports have other numbers may end either.
void LineModel::follow_open_loops(const Sent& sent, bool renumbered, Milliseconds now) {
  const bool framed = sent.id >= 0 && sent.plain;
  if (!framed) commands_unsure_until_ = now + time_to_catch_up;
  const bool for_a_port = framed && sent.port > 0 && sent.port < port_count;
  if (for_a_port && sent.id == card_restart_id)
    cards_[slot_of(static_cast<unsigned>(sent.port))].restarted_until = now + longest_card_bring_up;
  if (framed && sent.id == card_command_id && sent.byte(1) >= 0 && sent.byte(1) < slot_count)
    cards_[slot_of_card(static_cast<unsigned>(sent.byte(1)))].restarted_until = now + longest_card_bring_up;
  const bool for_a_station = for_a_port && sent.id == station_command_id;
  for (unsigned port = 0; port < port_count; ++port) {
    Station& station = stations_[port];
    const bool named = for_a_port && sent.port == static_cast<int64_t>(port);
    bool keeps_open = false;
    bool keeps_disabled = false;
    if (named) {
      keeps_disabled = for_a_station && sent.sub == station_lamp;
      keeps_open = keeps_disabled || sent.id <= last_call_command_id ||
                   (for_a_station && sent.sub == station_caller_id);
      station.unsettled_until = std::max(station.unsettled_until, now + time_to_carry_out);
    } else if (for_a_port) {
      keeps_open =
          !(renumbered && for_a_station) && (leaves_lamps(sent.id) || for_a_station ||
                                             slot_of(static_cast<unsigned>(sent.port)) != slot_of(port));
      keeps_disabled = keeps_open;
    } else {
      keeps_open = framed && leaves_lamps(sent.id);
      keeps_disabled = keeps_open;
    }
    // A hot line waits for the rest's end, whatever the MP orders it.
    const bool keeps_hot =
        keeps_open || (named && (for_a_station || sent.id <= last_call_command_id) && !renumbered);
    if (!keeps_open) station.surely_open_until.reset();
    if (!keeps_open) station.fed_again_at.reset();
    if (!keeps_hot) station.surely_hot_until.reset();
    if (!keeps_disabled) station.surely_disabled = false;
  }
  if (!for_a_station || sent.sub != station_open_loop || sent.byte(0) < 0) return;
  Station& station = stations_[sent.port];
  const Milliseconds time = static_cast<Milliseconds>(sent.byte(0)) * open_loop_tick;
  station.unsettled_until = std::max(station.unsettled_until, now + time + time_to_carry_out);
  const Card& card = cards_[slot_of(static_cast<unsigned>(sent.port))];
  const bool sure = !renumbered && now >= commands_unsure_until_ && card.activated && now >= card.seen_from &&
                    now >= card.restarted_until;
  // The loop opens only as the line processor carries the order out: a line that another order had fed
  // meanwhile stays fed until then.
  if (sure && time > 2 * open_loop_tick) {
    station.surely_open_from = now + time_to_carry_out;
    station.surely_open_until = now + time - 2 * open_loop_tick;
  }
  // Its end sets the line idle, in standby, which feeds a line that its chip had disabled.
  station.fed_again_at.reset();
  if (sure) station.fed_again_at = now + time + time_to_carry_out;
}

// A running card's activation leaves its lines as they are, but for a DuSLIC-xT module's reset; one that the
// line processor may have dropped, under another number, activates no card. Card supervision reads no card in
// a slot held in reset: one that it has not yet seen come in, or one fitted meanwhile, it sees only after the
// release.
void LineModel::follow_card_command(const Sent& sent, const Exemptions& exemptions, Milliseconds now) {
  const int64_t card = sent.byte(1);
  if (card < 0 || card >= slot_count) return forget_all("junk from the MP");
  const unsigned slot = slot_of_card(static_cast<unsigned>(card));
  Card& taken = cards_[slot];
  if (sent.sub == card_reset) {
    taken.held_until = now + longest_card_reset;
    if (now < taken.seen_from)
      taken.seen_from = std::max(taken.seen_from, taken.held_until + time_to_see_a_card);
  }
  // One that a failed bring-up may have taken out of service is brought up again, with what its records kept
  // from before the failure, or it ran and keeps its lines as they are.
  const bool may_be_out_of_service = !exemptions.runs(slot);
  const bool keeps_lines = sent.sub == card_activation && taken.activated && !taken.has_dxt;
  if (keeps_lines && !may_be_out_of_service) return;
  const bool brings_up = !keeps_lines && (sent.sub == card_activation || sent.sub == card_reset);
  forget_lamps(slot, sent.sub == card_reset ? "a reset" : "an activation", brings_up);
  if (brings_up && exemptions.is_taken(sent)) taken.activated = true;
}

// While the line processor has another number, a station order may be dropped or reach another port: what
// it may switch on, it may have switched on anywhere.
void LineModel::follow_renumbered(const Sent& sent) {
  const std::string why = "an order while the ports had other numbers";
  const bool may_switch_on = !sent.plain || sent.byte(0) != 0;
  for (Station& station : stations_) {
    if (station.lit || (sent.sub == station_lamp && may_switch_on)) station.unknown = why;
    if (sent.sub == station_ring && may_switch_on) station.ring_unknown = why;
    if (sent.sub == station_reversal) station.reversal_unknown = why;
  }
  if (sent.port >= 0 && sent.port < port_count) forget(stations_[sent.port], why);
}

void LineModel::forget(Station& station, const std::string& why) {
  station.call_reversed = false;
  station.unknown = why;
  station.ring_unknown = why;
  station.reversal_unknown = why;
}

// A card brought up again, or another in its place, starts its lines dark, silent and at normal polarity;
// what the MP had switched on may come back or not. It sees the hooks anew.
void LineModel::forget_lamps(unsigned slot, const std::string& why, bool brought_up) {
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) != slot) continue;
    Station& station = stations_[port];
    if (station.lit) station.unknown = why;
    if (station.ringing) station.ring_unknown = why;
    station.call_reversed = false;
    station.surely_open_until.reset();
    station.fed_again_at.reset();
    station.surely_hot_until.reset();
    station.surely_disabled = false;
    if (brought_up) {
      station.reversal_ordered = false;
      station.reversal_unknown.clear();
      station.lit_since_release = station.lit;
    } else if (station.reversal_ordered || station.lit_since_release) {
      station.reversal_unknown = why;
    }
    station.held_since.reset();
    station.released_at.reset();
  }
}

// Only junk for the line processor, as a halt or the power control, may leave a line unfed.
void LineModel::forget_all(const std::string& why) {
  for (Station& station : stations_) {
    forget(station, why);
    station.feed_unknown = why;
    station.path_unknown = why;
  }
}

// The MP's hook times (08/1 of kind 0) set the off-hook time of every line; the longest and the shortest
// that they may have set are kept, and where a step leaves it in doubt, it may be any.
void LineModel::follow_hook_time(const Sent& sent) {
  const int64_t kind = sent.byte(0);
  const int64_t off_hook = sent.byte(4);
  if (sent.id < 0 || !sent.plain || kind < 0 || (kind == 0 && off_hook < 0)) {
    off_hook_time_ = longest_off_hook_time;
    shortest_off_hook_time_ = 0;
  } else if (kind == 0) {
    off_hook_time_ = std::max(off_hook_time_, static_cast<Milliseconds>(off_hook) * hook_sample);
    shortest_off_hook_time_ =
        std::min(shortest_off_hook_time_, static_cast<Milliseconds>(off_hook) * hook_sample);
  }
}

std::string LineModel::lamp_left_out(const Line& line, const std::string& card, bool by_polarity,
                                     const Exemptions& exemptions) const {
  const Station& lamp = stations_[line.port];
  if (exemptions.waits_for_reset(line.slot)) return "a reset";
  if (exemptions.ground_key_may_hold(line.port)) return held_by_ground_key;
  if (!lamp.unknown.empty()) return lamp.unknown;
  if (lamp.taken_from_lamp) return "a reversal or an open loop";
  if (exemptions.needs_activation_only(line.slot)) return "an activation";
  if (exemptions.message_display_may_have_changed()) return "junk country";
  if (lamp.off_hook) return "off-hook";
  if (lamp.surely_disabled || !lamp.feed_unknown.empty()) return "unfed";
  if (lamp.ringing) return "ringing";
  // Only the chips that switch their own lamps light it again once a ring ends by itself.
  const bool own_lamps = line.chip == "dxt" || line.chip == "vxt";
  if (lamp.ring_ordered && !own_lamps) return "a ring not called off";
  // An SLC card shows a waiting message by its lamp in every country, and the SLC hybrid has no lamp supply;
  // a SLAC card shows one only by polarity.
  const bool slac = card.find("slac") != std::string::npos;
  if (card == "hybrid-slc" || (slac && !by_polarity)) return "a card without lamps";
  return {};
}

// A SLAC card's call that the MP reversed shows the reversal now, as its card runs: the MP's restart of the
// card, which takes about ten seconds, keeps it, and so does the codec check's programming of a chip again.
// The lamps are not shown on a line off-hook.
bool LineModel::shows_call_reversed(const Line& line, Milliseconds now) const {
  const Station& station = stations_[line.port];
  const std::optional<Milliseconds> restarted_at = cards_[line.slot].restarted_at;
  const std::optional<Milliseconds> set_up_lost_at = cards_[line.slot].set_up_lost_at;
  const bool slac = line.chip == "codec" || line.chip == "hybrid codec";
  return slac && station.call_reversed && in_confirmed_call(station, now) &&
         station.reversal_unknown.empty() && (!restarted_at || now >= *restarted_at + longest_card_restart) &&
         (!set_up_lost_at || now >= *set_up_lost_at + longest_codec_recovery);
}

bool LineModel::is_settled(unsigned port) const {
  const Station& station = stations_[port % port_count];
  return station.feed_unknown.empty();
}

StationState LineModel::expected(const Line& line, bool by_polarity, Milliseconds now) {
  Station& station = stations_[line.port];
  settle(station, now);
  StationState state;
  const auto doubt = [&](const char* part, const std::string& why) {
    state.left_out.push_back(std::string(part) + ", " + why);
  };
  // Where waiting messages show by polarity, their cadence sets the mode of a line that its chip takes for
  // active after a closure, a disabled one too.
  const bool cadence_may_feed = by_polarity && station.closed_while_disabled &&
                                (station.lit || station.lit_since_release || !station.unknown.empty());
  if (station.surely_disabled && cadence_may_feed) {
    doubt("feeds", "a waiting message shown by polarity");
  } else if (station.surely_disabled) {
    state.feed = "off";
  } else if (station.feed_unknown.empty()) {
    state.feed = "on";
  } else {
    doubt("feeds", station.feed_unknown);
  }
  // A lamp that the MP has switched off stays dark; a lit one blinks, and the lamp check looks for it.
  if (!station.unknown.empty() || !station.dark_unknown.empty()) {
    doubt("dark lamps", station.unknown.empty() ? station.dark_unknown : station.unknown);
  } else if (!station.lit) {
    state.lamp = "off";
  }
  // A ring that the MP has called off, or that the station has answered, has stopped; one that goes on
  // follows its cadence.
  if (!station.ring_unknown.empty()) {
    doubt("ringing", station.ring_unknown);
  } else if (station.ringing) {
    // A DuSLIC-xT module that is brought up again keeps the MP's last ring order for it.
    state.rings = line.chip == "dxt" && station.feed_unknown.empty() && !station.off_hook;
    if (!state.rings) doubt("ringing", "rung");
  } else {
    state.ringing = "off";
  }
  // Where waiting messages show by polarity, a SLAC card's idle station shows its own, or else normal
  // polarity, at every tick of the lamps; otherwise the MP's reversal, and a waiting message shown by
  // polarity, last until the card sees the station hang up.
  const bool slac = line.chip == "codec" || line.chip == "hybrid codec";
  const bool shown_by_polarity = by_polarity && line.chip != "no chip";
  const bool idle = !station.off_hook && !station.ringing && station.ring_unknown.empty();
  if (shown_by_polarity && (station.lit || !station.unknown.empty())) {
    doubt("reversal", "a waiting message");
  } else if (slac && by_polarity && idle) {
    state.reversal = "off";
  } else if (!station.reversal_unknown.empty()) {
    doubt("reversal", station.reversal_unknown);
  } else if (slac && station.call_reversed && in_confirmed_call(station, now)) {
    state.reversal = "on";
  } else if (station.reversal_ordered && reverses_by_order(line)) {
    doubt("reversal", "a reversal ordered");
  } else if (shown_by_polarity && station.lit_since_release) {
    doubt("reversal", "a waiting message");
  } else {
    state.reversal = "off";
  }
  // A DuSLIC-xT chip connects a line's speech path while it reports the loop closed, and only then.
  if (line.chip == "dxt" && !station.off_hook) {
    if (station.path_unknown.empty()) {
      state.path = "off";
    } else {
      doubt("paths", station.path_unknown);
    }
  }
  return state;
}

}  // namespace soak
