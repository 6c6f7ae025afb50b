#include "tests/soak/exemptions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "sp_app/core/station_timings.h"

namespace soak {
namespace {

// Once the MP has activated or reset a card, or it has been fitted, it may take this long to sample its
// lines.
constexpr Milliseconds longest_bring_up = 120'000;
// A codec card is brought up once it has settled for 7 s (a module 4 s) after the MP's first activation,
// which comes up to 4 s after its fitting, or after a reset of 2 to 4 s: within 11 s. The cabinet's cards
// never wait for their line power.
// The plan's times are the least that pass between its steps, as a step that waits for a report takes longer:
// a fault that the plan ends before a bring-up may still meet it, but one that it begins 15 s after a
// bring-up's start comes after it.
constexpr Milliseconds longest_codec_bring_up = 15'000;
// The MP's restart (2D/0) holds the slot in reset for 600 ms. Card supervision takes a station card, or a
// universal card with a station module, back once it has counted 41 passes of the main loop with line power,
// in jobs that come round every eighth pass: some 2.3 s where the loop is idle, as only a pass that finds no
// command waiting sleeps 40 ms, and sooner under a flood; a QSLAC card, or a universal card with trunk
// modules only, at once. Each then programs its codecs from the start once it has settled for more than six
// ticks of its 1 s timer (a module more than three), within a second: a SLAC card or a hybrid within 10 s of
// the restart, a QSLAC card within 8 s and a module within 7 s. Each is given 2 s more, for passes that the
// other slot's bring-up makes longer.
constexpr Milliseconds longest_card_bring_up_by_restart = 12'000;
constexpr Milliseconds longest_qslac_bring_up_by_restart = 10'000;
constexpr Milliseconds longest_module_bring_up_by_restart = 9'000;
// A VINETIC-xT card loads as soon as it is let out of reset, which the MP's reset holds for up to 4 s, and a
// load, its five tries after a failed step among them, ends within 3 s of that: only a chip fault under way
// within 8 s of what began it meets it. A card that reloads by itself does so once the fault that made it
// reload has ended (`reloads`).
constexpr Milliseconds longest_vinetic_load = 8'000;
constexpr Milliseconds longest_survived_death = 7'000;
// The codec check comes to each slot every third second, and programs a SLAC card's codec again at once.
constexpr Milliseconds longest_codec_recovery = 5'000;
// The MP's reset reaches the board's digital lines in the next pass of their link layer once the main loop
// has read it; behind a flood of the MP's commands, that is under a second.
constexpr Milliseconds board_reset_delay = 10'000;

// A SLAC card that the MP activates, resets or restarts, or gives new station attributes, samples its lines
// again once it has settled and programmed its codecs, unless a codec fault fails that; an activation while
// it runs keeps its lines as they are. So does one fitted after the start-up. An SLC card, with neither line
// power nor a bring-up of its own, samples its lines whenever it is not held in reset.
bool samples_soon(const Fitting& fitting) {
  return std::ranges::count(std::array{"slac8", "slac16", "hybrid-slac", "slc8", "slc16"}, fitting.card) > 0;
}

// What the line processor starts with, and what the MP's restart sends again: the hook times in 10 ms, the
// make ratio, 10 pulses a second, and the ring-down times in seconds; and the ring cadences.
constexpr std::array<int64_t, 4> default_hook_times{100, 4, 35, 80};
constexpr std::array<int64_t, 4> default_trunk_timing{0x21, 0, 12, 30};
constexpr unsigned line_processor_count = 3;

// The fields of a port's trunk parameters that the trunks' calls read, with what the line processor starts
// with, and the data byte of 09/0 that sets each field.
enum TrunkParameter : size_t {
  ring_off_time,
  detection_time,  // of a ring or a seizure, in 50 ms ticks
  answer_debounce,
  loop_loss_time,  // in 100 ms ticks
  release_guard,
  wink_length,  // in 50 ms ticks
  start_type,
  early_caller_id,
};
constexpr std::array<int64_t, trunk_parameter_count> default_trunk_parameters{7, 6, 4, 5, 6, 3, 0,
                                                                              0, 0, 0, 6, 0, 0};
constexpr std::array<size_t, trunk_parameter_count> trunk_parameter_bytes{1, 3, 2, 4,  0,  5, 6,
                                                                          7, 8, 9, 10, 11, 12};

// The VINETIC-xT coefficients that a country selects: those of most of Europe, of Australia, or the rest's.
int64_t coefficient_class(int64_t country) {
  if (country < 0) return -1;
  if (country == 23) return 1;
  return (country >= 2 && country <= 24 && country != 5 && country != 21 && country != 23) ? 2 : 0;
}

// Whether the receivers detect tones of the kind that the country selects for them.
int64_t receiver_tones(int64_t country) {
  if (country < 0) return -1;
  return country == 0 || country == 1 || country == 29 ? 0 : 1;
}

// What of the country a line's calls depend on: the stations' ring mode; the DID trunks' table, and within
// its second table the states of countries 4 and 13; and the spans' shortest metering pulse. The analog
// trunks' calls meet no meter pulse, and the loop-start trunks' own ways in countries 3, 13, 19, 23 and 24
// watch the idle line's polarity, report a reversal or meter pulses, or supervise outgoing calls: none ends
// an incoming call. The gains and coefficients that it selects change no signal.
int64_t ring_mode(int64_t country) { return country < 0 ? -1 : country > 1; }
int64_t did_table(int64_t country) {
  if (country < 0) return -1;
  if (std::ranges::count(std::array{2, 6, 7, 9, 11, 15, 19, 20}, country) > 0) return 1;
  return country == 4 || country == 13 ? country : 0;
}
int64_t metering(int64_t country) { return country < 0 ? -1 : country == 14; }

// Whether a station shows a waiting message by its line's polarity, as in countries 8, 13 and 18, or by its
// lamp.
int64_t message_display(int64_t country) {
  if (country < 0) return -1;
  return country == 8 || country == 13 || country == 18;
}

// A setting that a command surely sets, or may set: a setting that it may or may not set is in doubt unless
// it already has that value.
void set(int64_t& setting, int64_t value, bool surely) {
  if (surely || setting == value) {
    setting = value;
  } else {
    setting = -1;
  }
}

bool is_analog(const Line& line) {
  return std::ranges::count(std::array{"station", "vxt station", "loop", "codec loop", "tie", "did dod",
                                       "did", "ground", "ringdown"},
                            line.kind) > 0;
}

// An analog trunk, or a T1 span's, whose card takes the trunk parameters of its port.
bool is_trunk(const Line& line) {
  return (is_analog(line) && !is_station(line)) || line.kind == "cas span" || line.kind == "pri span";
}

// The trunk parameters that a plain command (09/0) sets, where its bytes say them all.
std::optional<std::array<int64_t, trunk_parameter_count>> trunk_parameters_of(const Sent& sent) {
  if (!sent.plain || sent.data.size() > trunk_parameter_count) return std::nullopt;
  std::array<int64_t, trunk_parameter_count> parameters{};
  for (size_t at = 0; at < parameters.size(); ++at) parameters[at] = sent.read(at);
  if (std::ranges::count(parameters, -1) > 0) return std::nullopt;
  return parameters;
}

std::array<std::array<int64_t, 4>, 8> default_cadences() {
  std::array<std::array<int64_t, 4>, 8> cadences{};
  for (size_t number = 0; number < cadences.size(); ++number)
    std::ranges::copy(sp::default_ringtm[number], cadences[number].begin());
  return cadences;
}

// The power budget admits the cards whose phones or codec stations draw line power: the digital and hybrid
// cards, the SLAC and VINETIC-xT cards and the universal cards with a DLM, SLM or DuSLIC-xT module. The SLC
// stations and the trunks take none.
bool draws_line_power(const Fitting& fitting) {
  return std::ranges::any_of(fitting.lines, [](const Line& line) {
    return line.kind == "phone" || line.kind == "phone pair" || (is_station(line) && !line.chip.empty());
  });
}

}  // namespace

bool Exemptions::is_analog_trunk(const Line& line) { return is_analog(line) && !is_station(line); }

Exemptions::Exemptions(unsigned country)
    : settings_at_start_{default_hook_times, default_cadences(), default_trunk_timing, country},
      settings_(settings_at_start_) {
  trunk_parameters_.fill(default_trunk_parameters);
  set_up_start_types_.fill(-1);
  for (auto& parameters : set_up_parameters_) {
    for (size_t field = 0; field < parameters.size(); ++field)
      parameters[trunk_parameter_bytes[field]] = default_trunk_parameters[field];
  }
}

bool Exemptions::country_changed_for(const Line& line) const {
  const auto changed = [this](int64_t (*depends_on)(int64_t)) {
    return depends_on(settings_.country) != depends_on(settings_at_start_.country);
  };
  if (is_station(line)) return changed(ring_mode);
  if (line.kind == "did") return changed(did_table);
  return (line.kind == "cas span" || line.kind == "pri span") && changed(metering);
}

bool Exemptions::message_display_may_have_changed() const {
  return message_display(settings_.country) != message_display(settings_at_start_.country);
}

bool Exemptions::receivers_changed() const {
  return settings_changed() ||
         receiver_tones(settings_.country) != receiver_tones(settings_at_start_.country);
}

void Exemptions::fitted(unsigned number, const Fitting& fitting, Milliseconds now) {
  Slot& slot = slots_[number];
  slot.fitting = fitting;
  slot.reset_only = fitting.card.starts_with("uni ") || has_vinetic(fitting);
  slot.activated = false;
  slot.out_of_service_from = 0;
  slot.power_overdrawn = false;
  slot.powered = !draws_line_power(fitting);
  slot.sampled_from = 0;
  note_bring_up(slot, BringUp::may_run, now);
  if (!started_up_) slot.sampled_from = now + longest_bring_up;  // the platform may hold up cards at load
  // Cabled again, its accesses' lines start down.
  access_lines_lost(fitting.lines, now);
  // Its set-up plugs a phone of the plain type into each of its digital lines.
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == number) large_displays_[port] = false;
  }
}

// Card supervision reports a card gone only once it has read the slot empty four times, so a universal card
// put back sooner may still be the one that went to the line processor: a module that it has given up after a
// failed bring-up waits for the MP's reset, as the MP's activation of the card brings up no module.
void Exemptions::pulled(unsigned number, bool may_go_unseen, Milliseconds now, Milliseconds back) {
  Slot& slot = slots_[number];
  const bool keeps_modules = may_go_unseen && slot.fitting.card.starts_with("uni ");
  access_lines_lost(slot.fitting.lines, now);
  for (const Line& line : slot.fitting.lines) unfed_until_[line.port] = 0;
  for (unsigned place = 0; place < module_places; ++place) {
    slot.needs_reset[place] = slot.reset_for_more[place] = keeps_modules && slot.bring_up_may_fail[place];
    slot.reset_due_after[place] = back;
    slot.reset_awaits_story_end[place] = false;
  }
  slot.activation_due_after = slot.card_trouble_until = 0;
  slot.activation_awaits_story_end = false;
  slot.bring_up_may_fail = {};
  slot.codec_faults = {};
  slot.clocks_lost = {};
  slot.clock_read_back_fault = {};
  slot.needs_activation = false;
  short_deaths_[number].clear();
  slot.activated_before_pull = slot.activated;
  slot.powered_before_pull = slot.powered;
  if (!may_go_unseen) forget_ground_keys(number);
}

void Exemptions::put_back_unseen(unsigned number) {
  Slot& slot = slots_[number];
  slot.activated = slot.activated_before_pull;
  slot.powered = slot.powered_before_pull;
}

void Exemptions::started_up() {
  started_up_ = true;
  for (Slot& slot : slots_) {
    slot.activated = slot.powered = true;
    slot.codecs_brought_up_from = slot.codecs_brought_up_by = {};
  }
}

// A card whose phones draw more than 16 units, one for each line and three for a line with a large-display
// phone, loses its line power until the MP activates it again; the board's digital lines keep theirs. Every
// line counts, as each may have its phone; and every large-display phone that the card has had since it was
// fitted, as its load lasts until its link is lost, which the plan cannot time.
void Exemptions::phone_plugged(unsigned port, unsigned type) {
  constexpr unsigned large_display = 2;
  constexpr unsigned large_display_load = 3;
  constexpr unsigned most_phone_load = 16;
  const unsigned number = slot_of(port);
  if (type != large_display || number == 0) return;
  large_displays_[port] = true;
  Slot& slot = slots_[number];
  const auto phone_lines = std::ranges::count_if(
      slot.fitting.lines, [](const Line& line) { return line.kind == "phone" || line.kind == "phone pair"; });
  unsigned load = static_cast<unsigned>(phone_lines);
  for (unsigned other = 0; other < port_count; ++other) {
    if (slot_of(other) == number && large_displays_[other]) load += large_display_load - 1;
  }
  if (load > most_phone_load) slot.needs_activation = slot.power_overdrawn = true;
}

// A VINETIC-xT chip tells of each level of a ground key as it begins and as it ends, and the driver holds
// the line unfed from 2 s into the key until it has heard of the end of every level that has begun. Junk in
// the event outbox drops the events that come in the same read, or that it takes for the rest of a message
// that it claims; a count that claims more bytes than the outbox holds drops a message that a read has cut,
// and no read is made while it lasts, so the outbox may overflow. An end that comes after such junk since
// its level began may thus be lost, and the line stays unfed until its card is brought up from the start,
// which clears the chip's record: the MP's reset, which `plan.cpp` asks for, or its restart. A level whose
// start the junk took loses its end harmlessly.
void Exemptions::ground_key(unsigned port, bool high, bool on) {
  GroundKey& key = ground_keys_[port];
  if (on) {
    key.on[high] = true;
    key.junk_since_start[high] = events_overstated_[slot_of(port)];
  } else if (std::exchange(key.on[high], false) && key.junk_since_start[high]) {
    key.held = true;
  }
}

void Exemptions::junk_events(unsigned slot) {
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot) ground_keys_[port].junk_since_start.fill(true);
  }
}

void Exemptions::chip_fault(unsigned slot, bool overstates_events) {
  events_overstated_[slot] = overstates_events;
  if (overstates_events) junk_events(slot);
}

bool Exemptions::resets_for_a_ground_key(unsigned slot) const {
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot && ground_key_may_hold(port)) return true;
  }
  return false;
}

void Exemptions::forget_ground_keys(unsigned slot) {
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) == slot) ground_keys_[port] = {};
  }
}

// Once brimod reads its device again, the records that the driver held come at once, ahead of the task
// server, which is the lower thread. A burst among them empties the message pool, so the line of an access
// that went down meanwhile is served while no message is free: each message that the loss of its link and
// calls needs is dropped with the work at hand, the one that tells the MP of a call's end among them. The
// data link's timers bring a lost release back, but nothing tells the MP again; its clearing of the call
// does.
void Exemptions::isdn_reads(bool failing) {
  if (!failing && isdn_reads_failing_ && isdn_burst_held_) {
    for (unsigned port = 0; port < port_count; ++port)
      call_ends_in_doubt_[port] = call_ends_in_doubt_[port] || access_line_held_[port];
  }
  if (!failing) {
    access_line_held_.fill(false);
    isdn_burst_held_ = false;
  }
  isdn_reads_failing_ = failing;
}

// While the device is read, a burst that comes while the loss of a line is still being served empties the
// pool all the same: the reader, the higher thread, reads it at once, within its 50 ms poll, while the task
// server takes the loss up through layer 1, the data link, network signalling and call control in passes of
// 20 messages, 50 ms apart. Each access's loss takes two passes at most: up to five calls, whose clearing
// takes some five messages each. A burst that came first is served first, and its messages are free again by
// then.
void Exemptions::isdn_burst(Milliseconds now) {
  isdn_burst_held_ = isdn_burst_held_ || isdn_reads_failing_;
  if (isdn_reads_failing_) return;
  for (unsigned port = 0; port < port_count; ++port)
    call_ends_in_doubt_[port] = call_ends_in_doubt_[port] || now <= line_loss_served_by_[port];
}

void Exemptions::access_lines_lost(const std::vector<Line>& lines, Milliseconds now) {
  constexpr Milliseconds pass = 50;
  constexpr Milliseconds passes_per_access = 2;
  constexpr Milliseconds accesses_per_pair = 2;
  const auto pairs =
      std::ranges::count_if(lines, [](const Line& line) { return line.kind == "access pair"; });
  const Milliseconds served_by = now + pass + pairs * accesses_per_pair * passes_per_access * pass;
  for (const Line& line : lines) {
    if (line.kind != "access pair" || line.port >= port_count) continue;
    if (isdn_reads_failing_) access_line_held_[line.port] = true;
    line_loss_served_by_[line.port] = std::max(line_loss_served_by_[line.port], served_by);
  }
}

// A universal card's modules are brought up each on its own; any other card as a whole.
unsigned Exemptions::place_of(unsigned port) const {
  const Slot& slot = slots_[slot_of(port)];
  return slot.fitting.card.starts_with("uni ") ? port % 64 / ports_per_module % module_places : 0;
}

// A codec card or module whose bring-up fails is out of service until the MP brings it up again, so a codec
// fault that the bring-up may meet takes the card or module out of the check without help until then.
// Stories are planned ahead of the steps that the plan follows, so a fault is dropped only once a bring-up
// that it can no longer meet has begun.
void Exemptions::codec_fault(unsigned port, Milliseconds now, Milliseconds until) {
  Slot& slot = slots_[slot_of(port)];
  const unsigned place = place_of(port);
  std::erase_if(slot.codec_faults[place],
                [&](const auto& fault) { return fault.second <= slot.codecs_bring_up_began[place]; });
  slot.codec_faults[place].emplace_back(now, until);
  if (meets(slot, place, {now, until})) note_bring_up_may_fail(slot, place);
}

// Whether the bring-up that began last may meet the fault. A fault under way as it began runs on by the
// plan's times, as no look that waits is played across a fault's story, and so ends before the codecs are
// programmed where it ends before the card can have settled; but a look that waits before it begins may make
// it later than planned, and so may one played across it meanwhile (`may_stretch`).
bool Exemptions::meets(Slot& slot, unsigned place, std::pair<Milliseconds, Milliseconds> fault) {
  const auto [start, end] = fault;
  const Milliseconds began = slot.codecs_bring_up_began[place];
  if (start >= slot.codecs_brought_up_by[place] || end <= began) return false;
  if (start > began || end > slot.codecs_brought_up_from[place]) return true;
  slot.spared_until[place] = std::max(slot.spared_until[place], end);
  return false;
}

// Whether the bring-up that began last may meet a codec fault or a lost clock of those noted since; each
// that it is taken to outlast is noted as spared.
bool Exemptions::meets_any_fault(Slot& slot, unsigned place) {
  const bool meets_fault = std::ranges::any_of(slot.codec_faults[place],
                                               [&](const auto& fault) { return meets(slot, place, fault); });
  const bool meets_clock = std::ranges::any_of(
      slot.clocks_lost[place], [&](Milliseconds lost) { return meets_lost_clock(slot, place, lost); });
  return meets_fault || meets_clock;
}

// A look that waits from then to then makes later steps later than planned: a fault that a bring-up was
// taken to outlast may then meet it, and a dead chip may stay dead for long enough to fail its module.
void Exemptions::may_stretch(Milliseconds from, Milliseconds to) {
  stretches_.emplace_back(from, to);
  for (unsigned number = 0; number < slot_count; ++number) {
    const auto stretched = [&](const auto& death) { return from < death.second && to > death.first; };
    for (const auto& death : short_deaths_[number]) {
      if (stretched(death)) needs_activation_after(number, death.second);
    }
    std::erase_if(short_deaths_[number], stretched);
  }
  for (Slot& slot : slots_) {
    for (unsigned place = 0; place < module_places; ++place) {
      if (from >= slot.spared_until[place] || to <= slot.codecs_bring_up_began[place]) continue;
      note_bring_up_may_fail(slot, place);
      slot.spared_until[place] = 0;
    }
  }
}

// Neither a bring-up nor card supervision nor the codec check runs while the main loop is held, so what they
// would have done after then they may do that much later: a bring-up may then meet a fault that it was taken
// to outlast, or one that was taken to come after it; a dead chip may stay dead for long enough to fail its
// module, as under a look that waits.
void Exemptions::main_loop_held(Milliseconds from, Milliseconds until) {
  may_stretch(from, until);
  const auto later = [&](Milliseconds& time) {
    if (time > from && time != std::numeric_limits<Milliseconds>::max()) time += until - from;
  };
  for (Slot& slot : slots_) {
    for (unsigned place = 0; place < module_places; ++place) {
      if (slot.codecs_brought_up_by[place] <= from) continue;
      later(slot.codecs_brought_up_by[place]);
      if (meets_any_fault(slot, place)) note_bring_up_may_fail(slot, place);
    }
    later(slot.sampled_from);
  }
  for (Milliseconds& time : unfed_until_) later(time);
}

// The bring-up of a SLAC card, a QSLAC card or a trunk module counts a wrong read-back of the clock set-up
// only while the console traces the read-backs (TRK E, SLI2 E), which no story types but junk might; an SLM
// module's counts it, and a hybrid's is taken as one that does.
void Exemptions::clock_read_back_fault(unsigned port, Milliseconds now, Milliseconds until) {
  Slot& slot = slots_[slot_of(port)];
  const std::string chip = chip_at(slot.fitting, port);
  if (chip != "codec" && chip != "trm codec") return codec_fault(port, now, until);
  slot.clock_read_back_fault[place_of(port)] = true;
}

// A bring-up resets each codec before it programs it, which ends a clock failure of before; but a clock lost
// after the reset shows in the status bits that each read-back of the SLIC direction (54) brings along, which
// the programming of a quad codec's channels counts as wrong. A bring-up that has begun before it and may
// program the codecs after it may thus fail. An SLM codec's programming reads no status back.
void Exemptions::clock_lost(unsigned port, Milliseconds at) {
  Slot& slot = slots_[slot_of(port)];
  if (chip_at(slot.fitting, port) == "slm codec") return;
  const unsigned place = place_of(port);
  std::erase_if(slot.clocks_lost[place],
                [&](Milliseconds lost) { return lost <= slot.codecs_bring_up_began[place]; });
  slot.clocks_lost[place].push_back(at);
  if (meets_lost_clock(slot, place, at)) note_bring_up_may_fail(slot, place);
}

// A clock lost before the bring-up can have reset its codec ends with that reset, unless a look that waits
// meanwhile makes it later than planned (`may_stretch`).
bool Exemptions::meets_lost_clock(Slot& slot, unsigned place, Milliseconds at) {
  if (at >= slot.codecs_brought_up_by[place] || at <= slot.codecs_bring_up_began[place]) return false;
  if (at >= slot.codecs_brought_up_from[place]) return true;
  slot.spared_until[place] = std::max(slot.spared_until[place], at);
  return false;
}

// The codec check reads a hybrid's codecs not at all, and of an SLM channel's set-up only its time slots.
void Exemptions::channel_cleared(unsigned port, Milliseconds now) {
  const std::string chip = chip_at(slots_[slot_of(port)].fitting, port);
  const bool programmed_by_reset_only = chip == "hybrid codec" || chip == "slm codec";
  unfed_until_[port] =
      programmed_by_reset_only ? std::numeric_limits<Milliseconds>::max() : now + longest_codec_recovery;
}

// A card put back unseen that only the MP's reset programs anew feeds none of its lines meanwhile.
Milliseconds Exemptions::sampled_from(unsigned port) const {
  const unsigned number = slot_of(port);
  const Slot& slot = slots_[number];
  const unsigned place = place_of(port);
  if (!runs(number) || (slot.needs_reset[place] && slot.reset_for_more[place]))
    return std::numeric_limits<Milliseconds>::max();
  return std::max(slot.sampled_from, unfed_until_[port]);
}

bool Exemptions::may_have_failed_bring_up(const Slot& slot, unsigned place) const {
  return slot.bring_up_may_fail[place] || (read_backs_may_be_traced_ && slot.clock_read_back_fault[place]);
}

// `only` the module at that place, or the whole card. One that has begun before and may not yet have
// programmed the codecs may still do so from now on, unless this one starts over, whose run alone then
// counts; what it may have met before now is noted already.
void Exemptions::note_bring_up(Slot& slot, BringUp how, Milliseconds now, std::optional<unsigned> only,
                               bool by_restart, bool recovers_chip) {
  for (unsigned place = 0; place < module_places; ++place) {
    if (only && place != *only) continue;
    slot.recovers_chip[place] = recovers_chip;
    Milliseconds& from = slot.codecs_brought_up_from[place];
    const Milliseconds earliest = now + least_settling(slot, place);
    const bool one_is_due = now < slot.codecs_brought_up_by[place];
    if (!one_is_due || how == BringUp::starts_over) {
      from = earliest;
    } else {
      from = std::min(std::max(from, now), earliest);
    }
    slot.codecs_bring_up_began[place] = now;
    // One that was due goes on where this one may not run.
    Milliseconds& by = slot.codecs_brought_up_by[place];
    const Milliseconds latest = now + longest_programming(slot, place, by_restart);
    by = one_is_due && how != BringUp::starts_over ? std::max(by, latest) : latest;
    slot.spared_until[place] = 0;
    if (meets_any_fault(slot, place)) {
      note_bring_up_may_fail(slot, place);
    } else if (how != BringUp::may_run) {
      slot.bring_up_may_fail[place] = false;
    }
    // What a codec has lost of its set-up, or a card put back unseen, a bring-up from the start programs
    // anew.
    if (how == BringUp::starts_over && !slot.reset_awaits_story_end[place] &&
        now > slot.reset_due_after[place] && !slot.bring_up_may_fail[place]) {
      slot.needs_reset[place] = slot.reset_for_more[place] = false;
      for (const Line& line : slot.fitting.lines) {
        if (place_of(line.port) == place) unfed_until_[line.port] = 0;
      }
    }
  }
  const Milliseconds bring_up = samples_soon(slot.fitting) ? longest_codec_bring_up : longest_bring_up;
  slot.sampled_from = std::max(slot.sampled_from, now + bring_up);
}

// The 1 s check finds a dead chip and has its module brought up again, which tries the chip a second later
// and four times more, 1.5 s apart, before it gives up: only a chip dead for 7 s or more can fail all five,
// which takes its slot out of service until the MP activates it. One mended sooner comes up on a later try.
void Exemptions::chip_dead(unsigned number, Milliseconds from, Milliseconds until) {
  const bool stretched = std::ranges::any_of(
      stretches_, [&](const auto& stretch) { return stretch.first < until && stretch.second > from; });
  if (until - from < longest_survived_death && !stretched) {
    short_deaths_[number].emplace_back(from, until);
  } else {
    needs_activation_after(number, until);
  }
}

void Exemptions::needs_activation_after(unsigned number, Milliseconds end) {
  Slot& slot = slots_[number];
  slot.needs_activation = true;
  slot.activation_due_after = std::max(slot.activation_due_after, end);
}

void Exemptions::story_ends(unsigned port, Milliseconds end, bool troubles_card) {
  Slot& slot = slots_[slot_of(port)];
  const unsigned place = place_of(port);
  if (std::exchange(slot.reset_awaits_story_end[place], false))
    slot.reset_due_after[place] = std::max(slot.reset_due_after[place], end);
  if (std::exchange(slot.activation_awaits_story_end, false))
    slot.activation_due_after = std::max(slot.activation_due_after, end);
  if (troubles_card) slot.card_trouble_until = std::max(slot.card_trouble_until, end);
}

// The chip of the card's, or of the module's, first line.
std::string Exemptions::chip_of_place(const Slot& slot, unsigned place) const {
  const bool universal = slot.fitting.card.starts_with("uni ");
  const auto first = std::ranges::find_if(slot.fitting.lines, [&](const Line& line) {
    return !universal || line.port % 64 / ports_per_module == place;
  });
  return first == slot.fitting.lines.end() ? "" : first->chip;
}

// A codec card programs its codecs once it has settled for more than six ticks of its 1 s timer, a module for
// more than three, after whatever began its bring-up; a VINETIC-xT loads at once. The MP's restart (2D/0)
// begins a QSLAC card's bring-up anew too, once its slot is released.
Milliseconds Exemptions::least_settling(const Slot& slot, unsigned place) const {
  constexpr Milliseconds card_settling = 6'000;
  constexpr Milliseconds module_settling = 3'000;
  const std::string chip = chip_of_place(slot, place);
  if (chip == "slm codec" || chip == "trm codec") return module_settling;
  return chip == "codec" || chip == "hybrid codec" ? card_settling : 0;
}

// How long after what began it a bring-up may still read back a codec's registers.
Milliseconds Exemptions::longest_programming(const Slot& slot, unsigned place, bool by_restart) const {
  if (has_vinetic(slot.fitting)) return longest_vinetic_load;
  if (!by_restart) return longest_codec_bring_up;
  const std::string chip = chip_of_place(slot, place);
  if (chip == "slm codec" || chip == "trm codec") return longest_module_bring_up_by_restart;
  if (chip == "codec" && slot.fitting.card.starts_with("qslac")) return longest_qslac_bring_up_by_restart;
  if (chip == "codec" || chip == "hybrid codec") return longest_card_bring_up_by_restart;
  return longest_codec_bring_up;
}

// The MP's next activation tries a failed card again, but only its reset a failed module or VINETIC-xT.
void Exemptions::note_bring_up_may_fail(Slot& slot, unsigned place) {
  if (slot.activated && !slot.reset_only) slot.out_of_service_from = slot.codecs_brought_up_from[place];
  slot.bring_up_may_fail[place] = true;
  if (!slot.reset_only) slot.activated = false;
  // A chip's recovery that fails five times takes the whole slot out of service, a module's card too, and
  // drops the MP's orders for it, until the MP activates it once the fault has ended.
  if (!slot.recovers_chip[place]) return;
  slot.needs_activation = true;
  for (const auto& [from, until] : slot.codec_faults[place])
    slot.activation_due_after = std::max(slot.activation_due_after, until);
}

// The recovery loads its module's chips again, five tries in a row; a fault of their initialisation under
// way meanwhile fails each try.
void Exemptions::chip_recovers(unsigned port, Milliseconds now) {
  note_bring_up(slots_[slot_of(port)], BringUp::may_run, now, place_of(port), false, true);
}

// The board's DLM has no reset line, so the MP's reset (0B/2) programs its lines again at once. Its last
// line decides whether that fails, and a failed module is out of service until the MP activates it, which
// programs them once more.
void Exemptions::board_register_fault(Milliseconds now, Milliseconds until) {
  if (board_reset_at_ && now < *board_reset_at_ + board_reset_delay) {
    if (!board_bring_up_may_fail_) board_out_of_service_from_ = *board_reset_at_;
    slots_[0].needs_activation = board_bring_up_may_fail_ = true;
  }
  board_register_fault_until_ = std::max(board_register_fault_until_, until);
}

// An activation of lines that run leaves them as they are.
void Exemptions::note_board_bring_up(const Sent& sent, Milliseconds now) {
  if (sent.sub != card_reset && !board_bring_up_may_fail_) return;
  board_reset_at_ = now;
  if (now <= board_register_fault_until_) {
    if (!board_bring_up_may_fail_) board_out_of_service_from_ = now;
    slots_[0].needs_activation = board_bring_up_may_fail_ = true;
  } else if (is_taken(sent)) {
    if (board_bring_up_may_fail_) board_out_of_service_.emplace_back(board_out_of_service_from_, now);
    slots_[0].needs_activation = board_bring_up_may_fail_ = false;
  }
}

bool Exemptions::board_may_have_been_out_of_service(Milliseconds at) const {
  if (board_bring_up_may_fail_ && at >= board_out_of_service_from_) return true;
  return std::ranges::any_of(board_out_of_service_,
                             [&](const auto& span) { return at >= span.first && at <= span.second; });
}

// Only a plain card command for this line processor, while it has its own number, is sure to be taken.
bool Exemptions::is_taken(const Sent& card_command) const {
  return card_command.plain && card_command.byte(0) == 0 && !renumbered_;
}

// Under another line processor's number the card's settings are dropped.
void Exemptions::follow_set_up(const Sent& sent, unsigned port) {
  if (sent.id == settings_id && renumbered_) junk_settings_[port] = true;
  if (sent.id == settings_id && sent.sub == trunk_parameters && sent.port == port) {
    follow_trunk_parameters(sent, sent.plain && !renumbered_);
    set_up_start_types_[port] = trunk_parameters_[port][start_type];
  }
  const auto parameters =
      sent.id == settings_id && sent.sub == trunk_parameters ? trunk_parameters_of(sent) : std::nullopt;
  if (parameters && !renumbered_) set_up_parameters_[port] = *parameters;
}

// 09/0 sets the trunk parameters of the port that it names, whatever card is there, and the port keeps them
// when another card comes in its place. A digit pause of 255 is taken as 2 s.
void Exemptions::follow_trunk_parameters(const Sent& sent, bool surely) {
  constexpr size_t digit_pause = 10;
  for (size_t field = 0; field < default_trunk_parameters.size(); ++field) {
    const int64_t value = sent.read(trunk_parameter_bytes[field]);
    set(trunk_parameters_[sent.port][field], field == digit_pause && value == 0xFF ? 20 : value, surely);
  }
}

// Only a plain command for this line processor's own number is sure to be taken; under another number, or
// of another length, it may be.
bool Exemptions::is_surely_for_this(int64_t line_processor) const {
  return line_processor == 0 && !renumbered_;
}

// The timing commands name a line processor where their second byte is not 0, and are taken also by one that
// is not named, while the MP has not configured the one named.
bool Exemptions::timing_is_surely_taken(const Sent& sent, bool taken_when_unnamed) const {
  if (!sent.plain) return false;
  const int64_t named = sent.read(1);
  if (named == 0) return taken_when_unnamed || is_surely_for_this(0);
  const int64_t line_processor = sent.read(2);
  if (named < 0 || line_processor < 0) return false;
  return is_surely_for_this(line_processor) ||
         (!renumbered_ && line_processor < line_processor_count && !may_be_configured_[line_processor]);
}

// 08/1: the hook times, or one ring cadence. Its lamp settings leave the lamps' check to its own model.
void Exemptions::follow_station_timing(const Sent& sent) {
  const bool surely = timing_is_surely_taken(sent, false);
  const int64_t kind = sent.read(0);
  if (kind == 0 || kind < 0) {
    for (size_t at = 0; at < settings_.hook_times.size(); ++at)
      set(settings_.hook_times[at], sent.read(3 + at), surely && kind == 0);
  }
  if (kind == 1 || kind < 0) {
    const int64_t cadence = sent.read(3);
    for (size_t number = 0; number < settings_.cadences.size(); ++number) {
      if (cadence >= 0 && static_cast<size_t>(cadence) != number) continue;
      for (size_t at = 0; at < 4; ++at)
        set(settings_.cadences[number][at], sent.read(4 + at), surely && kind == 1 && cadence >= 0);
    }
  }
}

// The make ratio and the pulse rate time only the digits that the registers' dialler sends, and no trunk's
// call dials out; the ring-down times time a ring-down trunk's rings.
bool Exemptions::ring_down_timing_changed() const {
  return !std::ranges::equal(std::span(settings_.trunk_timing).last(2),
                             std::span(settings_at_start_.trunk_timing).last(2));
}

// 08/0: what the registers' dialler and the ring-down trunks time by.
void Exemptions::follow_trunk_timing(const Sent& sent) {
  const bool surely = timing_is_surely_taken(sent, true);
  const int64_t make_ratio = sent.read(3);
  const int64_t fast = sent.read(4);
  set(settings_.trunk_timing[0], make_ratio < 0 ? -1 : make_ratio & 0x3F, surely);
  set(settings_.trunk_timing[1], fast < 0 ? -1 : fast != 0, surely);
  set(settings_.trunk_timing[2], sent.read(7), surely);
  set(settings_.trunk_timing[3], sent.read(8), surely);
}

// 0A/1 sets the country of the line processor that it names, and configures that one.
void Exemptions::follow_configuration(const Sent& sent) {
  const int64_t line_processor = sent.read(0);
  if (line_processor >= line_processor_count) return;
  const bool may_be_this = line_processor < 0 || renumbered_ || line_processor == 0;
  if (may_be_this) set(settings_.country, sent.read(1), sent.plain && is_surely_for_this(line_processor));
  for (unsigned number = 0; number < line_processor_count; ++number) {
    if (line_processor < 0 || line_processor == number) may_be_configured_[number] = true;
  }
  if (coefficient_class(settings_.country) != coefficient_class(settings_at_start_.country))
    vinetic_class_changed_ = true;
}

void Exemptions::follow(const Sent& sent, Milliseconds now) {
  // The line processor's number moves every port until it is 0 again.
  const int64_t first = sent.byte(0);
  if (sent.id == line_processor_number_id && sent.sub == 3 && sent.plain && first >= 0) {
    renumbered_ = first != 0;
    return;
  }
  // The settings that the MP's restart sends again, as calls depend on them. The law is not among them: the
  // lines signal alike in both.
  if (sent.id < 0 || (sent.sub < 0 && (sent.id == system_settings_id || sent.id == configuration_id))) {
    settings_changed_ = true;
  } else if (sent.id == system_settings_id && sent.sub == station_timing) {
    follow_station_timing(sent);
  } else if (sent.id == system_settings_id && sent.sub == trunk_timing) {
    follow_trunk_timing(sent);
  } else if (sent.id == configuration_id && sent.sub == 1) {
    follow_configuration(sent);
  }
  if (sent.id == settings_id && sent.port >= 0 && sent.port < port_count) {
    // Of a port's settings only the trunk parameters are ones that its calls need, and only a trunk's: those
    // of its set-up, sent again whole, are as good as never changed.
    if (sent.sub == trunk_parameters || sent.sub < 0) {
      const auto parameters = sent.sub == trunk_parameters ? trunk_parameters_of(sent) : std::nullopt;
      junk_trunk_parameters_[sent.port] = renumbered_ || parameters != set_up_parameters_[sent.port];
      follow_trunk_parameters(sent, sent.sub == trunk_parameters && sent.plain && !renumbered_);
    }
    // A universal card's new trunk attributes bring up only the trunk module that they are for.
    if (is_brought_up_by_attributes(sent))
      note_bring_up(slots_[slot_of(sent.port)], BringUp::may_run, now,
                    place_of(static_cast<unsigned>(sent.port)));
  }
  if (sent.id == card_command_id) follow_card_command(sent, now);
  if (sent.id == card_restart_id && sent.sub == 0 && sent.port >= 0 && sent.port < port_count)
    follow_restart(sent, now);
  if (sent.id < 0 || (sent.id == console_id && (sent.sub < 0 || sent.sub == console_line)))
    read_backs_may_be_traced_ = true;
}

// New line attributes bring up again a SLAC card, for its stations, and a QSLAC card or a trunk module, for
// its trunks. Other cards only keep them.
bool Exemptions::is_brought_up_by_attributes(const Sent& sent) const {
  const Fitting& fitting = slots_[slot_of(sent.port)].fitting;
  if (sent.sub == station_attributes)
    return std::ranges::count(std::array{"slac8", "slac16", "hybrid-slac"}, fitting.card) > 0;
  if (sent.sub == trunk_attributes)
    return fitting.card.starts_with("qslac") || chip_at(fitting, sent.port) == "trm codec";
  return false;
}

void Exemptions::follow_card_command(const Sent& sent, Milliseconds now) {
  const int64_t card = sent.byte(1);
  if (card < 0 || card >= slot_count) return;
  const unsigned number = slot_of_card(static_cast<unsigned>(card));
  Slot& slot = slots_[number];
  const bool activates = sent.sub == card_activation || sent.sub == card_reset;
  // A reset brings a codec card up again, an activation only one that is not yet activated. Other cards may
  // restart at any activation.
  const bool brings_up = sent.sub == card_reset || (sent.sub == card_activation && !slot.activated);
  if (activates && is_taken(sent)) slot.activated = true;
  if (sent.sub == card_activation && is_taken(sent)) slot.powered = true;
  // A DuSLIC-xT chip whose recoveries have failed tries again once the MP activates its slot, and recovers
  // where nothing troubles it any more. A card that drew too much line power may draw it still.
  if (sent.sub == card_activation && is_taken(sent) && number != 0 && !slot.activation_awaits_story_end &&
      now > std::max(slot.activation_due_after, slot.card_trouble_until) && !slot.power_overdrawn)
    slot.needs_activation = false;
  if (brings_up) {
    const BringUp how = !is_taken(sent)          ? BringUp::may_run
                        : sent.sub == card_reset ? BringUp::starts_over
                                                 : BringUp::runs;
    note_bring_up(slot, how, now);
    if (how == BringUp::starts_over) forget_ground_keys(number);
  } else if (!samples_soon(slot.fitting)) {
    slot.sampled_from = now + longest_bring_up;
  }
  // The reset that an activation gives a universal card's DuSLIC-xT modules wipes their chips, so the line
  // processor loads each of them anew, even on a card that runs.
  if (sent.sub == card_activation && !brings_up && slot.fitting.card.starts_with("uni ")) {
    for (unsigned place = 0; place < module_places; ++place) {
      const bool dxt = std::ranges::any_of(slot.fitting.lines, [&](const Line& line) {
        return line.chip == "dxt" && place_of(line.port) == place;
      });
      if (dxt) note_bring_up(slot, is_taken(sent) ? BringUp::runs : BringUp::may_run, now, place);
    }
  }
  if (activates && number == 0) note_board_bring_up(sent, now);
}

// The MP's restart (2D/0) holds the card of slot 1 or 2 in reset, and card supervision then brings a station
// card up anew once it has line power: a SLAC or VINETIC-xT card, a hybrid, or a universal card with a DLM,
// SLM or DuSLIC-xT module, each of whose modules it brings up. The line processor drops the command for a
// card out of service, as a SLAC card or a hybrid is after a failed bring-up; a failed module or VINETIC-xT
// keeps its card in service.
bool Exemptions::restarts_surely(const Sent& sent, Milliseconds now) const {
  const unsigned number = slot_of(static_cast<unsigned>(sent.port));
  const Slot& slot = slots_[number];
  const bool in_service = slot.activated || now < slot.out_of_service_from;
  if (!sent.plain || renumbered_ || number == 0 || !in_service || !slot.powered || slot.needs_activation)
    return false;
  const std::string& card = slot.fitting.card;
  if (card.starts_with("uni ")) {
    return std::ranges::any_of(slot.fitting.lines, [](const Line& line) {
      return line.kind == "phone" || line.chip == "slm codec" || line.chip == "dxt";
    });
  }
  return std::ranges::any_of(std::array{"slac", "hybrid-", "vxt"},
                             [&](const char* kind) { return card.starts_with(kind); });
}

// Another bring-up, where it is sure, brings back a card or module whose last one failed; a QSLAC card's
// begins anew once its slot is released.
void Exemptions::follow_restart(const Sent& sent, Milliseconds now) {
  Slot& slot = slots_[slot_of(static_cast<unsigned>(sent.port))];
  const bool surely = restarts_surely(sent, now);
  if (surely) slot.activated = true;
  note_bring_up(slot, surely ? BringUp::starts_over : BringUp::may_run, now, {}, true);
  if (surely) forget_ground_keys(slot_of(static_cast<unsigned>(sent.port)));
}

// Whether the line's card or module may be out of service until the MP's help.
bool Exemptions::may_be_out_of_service(const Line& line) const {
  const Slot& slot = slots_[line.slot];
  const unsigned place = place_of(line.port);
  return may_have_failed_bring_up(slot, place) || slot.needs_reset[place] || slot.needs_activation ||
         !slot.powered || (line.slot == 0 && board_bring_up_may_fail_);
}

// Whether the trunk's call goes as its set-up's parameters let it, with those that junk has left. A ring or a
// seizure seen for more than the detection time is reported, up to 8 ticks within 450 ms, and so within the
// second that the call waits. The call rings, or seizes, steadily until it is answered, and the far end keeps
// its battery or E lead until it clears, so the ring-off time, the release guard (the call waits three
// minutes for its release) and the charging, reversal, dialling and path settings time or signal nothing that
// it meets.
// - A loop-start or ground-start trunk holds its ring back for a caller-ID window that no answer ends where
//   caller ID comes before the first ring. Its answer debounce ends within the wait for the release, and its
//   loop-loss time times a loss that the call never has.
// - An E&M trunk's start type picks its call. After a wink (start types 1 and 2) 300 ms after the seizure's
//   report, it reports digits only once the wink is over: at most 3 ticks, so that it ends before the far
//   end dials, 500 ms after that report. The far end's dial pulses break the E lead for less than 200 ms,
//   which a loop-loss time of 2 ticks or more outlasts, and its clearing must be reported within the 2 s
//   that the call waits: 12 ticks at most. One that goes straight to talk (start type 3) reports the
//   clearing before its answer delay (the debounce and 3 ticks of 100 ms) is over, so that delay must end
//   within the second that the call waits after the answer: 4 ticks at most.
// The DID/DOD card's, the DID trunks', the ring-down trunks' and the spans' calls read more of them.
bool Exemptions::call_keeps_its_parameters(const Line& line) const {
  constexpr int64_t longest_detection_time = 8;
  if (line.port >= port_count) return false;
  const std::array<int64_t, 13>& parameters = trunk_parameters_[line.port];
  const auto within = [&](TrunkParameter field, int64_t low, int64_t high) {
    return parameters[field] >= low && parameters[field] <= high;
  };
  if (!within(detection_time, 0, longest_detection_time)) return false;
  if (line.kind == "loop" || line.kind == "codec loop" || line.kind == "ground")
    return parameters[early_caller_id] >= 0 && parameters[early_caller_id] != 1;
  if (line.kind != "tie" || !slots_[line.slot].fitting.card.starts_with("em")) return false;
  const int64_t start = set_up_start_types_[line.port];
  constexpr int64_t straight_to_talk = 3;
  if (start < 0 || parameters[start_type] != start || !within(loop_loss_time, 2, 12)) return false;
  if ((start == 1 || start == 2) && !within(wink_length, 0, 3)) return false;
  return start != straight_to_talk || within(answer_debounce, 0, 4);
}

std::string Exemptions::needs_help(const Line& line, bool parameters_sent_again) const {
  // brimod alone serves a BRI module: the line processor's settings, its port settings, and the state in
  // which it holds the slot or its other modules touch no access.
  if (line.kind == "access pair") return {};
  const Slot& slot = slots_[line.slot];
  if (may_have_failed_bring_up(slot, place_of(line.port))) return "a bring-up under a codec fault";
  if (line.slot == 0 && board_bring_up_may_fail_) return "a bring-up under a register fault";
  // A hybrid's SLAC that has lost its clock or a channel's set-up leaves the rest of the card working: only
  // its station lines wait for the reset.
  const unsigned place = place_of(line.port);
  const bool spared =
      line.chip == "qdasl" && slot.fitting.card.starts_with("hybrid") && !slot.reset_for_more[place];
  if (slot.needs_reset[place] && !spared) return "a reset";
  if (ground_key_may_hold(line.port)) return held_by_ground_key;
  if (slot.needs_activation || !slot.powered) return "an activation";
  if (settings_changed()) return "junk settings of the line processor";
  if (line.port < port_count && junk_settings_[line.port] && !(is_trunk(line) && parameters_sent_again))
    return "junk settings of the port";
  if (is_trunk(line) && line.port < port_count && junk_trunk_parameters_[line.port] &&
      !parameters_sent_again && !call_keeps_its_parameters(line))
    return "junk settings of the port";
  if (line.kind.starts_with("phone pair") && line.port + 1 < port_count && junk_settings_[line.port + 1])
    return "junk settings of the port";
  if (country_changed_for(line)) return "junk country";
  // A station's call rings it with the first cadence (0C/1 01).
  if (is_station(line) && (settings_.hook_times != settings_at_start_.hook_times ||
                           settings_.cadences.front() != settings_at_start_.cadences.front()))
    return "junk station timing";
  if (line.kind == "ringdown" && ring_down_timing_changed()) return "junk trunk timing";
  return {};
}

}  // namespace soak
