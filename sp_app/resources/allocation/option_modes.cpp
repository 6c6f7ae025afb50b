// The start-up of the option boards, and the modes that the MP gives to the halves of a CRM board.
#include "sp_app/core/system_reports.h"
#include "sp_app/resources/allocation/allocation.h"
#include "sp_app/resources/caller_id/caller_id.h"
#include "sp_app/resources/switching/option_board.h"
#include "sp_app/resources/switching/receivers.h"

namespace sp {
namespace {

constexpr unsigned boards_with_modes = 2;
constexpr unsigned half_count = 2 * boards_with_modes;
constexpr uint8_t channels_in_a_half = 8;
constexpr unsigned first_half_r2_channel = 16;

enum class HalfMode : uint8_t { r2 = 0, caller_id = 1, mfr = 2 };

std::array<bool, first_half_r2_channel + half_count * channels_in_a_half> USE_R2MFR_CH{};

// The channels that each half has of a kind.
std::array<uint8_t, half_count> OPT_R2_PORT{};
std::array<uint8_t, half_count> OPT_CID_PORT{};
std::array<uint8_t, half_count> OPT_MFR_PORT{};

// False for an unknown mode. The use flags of a half go only as far as their table does.
bool set_usable(unsigned half, HalfMode mode, bool usable) {
  const auto mark = [&](std::span<uint8_t> counts, std::span<bool> flags) {
    counts[half] = usable ? channels_in_a_half : 0;
    for (bool& flag : os::slice(flags, half * channels_in_a_half, channels_in_a_half)) flag = usable;
    return true;
  };
  switch (mode) {
    case HalfMode::r2: return mark(OPT_R2_PORT, std::span(USE_R2MFR_CH).subspan(first_half_r2_channel));
    case HalfMode::caller_id: return mark(OPT_CID_PORT, USE_CID_CH);
    case HalfMode::mfr: return mark(OPT_MFR_PORT, USE_DTMFR_CH.entries);
  }
  return false;
}

uint8_t change_mode(unsigned half, uint8_t old_mode, uint8_t new_mode) {
  set_usable(half, HalfMode{old_mode}, false);
  return set_usable(half, HalfMode{new_mode}, true) ? new_mode : os::raw(HalfMode::mfr);
}

}  // namespace

void ini_option_board() {
  ini_default_func_id();
  ini_func_table();
  ini_miscm();
  ini_porttb_misc(0);
  cidBufInit();
}

// 08/7: a data byte for each half. The answer gives the modes in force.
void mid_8_subid_7(const mid_msg_rec& msg) {
  for (unsigned board = 0; board < boards_with_modes; ++board) {
    if (OPT_BD_ID[board] != OptionBoard::crm) continue;
    const unsigned half = 2 * board;
    const uint8_t wanted = msg.data(half) | msg.data(half + 1) << 4;
    const uint8_t low = change_mode(half, os::low_nibble(OPT_BD_MODE[board]), os::low_nibble(wanted));
    const uint8_t high = change_mode(half + 1, os::high_nibble(OPT_BD_MODE[board]), os::high_nibble(wanted));
    OPT_BD_MODE[board] = low | high << 4;
  }
  crm_mode_resp(0, CUR_LPNO, OPT_BD_MODE[0], OPT_BD_MODE[1]);
}

}  // namespace sp
