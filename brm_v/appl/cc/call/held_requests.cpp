#include "brm_v/appl/cc/call/held_requests.h"

#include "brm_v/appl/cc/acu.h"
#include "brm_v/appl/cc/call/dispatch.h"
#include "brm_v/appl/init/congestion.h"

namespace brm::call_control {
namespace {

// Far below the congestion marks, so that what waits never keeps the pool congested. The queue never
// refuses: a request that finds it full has the oldest served at once, as the network's primitives are.
constexpr size_t most_held_requests = 32;

constinit MsgQueue held;

}  // namespace

bool hold_while_congested(Msg& msg) {
  if (msg->sapi != acu::call_sapi || (!congestion_busy() && held.empty())) return false;
  if (held.size() >= most_held_requests) cc_process(held.pop());
  held.push(std::move(msg));
  return true;
}

void serve_held_requests() {
  while (!congestion_busy() && !held.empty()) cc_process(held.pop());
}

void drop_held_requests(uint8_t nai) {
  for (size_t count = held.size(); count > 0; --count) {
    Msg request = held.pop();
    if (request->nai != nai) held.push(std::move(request));
  }
}

void release_held_requests() { held.clear(); }

}  // namespace brm::call_control
