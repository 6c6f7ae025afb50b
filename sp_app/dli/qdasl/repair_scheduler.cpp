#include "sp_app/dli/qdasl/repair_scheduler.h"

#include "platform/rtos.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/dli/dli.h"
#include "sp_app/dli/qdasl/bring_up.h"
#include "sp_app/dli/qdasl/line_control.h"
#include "sp_app/dli/qdasl/line_state.h"

namespace sp {
namespace {

PerLink<bool> InitQdaslPort;     // requested
PerLink<bool> InitQdaslCurPort;  // on the list of this rotation
constinit Link InitNextQdaslPort = no_link;
constinit Link _InitQdaslPort = no_link;  // under way

bool is_due(Link link) {
  if (!InitQdaslCurPort[link] || !LP_CARD_STS[link.slot()]) return false;
  bool running = false;
  for_each_unit(link.slot(), [&](const LineUnit& unit) {
    running |= unit.links.contains(link) && unit.state == InitState::running;
  });
  return running;
}

void repair(Link link) {
  _InitQdaslPort = link;
  qdasl_init_result[link] == InitResult::failed ? init_dli16_port(link) : qdasl_reg_active(link);
  end_repair(link);
}

Link next_due_after(Link last) {
  const unsigned start = last == no_link ? 0 : last.value + 1;
  for (unsigned i = 0; i < Link::count; ++i) {
    const Link link((start + i) % Link::count);
    if (is_due(link)) return link;
  }
  return no_link;
}

void enlist(const LineUnit& unit) {
  for (const Link link : unit.links) {
    if (!InitQdaslPort[link] && qdasl_init_result[link] != InitResult::failed) continue;
    InitQdaslCurPort[link] = true;
    if (!InitQdaslPort[link] && TRACE_DGP_00) {
      rtl_printf("\r\nPortNo(%04x) %s PORT START REINITIAL ", link.value,
                 is_universal(link.slot()) ? "DLM" : "DLI");
    }
  }
}

}  // namespace

bool is_under_repair(Link link) { return link == _InitQdaslPort || QdaslResetPort[link]; }

void request_repair(Link link) {
  if (!is_under_repair(link)) InitQdaslPort[link] = true;
}

void end_repair(Link link) {
  InitQdaslPort[link] = InitQdaslCurPort[link] = false;
  _InitQdaslPort = InitNextQdaslPort = no_link;
}

void qdasl_periodic_srv() {
  const Link pending = InitNextQdaslPort;
  if (pending != no_link && is_due(pending)) repair(pending);

  if (const Link next = next_due_after(pending); next != no_link) {
    InitNextQdaslPort = next;
  } else {
    for (const Slot slot : all_slots) for_each_running_unit(slot, enlist);
  }
}

}  // namespace sp
