/*
 * Sends the firmware image to the chip piece by piece, each under its own hold of the chip, and
 * gives up at the first piece that fails. A separate query copies the chip's version reply into
 * the slot record and prints it.
 */
#include "sp_app/core/bus.h"
#include "sp_app/sli_service/vinetic/download.h"
#include "sp_app/sli_service/vinetic/mailbox.h"
#include "sp_app/sli_service/vinetic/slot_record.h"

namespace sp::vxt {
namespace {

constexpr size_t piece_size = 64;

// The chip is let go between the pieces, so that the 10 ms poll is not held up.
Result VXT_DwldBinary(Slot slot) {
  // An image of 81364 bytes goes as 1271 full pieces and a last one of 20 bytes.
  for (size_t at = 0; at < vxt_fw.size(); at += piece_size) {
    const Result result = VXT_CRL_RawDataWrite(ChipLock(slot), os::slice(vxt_fw, at, piece_size));
    if (failed(result)) return result;
    WATCHDOG_TOGGLE();
  }
  return Result::ok;
}

}  // namespace

Result VXT_DwldFirmware(Slot slot) {
  return failed(VXT_DwldBinary(slot)) ? Result::download_failed : Result::ok;
}

Result VXT_FW_Version_Read(Slot slot) {
  FirmwareVersion reply;
  if (const Result result = fetch(whole_chip(slot), reply); failed(result)) return result;

  auto& version = vxt_chipinfo[slot].firmware_version;
  for (size_t n = 0; n < version.size(); ++n) version[n] = reply.get(FirmwareVersion::parts[n]);
  rtl_printf("\r\nVXT SLOT %d FW VER. %02X.%02X.%02X.%02X.%02X", slot.value, version[0], version[1],
             version[2], version[3], version[4]);
  return Result::ok;
}

// Joins bytes high first, so 12 34 becomes 0x1234. An odd last byte is reported and left out, and
// the shorter span ends the copy.
void cpb2w(std::span<uint16_t> words, os::ConstBytes bytes) {
  if (bytes.size() % 2 != 0) rtl_printf("\r\n[SP] VXT cpb2w error.");
  for (size_t n = 0; n < words.size() && n < bytes.size() / 2; ++n) words[n] = os::get_be16(bytes, 2 * n);
}

}  // namespace sp::vxt
