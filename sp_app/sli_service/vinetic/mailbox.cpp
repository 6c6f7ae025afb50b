/*
 * Carries commands into the chip's command mailbox and brings their replies back.
 * VXT_CRL_CmdProcess sends a write as header and payload together; for a read it sends the header
 * alone, then waits for the reply and checks it. Before each transfer the status register is
 * polled: its low byte gives the room in the inbox and its high byte the fill of the outbox, both
 * counted in registers. The caller's one ChipLock must cover the command and its reply.
 */
#include "sp_app/sli_service/vinetic/mailbox.h"

#include "sp_app/core/delays.h"
#include "sp_app/sli_service/vinetic/slot_record.h"

namespace sp::vxt {
namespace {

constexpr size_t longest_message = 128;
// With the pauses below, the inbox gets about 101 ms to make room and the outbox about 10 ms to
// fill, besides the time of the register reads.
constexpr unsigned mailbox_polls = 101;
constexpr uint32_t inbox_poll_usec = 1000;
constexpr uint16_t outbox_poll_usec = 100;
constexpr size_t largest_outbox_fill = UINT8_MAX;  // the status counts it in a byte

using Staging = std::array<uint8_t, longest_message>;

Result VXT_CRL_CIBReady(const ChipLock& chip, size_t length) {
  for (unsigned poll = 0; poll < mailbox_polls; ++poll) {
    uint16_t status = 0;
    if (const Result result = VXT_CRL_RegRead(chip, Register::command_status, status); failed(result))
      return result;
    if (length <= os::low_byte(status) * register_size) return Result::ok;
    // A sleep that returns false ends the wait early, and the caller sees the same inbox_full as
    // after the last poll.
    if (!rtl_usleep(inbox_poll_usec)) break;
  }
  return Result::inbox_full;
}

Result VXT_CRL_COBWait(const ChipLock& chip, uint8_t expected, uint8_t& fill) {
  for (unsigned poll = 0; poll < mailbox_polls; ++poll) {
    uint16_t status = 0;
    if (const Result result = VXT_CRL_RegRead(chip, Register::command_status, status); failed(result))
      return result;
    fill = os::high_byte(status) * register_size;
    // More than expected also ends the wait; VXT_CRL_CmdReadRsp judges the surplus from the fill.
    if (fill >= expected) return Result::ok;
    delay_usec(outbox_poll_usec);
  }
  return Result::no_reply;
}

Result VXT_CRL_CmdWrite(const ChipLock& chip, linechip_cmd_hdr header, std::span<const uint32_t> payload) {
  const size_t size = linechip_cmd_hdr::size + payload.size_bytes();
  if (size > longest_message) {
    rtl_printf("\r\n[VXT] ERROR. VXT_CRL_CmdWrite nCount is %d", static_cast<int>(size));
    return Result::write_failed;
  }
  Staging bytes{};
  os::put_be32(bytes, 0, header.packed());
  // The header takes the first word, so payload word 0 goes to byte 4 and word 1 to byte 8, each
  // with its high byte first.
  for (size_t n = 0; n < payload.size(); ++n) os::put_be32(bytes, (n + 1) * word_size, payload[n]);
  // Whatever stopped the write, a full inbox included, callers of VXT_CRL_CmdProcess see
  // write_failed.
  return failed(VXT_CRL_RawDataWrite(chip, std::span(bytes).first(size))) ? Result::write_failed : Result::ok;
}

// Bytes beyond the reply cannot be told from it: read them all away, so that the next reply starts the
// outbox.
void empty_outbox(const ChipLock& chip, uint8_t fill) {
  std::array<uint8_t, largest_outbox_fill> stale{};
  VXT_SPI_Read(chip, Register::command_mailbox, std::span(stale).first(fill));
}

// An earlier command's reply that came after its wait had given up may wait in the outbox. Beside this
// command's reply it overfills the outbox; alone, its header gives it away, unless it answers the same
// command on the same line.
Result VXT_CRL_CmdReadRsp(const ChipLock& chip, linechip_cmd_hdr header, std::span<uint32_t> payload) {
  const uint8_t expected = linechip_cmd_hdr::size + payload.size_bytes();
  uint8_t fill = 0;
  if (failed(VXT_CRL_COBWait(chip, expected, fill))) {
    rtl_printf("\r\nVXT SLOT %d: expected read command data not available", chip.slot.value);
    return Result::read_failed;
  }
  if (fill > expected) {
    rtl_printf("\r\nVXT SLOT %d: more data in command outbox(%d) than expected(%d)", chip.slot.value, fill,
               expected);
    // This command's own reply goes with the stale one, so the command counts as failed although
    // the chip may have carried it out.
    empty_outbox(chip, fill);
    return Result::reply_too_long;
  }

  Staging bytes{};
  VXT_SPI_Read(chip, Register::command_mailbox, std::span(bytes).first(expected));
  // The link is asked before the header is compared, since bytes from a broken link say nothing
  // about which command was answered.
  if (link_has_failed(chip.slot)) return Result::read_failed;
  if (const auto answered = linechip_cmd_hdr::unpack(os::get_be32(bytes, 0));
      answered.code != header.code || answered.chan != header.chan) {
    rtl_printf("\r\nVXT SLOT %d: reply in command outbox answers another command", chip.slot.value);
    return Result::read_failed;
  }
  for (size_t n = 0; n < payload.size(); ++n) payload[n] = os::get_be32(bytes, (n + 1) * word_size);
  return Result::ok;
}

}  // namespace

Result VXT_CRL_RawDataWrite(const ChipLock& chip, os::ConstBytes data) {
  // Room for the whole message is awaited first, so a full inbox leaves nothing half written; the
  // words that did not go are printed instead.
  if (const Result result = VXT_CRL_CIBReady(chip, data.size()); failed(result)) {
    rtl_printf("\r\nVXT SLOT %d: not enough space in command inbox for following data:", chip.slot.value);
    for (unsigned n = 0; n < data.size() / word_size; ++n) {
      rtl_printf("\r\n%d : 0x%08X", n, os::get_be32(data, n * word_size));
    }
    return result;
  }
  VXT_SPI_Write(chip, Register::command_mailbox, data);
  return link_has_failed(chip.slot) ? Result::write_failed : Result::ok;
}

Result VXT_CRL_CmdProcess(const ChipLock& chip, linechip_cmd_hdr header, std::span<uint32_t> payload) {
  // The length is in bytes and is rounded up: 5 gives (5 + 3) / 4 = 2 words, and the header then
  // says 8. The payload must have at least that many words, for reads too.
  payload = payload.first((header.length + word_size - 1) / word_size);
  header.length = payload.size_bytes();
  if (!header.read) return VXT_CRL_CmdWrite(chip, header, payload);
  const Result result = VXT_CRL_CmdWrite(chip, header, {});
  return failed(result) ? result : VXT_CRL_CmdReadRsp(chip, header, payload);
}

}  // namespace sp::vxt
