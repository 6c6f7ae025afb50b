#include "sp_app/sli_service/duslic/mailbox.h"

#include <algorithm>

#include "sp_app/core/delays.h"

namespace sp::dxt {
namespace {

constexpr uint16_t poll_pause_usec = 50;
constexpr unsigned inbox_polls = 1000;
constexpr unsigned reply_polls = 100;
constexpr unsigned inbox_reset_polls = 100'000;

constexpr uint16_t inbox_reset = 0x0001;  // in Register::mailbox_control; the chip clears it

linechip_cmd_hdr header_for(Line line, CommandCode code, size_t payload_bytes) {
  return {.code = code, .chan = line.channel(), .length = os::low_byte(payload_bytes)};
}

void put_header(Words message, const linechip_cmd_hdr& header) {
  message[0] = header.packed() >> 16;
  message[1] = header.packed() & 0xFFFF;
}

size_t inbox_room(Chip chip) { return os::low_byte(irq_read_register(chip, Register::command_levels)); }

void put_message(Chip chip, const linechip_cmd_hdr& header, ConstWords payload) {
  std::array<uint16_t, mailbox_words> message{};
  put_header(message, header);
  size_t size = header_words;
  for (const uint16_t word : payload) message[size++] = word;
  dxt_write_spi(chip, Register::command_mailbox, std::span(message).first(size));
}

Status post(Chip chip, const linechip_cmd_hdr& header, ConstWords payload) {
  check(!header.broadcast, "!(pCmd[0] & DXT_CMD1_BC)");
  if (failed(Wait_CIB_Space(chip, header_words + payload.size()))) {
    chip.print("\r\nDXT slot:%02X loc:%02X chip:%02X not enough space in command ");
    return Status::not_written;
  }
  put_message(chip, header, payload);
  return Status::ok;
}

// Raises `words` to what is waiting.
Status Wait_COB_Data(Chip chip, size_t& words) {
  for (unsigned poll = 0; poll < reply_polls; ++poll) {
    const size_t waiting = os::high_byte(irq_read_register(chip, Register::command_levels));
    if (waiting >= words) {
      words = waiting;
      return Status::ok;
    }
    delay_usec(poll_pause_usec);
  }
  return Status::no_reply;
}

// Words beyond the reply cannot be told from it: read them away, a mailbox's worth at most, so that the next
// reply starts the outbox.
void empty_outbox(Chip chip, size_t words) {
  std::array<uint16_t, mailbox_words> stale{};
  dxt_read_spi(chip, Register::command_mailbox, std::span(stale).first(std::min(words, stale.size())));
}

// A reply that comes after the wait has given up is left for the next request to find, which fails and
// empties the outbox.
Status exchange(Chip chip, linechip_cmd_hdr request, ConstWords parameters, Words reply) {
  request.read = true;
  put_header(reply, request);

  const ChipOwner owner(chip);
  size_t waiting = reply.size();
  if (failed(post(chip, request, parameters))) {
    chip.print("\r\nDXT slot:%02X loc:%02X chip:%02X writing read request fails");
  } else if (failed(Wait_COB_Data(chip, waiting))) {
    chip.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X expected read command data not available");
  } else if (waiting > reply.size()) {
    chip.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X more data in command outbox(%d) than expected(%d)\n\r",
               static_cast<int>(2 * waiting), static_cast<int>(reply.size_bytes()));
    empty_outbox(chip, waiting);
  } else {
    dxt_read_spi(chip, Register::command_mailbox, reply);
    return Status::ok;
  }
  return Status::read_failed;
}

}  // namespace

void reset_inbox(Chip chip) { irq_write_register(chip, Register::mailbox_control, inbox_reset); }

void await_inbox_reset(Chip chip) {
  for (unsigned poll = 0; poll < inbox_reset_polls; ++poll) {
    if (!(irq_read_register(chip, Register::mailbox_control) & inbox_reset)) return;
  }
}

Status Wait_CIB_Space(Chip chip, size_t words) {
  for (unsigned poll = 0; poll < inbox_polls; ++poll) {
    if (inbox_room(chip) >= words) return Status::ok;
    delay_usec(poll_pause_usec);
  }
  chip.print(
      "\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X exceeded maximum wait time or device error, reset the "
      "command-inbox");
  reset_inbox(chip);
  await_inbox_reset(chip);
  return Status::inbox_full;
}

Status DXT_CmdWrite(Chip chip, linechip_cmd_hdr header, ConstWords payload) {
  header.read = false;
  header.length = payload.size_bytes();
  const ChipOwner owner(chip);
  return post(chip, header, payload);
}

Status DXT_CmdWrite(Line line, CommandCode code, ConstWords payload) {
  return DXT_CmdWrite(line.chip(), header_for(line, code, payload.size_bytes()), payload);
}

Status DXT_CmdWrite(Line line, CommandCode code, uint16_t word) {
  return DXT_CmdWrite(line, code, {&word, 1});
}

Status irq_DXT_CmdWrite(Line line, CommandCode code, ConstWords payload) {
  if (inbox_room(line.chip()) < header_words + payload.size()) return Status::inbox_full;
  put_message(line.chip(), header_for(line, code, payload.size_bytes()), payload);
  return Status::ok;
}

bool has_room(Line line, size_t payload_words) {
  const ChipOwner owner(line.chip());
  return inbox_room(line.chip()) >= header_words + payload_words;
}

Status DXT_CmdRead(Line line, CommandCode code, Words reply) {
  return exchange(line.chip(), header_for(line, code, reply.size_bytes() - linechip_cmd_hdr::size), {},
                  reply);
}

Status DXT_CmdRead_xT(Line line, CommandCode code, ConstWords parameters, Words reply) {
  return exchange(line.chip(), header_for(line, code, parameters.size_bytes()), parameters, reply);
}

Status irq_DXT_EvtRead(Chip chip, Words& events) {
  if (events.size() != mailbox_words) rtl_printf("\r\nEvent Read buffer is not sufficient.");
  const size_t waiting = os::high_byte(irq_read_register(chip, Register::event_level));
  if (waiting == 0) return Status::no_event;
  if (waiting > mailbox_words || waiting > events.size()) {
    chip.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:0x%02X Out Data Exdeed 64 Bytes!");
    return Status::too_many_events;
  }
  events = events.first(waiting);
  dxt_read_spi(chip, Register::event_mailbox, events);
  return Status::ok;
}

}  // namespace sp::dxt
