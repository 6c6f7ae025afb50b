// What hangs on a station's digital line.
#pragma once

#include "sp_app/dli/link/link_record.h"

namespace sp {

inline const dli_link_rec& link_record_of(HwPort station) { return lTb[attachment_of(station).link]; }

inline TerminalType terminal_type(HwPort station) {
  const Attachment at = attachment_of(station);
  return lTb[at.link].devices[at.device].type;
}

inline bool LINE_VMS(HwPort station) {
  return is_one_of(kind_of(terminal_type(station)), TerminalKind::voice_mail_terminal,
                   TerminalKind::voice_mail_unit);
}

inline bool CHK_LARGE_LCD(HwPort station) { return terminal_type(station) == TerminalType::large_display; }

// Any digital line without a voice-mail unit counts as a phone, even an empty one.
enum class DigitalPort : uint8_t { none, phone, voice_mail };

inline DigitalPort CHK_VMSorDGP(HwPort port) {
  if (!DLI_CARD_CHK(port)) return DigitalPort::none;
  return LINE_VMS(port) ? DigitalPort::voice_mail : DigitalPort::phone;
}

inline bool is_digital_phone(HwPort port) { return CHK_VMSorDGP(port) == DigitalPort::phone; }

}  // namespace sp
