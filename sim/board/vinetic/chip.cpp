/*
 * Models the chip as a sequence of phases: held, rom, booting and running, with enter clearing the
 * mailboxes and timers at each change. Bytes for the command box gather in inbox_, which holds the
 * firmware image while booting and commands while running. Commands go to the channels, their
 * answers to replies_, and events from the channels, the script or the chip itself to events_; the
 * host empties both boxes through read. The interrupt causes are worked out from this state
 * whenever they are asked for, so they follow it without being updated separately.
 */
#include "sim/board/vinetic/chip.h"

#include <algorithm>

#include "sim/kernel/trace.h"

namespace sim::vinetic {
namespace {

enum Address : uint8_t {
  host_config = 0x06,
  enable1 = 0x08,
  status1 = 0x10,
  status2 = 0x12,
  command_box = 0x14,
  event_box = 0x16,
  command_fill = 0x18,
  event_fill = 0x1A,
};

constexpr uint16_t boot_request = 0x0080;
constexpr uint16_t int1_second_level = 0x0001;
constexpr uint16_t int1_boot = 0x0008;
constexpr uint16_t int1_events = 0x8000;
constexpr uint16_t int2_overflow = 0x0002;

constexpr size_t header_size = 4;
constexpr size_t inbox_size = 128;
constexpr size_t reply_box_size = 254;
constexpr size_t event_box_size = 512;
constexpr size_t events_offered = 64;
constexpr size_t image_size = 81364;

constexpr uint32_t read_flag = 0x80000000;
constexpr uint32_t code_bits = 0x1F00FF00;
constexpr uint32_t pcm_interface = code(6, 0, 0);
constexpr uint32_t version = code(6, 7, 6);
constexpr uint32_t slic_status = code(6, 7, 14);
constexpr uint32_t ready_event = code(9, 7, 8);

constexpr Nanoseconds boot_time = milliseconds(15);

// Well after the host has given up waiting for the reply.
constexpr Nanoseconds late_reply_delay = milliseconds(20);

// The driver's last steps send nothing; this long after the PCM set-up it has taken them.
constexpr Nanoseconds service_delay = milliseconds(150);

const Topic command_trace("vxt");

void append_word(Bytes& bytes, uint32_t word) {
  for (const unsigned shift : {24, 16, 8, 0}) bytes.push_back(word >> shift);
}

void drain(std::deque<uint8_t>& box, std::span<uint8_t> data) {
  // When the box holds less than was asked for, the rest of the data keeps the FF that read put
  // there.
  const size_t count = std::min(box.size(), data.size());
  std::copy_n(box.begin(), count, data.begin());
  box.erase(box.begin(), box.begin() + count);
}

uint32_t adler32(std::span<const uint8_t> bytes) {
  constexpr uint32_t prime = 65521;
  uint32_t sum = 1;
  uint32_t sum_of_sums = 0;
  for (const uint8_t byte : bytes) {
    sum = (sum + byte) % prime;
    // Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the
    // result.
    sum_of_sums = (sum_of_sums + sum) % prime;
  }
  return sum_of_sums << 16 | sum;
}

}  // namespace

Chip::Chip(const Card& card, unsigned channel_count) : card_(card) {
  for (unsigned number = 0; number < channel_count; ++number) {
    channels_.emplace_back(card, number, [this](uint32_t header, uint32_t word) {
      // A channel may raise events in any phase, since its line lives on without firmware; they
      // are dropped here unless the firmware runs.
      if (runs_firmware()) raise(header, {&word, 1});
    });
  }
}

void Chip::hold_in_reset(bool held) {
  // Only a real change counts, so releasing a chip that is already released doesn't disturb its
  // boot or its running firmware.
  if (held == (phase_ == Phase::held)) return;
  // The registers are cleared here and not in enter, so that a boot request and the start of the
  // firmware leave the host's configuration and interrupt mask in place.
  config_ = ien1_ = int2_ = 0;
  enter(held ? Phase::held : Phase::rom);
}

void Chip::enter(Phase phase) {
  phase_ = phase;
  asks_for_image_ = phase == Phase::booting;
  in_service_ = false;
  timer_.stop();
  reply_timer_.stop();
  for (Channel& channel : channels_) channel.reset();
  inbox_.clear();
  replies_.clear();
  late_replies_.clear();
  // The boxes are cleared after the channels are reset, so nothing raised during the reset stays
  // behind.
  events_.clear();
}

void Chip::write(uint8_t address, std::span<const uint8_t> data) {
  if (phase_ == Phase::held || fault == Fault::mute) return;
  // Registers take exactly two bytes, high byte first, while the command box takes any length. In
  // the rom phase, bytes for the command box are dropped.
  if (address != command_box) {
    if (data.size() != 2) return complain("vxt: %zu bytes for register %02X", data.size(), address);
    write_register(address, data[0] << 8 | data[1]);
  } else if (phase_ == Phase::booting) {
    take_image(data);
  } else if (phase_ == Phase::running) {
    take_commands(data);
  }
}

void Chip::read(uint8_t address, std::span<uint8_t> data) {
  std::fill(data.begin(), data.end(), 0xFF);
  if (phase_ == Phase::held || fault == Fault::mute) return;
  if (address == command_box) return drain(replies_, data);
  if (address == event_box) return drain(events_, data);
  if (data.size() != 2) return complain("vxt: %zu bytes from register %02X", data.size(), address);
  const uint16_t value = read_register(address);
  data[0] = value >> 8;
  data[1] = value;
}

uint16_t Chip::int1() const {
  // The event cause needs at least one whole 16-bit word and stays set until the host has drained
  // the box.
  return (events_.size() >= 2 ? int1_events : 0) | (asks_for_image_ ? int1_boot : 0) |
         (int2_ != 0 ? int1_second_level : 0);
}

// The fills count 16-bit words.
uint16_t Chip::read_register(uint8_t address) {
  switch (address) {
    case host_config: return config_;
    case status1: {
      // Reading the register withdraws the request for the image, so the causes must be taken
      // first. The other two causes survive the read.
      const uint16_t causes = int1();
      asks_for_image_ = false;
      return causes;
    }
    case status2: return int2_;
    // The upper byte counts the reply words waiting, the lower byte the free words of the inbox.
    // Eight bytes of reply give 0440 hex; under the full fault the lower byte is 0.
    case command_fill: return replies_.size() / 2 << 8 | (fault == Fault::full ? 0 : inbox_size / 2);
    case event_fill:
      // At most 64 bytes are offered at a time: with 100 waiting the register shows 32 words, 2000
      // hex. The overstated fault shows 33 words whatever the box holds.
      return (fault == Fault::overstated ? events_offered + 2 : std::min(events_.size(), events_offered)) / 2
             << 8;
    default: return 0;
  }
}

void Chip::write_register(uint8_t address, uint16_t value) {
  switch (address) {
    case host_config:
      // The boot request is stripped before storing, so it never reads back as set after a write.
      config_ = value & ~boot_request;
      if (value & boot_request) enter(Phase::booting);
      break;
    case enable1:
      // A mask that was zero makes the chip announce itself, even before any firmware runs. raise
      // goes straight to put_out for this, past the check in queue_events.
      if (std::exchange(ien1_, value) == 0 && fault != Fault::unready) raise(ready_event);
      break;
    // Writing a one clears that cause, and zeros leave theirs alone.
    case status2: int2_ &= ~value; break;
    default: break;
  }
}

void Chip::raise(uint32_t header, std::span<const uint32_t> words) {
  Bytes message;
  // The payload's size in bytes goes into the low byte of the header, so one word adds 4.
  append_word(message, header | words.size_bytes());
  for (const uint32_t word : words) append_word(message, word);
  put_out(message);
}

// Every event but the chip's readiness comes from its firmware.
void Chip::queue_events(std::span<const uint8_t> bytes) {
  if (runs_firmware()) put_out(bytes);
}

// The outbox holds whole words only.
void Chip::put_out(std::span<const uint8_t> bytes) {
  // A message goes in whole or not at all; one that doesn't fit is dropped and sets the overflow
  // cause.
  if (events_.size() + bytes.size() > event_box_size) return overflow();
  events_.insert(events_.end(), bytes.begin(), bytes.end());
  if (bytes.size() % 2 != 0) events_.push_back(0);
}

void Chip::overflow() { int2_ |= int2_overflow; }

void Chip::take_image(std::span<const uint8_t> data) {
  inbox_.insert(inbox_.end(), data.begin(), data.end());
  if (inbox_.size() < image_size) return;
  trace("vxt slot %u image %zu bytes sum %08X", card_.slot(), inbox_.size(), adler32(inbox_));
  // This empties the inbox and stops the timer, so the sum must be traced before it and the boot
  // time started after it. Bytes beyond the image are discarded.
  enter(Phase::running);
  timer_.start(boot_time, [this] { raise(ready_event); });
}

// A transfer may end anywhere in a command.
void Chip::take_commands(std::span<const uint8_t> data) {
  inbox_.insert(inbox_.end(), data.begin(), data.end());
  while (inbox_.size() >= header_size) {
    const uint32_t header = inbox_[0] << 24 | inbox_[1] << 16 | inbox_[2] << 8 | inbox_[3];
    // The length byte of a read says how much is wanted, not what follows. With a length of 8, a
    // write takes 12 bytes from the inbox and a read only 4.
    const size_t size = header_size + (header & read_flag ? 0 : inbox_[3]);
    if (inbox_.size() < size) return;
    const Bytes payload(inbox_.begin() + header_size, inbox_.begin() + size);
    inbox_.erase(inbox_.begin(), inbox_.begin() + size);
    execute(header, payload);
  }
}

void Chip::execute(uint32_t header, const Bytes& payload) {
  const uint8_t number = header >> 16;
  const uint8_t length = header;
  const uint32_t command = header & code_bits;
  // The command has already left the inbox by now, so a refused one is skipped and the next is
  // still parsed.
  if (number >= channels_.size() || length % 4 != 0) return complain("vxt: bad command %08X", header);
  if (command_trace) {
    trace("vxt %u %s %u.%u.%u%s", card_.port(number), header & read_flag ? "read" : "write", command >> 24,
          command >> 13 & 0x07, command >> 8 & 0x1F, hex(payload).c_str());
  }

  if (!(header & read_flag)) {
    channels_[number].write(command, payload);
    // Each PCM write restarts the wait, so a run of them puts the chip in service 150 ms after the
    // last.
    if (command == pcm_interface) timer_.start(service_delay, [this] { in_service_ = true; });
  } else if (fault != Fault::noreply) {
    Bytes reply;
    append_word(reply, header);
    const Bytes values = answer(command, channels_[number]);
    reply.insert(reply.end(), values.begin(), values.end());
    // The reply repeats the header and is cut or padded with zeros to the length asked for. The
    // oversized fault adds four bytes but leaves the length in the header as it was.
    reply.resize(header_size + length + (fault == Fault::oversized ? 4 : 0));
    if (fault != Fault::late && late_replies_.empty()) return put_reply(reply);
    // Replies come in order, so one that is due behind a late one lands with it.
    const Nanoseconds lands = fault == Fault::late ? now() + late_reply_delay : late_replies_.back().lands;
    late_replies_.push_back({lands, reply});
    // A running timer already waits for the front reply. Landing times never decrease along the
    // queue, so a new entry can't be due before it.
    if (!reply_timer_.running()) time_next_late_reply();
  }
}

// A reply that finds the outbox full is lost.
void Chip::put_reply(const Bytes& bytes) {
  if (replies_.size() + bytes.size() <= reply_box_size)
    replies_.insert(replies_.end(), bytes.begin(), bytes.end());
}

void Chip::time_next_late_reply() {
  reply_timer_.start(late_replies_.front().lands - now(), [this] {
    put_reply(late_replies_.front().bytes);
    late_replies_.pop_front();
    // The timer is set again for the new front; replies that share a landing time follow with no
    // delay.
    if (!late_replies_.empty()) time_next_late_reply();
  });
}

Bytes Chip::answer(uint32_t command, const Channel& channel) const {
  if (command == version) return {0x12, 0x34, 0x56, 0x78};
  if (command != slic_status) return channel.read(command);
  uint8_t fitted = 0;
  // A bit stands for a pair of channels and is set if either is fitted: channels 6 and 7 share bit
  // 3. Sixteen channels just fill the byte.
  for (size_t number = 0; number < channels_.size(); ++number)
    fitted |= channels_[number].fitted << number / 2;
  return {0, 0, 0, fitted};
}

}  // namespace sim::vinetic
