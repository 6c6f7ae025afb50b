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

void report_link(Slot slot, bool failed) {
  constexpr std::array<uint8_t, 4> sub_by_span_mode{96, 96, 0, 48};
  TASK_msg(system_port(SLOT2SNO[slot]), Task::diagnostics, ReportId::alarm,
           sub_by_span_mode[os::raw(t1_pri_id_flag_low[slot])], failed);
  link_tests[slot].tries = 0;
}

LinkTestState IpcTestState0(Slot slot) {
  ipc_db[slot] = false;
  if (first_span(slot) == Signalling::cas) {
    T1_TABLE[slot].push({.command = T1Command::link_test, .param1 = CardMessage::link_id, .value = alive});
  } else {
    BRI_TABLE[slot].push(RelayRecord::of(0, 12, CardMessage::link_id, '9', {&alive, 1}));
  }
  return LinkTestState::waiting;
}

LinkTestState IpcTestState1(Slot slot) {
  if (ipc_db[slot]) return LinkTestState::answered;
  return link_tests[slot].passes < answer_passes ? LinkTestState::waiting : LinkTestState::unanswered;
}

LinkTestState IpcTestState2(Slot slot) {
  if (++link_tests[slot].tries < most_tries) return LinkTestState::asking;
  report_link(slot, true);
  return LinkTestState::pausing;
}

LinkTestState IpcTestState3(Slot slot) {
  report_link(slot, false);
  return LinkTestState::pausing;
}

LinkTestState IpcTestState4(Slot slot) {
  return link_tests[slot].passes < pause_passes ? LinkTestState::pausing : LinkTestState::asking;
}

constexpr std::array link_test_states{
    IpcTestState0,  // asking
    IpcTestState1,  // waiting
    IpcTestState2,  // unanswered
    IpcTestState3,  // answered
    IpcTestState4,  // pausing
};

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
  const LinkTestState next = link_test_states[os::raw(test.state)](slot);
  if (next != test.state) test.passes = 0;
  test.state = next;
}

}  // namespace sp
