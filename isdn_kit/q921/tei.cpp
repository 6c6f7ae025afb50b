// Data-link management: configures the links and runs the TEI procedures of a multipoint access (Q.921).
#include "brm_v/appl/init/timer.h"
#include "brm_v/appl/init/utility.h"
#include "isdn_kit/entities.h"
#include "isdn_kit/management.h"
#include "isdn_kit/primitives.h"
#include "isdn_kit/q921/frame.h"
#include "isdn_kit/q921/link.h"
#include "isdn_kit/state_table.h"

namespace brm::q921 {
namespace {

constexpr uint32_t t202_ms = 2000;
constexpr uint8_t n202 = 3;
// Automatic TEIs run from 64 to one below group_tei. Lower ones are set by hand, so grant_tei
// never hands them out.
constexpr uint8_t first_automatic_tei = 64;
constexpr uint8_t management_entity = 0x0F;

enum class Identity : uint8_t {
  request = 1,
  assigned,
  denied,
  check_request,
  check_response,
  remove,
  verify
};

struct TeiMessage {
  Identity type;
  uint16_t reference;
  uint8_t tei;
};

enum class State : uint8_t { stopped, terminal, requesting, network };
using enum State;

struct Manager {
  State state = stopped;
  uint8_t nai = 0;
  uint16_t reference = 0;  // of the terminal's latest request
  uint8_t requests = 0;
  uint8_t next_tei = first_automatic_tei;
  EntityTimer t202;
};

std::array<Manager, access_count> managers;

// Reads entity, reference, type and TEI, and ignores whatever follows. The TEI fills the upper
// seven bits of its byte, above the extension bit: 0x81 gives 64, and send turns 64 back into
// 0x81. The type is not checked here, since one without a row in the transitions has no effect.
std::optional<TeiMessage> decode(os::ConstBytes bytes) {
  if (bytes.size() < 5 || bytes[0] != management_entity) return {};
  return TeiMessage{Identity{bytes[3]}, os::get_be16(bytes, 1), static_cast<uint8_t>(bytes[4] >> 1)};
}

void send(const Manager& manager, const TeiMessage& message) {
  const uint8_t bytes[] = {management_entity, os::high_byte(message.reference),
                           os::low_byte(message.reference), os::raw(message.type),
                           os::low_byte(message.tei << 1 | 1)};
  send_tei_message(manager.nai, bytes);
}

// Runs with a count of 0 for a new request and then at each T202 timeout. The first three calls
// find 0, 1 and 2 and send; the fourth, 6 seconds after the first, finds 3 and gives up. Removing
// the TEI ends the link's wait, so a message queued later can ask again.
void request_tei(Manager& manager) {
  if (manager.requests++ == n202) {
    manager.state = terminal;
    return remove_tei(manager.nai);
  }
  // Each try draws its own reference, by which take_tei tells its answer from a late one to an
  // earlier try.
  manager.reference = stack_rand();
  send(manager, {Identity::request, manager.reference, group_tei});
  manager.t202.start(t202_ms, 0);
}

void take_tei(Manager& manager, const TeiMessage& message) {
  // T202 keeps running after a mismatch, so the request is still repeated.
  if (message.reference != manager.reference || message.tei == group_tei) return;
  manager.t202.stop();
  manager.state = terminal;
  assign_tei(manager.nai, message.tei);
}

// A message for group_tei is meant for every terminal that has a TEI.
bool concerns(const Manager& manager, const TeiMessage& message) {
  const auto own = tei_of(manager.nai);
  return own && (message.tei == *own || message.tei == group_tei);
}

void answer_check(Manager& manager, const TeiMessage& message) {
  const auto own = tei_of(manager.nai);
  if (own && concerns(manager, message)) send(manager, {Identity::check_response, stack_rand(), *own});
}

void give_up_tei(Manager& manager, const TeiMessage& message) {
  if (concerns(manager, message)) remove_tei(manager.nai);
}

// This end's own TEI assigned under another reference means that the network has given it to a
// second terminal. Under the same reference it is only a repeat of the answer already taken.
void give_up_duplicate(Manager& manager, const TeiMessage& message) {
  if (message.tei == tei_of(manager.nai) && message.reference != manager.reference) remove_tei(manager.nai);
}

// An access serves one terminal, and the one that asks last has it: most likely it is the same terminal,
// which has lost its TEI with its power.
void grant_tei(Manager& manager, const TeiMessage& request) {
  if (request.tei != group_tei) {
    if (request.tei >= first_automatic_tei) send(manager, {Identity::denied, request.reference, request.tei});
    return;
  }
  // The old TEI has to go before the new one is set, since remove_tei leaves the link with none
  // and drops its queued messages.
  if (const auto former = tei_of(manager.nai)) {
    send(manager, {Identity::remove, 0, *former});
    remove_tei(manager.nai);
  }
  const uint8_t tei = manager.next_tei;
  // Going round keeps the new TEI apart from the one just removed. After the highest comes 64
  // again.
  manager.next_tei = tei + 1 == group_tei ? first_automatic_tei : tei + 1;
  send(manager, {Identity::assigned, request.reference, tei});
  assign_tei(manager.nai, tei);
}

// A denial needs no row: T202 repeats the request.
constexpr Transition<State, Identity, void(Manager&, const TeiMessage&)> transitions[] = {
    {requesting, Identity::assigned, take_tei},        {terminal, Identity::assigned, give_up_duplicate},
    {terminal, Identity::check_request, answer_check}, {terminal, Identity::remove, give_up_tei},
    {network, Identity::request, grant_tei},
};

void serve(Manager& manager, const stack_msg& msg) {
  if (msg.from == Entity::timer) {
    if (manager.t202.accept(msg)) request_tei(manager);
  } else if (msg.code == MDL_ASSIGN_IN && (manager.state == terminal || manager.state == requesting)) {
    manager.state = requesting;
    manager.requests = 0;
    request_tei(manager);
  } else if (const auto message = decode(msg.data()); message && msg.code == MDL_UNIT_DATA_IN) {
    const auto* row = find_transition(transitions, manager.state, message->type);
    if (row != nullptr) row->action(manager, *message);
  }
}

// The next TEI is kept, so a network end that is configured again does not start over at 64.
void stop(uint8_t nai) {
  managers[nai].state = stopped;
  managers[nai].t202.stop();
  stop_link(nai);
}

// A TEI below group_tei in the record is fixed and needs no procedure, so the manager stays
// stopped, without T202. Otherwise the state is set last, when both timer and link are there.
bool configure(const LayerConfig& config) {
  stop(config.nai);
  Manager& manager = managers[config.nai];
  manager.nai = config.nai;
  if (const uint8_t tei = config.record[dl_config_rec::tei]; tei < group_tei) {
    return start_link(config.nai, config.mode, tei);
  }
  if (!manager.t202.allocate(Entity::mdl, config.nai) || !start_link(config.nai, config.mode, {})) {
    return false;
  }
  manager.state = config.mode == AccessMode::user ? terminal : network;
  return true;
}

constexpr LayerManagement management{dl_config_rec::size, dl_config_rec::mode, configure, stop};

}  // namespace
}  // namespace brm::q921

namespace brm {

// News of congestion needs no action here, because the link asks the pools whenever it answers.
void mdl(Msg msg) {
  if (msg->from == Entity::sm) return serve_system_management(std::move(msg), q921::management);
  if (msg->nai < access_count) q921::serve(q921::managers[msg->nai], *msg);
}

void mdl_var_init() { q921::managers.fill({}); }

}  // namespace brm
