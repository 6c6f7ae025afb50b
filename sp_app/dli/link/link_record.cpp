/*
 * Resets the link records in lTb, for all links or for one card, and derives the console image and
 * the power load from them. Forgetting terminals reports nothing: it sets the link's reset flag,
 * which later keeps clear_phone_status from erasing their state in DL3STS. A card's set-up also
 * clears what belongs to the same links elsewhere: unfinished texts and strings, byte queues and
 * error records.
 */
#include "sp_app/dli/link/link_record.h"

#include "sp_app/dli/diagnostics.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/events/keys.h"
#include "sp_app/dli/line_units.h"
#include "sp_app/dli/link/link_layer.h"
#include "sp_app/dli/link/long_text.h"
#include "sp_app/dli/qdasl/line_control.h"
#include "sp_app/dli/qdasl/line_state.h"

namespace sp {
namespace {

constexpr unsigned most_lines = 16;
constexpr size_t line_rates_at = 4;  // in the data of a card command: a byte for each line
constexpr uint8_t large_display_load = 3;

void forget_terminals(dli_link_rec& record) {
  record.flags.set(link_flag::reset);
  // A version request under way is carried over, so that a reset does not cancel it; type, last
  // value and repeats start again.
  for (DeviceRecord& device : record.devices)
    device = {.version_delay = device.version_delay, .version_requests = device.version_requests};
}

// A line counts once, also with two terminals on it.
uint8_t load_of(const dli_link_rec& record) {
  if (record.flags.has(link_flag::not_alive)) return 0;
  uint8_t load = 0;
  for (const DeviceRecord& device : record.devices) {
    // A large display sets the load of the whole line to 3, whatever else is on it.
    if (device.type == TerminalType::large_display) return large_display_load;
    if (device.type != TerminalType::none) load = 1;
  }
  return load;
}

}  // namespace

std::array<uint8_t, 20> dli_link_rec::image() const {
  const auto code = [](bool on, uint8_t value) { return on ? value : uint8_t{0}; };
  // clang-format off
  return {os::raw(state), oldest_unacknowledged, next_to_send, ack_timer.ticks, ack_timer.expiries,
          supervision_timer.ticks, supervision_timer.expiries, set_ups, rejects, flags.value,
          os::raw(devices[0].type), os::raw(devices[1].type), devices[0].last_value, devices[1].last_value,
          devices[0].repeats, devices[1].repeats,
          code(capable, 12), os::raw(cti), code(takes_long_frames, 12), code(sends_long_frames, 14)};
  // clang-format on
}

void drop_unfinished(Link link) {
  for (unsigned device = 0; device < devices_per_link; ++device) {
    const Terminal terminal = terminal_of(link, device);
    drop_text(terminal);
    drop_string(station_of(terminal));
  }
}

void ini_lTb() {
  for (dli_link_rec& record : lTb) forget_terminals(record);
}

void drop_unfinished_of_board() {
  for (const Link link : links_of(board_slot, PORT_NUMBER)) drop_unfinished(link);
}

void ini_clTb_slot(Slot slot, const mid_msg_rec& msg) {
  const bool has_rates = msg.data_length() > line_rates_at;
  for (const Link link : links_of(slot, is_board_dlm(slot) ? PORT_NUMBER : most_lines)) {
    dli_baud[link] = has_rates ? msg.data(line_rates_at + link.position()) : 0;
    qdasl_ok_cnt[link] = 0;
    // The link state itself stays as it was; only the reset flag and the device records change.
    forget_terminals(lTb[link]);
    drop_unfinished(link);
    lTb[link].takes_long_frames = lTb[link].sends_long_frames = false;
    dli_error[link.value] = {};
    // Bytes queued either way belong to the time before the set-up, so they go before the line is
    // handed to qdasl_reg_active.
    dgp_rxq[link].clear();
    dgp_txq[link].clear();
    qdasl_reg_active(link);
  }
}

// The links go down too, and each comes back through a handshake. A terminal whose link is to report it
// down keeps its state until then: cleared here, the MP would never hear that it went.
void clear_phone_status(Slot slot) {
  for (const Link link : links_of(slot, HwPort::per_slot)) {
    lTb[link].state = LinkState::down;
    dgp_status[link] = {};
    baud_cnt[link] = 0;
  }
  const Link first = link_at(slot, 0);
  for (unsigned offset = 0; offset < HwPort::per_slot; ++offset) {
    // With two terminals to a link, offsets 6 and 7 both belong to link 3. The first link answers
    // for the whole slot.
    const Link link(first.value + (has_two_terminals(first) ? offset / devices_per_link : offset));
    if (!lTb[link].flags.has(link_flag::reset))
      DL3STS[Terminal(first.value + offset)] = TerminalState::absent;
  }
}

uint8_t check_dli_pwr_sum(Slot slot) {
  // A large display, a line with two phones and a line that is not alive make 3 + 1 + 0 = 4.
  uint8_t sum = 0;
  for_each_unit(slot, [&](const LineUnit& unit) {
    for (const Link link : unit.links) sum += load_of(lTb[link]);
  });
  return sum;
}

}  // namespace sp
