// One message and all that is worked out while it is handled. Nothing of it outlives the message.
#pragma once

#include "brm_v/appl/cc/call/variant.h"
#include "brm_v/appl/init/fields.h"

namespace brm::call_control {

struct Event {
  uint8_t sapi;
  uint8_t code;

  constexpr Event(uint8_t on_sapi, uint8_t primitive) : sapi(on_sapi), code(primitive) {}
  constexpr Event(NsCode primitive) : Event(ns_sapi, primitive) {}
  constexpr Event(AcuCode primitive) : Event(acu::call_sapi, primitive) {}

  constexpr bool operator==(const Event&) const = default;
};

constexpr Event loop_test_request{acu::management_sapi, ACU_TEST_RQ};
constexpr Event management_facility_request{acu::management_sapi, ACU_FACILITY_RQ};
constexpr Event unsupported_management_request{acu::management_sapi, 81};

// Why a call ended, as ACU_CLEAR_IN and ACU_CLEAR_CO tell it.
enum class ClearKind : uint8_t {
  unspecified = 0,
  busy = 'b',
  hang_up = 'h',
  lost = 'l',
  id_in_use = 'i',
  no_service = 'S',
  never_began = 'I',
};

// A refusal, which goes out when everything else has been done.
struct Refusal {
  enum class To : uint8_t { network, user };

  To to;
  Cause cause;
  ClearKind kind = ClearKind::unspecified;
};

struct Job {
  explicit Job(Msg msg);

  // Makes this the primitive that `acu` and `ns` read.
  void hold(Msg msg);

  // From here on, what is sent concerns this call and goes to its user.
  void turn_to(cc_call_rec& other);

  const VariantParameters& parameters() const { return variant->parameters; }
  IeView element(Ie which) const { return variant->get_ie(ns, which); }
  bool has(Ie which) const { return static_cast<bool>(element(which)); }

  void cc_set_ns_error(Cause cause) { refusal = Refusal{Refusal::To::network, cause}; }
  void cc_set_acu_error(ClearKind kind, Cause cause) { refusal = Refusal{Refusal::To::user, cause, kind}; }

  const MsgHeader header;
  const Event event;
  Msg received;
  FieldReader acu;
  NsReader ns;

  const Variant* variant;
  cc_na_rec* access = nullptr;
  cc_call_rec* call = nullptr;
  uint8_t conn_id;
  User user;

  IeView displays;  // from the network; the first user primitive that has room for them takes them
  ChannelChoice channels;
  bool set_up_report = false;  // no profile accepts the incoming call
  std::optional<Refusal> refusal;
};

using Handler = void (*)(Job& job);

}  // namespace brm::call_control
