// The DuSLIC-xT modules as the station service sees them.
#include "sp_app/core/line_power.h"
#include "sp_app/sli_service/duslic/channel.h"
#include "sp_app/sli_service/duslic/cid_sender.h"
#include "sp_app/sli_service/duslic/lamp.h"
#include "sp_app/sli_service/duslic/line_orders.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"
#include "sp_app/sli_service/duslic/supervision.h"
#include "sp_app/sli_service/station_driver.h"

namespace sp {
namespace {

using namespace dxt;

constexpr uint8_t ring_delays = 4;
uint8_t ring_starts = 0;  // each puts the next off by a tick more

// The lamp is refused until the line is in standby.
void return_to_idle(Line line) {
  if (const Status status = follow_orders(line); failed(status)) {
    line.print("\r\n[DXT] SLOT:%02X LOC:0x%02X CHIP:%02X CH:%02X LINE MODE Setting Error. err:0x%02X",
               os::raw(status));
  }
  relight_lamp(line);
}

void report_feed(Line line, Status status) {
  if (failed(status)) {
    line.print_briefly("\r\n[DXT] SLOT:%02X, CHIP:%02X, CH:%02X LINE MODE Setting Error. err:0x%02X",
                       os::raw(status));
  }
}

void prepare_for_caller_id(Line line) {
  if (is_cooling(line)) return;
  if (switch_line_mode(line, LineMode::active) && TRACE_DXT_CIDTX) {
    line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d CID TX - Line Mode Set to Active.");
  }
}

void dxt_sli_ring_srv(Line line, LineMode mode) {
  if (failed(DXT_LL_ALM_Line_Mode_Set(line, mode))) {
    rtl_printf("\r\n[DXT RING SRV] Error. Func:%s  Line:%d", "dxt_sli_ring_srv", __LINE__);
  }
}

bool apply_gain_level(Line line, uint8_t level) {
  const auto gains = gains_of_level(level);
  if (!gains) rtl_printf("\r\n[SP] Gain Level Parameter Error. Default Gain Level Set.");
  if (!failed(DXT_LL_ALM_Volume_Set(line, gains.value_or(default_gains)))) return true;
  line.print("\r\n[DXT] SLOT:%02X LOC:0x%02X CHIP:%02X CH:%02X Gain Setting Error.");
  return false;
}

class DuslicDriver final : public StationDriver {
 public:
  constexpr DuslicDriver()
      : StationDriver(
            {.ring_trip_samples = 1, .chip_sends_caller_id = true, .caller_id_steps = line_chip_steps}) {}

  bool supervise(const StationGroup& group) const override {
    if (is_live(group)) return true;
    if (POWER_SLOT[group.slot]) advance_module(group);
    return false;
  }

  // The chip trips the ringing and feeds a closed loop by itself.
  void act(HwPort port, LineAction action) const override {
    const Line line(port);
    switch (action) {
      case LineAction::release:
      case LineAction::end_ring: return return_to_idle(line);
      case LineAction::open: return report_feed(line, DXT_LL_ALM_Line_Mode_Set(line, LineMode::disabled));
      case LineAction::end_open: report_feed(line, follow_orders(line)); return relight_lamp(line);
      case LineAction::caller_id: return prepare_for_caller_id(line);
      default: return;
    }
  }

  // A level that the chip refused is applied once it has room.
  void keep_up(HwPort port) const override {
    port_rec& station = porttb[port];
    const Line line(port);
    if (!station.attr_changed || !has_room(line, cache_of(line).dxt_gain_cmd.size())) return;
    if (apply_gain_level(line, station.port_attr)) station.attr_changed = false;
  }

  // A hot line reads open while it cools, whatever its station does: its hook is read again once it is fed.
  void sample(const StationGroup& group) const override {
    for (const HwPort port : group.ports()) {
      if (!is_cooling(Line(port))) detect_hook(port, porttb[port].offhook, family);
    }
  }

  uint8_t ring_delay(HwPort /*port*/, uint8_t turn) const override {
    const unsigned dxt_ring_toggle = turn + ring_starts++;
    return dxt_ring_toggle % ring_delays;
  }

  // The cadence runs on unheard while the line cools; the end of the rest starts it again.
  bool holds_line(HwPort port) const override { return is_cooling(Line(port)); }

  void ring(HwPort port, bool burst) const override {
    if (is_cooling(Line(port))) return;
    dxt_sli_ring_srv(Line(port), LineMode::standby);
    if (burst) dxt_sli_ring_srv(Line(port), LineMode::ring_burst);
  }

  void first_burst_ended(HwPort port) const override {
    if (TRACE_DXT_CIDTX) Line(port).print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d CID TX - 1st Ring End.");
  }

  void show_messages_by_polarity() const override { DXT_PRS_MWI_CONTROL(); }

  void expect_caller_id(HwPort port) const override { withdraw_caller_id(Line(port)); }

  void ring_ordered(HwPort port) const override {
    if (!is_off_hook(porttb[port])) hide_waiting_message(Line(port));
  }

  void set_message_waiting(HwPort port, os::Bits state) const override {
    porttb[port].mwi_state = state;
    message_waiting_changed(Line(port));
  }

  void take_caller_id(HwPort port, const mdmf_cid_msg& message) const override {
    offer_caller_id(Line(port), message);
  }
};

constexpr DuslicDriver driver;

}  // namespace

const StationDriver& duslic_driver() { return driver; }

}  // namespace sp
