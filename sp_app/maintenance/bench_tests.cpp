#include "sp_app/maintenance/bench_tests.h"

#include "os/mutex.h"
#include "sp_app/relay/mailbox.h"
#include "sp_app/relay/relay_queue.h"
#include "sp_app/relay/t1_commands.h"
#include "sp_app/sli_service/slac/slac.h"

namespace sp {
namespace {

constexpr uint8_t alive = 'U';
constexpr uint8_t most_tries = 3;
constexpr uint8_t answer_passes = 16;
constexpr uint8_t pause_passes = 10;

enum class LinkTestState : uint8_t { asking, waiting, unanswered, answered, pausing };

struct LinkTest {
  LinkTestState state;
  uint8_t passes;
  uint8_t tries;
};

PerSlot<LinkTest> link_tests;

void ask_for_sign_of_life(Slot slot) {
  ipc_db[slot] = false;
  if (first_span(slot) == Signalling::cas) {
    T1_TABLE[slot].push({.command = T1Command::link_test, .param1 = CardMessage::link_id, .value = alive});
  } else {
    BRI_TABLE[slot].push(RelayRecord::of(0, 12, CardMessage::link_id, '9', {&alive, 1}));
  }
}

void report_link(Slot slot, bool failed) {
  constexpr std::array<uint8_t, 4> sub_by_span_mode{96, 96, 0, 48};
  TASK_msg(system_port(SLOT2SNO[slot]), Task::diagnostics, ReportId::alarm,
           sub_by_span_mode[os::raw(t1_pri_id_flag_low[slot])], failed);
}

LinkTestState step(Slot slot, LinkTest& test) {
  using enum LinkTestState;
  switch (test.state) {
    case asking: ask_for_sign_of_life(slot); return waiting;
    case waiting:
      if (ipc_db[slot]) return answered;
      return test.passes < answer_passes ? waiting : unanswered;
    case unanswered:
      if (++test.tries < most_tries) return asking;
      [[fallthrough]];
    case answered:
      report_link(slot, test.state == unanswered);
      test.tries = 0;
      return pausing;
    case pausing: return test.passes < pause_passes ? pausing : asking;
  }
  return asking;
}

}  // namespace

void SLI_LOOPBACK_MODE(Slot slot) {
  constexpr uint8_t looped = 0x06;
  const os::Lock lock(os::SharedMutex::station_codecs);
  for (const HwPort port : ports_of(slot, traits(cardtb[slot]).stations)) {
    SP_TRAP_SLAC(slac_codec(port), CodecCommand::channel_enable, 1U << port.position() % slac_channels,
                 CodecCommand::conditions, looped);
  }
}

void DiagIpcTestFunc(Slot slot) {
  LinkTest& test = link_tests[slot];
  ++test.passes;
  const LinkTestState next = step(slot, test);
  if (next != test.state) test.passes = 0;
  test.state = next;
}

}  // namespace sp
