// The option boards. This cabinet has only the built-in misc board, with its paging and bell relays.
#pragma once

#include "sp_app/core/port_record.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

constexpr unsigned option_board_count = 3;

enum class OptionBoard : uint8_t {
  none = 0,
  scm = '%',
  rcm = '&',  // R2 receivers
  rcm2 = '<',
  caller_id = '\'',
  caller_id2 = '=',
  crm = 'T',  // two halves, each with receivers of one kind
  mfm = '*',
  misc = '(',
};

enum class BoardFunction : uint8_t { none = 0, misc = 6, caller_id = 9, caller_id2 = 10 };

inline std::array<OptionBoard, option_board_count> OPT_BD_ID{};
inline std::array<BoardFunction, option_board_count> FUNC_ID{};
inline std::array<uint8_t, option_board_count> OPT_BD_MODE{};  // a nibble for each half

inline std::array<bool, caller_id_dsp_channel_count> USE_CID_CH{};

// The kinds of the ports that drive a relay, on the misc board and on trunk cards.
constexpr CardType steady_relay_port{0x60};
constexpr CardType option_relay_port{'a'};
constexpr CardType common_bell_port{'b'};

constexpr LocalPort first_misc_port{48};
inline std::array<port_rec, 64> porttb_misc{};

void ini_default_func_id();
void ini_func_table();
void ini_miscm();
void ini_porttb_misc(unsigned board);

struct OptionBoardCensus {
  uint8_t scm, rcm, caller_id, crm, mfm, misc;
  uint8_t first_r2_channel;
  uint8_t first_caller_id_channel;
};
OptionBoardCensus option_bd_check();

}  // namespace sp
