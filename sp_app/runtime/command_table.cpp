/*
 * Turns an MP command's id and sub-id into the function that serves it. A hand-written list of
 * routes is unfolded at compile time into a grid of row numbers, indexed by id and by the low four
 * bits of the sub-id, so a look-up costs two array reads. The dispatcher first asks routing_sub
 * which sub-id to use and then find_handler for the function; a null answer means that nothing
 * serves the command. The tables are constants, so they need no initialisation and no lock.
 */
#include "sp_app/runtime/command_table.h"

#include <algorithm>

#include "sp_app/cards/card_commands.h"
#include "sp_app/cards/configuration.h"
#include "sp_app/cards/handshake.h"
#include "sp_app/core/card_types.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/messages/phone_messages.h"
#include "sp_app/maintenance/maintenance.h"
#include "sp_app/relay/relay.h"
#include "sp_app/resources/allocation/allocation.h"
#include "sp_app/resources/dsp/voice_dsp.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/sli_service/stations.h"
#include "sp_app/trk_service/trunks.h"

namespace sp {
namespace {

// Commands that are accepted, and mean nothing to this line processor.
void mid_r_subid_r(const mid_msg_rec& /*msg*/) {}
// Each alias lets its row in main_msg_table carry the name of its own id and sub-id although the
// handler is empty. When such a command gets a real handler, remove its alias as well: the table
// stands in the same unnamed namespace, so an alias left here would hide a function of that name
// declared in namespace sp.
constexpr CommandHandler *mid_2C_subid_0 = mid_r_subid_r, *mid_4_subid_0 = mid_r_subid_r,
                         *mid_4_subid_1 = mid_r_subid_r, *mid_5_subid_0 = mid_r_subid_r,
                         *mid_5_subid_1 = mid_r_subid_r, *mid_8_subid_5 = mid_r_subid_r,
                         *mid_B_subid_1 = mid_r_subid_r, *mid_B_subid_3 = mid_r_subid_r,
                         *mid_C_subid_5 = mid_r_subid_r, *mid_36_subid_8 = mid_r_subid_r,
                         *mid_41_subid_4 = mid_r_subid_r, *mid_41_subid_5 = mid_r_subid_r,
                         *mid_41_subid_C = mid_r_subid_r, *mid_41_subid_D = mid_r_subid_r,
                         *mid_41_subid_E = mid_r_subid_r, *mid_41_subid_F = mid_r_subid_r,
                         *mid_42_subid_3 = mid_r_subid_r;

// One row serves the sub-ids from sub to last_sub, both included. A row that leaves last_sub at 0
// serves sub alone.
struct Route {
  // Must not exceed highest_command_id. A larger id would index outside the grid, which the
  // compiler rejects because the grid is built in a constant expression.
  uint8_t id;
  uint8_t sub;
  // Rows may share a function: id 0x0B with sub-id 4 leads to the same handler as id 0x08 with
  // sub-id 9.
  CommandHandler* handler;
  uint8_t last_sub = 0;  // when the handler serves a run of sub-ids
};

// clang-format off
constexpr Route main_msg_table[] = {
    {0x00, 0x0, mid_0_subid_0},
    {0x00, 0x1, mid_0_subid_1},
    {0x00, 0x2, mid_0_subid_2},
    {0x00, 0x3, mid_0_subid_3},
    {0x00, 0x4, mid_0_subid_4},
    {0x00, 0x5, mid_0_subid_5},
    {0x00, 0x6, mid_0_subid_6},
    {0x00, 0x7, mid_0_subid_7},
    {0x01, 0x0, mid_1_subid_0},
    {0x01, 0x1, mid_1_subid_1},
    {0x01, 0x2, mid_1_subid_2},
    {0x02, 0x0, mid_2_subid_0},
    {0x02, 0x1, mid_2_subid_1},
    {0x02, 0x2, mid_2_subid_2},
    {0x03, 0x0, mid_3_subid_0},
    {0x03, 0x1, mid_3_subid_1},
    {0x03, 0x2, mid_3_subid_2},
    {0x04, 0x0, mid_4_subid_0},
    {0x04, 0x1, mid_4_subid_1},
    {0x04, 0x3, mid_4_subid_3},
    {0x05, 0x0, mid_5_subid_0},
    {0x05, 0x1, mid_5_subid_1},
    {0x05, 0x2, mid_5_subid_2},
    {0x05, 0x3, mid_5_subid_3},
    {0x05, 0x4, mid_5_subid_4},
    {0x05, 0x5, mid_5_subid_5},
    {0x05, 0x6, mid_5_subid_6},
    {0x06, 0x0, mid_6_subid_0},
    {0x07, 0x0, mid_7_subid_0},
    {0x07, 0x1, mid_7_subid_1},
    {0x08, 0x0, mid_8_subid_0},
    {0x08, 0x1, mid_8_subid_1},
    {0x08, 0x2, mid_8_subid_2},
    {0x08, 0x3, mid_8_subid_3},
    {0x08, 0x4, mid_8_subid_4},
    {0x08, 0x5, mid_8_subid_5},
    {0x08, 0x6, mid_8_subid_6},
    {0x08, 0x7, mid_8_subid_7},
    {0x08, 0x8, mid_8_subid_8},
    {0x08, 0x9, mid_8_subid_9},
    {0x08, 0xA, mid_8_subid_A},
    {0x08, 0xB, mid_8_subid_B},
    {0x08, 0xC, mid_8_subid_C},
    {0x08, 0xD, mid_8_subid_D},
    {0x09, 0x0, mid_9_subid_0},
    {0x09, 0x2, mid_9_subid_2},
    {0x09, 0x3, mid_9_subid_3},
    {0x09, 0x4, mid_9_subid_4},
    {0x0A, 0x0, mid_A_subid_0},
    {0x0A, 0x1, mid_A_subid_1},
    {0x0B, 0x0, mid_B_subid_0},
    {0x0B, 0x1, mid_B_subid_1},
    {0x0B, 0x2, mid_B_subid_2},
    {0x0B, 0x3, mid_B_subid_3},
    {0x0B, 0x4, mid_8_subid_9},
    {0x0C, 0x0, mid_C_subid_0},
    {0x0C, 0x1, mid_C_subid_1},
    {0x0C, 0x2, mid_C_subid_2},
    {0x0C, 0x3, mid_C_subid_3},
    {0x0C, 0x4, mid_C_subid_4},
    {0x0C, 0x5, mid_C_subid_5},
    {0x0D, 0x0, mid_D_subid_0},
    {0x0D, 0x1, mid_D_subid_1},
    {0x0E, 0x0, mid_E_subid_0},
    {0x0E, 0x1, mid_E_subid_1},
    {0x0E, 0x2, mid_E_subid_2},
    {0x0E, 0x3, mid_E_subid_3},
    {0x0E, 0x4, mid_E_subid_4},
    {0x0E, 0x5, mid_E_subid_5},
    {0x0E, 0x8, mid_E_subid_8},
    {0x0F, 0x0, mid_F_subid_0},
    {0x0F, 0x1, mid_F_subid_1},
    {0x0F, 0x2, mid_F_subid_2},
    {0x10, 0x0, mid_10_subid_0},
    {0x11, 0x0, mid_11_subid_0, 0x7},
    {0x12, 0x0, mid_12_subid_0},
    {0x13, 0x0, mid_13_subid_0},
    {0x14, 0x0, mid_14_subid_0},
    {0x15, 0x0, mid_15_subid_0},
    {0x16, 0x0, mid_16_subid_0},
    {0x17, 0x0, mid_17_subid_0},
    {0x18, 0x0, mid_18_subid_0},
    {0x19, 0x0, mid_19_subid_0},
    {0x19, 0x1, mid_19_subid_1},
    {0x19, 0x2, mid_19_subid_2},
    {0x1A, 0x0, mid_1A_subid_0},
    {0x1B, 0x0, mid_1B_subid_0},
    {0x1C, 0x0, mid_r_subid_r},
    {0x1D, 0x0, mid_1D_subid_0},
    {0x1D, 0x1, mid_1D_subid_1},
    {0x1D, 0x2, mid_1D_subid_2},
    {0x1D, 0x3, mid_1D_subid_3},
    {0x1E, 0x0, mid_1E_subid_0},
    {0x1F, 0x0, mid_1F_subid_0},
    {0x20, 0x1, mid_20_subid_1},
    {0x20, 0x2, mid_20_subid_2},
    {0x20, 0x4, mid_20_subid_4},
    {0x21, 0x0, mid_r_subid_r},
    {0x22, 0x0, mid_22_subid_0},
    {0x23, 0x0, mid_23_subid_0, 0xF},
    {0x24, 0x0, mid_r_subid_r, 0xF},
    {0x25, 0x1, mid_25_subid_1},
    {0x25, 0x2, mid_25_subid_2},
    {0x26, 0x0, mid_26_subid_0},
    {0x27, 0x0, mid_27_subid_0},
    {0x28, 0x0, mid_28_subid_0},
    {0x29, 0x0, mid_r_subid_r, 0xA},
    {0x2A, 0x2, mid_2A_subid_2},
    {0x2A, 0x3, mid_2A_subid_3},
    {0x2B, 0x0, mid_2B_subid_0},
    {0x2C, 0x0, mid_2C_subid_0},
    {0x2C, 0x2, mid_2C_subid_2},
    {0x2D, 0x0, mid_2D_subid_0},
    {0x2E, 0x0, mid_2E_subid_0},
    {0x30, 0x0, mid_30_subid_0},
    {0x30, 0x1, mid_30_subid_1},
    {0x30, 0x2, mid_30_subid_2},
    {0x30, 0x3, mid_30_subid_3},
    {0x31, 0x0, mid_31_subid_0},
    {0x31, 0x1, mid_31_subid_1},
    {0x32, 0x0, mid_32_subid_0},
    {0x33, 0x0, mid_33_subid_0},
    {0x33, 0x1, mid_33_subid_1},
    {0x33, 0x2, mid_33_subid_2},
    {0x34, 0x0, mid_34_subid_0},
    {0x35, 0x0, mid_35_subid_0},
    {0x35, 0x1, mid_35_subid_1},
    {0x36, 0x0, mid_36_subid_0},
    {0x36, 0x1, mid_36_subid_1},
    {0x36, 0x2, mid_36_subid_2},
    {0x36, 0x3, mid_36_subid_3},
    {0x36, 0x4, mid_36_subid_4},
    {0x36, 0x5, mid_36_subid_5},
    {0x36, 0x6, mid_36_subid_6},
    {0x36, 0x8, mid_36_subid_8},
    {0x38, 0x0, mid_r_subid_r},
    {0x39, 0x0, mid_39_subid_0},
    {0x39, 0x1, mid_39_subid_1},
    {0x39, 0x2, mid_39_subid_2},
    {0x39, 0x3, mid_B_subid_4},
    {0x39, 0x4, mid_8_subid_8},
    {0x39, 0x5, mid_39_subid_5},
    {0x39, 0x6, mid_39_subid_6},
    {0x39, 0x7, mid_39_subid_7},
    {0x3B, 0x0, mid_3B_subid_0},
    {0x3C, 0x0, mid_3C_subid_0},
    {0x3C, 0x1, mid_3C_subid_1},
    {0x3C, 0x2, mid_3C_subid_2},
    {0x3C, 0x3, mid_3C_subid_3},
    {0x3E, 0x0, mid_3E_subid_0},
    {0x3E, 0x1, mid_3E_subid_1},
    {0x3E, 0x2, mid_3E_subid_2},
    {0x3E, 0x3, mid_3E_subid_3},
    {0x3E, 0x4, mid_3E_subid_4},
    {0x3F, 0x0, mid_43_subid_1},
    {0x40, 0x0, mid_40_subid_0},
    {0x41, 0x2, mid_41_subid_2},
    {0x41, 0x3, mid_41_subid_3},
    {0x41, 0x4, mid_41_subid_4},
    {0x41, 0x5, mid_41_subid_5},
    {0x41, 0x6, mid_41_subid_6},
    {0x41, 0xC, mid_41_subid_C},
    {0x41, 0xD, mid_41_subid_D},
    {0x41, 0xE, mid_41_subid_E},
    {0x41, 0xF, mid_41_subid_F},
    {0x42, 0x0, mid_42_subid_0},
    {0x42, 0x1, mid_42_subid_1},
    {0x42, 0x2, mid_42_subid_2},
    {0x42, 0x3, mid_42_subid_3},
    {0x42, 0x4, mid_42_subid_4},
    {0x42, 0x5, mid_42_subid_5},
    {0x42, 0x6, mid_42_subid_6},
    {0x42, 0x7, mid_42_subid_7},
    {0x43, 0x0, mid_43_subid_0},
    {0x43, 0x1, mid_43_subid_1},
    {0x43, 0x2, mid_43_subid_2},
    {0x44, 0x0, mid_44_subid_0},
    {0x45, 0x0, mid_45_subid_0},
    {0x46, 0x0, mid_r_subid_r},
    {0x49, 0x0, mid_49_subid_0},
    {0x4A, 0x0, mid_4A_subid_0},
    {0x4B, 0x0, mid_4B_subid_0},
    {0x4C, 0x0, mid_4C_subid_0},
};
// clang-format on

constexpr uint8_t no_route = 0xFF;
// Row numbers are stored in one byte, and 0xFF marks an empty cell. The limit keeps the highest
// row number at 253 or below, so it fits and cannot be taken for the mark.
static_assert(std::size(main_msg_table) < no_route);

// The row of main_msg_table for each id and sub-id, so that a look-up needs no search.
constexpr auto main_id_table = [] {
  std::array<std::array<uint8_t, 16>, highest_command_id + 1> rows{};
  // The cells start as 0, which is a valid row number. Without this fill, an id and sub-id that
  // have no route would reach the handler of row 0.
  for (auto& subs : rows) subs.fill(no_route);
  // Rows are entered from top to bottom, so if two rows claimed the same cell, the later one would
  // win without any message.
  for (size_t row = 0; row < std::size(main_msg_table); ++row) {
    const Route& route = main_msg_table[row];
    // The larger of the two bounds ends the run. {0x11, 0x0, ..., 0x7} fills sub-ids 0 to 7, while
    // {0x0E, 0x5} has last_sub 0, so the bound is 5 and one cell is filled.
    for (unsigned sub = route.sub; sub <= std::max(route.sub, route.last_sub); ++sub)
      rows[route.id][sub] = row;
  }
  return rows;
}();

}  // namespace

// For an id with one handler the answer is 0, the sub-id under which its row stands. Id 0x44 with
// sub-id 3 is looked up as 0 and found; looked up as 3 it would have no row. The command itself is
// not changed, so the handler can still read the real sub-id.
uint8_t routing_sub(const mid_msg_rec& msg) {
  // An id added here needs a row that covers sub-id 0, or its commands find no handler.
  const bool one_handler = is_one_of(msg.id(), 0x23, 0x24, 0x40, 0x44, 0x45, 0x46, 0x49, 0x4A, 0x4B, 0x4C);
  return one_handler ? 0 : msg.sub();
}

CommandHandler* find_handler(uint8_t id, uint8_t sub) {
  // The id is checked before it is used as an index, while the sub-id cannot leave the 16 columns
  // once it is cut to four bits. Id 0x11 with sub-id 0x13 is read in column 3.
  const uint8_t row = id <= highest_command_id ? main_id_table[id][os::low_nibble(sub)] : no_route;
  // An id within range can still have empty cells, such as 0x20 with sub-id 0. The test keeps 0xFF
  // from being used as an index into the routes.
  return row == no_route ? nullptr : main_msg_table[row].handler;
}

}  // namespace sp
