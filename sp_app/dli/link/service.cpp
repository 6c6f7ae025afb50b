// The 50 ms job: brings each card or module up when it is first activated and powered, then serves its links.
#include <utility>

#include "sp_app/core/alarms.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/interrupt_gate.h"
#include "sp_app/core/line_power.h"
#include "sp_app/core/marks.h"
#include "sp_app/core/reset_lines.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/link/link_layer.h"
#include "sp_app/dli/qdasl/bring_up.h"

namespace sp {
namespace {

constexpr uint8_t bring_up_failed = 1;  // the alarm's reason

uint8_t TOGGLE = 0;                              // passes; the two terminals of a line take turns by it
constinit os::Bits dli_init_flag = none_marked;  // marks the slots that have been brought up

void start(const LineUnit& unit) {
  if (is_restarting(unit.module)) return;
  const Slot slot = unit.module.slot();
  bring_up(unit);
  if (!std::exchange(DLI_INIT_FAIL[unit.module], false)) {
    unit.state = InitState::under_way;
    return dli_init_check(slot);
  }

  if (is_universal(slot)) {
    unit.state = InitState::given_up;
  } else {
    LP_CARD_STS[slot] = false;
  }
  DEVICE_alarm_status_msg(SLOT2SNO[slot], DeviceAlarm::line_card, bring_up_failed, slot.value);
}

// The handlers are registered only when every digital card has been programmed.
void finish_start(const LineUnit& unit) {
  if (dli_init_flag == DLI_CARD_EXIST && !DLI_INT_INIT) {
    register_line_interrupts();
    DLI_INT_INIT = true;
  }
  switch (cardtb[unit.module.slot()]) {
    case CardType::hybrid_slac: unit.state = hybrid_awaits_codecs; break;
    case CardType::hybrid_vinetic: unit.state = hybrid_awaits_line_chips; break;
    default: unit.state = InitState::running; break;
  }
}

void serve_links(Range<Link> links, LinkTicks due) {
  const unsigned device = has_two_terminals(*links) && TOGGLE % 2 == 0 ? 1 : 0;
  for (const Link link : links) linkRxProc(link);
  for (const Link link : links) link_confirm(link, due);
  for (const Link link : links) link_prmtv(link);
  for (const Link link : links) DLI2MP(link);
  for (const Link link : links) linkTxProc(link, device);
}

void serve_slot(Slot slot, LinkTicks due) {
  for_each_unit(slot, [&](const LineUnit& unit) {
    if (!LP_CARD_STS[slot]) return;
    switch (unit.state) {
      case InitState::not_started: return start(unit);
      case InitState::under_way: return finish_start(unit);
      case InitState::running: return serve_links(unit.links, due);
      default: return;
    }
  });
}

}  // namespace

// A universal card without a digital module never gets a digital-card mark, so it is not waited for either.
void dli_init_check(Slot slot) {
  if (lacks_module(slot, module_kind::dlm)) return;
  dli_init_flag.clear(slot_bit(slot));
}

void DLILink() {
  const LinkTicks due{std::exchange(linkT2Hund, false), std::exchange(linkT1sec, false)};
  ++TOGGLE;
  for (const Slot slot : card_slots) {
    if (POWER_SLOT[slot]) serve_slot(slot, due);
  }
  serve_slot(board_slot, due);  // its lines have no power switch
}

}  // namespace sp
