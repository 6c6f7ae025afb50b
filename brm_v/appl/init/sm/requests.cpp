#include "brm_v/appl/init/sm/requests.h"

#include <algorithm>

#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/fields.h"
#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/pools.h"
#include "brm_v/appl/init/server.h"
#include "brm_v/appl/init/sm/parameters.h"

namespace brm {
namespace {

// News from the management of layers 1 and 2, and the codes under which it is passed on.
enum RelayCode : uint8_t {
  line_up_in = 'i',
  line_up = 'I',
  line_down_in = 'j',
  line_down = 'J',
  tei_request_in = 'm',
  tei_request = 'T',
  link_error_in = 'o',
  link_error = 'O',
  tei_error = 'M',
  tei_status_in = 'u',
  tei_status = 'N',
};

// The data of a parameter request and of its answer.
struct ParameterData {
  static constexpr size_t result = 0, kind = 1, id = 2, length = 4, value = 5;
  static constexpr size_t size_without_value = 7;
  static constexpr uint8_t built_in_kind = 'I';
};

constexpr uint8_t compile_param[] = {0x09, 0xFA, 0xA4, 0x01, 0x03, 0x02, 0x00, 0x01,
                                     0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0x01};

struct ReportTrigger {
  Entity destination{};
  uint8_t data_filter = 0;
  Entity source{};
  uint8_t nai = 0;
  uint8_t sapi = 0;
  uint8_t conn_id = 0;

  bool operator==(const ReportTrigger&) const = default;

  static bool names_nobody(Entity id) { return id == Entity{} || id == Entity::nil; }
  bool vacant() const { return names_nobody(destination); }

  bool matches(const stack_msg& report) const {
    const auto passes = [](uint8_t filter, uint8_t value) { return filter == nil_byte || filter == value; };
    return !vacant() && (names_nobody(source) || source == report.from) && passes(nai, report.nai) &&
           passes(sapi, report.sapi) && passes(conn_id, report.conn_id) &&
           (data_filter == 0 || data_filter == FieldReader{report.area()}[1]);
  }
};

constinit std::array<ReportTrigger, 1> triggers;
bool triggers_booked = false;
Entity sm_non_automatic_tei_ent_id = Entity::nil;

void sm_retransmit(Msg msg, uint8_t code, Entity to) {
  if (entity_to_server_access(to)) forward(std::move(msg), Entity::sm, to, code);
}

void sm_copy_received_msg_and_send(const stack_msg& msg, uint8_t code, Entity to) {
  sm_retransmit(make_msg(msg.header(), msg.data()), code, to);
}

void answer(Msg msg, SmCode code) {
  const Entity sender = msg->from;
  sm_retransmit(std::move(msg), code, sender);
}

// Clears the message for an answer in a buffer. Without a buffer the answer has no data.
bool make_room(stack_msg& msg) {
  if (msg.buffer == nullptr) msg.attach(alloc_buffer());
  if (msg.buffer != nullptr) msg.buffer->bytes = {};
  return msg.buffer != nullptr;
}

size_t sm_get_info(os::Bytes out) {
  const size_t services = read_i_services(out);
  return services + os::put_bytes(out, services, compile_param);
}

void sm_send_info(Msg msg) {
  constexpr size_t record_request_size = 4;
  const FieldReader request(msg->data());
  const Entity wanted = request.size() == record_request_size ? Entity{request[0]} : Entity::nil;
  const bool with_updates = request[1] == 1;
  const auto entry = std::find_if(p_config.begin(), p_config.end(),
                                  [&](const sm_config_entry& each) { return each.entity == wanted; });
  if (make_room(*msg)) {
    const bool listed = entry != p_config.end();
    msg->resize(listed ? os::put_bytes(msg->area(), 0, entry->record) : sm_get_info(msg->area()));
    if (listed && with_updates) sm_config_update(*entry, msg->data());
  }
  answer(std::move(msg), SM_INFO_CO);
}

void set_parameter(Msg msg) {
  const FieldReader request(msg->area());
  const Result result =
      sm_set_update_par(request.le16(ParameterData::id), request.bytes(ParameterData::length, SIZE_MAX));
  FieldWriter{msg->area()}.put(ParameterData::result, os::raw(result));
  answer(std::move(msg), SM_SET_PARAMETER_CO);
}

void get_parameter(Msg msg) {
  const FieldReader request(msg->area());
  const uint8_t kind = request[ParameterData::kind];
  const uint16_t id = request.le16(ParameterData::id);
  if (make_room(*msg)) {
    const os::Bytes out = msg->area();
    const auto move = kind == ParameterData::built_in_kind ? sm_move_config_par : sm_move_update_par;
    out[ParameterData::result] = os::raw(Result::ok);
    out[ParameterData::kind] = kind;
    os::put_le16(out, ParameterData::id, id);
    out[ParameterData::length] = move(id, out.subspan(ParameterData::value, UINT8_MAX));
    msg->resize(ParameterData::size_without_value + out[ParameterData::length]);
  }
  answer(std::move(msg), SM_GET_PARAMETER_CO);
}

void sm_set_report_in(FieldReader data) {
  const bool add = data[0] == 1;
  const ReportTrigger given{Entity{data[1]}, data[2], Entity{data[3]}, data[4], data[5], data[6]};
  if (given.destination == Entity::sm) return;  // its copies would be reported again without end
  const auto same = std::find(triggers.begin(), triggers.end(), given);
  if (same != triggers.end()) {
    if (!add) same->destination = Entity::nil;
    return;
  }
  const auto place =
      std::find_if(triggers.begin(), triggers.end(), [](const ReportTrigger& each) { return each.vacant(); });
  if (add && place != triggers.end()) *place = given;
}

void sm_report_in(const stack_msg& report) {
  for (const ReportTrigger& trigger : triggers) {
    if (!congestion_busy() && trigger.matches(report)) {
      sm_copy_received_msg_and_send(report, report.code, trigger.destination);
    }
  }
}

void relay_line_state(Msg msg, RelayCode code) {
  sm_copy_received_msg_and_send(*msg, code, Entity::mns);
  sm_retransmit(std::move(msg), code, Entity::mdl);
}

void relay_link_error(Msg msg) {
  constexpr uint16_t tei_removed = 0x62;
  constexpr uint16_t non_automatic_tei_limit = 63;
  const FieldReader data(msg->area());
  const uint16_t error = data.le16(0);
  const uint16_t sapi = data.le16(2);
  const uint16_t tei = data.le16(4);
  sm_copy_received_msg_and_send(*msg, link_error, Entity::mph);
  if (sapi == 0) sm_copy_received_msg_and_send(*msg, link_error, Entity::mns);
  if (error == tei_removed && tei < non_automatic_tei_limit) {
    sm_retransmit(std::move(msg), tei_error, sm_non_automatic_tei_ent_id);
  }
}

void relay_tei_status(Msg msg) {
  constexpr uint16_t tei_parameter = 200;
  const FieldReader data(msg->area());
  const uint8_t tei = data[4];
  if (data.le16(0) == os::raw(Result::ok) && tei != nil_byte) {
    sm_set_update_par(tei_parameter, std::array<uint8_t, 2>{1, tei});
  }
  sm_retransmit(std::move(msg), tei_status, sm_non_automatic_tei_ent_id);
}

}  // namespace

void sm_serve_request(Msg msg) {
  switch (msg->code) {
    case SM_INFO_RQ: return sm_send_info(std::move(msg));
    case SM_SET_PARAMETER_RQ: return set_parameter(std::move(msg));
    case SM_GET_PARAMETER_RQ: return get_parameter(std::move(msg));
    case SM_REPORT_IN: return sm_report_in(*msg);
    case SM_SET_REPORT_IN: return sm_set_report_in(FieldReader{msg->area()});
    case SM_NON_AUTOMATIC_TEI_IN: sm_non_automatic_tei_ent_id = msg->from; return;
    case line_up_in: return relay_line_state(std::move(msg), line_up);
    case line_down_in: return relay_line_state(std::move(msg), line_down);
    case tei_request_in: return sm_retransmit(std::move(msg), tei_request, Entity::mdl);
    case link_error_in: return relay_link_error(std::move(msg));
    case tei_status_in: return relay_tei_status(std::move(msg));
    default: return;
  }
}

void sm_resource_congestion(Msg msg, SmCode code) {
  const CongestionNews news = code == SM_CONGESTION_ON ? CongestionNews::on : CongestionNews::off;
  for (uint8_t id = first_entity_id; id <= last_entity_id; ++id) {
    if (!entity_congestion_flag(Entity{id}, news)) continue;
    Msg notice = msg ? std::exchange(msg, {}) : alloc_msg();
    if (!notice) return;
    notice->header() = {.from = Entity::sm, .to = Entity{id}, .code = code};
    o_send_message(std::move(notice));
  }
}

void sm_report_init() {
  constexpr size_t board_size = 12;
  if (!triggers_booked) triggers_booked = !mem_alloc(board_size, "sm_report_init", 0).empty();
  triggers = {};
}

void sm_forget_non_automatic_tei_entity() { sm_non_automatic_tei_ent_id = Entity::nil; }

}  // namespace brm
