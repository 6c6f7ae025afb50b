// Each builder is the layout of one kp message: the bare numbers are offsets in the frame.
#include "brm_v/appl/cc/adapter/requests.h"

#include <algorithm>
#include <initializer_list>

#include "brm_v/appl/cc/acu.h"
#include "brm_v/appl/cc/adapter/facility_from_mp.h"
#include "brm_v/appl/cc/adapter/kp_msg.h"

namespace brm {
namespace {

using namespace acu;

// Copies fields to their places, and then texts in their order, from a frame into a zeroed primitive.
class Request {
 public:
  // Only channel() uses `nai`, so the default will do for a layout that has no channel list, as
  // when build_acu_facility_rs fills a response.
  Request(FieldReader frame, FieldWriter& primitive, uint8_t nai = nil_byte)
      : frame_(frame), primitive_(primitive), nai_(nai) {}

  uint8_t operator[](size_t at) const { return frame_[at]; }

  // The MP writes 255 for "none" in some counts and lengths.
  uint8_t count(size_t at) const { return frame_[at] == nil_byte ? 0 : frame_[at]; }

  void put(size_t at, uint8_t value) { primitive_.put(at, value); }

  // Each pair reads frame offset, primitive offset, count: {12, P::service, 2} takes frame bytes
  // 12 and 13 to P::service and the byte after it.
  void fields(std::initializer_list<FieldPair> pairs) {
    for (const FieldPair& pair : pairs) primitive_.copy(pair.acu, frame_, pair.kp, pair.count);
  }

  void channel(size_t list, size_t b_channel_at, size_t exclusive_at) {
    put(list + ChannelList::count, 1);
    put(list + ChannelList::access, nai_);
    fields({{b_channel_at, list + ChannelList::b_channel}, {exclusive_at, list + ChannelList::exclusive}});
  }

  void progress(size_t record, uint8_t instances, size_t location_at) {
    put(record + Progress::count, instances);
    fields({{location_at, record + Progress::location, 2}});
  }

  // The value is big-endian in the frame and little-endian in the primitive: 00 00 01 2C becomes
  // 2C 01 00 00. With the three bytes behind it, a charge takes seven bytes of the frame.
  void charge(size_t record, size_t at) {
    primitive_.put_le32(record + Charging::value, frame_.be32(at));
    fields({{at + 4, record + Charging::type, 3}});
  }

  // A value of 0 means no charge: the record is filled but not marked as present.
  void optional_charge(size_t record, size_t at) {
    charge(record, at);
    put(record + Charging::present, frame_.be32(at) != 0);
  }

  void fixed_size(size_t size) { size_ = size; }

  // Has to precede text() and facility_data(), which read from this cursor. Without any text the
  // fixed part is the whole size.
  void texts_from(size_t frame_offset, size_t fixed_part) {
    next_text_ = frame_offset;
    size_ = fixed_part;
  }

  // Stores the next text at `at`, and its length at `length_at`.
  void text(size_t at, size_t length_at, uint8_t length) {
    put(length_at, length);
    if (length == 0) return;
    const size_t end = primitive_.copy(at, frame_, next_text_, length);
    // The zero byte behind a text counts in the size. The frame has no such byte, so the cursor
    // moves on by the bare length.
    size_ = std::max(size_.value_or(0), primitive_.fill(end, 1, 0));
    next_text_ += length;
  }

  // The facility data stands among the texts, but its element goes behind them: see finish().
  void facility_data(uint8_t length) {
    // Only the place is noted here. The cursor must still pass the data, or the next text, such as
    // the connected number in build_acu_conn_rs, would be read from the wrong bytes.
    facility_ = frame_.from(next_text_);
    facility_length_ = length;
    next_text_ += length;
  }

  void delegate(std::optional<size_t> (*build)(FieldWriter&, FieldReader)) {
    size_ = build(primitive_, frame_);
  }

  // Facility components start at the next multiple of 4, so a size of 45 puts them at 48. If no
  // end comes back, the size stays 45, without the padding. Overflow is asked for once, after the
  // last write, which is why the builders do not check for room.
  std::optional<size_t> finish() {
    if (!size_) return std::nullopt;
    const auto end = store_facility_components(primitive_, align4(*size_), facility_, facility_length_);
    if (primitive_.overflowed()) return std::nullopt;
    return end ? end : size_;
  }

 private:
  FieldReader frame_;
  FieldWriter& primitive_;
  uint8_t nai_;
  std::optional<size_t> size_;
  size_t next_text_ = 0;
  FieldReader facility_;
  uint8_t facility_length_ = 0;
};

void build_acu_conn_rq(Request& rq) {
  using P = ConnRq;
  constexpr uint8_t audio_profile = '3';
  constexpr uint8_t origin_is_not_isdn = 3;
  rq.fields({{12, P::service, 2},
             {14, P::profile},
             {16, P::sending_complete},
             {18, P::calling_type},
             {19, P::service_flags, 5},
             {22, P::calling_presentation},
             {24, P::layer1, 6},
             {30, P::calling_plan},
             {31, P::called_plan},
             {32, P::called_type}});
  rq.channel(P::channels, 15, 17);
  // No frame field feeds the progress record here; for this profile it gets one entry made up on
  // the spot.
  if (rq[14] == audio_profile) {
    rq.put(P::progress + Progress::count, 1);
    rq.put(P::progress + Progress::description, origin_is_not_isdn);
  }
  const uint8_t called = rq[34];
  const uint8_t calling = rq[35];
  // With 5 called and 7 calling bytes the frame has them at 42 and 47 and the user information at
  // 54. In the primitive they go to texts + 0, + 6 and + 15, because each text has a zero byte
  // behind it and one more byte is left before the user information.
  rq.texts_from(42, P::texts);
  rq.text(P::texts, P::called_length, called);
  rq.text(P::texts + called + 1, P::calling_length, calling);
  rq.text(P::texts + called + calling + 3, P::uui_length, rq[36]);
  rq.facility_data(rq[37]);
}

void build_acu_conn_rs(Request& rq) {
  using P = ConnRs;
  constexpr uint8_t alerting_off = 0x4F;
  rq.fields({{12, P::service, 2},
             {15, P::connected_type},
             {16, P::connected_presentation},
             {16, P::presentation_copy},
             {17, P::connected_plan},
             {18, P::connected_screening},
             {19, P::date_time, 7}});
  rq.channel(P::channels, 26, 14);
  rq.optional_charge(P::charging, 34);
  rq.progress(P::progress, rq.count(45), 46);
  rq.put(P::signal, alerting_off);
  const uint8_t uui = rq[43];
  rq.texts_from(52, P::texts);
  rq.text(P::texts, P::uui_length, uui);
  rq.facility_data(rq[44]);
  // read_connected_party finds this number by stepping over four texts and a zero byte for each.
  // With the other three empty, 10 bytes of user information put it at texts + 14.
  rq.text(P::texts + uui + 4, P::connected_length, rq[42]);
}

void build_acu_clear_rq(Request& rq) {
  using P = ClearIn;
  constexpr uint8_t tones_off = 63;
  rq.fields({{12, P::kind}, {13, P::cause}});
  rq.optional_charge(P::charging, 32);
  rq.progress(P::progress, rq.count(26), 27);
  rq.put(P::signal, tones_off);
  rq.texts_from(44, P::texts);
  rq.text(P::texts, P::uui_length, rq[24]);
  rq.facility_data(rq[25]);
}

void build_acu_clear_rs(Request& rq) {
  using P = ClearCo;
  rq.fields({{12, P::kind}});
  rq.optional_charge(P::charging, 20);
  rq.texts_from(30, P::texts);
  rq.text(P::texts, P::uui_length, rq[18]);
  rq.facility_data(rq[19]);
}

void build_acu_alert_rq(Request& rq) {
  using P = AlertRq;
  constexpr uint8_t ring_back_tone = 1;
  rq.channel(P::channels, 13, 12);
  rq.progress(P::progress, rq[20], 21);
  rq.put(P::signal, ring_back_tone);
  rq.texts_from(24, P::texts);
  rq.text(P::texts, P::uui_length, rq[18]);
  rq.facility_data(rq[19]);
}

void build_acu_call_proc_rq(Request& rq) {
  using P = CallProcRq;
  rq.channel(P::channels, 12, 13);
  rq.progress(P::progress, rq[20], 21);
  rq.texts_from(24, P::texts);
  rq.text(P::texts, P::display + Display::total_length, rq.count(19));
}

void build_acu_progress_rq(Request& rq) {
  using P = ProgressIn;
  rq.fields({{12, P::event}});
  // The channel comes from the frame header, not from the payload as in the other builders with a
  // channel list.
  rq.channel(P::channels, kp_msg_hdr::b_channel, 13);
  rq.progress(P::progress, rq.count(20), 21);
  rq.texts_from(24, P::texts);
  rq.text(P::texts, P::first_length, rq[18]);
  rq.text(P::texts + rq[18], P::display + Display::total_length, rq[19]);
}

void facility_fields(Request& rq) {
  using P = Facility;
  rq.fields({{12, P::service, 4},
             {21, P::called_address, P::called_address_size},
             {77, P::display + Display::total_length}});
  rq.texts_from(82, P::texts);
  rq.facility_data(rq[75]);
  rq.text(P::texts + 1, P::calling_length, rq[76]);
}

void build_acu_facility_rq(Request& rq) {
  constexpr uint8_t three_party_code = 29;
  // Byte 14 is also the third of the four that facility_fields copies to P::service. The value 29
  // gives the frame to build_acu_3pty_rq instead.
  rq[14] == three_party_code ? rq.delegate(build_acu_3pty_rq) : facility_fields(rq);
}

void build_acu_digit_rq(Request& rq) {
  rq.fields({{12, DigitRq::sending_complete}});
  rq.texts_from(24, DigitRq::texts);
  rq.text(DigitRq::texts, DigitRq::digit_count, rq[18]);
}

void build_acu_user_info_rq(Request& rq) {
  rq.fields({{12, UserInfo::kind}});
  rq.texts_from(30, UserInfo::texts);
  rq.text(UserInfo::texts, UserInfo::uui_length, rq[25]);
}

template <size_t call_identity_at>
void build_suspension(Request& rq) {
  using P = Suspend;
  // Request and response differ only in where the call identity begins: 19 and 18.
  rq.fields({{12, P::result}, {13, P::cause}, {call_identity_at, P::call_identity, P::call_identity_size}});
  rq.fixed_size(P::texts);
}

void build_acu_resume_rq(Request& rq) {
  using P = Resume;
  rq.fields({{12, P::result, 2},
             {14, P::b_channel},
             {15, P::exclusive},
             {16, P::service},
             {21, P::call_identity, P::call_identity_size}});
  rq.fixed_size(P::texts);
}

void build_acu_resume_rs(Request& rq) {
  using P = Resume;
  // The channel is in the header here, so the fields that follow it in a resume request, at 15 and
  // 16, stand one byte earlier.
  rq.fields(
      {{kp_msg_hdr::b_channel, P::b_channel}, {12, P::result, 2}, {14, P::exclusive}, {15, P::service}});
  rq.fixed_size(P::texts);
}

void build_acu_information_rq(Request& rq) {
  using P = Information;
  rq.charge(P::charging, 12);
  rq.fields({{19, P::flag}});
  const uint8_t keypad = rq[28];
  rq.texts_from(32, P::texts);
  rq.text(P::texts + 1, P::keypad_length, keypad);
  // text() has counted that byte: a keypad of 5 gives texts + 7, and this sets it back to texts +
  // 6. It therefore has to come after text().
  if (keypad != 0) rq.fixed_size(P::texts + 1 + keypad);  // the zero byte behind it is not counted
}

void build_acu_notify_rq(Request& rq) {
  rq.fields({{13, Notify::notification}});
  rq.texts_from(18, Notify::texts);
  rq.text(Notify::texts, Notify::display + Display::total_length, rq[12]);
}

void build_acu_setparm_rq(Request& rq) {
  // Bytes 3, 7 and 9 to 11 of the primitive are not written and stay zero.
  rq.fields({{12, 0, 3}, {15, 4, 3}, {18, 8}});
  rq.fixed_size(12);
}

// For a primitive that is the first bytes of the payload.
template <size_t count, size_t size>
void build_verbatim(Request& rq) {
  // `size` can exceed `count`: with <3, 4> the fourth byte goes out as zero. A size of 0 is still
  // a size to finish(), which refuses only a missing one.
  rq.fields({{kp_msg_hdr::size, 0, count}});
  rq.fixed_size(size);
}

struct Builder {
  AcuCode code;
  void (*build)(Request&);
};

// A code without a row is not refused here: build_acu_request tries it as a facility.
constexpr Builder builders[] = {
    {ACU_CONN_RQ, build_acu_conn_rq},
    {ACU_CONN_RS, build_acu_conn_rs},
    {ACU_CLEAR_RQ, build_acu_clear_rq},
    {ACU_CLEAR_RS, build_acu_clear_rs},
    {ACU_ALERT_RQ, build_acu_alert_rq},
    {ACU_CALL_PROC_RQ, build_acu_call_proc_rq},
    {ACU_PROGRESS_RQ, build_acu_progress_rq},
    {ACU_FACILITY_RQ, build_acu_facility_rq},
    {ACU_MCID_RQ, [](Request& rq) { rq.delegate(send_mcid_rq); }},
    {ACU_DIGIT_RQ, build_acu_digit_rq},
    {ACU_USER_INFO_RQ, build_acu_user_info_rq},
    {ACU_SUSPEND_RQ, build_suspension<19>},
    {ACU_SUSPEND_RS, build_suspension<18>},
    {ACU_RESUME_RQ, build_acu_resume_rq},
    {ACU_RESUME_RS, build_acu_resume_rs},
    {ACU_INFORMATION_RQ, build_acu_information_rq},
    {ACU_NOTIFY_RQ, build_acu_notify_rq},
    {ACU_SETPARM_RQ, build_acu_setparm_rq},
    {ACU_SS_SET_RQ, build_acu_setparm_rq},
    {ACU_INFO_RQ, build_verbatim<3, 4>},
    {ACU_INIT_RQ, build_verbatim<3, 4>},
    {ACU_TEST_RQ, build_verbatim<4, 4>},
    {ACU_HOLD_RS, build_verbatim<1, 0>},
    {ACU_RET_RS, build_verbatim<1, 4>},
};

}  // namespace

Msg build_acu_request(FieldReader frame, uint8_t nai) {
  const uint8_t code = frame[kp_msg_hdr::code];
  Msg msg =
      alloc_msg_with_buffer({Entity::appli, Entity::cc, nai, call_sapi, frame[kp_msg_hdr::conn_id], code});
  if (!msg) return {};
  FieldWriter primitive(msg->area());
  Request request(frame, primitive, nai);

  const Builder* const builder = std::find_if(std::begin(builders), std::end(builders),
                                              [&](const Builder& each) { return each.code == code; });
  if (builder != std::end(builders)) {
    builder->build(request);
    // What send_mcid_rq builds travels as a facility request. `code` keeps the frame's value, so
    // changing msg->code does not disturb the test below.
    if (code == ACU_MCID_RQ) msg->code = ACU_FACILITY_RQ;
    if (code == ACU_TEST_RQ) msg->sapi = management_sapi;
  } else {
    request.delegate(build_acu_facility_components);
    msg->code = ACU_FACILITY_RQ;
    // Without a call to belong to, the facility goes to the management SAPI in place of the
    // call_sapi that the message was allocated with.
    if (msg->conn_id == call_independent_conn_id) msg->sapi = management_sapi;
  }

  const auto size = request.finish();
  if (!size) return {};
  msg->resize(*size);
  return msg;
}

std::optional<size_t> build_acu_facility_rs(FieldWriter& primitive, FieldReader frame) {
  Request response(frame, primitive);
  facility_fields(response);
  return response.finish();
}

}  // namespace brm
