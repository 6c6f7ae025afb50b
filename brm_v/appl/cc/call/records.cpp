/*
 * Keeps the accesses and their calls in fixed arrays, handed out from the front. Each new access
 * gets the next slice of the shared call array, and a table indexed by access id leads to it.
 * Calls are then found or taken within that slice, where an idle state marks a free record.
 */
#include "brm_v/appl/cc/call/records.h"

#include "brm_v/appl/init/memory.h"

namespace brm::call_control {
namespace {

constexpr size_t basic_channels = 2;
constexpr size_t primary_channels = 31;

// What the records take of the start-up area.
constexpr size_t access_size = 376;
constexpr size_t channel_size = 16;
constexpr size_t call_size = 120;

// Twice what the built-in configuration asks for.
constexpr size_t most_calls = 10 * access_count;

std::array<cc_na_rec, access_count> accesses;  // in the order of their creation
size_t accesses_created = 0;
std::array<cc_na_rec*, access_count> p_cc_na_table{};

std::array<cc_call_rec, most_calls> calls;
size_t calls_created = 0;

// Only charges the start-up area; the block is not used, since the records live in the arrays
// above.
bool book(size_t size) { return !mem_alloc(size, "cc_build_object", 0).empty(); }

}  // namespace

cc_na_rec* create_access(uint8_t id, uint8_t type, uint8_t call_count) {
  const uint8_t channel_count = type == access_type::basic ? basic_channels : primary_channels;
  if (accesses_created == accesses.size() || calls_created + call_count > calls.size()) return nullptr;
  // A basic access books 376 + 16 * 2 = 408 bytes, any other type 376 + 16 * 31 = 872.
  if (!book(access_size + channel_size * channel_count)) return nullptr;
  for (size_t i = 0; i < call_count; ++i) {
    if (!book(call_size)) return nullptr;
  }
  // The counters move only after every booking has succeeded, so a failure leaves no half-made
  // access in the table.
  cc_na_rec& access = accesses[accesses_created++];
  access = {.id = id,
            .type = type,
            .calls = std::span{calls}.subspan(calls_created, call_count),
            .channel_count = channel_count};
  calls_created += call_count;
  return p_cc_na_table[id] = &access;
}

void forget_accesses() {
  accesses_created = calls_created = 0;
  p_cc_na_table = {};
}

cc_na_rec* cc_access_na(uint8_t nai) { return nai < access_count ? p_cc_na_table[nai] : nullptr; }

cc_call_rec* cc_access_conn_id(const cc_na_rec& access, uint8_t conn_id) {
  for (cc_call_rec& call : access.calls) {
    // An idle record can still hold the connection id of an earlier call, so the id alone proves
    // nothing.
    if (call.state != CallState::idle && call.conn_id == conn_id) return &call;
  }
  return nullptr;
}

cc_call_rec* take_free_call(const cc_na_rec& access, uint8_t conn_id) {
  cc_call_rec* last_free = nullptr;
  for (cc_call_rec& call : access.calls) {
    if (call.state == CallState::idle) last_free = &call;
  }
  if (last_free != nullptr) last_free->conn_id = conn_id;
  return last_free;
}

cc_na_rec* cc_del_tree() {
  for (cc_na_rec& access : std::span{accesses}.first(accesses_created)) {
    // The table entry is cleared but the record stays in place, so the returned pointer remains
    // usable and the next call finds the next access.
    if (p_cc_na_table[access.id] == &access) return std::exchange(p_cc_na_table[access.id], nullptr);
  }
  return nullptr;
}

}  // namespace brm::call_control
