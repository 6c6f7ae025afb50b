// The VINETIC-xT cards as the station service sees them.
#include "sp_app/sli_service/vinetic/vinetic.h"

#include "sp_app/core/line_power.h"
#include "sp_app/sli_service/message_waiting.h"
#include "sp_app/sli_service/station_driver.h"
#include "sp_app/sli_service/station_record.h"
#include "sp_app/sli_service/vinetic/bring_up.h"
#include "sp_app/sli_service/vinetic/download.h"
#include "sp_app/sli_service/vinetic/host.h"
#include "sp_app/sli_service/vinetic/lamp.h"
#include "sp_app/sli_service/vinetic/line.h"
#include "sp_app/sli_service/vinetic/signalling.h"
#include "sp_app/sli_service/vinetic/slot_record.h"
#include "sp_app/sli_service/vinetic/trace.h"

namespace sp::vxt {
namespace {

void order_mode(HwPort port, LineMode mode) {
  report_failure(VXT_LL_ALM_Line_Mode_Set(port, mode), line_mode_failure, port);
}

void change_mode(HwPort port, LineMode mode) {
  if (const Result result = VXT_LL_ALM_Line_Mode_Set(port, mode); failed(result)) {
    rtl_printf("\r\n[VXT] SLOT:%02X, CH:%02X LINE MODE Setting Error. err:0x%02X", port.slot().value,
               port.position(), os::raw(result));
  }
}

void ring_mode(HwPort port, LineMode mode) {
  if (failed(VXT_LL_ALM_Line_Mode_Set(port, mode)))
    rtl_printf("\r\n[VXT RING SRV] Error. VXT_LL_ALM_Line_Mode_Set");
}

class VineticDriver final : public StationDriver {
 public:
  constexpr VineticDriver()
      : StationDriver({.chip_detects_hook = true,
                       .chip_sends_caller_id = true,
                       .empty_name_is_absent = true,
                       .caller_id_steps = line_chip_steps}) {}

  bool supervise(const StationGroup& group) const override {
    if (!POWER_SLOT[group.slot] || !is_reset_quiet(group)) return false;
    if (is_up(group.slot)) return true;
    step_bring_up(group.slot);
    return false;
  }

  bool admit(HwPort port) const override {
    if (SNO2PWRNO[port]) return true;
    report_failure(VXT_LL_ALM_Line_Mode_Set(port, LineMode::disabled),
                   "\r\nSLOT:0x%02X Ch:0x%02X Line Mode(Disabled) Set Error.", port);
    return false;
  }

  // The chip trips the ringing and feeds a call by itself. The lamp can only be lit from standby.
  void act(HwPort port, LineAction action) const override {
    switch (action) {
      case LineAction::release:
      case LineAction::end_ring: change_mode(port, LineMode::standby); return restore_lamp(port);
      case LineAction::open: return change_mode(port, LineMode::disabled);
      case LineAction::end_open: return change_mode(port, LineMode::standby);
      case LineAction::caller_id: return order_mode(port, LineMode::active);
      default: return;
    }
  }

  void keep_up(HwPort port) const override {
    follow_gain_level(port);
    follow_caller_id_type(port);
    follow_hook_times(port);
    if (ChannelRecord& record = channel(port); record.lamp_change) {
      VXT_ALM_WML_Activation_Set(port, porttb[port].mwi_state.has(mwi::waiting));
      record.lamp_change = false;
    }
  }

  uint8_t ring_delay(HwPort port, uint8_t turn) const override { return turn ^ (port.position() % 8); }

  // A line that the supervision holds is not rung, and its first pause, which starts the caller ID, waits
  // until the line is let go.
  bool holds_line(HwPort port) const override {
    return (porttb[port].cid_started && channel(port).cid_sending) || channel(port).watch.holds_line();
  }

  void ring(HwPort port, bool burst) const override {
    ring_mode(port, LineMode::standby);
    if (burst) ring_mode(port, LineMode::ring_burst);
  }

  void show_messages_by_polarity() const override { VXT_PRS_MWI_CONTROL(); }

  // A ring ordered while the card is loaded again gets no ring_ordered(), and the bring-up would take the
  // count that a caller ID sent before left behind for one under way, and drop the new one.
  void expect_caller_id(HwPort port) const override {
    if (is_up(port.slot()) || is_off_hook(porttb[port])) return;
    channel(port).drop_caller_id();
    channel(port).cid_tick = 0;
  }

  void ring_ordered(HwPort port) const override {
    if (is_off_hook(porttb[port])) return;
    if (porttb[port].mwi_state.has(mwi::waiting)) {
      if (shows_messages_by_polarity()) {
        order_mode(port, LineMode::standby);
      } else {
        VXT_ALM_WML_Activation_Set(port, false);
      }
    }
    channel(port).drop_caller_id();
    channel(port).cid_tick = 0;
  }

  // A station that rings gets its lamp when the ringing stops. A loop that the MP holds open stays unfed
  // when the reversal ends, and is in standby once its time is up.
  void set_message_waiting(HwPort port, os::Bits state) const override {
    porttb[port].mwi_state = state;
    const bool waiting = state.has(mwi::waiting);
    const bool ringing = is_ringing(porttb[port]);
    if (shows_messages_by_polarity()) {
      if (!waiting && !ringing && !has_loop_open(porttb[port]) && is_up(port.slot()))
        order_mode(port, LineMode::standby);
      return;
    }
    if (waiting && ringing) return;
    if (is_up(port.slot())) {
      VXT_ALM_WML_Activation_Set(port, waiting);
    } else {
      channel(port).lamp_change = true;
    }
  }

  void take_caller_id(HwPort port, const mdmf_cid_msg& message) const override {
    channel(port).cid_message = message;
    channel(port).cid_pending = true;
  }

  // A card that is being loaded, or a line that the supervision holds, reverses the call once it can.
  void reverse_polarity(HwPort port) const override {
    if (is_in(porttb[port], StationState::busy)) memory(port).reversed = true;
    if (is_up(port.slot())) order_mode(port, LineMode::reversed);
  }
};

constexpr VineticDriver driver;

struct CountryTables {
  const os::ConstBytes* coefficients;
  const GainTable* gains;
};

// By LineStandard.
constexpr CountryTables country_tables[] = {
    {&VXT_BBD_DATA_KOR_USA, &VXT_GAIN_MAPPING_TABLE_KOR_USA},
    {&VXT_BBD_DATA_COMPLEX, &VXT_GAIN_MAPPING_TABLE_UK_EUROPE},
    {&VXT_BBD_DATA_AUSTRALIA, &VXT_GAIN_MAPPING_TABLE_AUSTRALIA},
};

}  // namespace
}  // namespace sp::vxt

namespace sp {

const StationDriver& vinetic_driver() { return vxt::driver; }

void init_vinetic_driver() {
  for (const Slot slot : all_slots) vxt::init_vxt_mutex(slot);
}

void select_vinetic_tables(const CountryProfile& country) {
  const vxt::CountryTables& tables = vxt::country_tables[os::raw(country.line_chips)];
  vxt::VXT_BBD_DATA = tables.coefficients;
  vxt::VXT_GAIN_MAPPING_TABLE = tables.gains;
}

}  // namespace sp
