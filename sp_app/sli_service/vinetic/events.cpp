// Drains the event outbox, and cuts what it gives into messages.
#include "sp_app/sli_service/vinetic/events.h"

#include <algorithm>
#include <cstring>

#include "sp_app/core/bus.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/sli_service/vinetic/host.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/vinetic.h"

namespace sp::vxt {
namespace {

constexpr uint16_t card_status_register = 0x1189;
constexpr uint8_t chip_is_quiet = 0x01;

namespace int1 {
constexpr uint16_t int2_pending = 0x0001;
constexpr uint16_t wants_firmware = 0x0008;
}  // namespace int1

namespace int2 {
constexpr uint16_t mailbox_request = 0x0001;
constexpr uint16_t outbox_overflow = 0x0002;
}  // namespace int2

constexpr uint16_t grant_mailbox_request = 0x0010;
constexpr size_t most_per_poll = 64;
// The chip puts an event into its outbox whole, so the rest of a message that a read has cut comes with the
// next. A beginning that five polls (50 ms) have brought no byte for has a length that no bytes will fill.
constexpr uint8_t most_polls_for_the_rest = 5;

constexpr uint8_t event_command = 9;
enum ChipModule : uint8_t { line_module = 1, signalling_module = 2, system_module = 7 };
constexpr CommandCode ready_event{event_command, system_module, 8};

linechip_cmd_hdr header_of(os::ConstBytes message) {
  return linechip_cmd_hdr::unpack(os::get_be32(message, 0));
}
size_t size_of(os::ConstBytes message) { return linechip_cmd_hdr::size + header_of(message).length; }

bool is_event(const linechip_cmd_hdr& header) {
  const uint8_t module = header.code.mod;
  return header.code.cmd == event_command &&
         (module == line_module || module == signalling_module || module == system_module);
}

// Events have been lost after an overflow, but those that still wait are good.
Result serve_int2(Slot slot) {
  uint16_t causes = 0;
  if (const Result result = VXT_CRL_RegRead(slot, Register::HOST_INT2, causes); failed(result)) return result;
  rtl_printf("\r\nHOST_INT2 -> 0x%04X", causes);
  if (causes & int2::mailbox_request) {
    const Result result = VXT_CRL_RegWrite(slot, Register::mailbox_control, grant_mailbox_request);
    if (failed(result)) return result;
  }
  if (causes & int2::outbox_overflow) rtl_printf("\r\nSLOT0x%02X Event Mailbox Out Overflow", slot.value);
  return VXT_CRL_RegWrite(slot, Register::HOST_INT2, causes);
}

Result VXT_CRL_interrupt_handler(Slot slot, bool& no_interrupt) {
  uint16_t causes = 0;
  if (const Result result = VXT_CRL_RegRead(slot, Register::HOST_INT1, causes); failed(result)) return result;
  no_interrupt = causes == 0;
  if (causes & int1::int2_pending) {
    rtl_printf("\r\nHOST_INT1 -> 0x%04X", causes);
    if (const Result result = serve_int2(slot); failed(result)) return result;
  }
  if (causes & int1::wants_firmware) vxt_chipinfo[slot].status = {chip_status::wants_firmware};
  return Result::ok;
}

Result empty_buffer(Slot slot, Result reason) {
  vxt_chipinfo[slot].events.fill = 0;
  return reason;
}

void drop_stalled_message(Slot slot) {
  EventBuffer& buffer = vxt_chipinfo[slot].events;
  if (buffer.fill == 0) return;
  if (buffer.polls_without_bytes < most_polls_for_the_rest) {
    ++buffer.polls_without_bytes;
    return;
  }
  rtl_printf("\r\nSLOT %02d Event Message Incomplete. Event Buffer Cleared. Held:%u", slot.value,
             static_cast<unsigned>(buffer.fill));
  buffer.fill = 0;
}

Result read_outbox(Slot slot) {
  const ChipLock chip(slot);
  uint16_t status = 0;
  if (const Result result = VXT_CRL_RegRead(chip, Register::event_status, status); failed(result))
    return result;
  const size_t waiting = os::high_byte(status) * register_size;
  if (waiting == 0) return Result::no_event;

  EventBuffer& buffer = vxt_chipinfo[slot].events;
  if (waiting > most_per_poll) {
    rtl_printf("\r\nSLOT %02d Event Out Box Overflow.", slot.value);
    return empty_buffer(slot, Result::event_overflow);
  }
  if (buffer.fill + waiting > EventBuffer::most) {
    rtl_printf("\r\nSLOT %02d Event Data Buffer Overflow.", slot.value);
    return empty_buffer(slot, Result::event_overflow);
  }
  if (!VXT_SPI_Read(chip, Register::event_mailbox, std::span(buffer.bytes).subspan(buffer.fill, waiting))) {
    return empty_buffer(slot, Result::link_failed);
  }

  buffer.fill += waiting;
  buffer.polls_without_bytes = 0;
  return Result::ok;
}

// The message leaves the buffer before it is served: its handler may wait for the chip, and a bring-up may
// clear the record meanwhile. Empty while an event waits for the rest of its bytes. A head that begins no
// event is taken at once, as far as it has come: waiting for the length it claims would make the events
// behind it its payload.
os::ConstBytes take_message(Slot slot, EventBuffer& buffer, os::Bytes space) {
  if (buffer.fill < linechip_cmd_hdr::size) return {};
  const size_t size = size_of(buffer.bytes);
  if (size > EventBuffer::most) {
    rtl_printf("\r\nSLOT %02d Event Message Incorrect. Event Buffer Cleared. pMsg->cmd.LENGTH:0x%02X",
               slot.value, header_of(buffer.bytes).length);
    buffer.fill = 0;
    return {};
  }
  if (buffer.fill < size && is_event(header_of(buffer.bytes))) return {};

  const size_t taken = os::put_bytes(space, 0, std::span(buffer.bytes).first(std::min(size, buffer.fill)));
  buffer.fill -= taken;
  std::memmove(buffer.bytes.data(), buffer.bytes.data() + taken, buffer.fill);
  return space.first(taken);
}

void VXT_CRL_EvtServe(Slot slot, os::ConstBytes message) {
  if (header_of(message).code == ready_event && vxt_chipinfo[slot].status.has(chip_status::configured)) {
    rtl_printf("\r\nSLOT0x%02X Unexpected FW reboot accrued.", slot.value);
  }
}

Result VXT_EventServe(Slot slot, os::ConstBytes message) {
  const linechip_cmd_hdr header = header_of(message);
  const uint32_t header_word = os::get_be32(message, 0);
  const bool has_channel = header.chan < most_channels;
  if (!has_channel) rtl_printf("\r\nVXT SLOT %d ERROR: Received event for incorrect channel", slot.value);

  const Event event{port_at(slot, header.chan), header.code.ecmd, message.subspan(linechip_cmd_hdr::size)};
  if (header.code.cmd != event_command) {
    rtl_printf("\r\nVXT SLOT %d: Incorrect message passed for serving [msg: 0x%08X]", slot.value,
               header_word);
    const size_t received = std::min<size_t>(header.length, event.payload.size());
    for (unsigned n = 1; n <= received / word_size; ++n) rtl_printf(" %08X", event.word(n));
    return Result::link_failed;
  }
  if (!has_channel) return Result::ok;

  switch (header.code.mod) {
    case line_module: VXT_EvtAlmServe(event); return Result::ok;
    case signalling_module: VXT_EvtSigServe(event); return Result::ok;
    case system_module: return VXT_EvtSysServe(event);
    default:
      rtl_printf("\r\nVXT SLOT %d: Unsupported module used for event [msg: 0x%08X]", slot.value, header_word);
      return Result::link_failed;
  }
}

// Behind a message that makes no sense, the boundaries cannot be trusted.
Result VXT_InterruptHandler(Slot slot) {
  bool no_interrupt = false;
  Result result = VXT_CRL_interrupt_handler(slot, no_interrupt);
  if (failed(result) || no_interrupt) return result;
  if (result = read_outbox(slot); failed(result)) return result;

  EventBuffer& buffer = vxt_chipinfo[slot].events;
  std::array<uint8_t, EventBuffer::most> space{};
  for (auto message = take_message(slot, buffer, space); !message.empty();
       message = take_message(slot, buffer, space)) {
    VXT_CRL_EvtServe(slot, message);
    result = VXT_EventServe(slot, message);
    if (result == Result::link_failed) return empty_buffer(slot, result);
  }
  return result;
}

}  // namespace
}  // namespace sp::vxt

void sp::vxt_10ms_timer() {
  using namespace vxt;
  for (const Slot slot : all_slots) {
    if (!has_card(slot) || !LP_CARD_STS[slot] || SLOT_RST_COUNT[slot] != 0) continue;
    if (!(SLOT_READ(slot, card_status_register) & chip_is_quiet)) VXT_InterruptHandler(slot);
    drop_stalled_message(slot);
  }
}
