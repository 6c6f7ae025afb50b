#include "sp_app/core/mp_command.h"

#include "os/tasks.h"
#include "sp_app/core/card_tables.h"

namespace sp {

mid_msg_rec::mid_msg_rec(const mpsp_frame& frame) : bytes_(frame) {
  using Header = os::task_msg_hdr;
  constexpr size_t task_bytes = Header::id_at - Header::destination_at;
  os::put_bytes(bytes_, Header::destination_at, os::ConstBytes(frame).subspan(Header::id_at));
  os::put_le16(bytes_, longest, 0xFFFF);
  os::put_le16(bytes_, Header::length_at, length() - task_bytes);
}

std::optional<HwPort> active_port(const mid_msg_rec& msg) {
  const auto port = hardware_port(msg.port());
  if (!port || !LP_CARD_STS[port->slot()]) return std::nullopt;
  return port;
}

}  // namespace sp
