/*
 * Runs the bring-up of one module at a time in a thread of its own. The thread looks at the shared
 * request every 100 ms, and once it is posted, resets the module and takes its chips one by one
 * through loading, PCM set-up and line set-up. The result is stored before the flag goes to
 * finished. The mutexes of all lines must have been created by init_duslic_driver before a request
 * is posted.
 */
#include "sp_app/sli_service/duslic/agent.h"

#include "sp_app/core/reset_lines.h"
#include "sp_app/sli_service/duslic/bring_up.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/events.h"
#include "sp_app/sli_service/duslic/host.h"

namespace sp {
namespace {

using namespace dxt;

constexpr Nanoseconds polling_period = milliseconds(100);

bool succeeded(Status status, Chip chip, const char* step) {
  if (!failed(status)) return true;
  chip.print("\r\n[DXT INIT AGENT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X %s Fail. Error Type:0x%02X", step,
             os::raw(status));
  return false;
}

bool succeeded(bool sound, Line line, const char* step) {
  if (!sound) line.print("\r\n[DXT INIT AGENT] SLOT:%02X LOC:0x%02X CHIP:%02X CH:%02X %s Error.", step);
  return sound;
}

bool bring_up(Chip chip) {
  bool sound = true;
  // A missing mutex makes the result false but does not stop the bring-up.
  for (const Line line : lines_of(chip)) sound &= succeeded(has_mutexes(line), line, "Mutex Creation");

  chip.print("\r\n[DXT INIT AGENT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X INITIAL START.");
  // The later steps need a loaded chip, so a failure here or in the PCM set-up leaves the lines
  // untouched.
  if (!succeeded(DXT_InitChip(chip, Pacing::paced), chip, "Chip Basic Initial")) return false;
  if (!succeeded(DXT_Chip_Config(chip), chip, "PCM Configuration Setting")) return false;
  for (const Line line : lines_of(chip))
    sound &= succeeded(!failed(DXT_Ch_Config(line)), line, "Channel Configuration");
  chip.print("\r\n[DXT INIT AGENT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X INITIAL END.");
  return sound;
}

// A card that has taken this one's place must stay silent until it is identified: nobody would serve its
// interrupt, which would then never end.
bool bring_up(Module module) {
  uni_reset_sleeping(module);
  // Events noted before the reset describe lines that no longer exist in that state.
  forget_line_events(module);
  bool sound = true;
  // Cancellation and the card's presence are checked again before each chip, as loading one takes
  // long. A chip that fails does not keep the next from being tried, but the module then counts as
  // failed.
  for (const Chip chip : chips_of(module)) sound &= !rtl_cancelled() && is_fitted(module) && bring_up(chip);
  return sound;
}

}  // namespace

// Once and for all, because the console may take a module's mutexes at any time.
void init_duslic_driver() {
  for (const Slot slot : card_slots) {
    for (const Module module : modules_of(slot)) {
      for (const Line line : lines_of(module)) init_dxt_mutex(line);
    }
  }
}

void DXT_INITIAL_AGENT(void* /*argument*/) {
  using enum AgentRequest::Flag;
  AgentRequest& request = DXT_INITIAL_AGENT_REQUEST;
  // The loop, and with it the thread, ends when the sleep reports false.
  while (rtl_sleep(polling_period)) {
    if (request.flag != posted) continue;
    if (is_fitted(request.module)) {
      request.succeeded = bring_up(request.module);
      request.hand_over(finished);
    } else {
      // The card has gone since the request was posted. Going back to idle drops the request
      // without a result.
      request.hand_over(idle);
    }
  }
}

}  // namespace sp
