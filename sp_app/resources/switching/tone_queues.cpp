#include "sp_app/resources/switching/tone_queues.h"

#include "os/mutex.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/resources/switching/tone_generator.h"

namespace sp {
namespace {

constexpr uint8_t loud_bell = 12;  // warbles between two outputs
constexpr std::array<uint8_t, 2> loud_bell_outputs{13, 12};
constexpr uint8_t special_tone = 13;  // has a second tone in place of silence
constexpr uint8_t special_on_output = 14;
constexpr uint8_t special_off_output = 15;

struct toneq_entry {
  toneq_entry* next;
  toneq_entry** link;  // what points at this entry; null while it is in no queue
  Channel channel;
  CadencePosition position;
  uint8_t repeats;  // bursts still to play
  uint8_t warble;
};

using toneq_head_entry = toneq_entry*;

// The main loop links and unlinks while the 50 ms thread walks. All zero is empty, so the queues work also
// when a failed start-up has skipped ini_TONEQ.
RtMutex queue_mutex;
constinit Table<Channel, toneq_entry> TONEQ;
std::array<toneq_head_entry, 8> TONEQ_HEAD{};

void UNCHAIN_Q(toneq_entry& entry) {
  if (entry.link == nullptr) return;
  *entry.link = entry.next;
  if (entry.next != nullptr) entry.next->link = entry.link;
  entry.link = nullptr;
}

void CHAIN_Q(toneq_entry& entry, toneq_head_entry& head) {
  UNCHAIN_Q(entry);
  entry.next = head;
  entry.link = &head;
  if (head != nullptr) head->link = &entry.next;
  head = &entry;
}

void toneq_gen() {
  for (const Channel channel : all_channels) TONEQ[channel].channel = channel;
}

using Step = void(toneq_entry& entry, uint8_t source, bool new_phase);

// Counts a tick for every listener of a source. A step may take its own entry out of the queue.
void walk(uint8_t source, Step* step) {
  const os::Lock lock(queue_mutex);
  toneq_entry* next = TONEQ_HEAD[source - first_queued_source];
  while (toneq_entry* entry = next) {
    next = entry->next;
    const bool new_phase = --entry->position.ticks_left == 0;
    if (new_phase) entry->position.next_phase(tonetm[source]);
    step(*entry, source, new_phase);
  }
}

uint8_t control_of(const toneq_entry& entry) {
  return entry.position.on() ? tsw_control::tone : tsw_control::tone_silent;
}

void step_counted_tone(toneq_entry& entry, uint8_t source, bool new_phase) {
  if (!new_phase) return;
  write_connection(entry.channel, source, control_of(entry));
  if (entry.position.on() || entry.repeats == endless_repeats || --entry.repeats != 0) return;

  UNCHAIN_Q(entry);
  const tsw_map_entry& lasting = tswmap[entry.channel];
  write_connection(entry.channel, lasting.source, lasting.control());
}

void step_loud_bell(toneq_entry& entry, uint8_t source, bool new_phase) {
  if (new_phase) {
    entry.warble = 0;
    write_connection(entry.channel, source, control_of(entry));
  } else if (entry.position.on()) {
    write_connection(entry.channel, loud_bell_outputs[++entry.warble % 2], tsw_control::tone);
  }
}

void step_special_tone(toneq_entry& entry, uint8_t /*source*/, bool new_phase) {
  if (!new_phase) return;
  write_connection(entry.channel, entry.position.on() ? special_on_output : special_off_output,
                   tsw_control::tone);
}

}  // namespace

void ini_TONEQ() {
  for (toneq_entry& entry : TONEQ) UNCHAIN_Q(entry);
  toneq_gen();
}

void SP_TRAP_CHAIN(Channel channel, uint8_t queue, uint8_t repeats) {
  constexpr CadencePosition end_of_last_pause{.phase = 3, .ticks_left = 1};
  if (queue >= TONEQ_HEAD.size()) return;
  const os::Lock lock(queue_mutex);
  toneq_entry& entry = TONEQ[channel];
  entry.channel = channel;
  entry.position = end_of_last_pause;
  entry.repeats = repeats;
  CHAIN_Q(entry, TONEQ_HEAD[queue]);
}

void SP_TRAP_UNCHAIN(Channel channel) {
  const os::Lock lock(queue_mutex);
  UNCHAIN_Q(TONEQ[channel]);
}

void tone_tsw() {
  for (uint8_t source = first_queued_source; source < loud_bell; ++source) walk(source, step_counted_tone);
}

void loud_srv() { walk(loud_bell, step_loud_bell); }
void spct_srv() { walk(special_tone, step_special_tone); }

}  // namespace sp
