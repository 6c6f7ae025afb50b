// Each builder is the layout of one kp message: the bare numbers are offsets in the frame.
#include "brm_v/appl/cc/adapter/indications.h"

#include <initializer_list>

#include "brm_v/appl/cc/acu.h"
#include "brm_v/appl/cc/adapter/facility_to_mp.h"
#include "brm_v/appl/cc/adapter/kp_msg.h"

namespace brm {
namespace {

using namespace acu;

constexpr size_t b_channel = kp_msg_hdr::b_channel;
constexpr size_t display_length(size_t display) { return display + Display::total_length; }

// Copies fields to their places, and then texts in their order, from a primitive into a frame.
class Indication {
 public:
  Indication(FieldReader primitive, FieldWriter& frame) : primitive_(primitive), frame_(frame) {}

  uint8_t operator[](size_t at) const { return primitive_[at]; }
  FieldWriter& frame() { return frame_; }
  size_t end() const { return end_; }
  bool sound() const { return sound_ && !frame_.overflowed() && end_ <= frame_.size(); }

  void fields(std::initializer_list<FieldPair> pairs) {
    for (const FieldPair& pair : pairs) frame_.copy(pair.kp, primitive_, pair.acu, pair.count);
  }

  void progress(size_t at, size_t record) {
    fields({{at, record + Progress::count}, {at + 1, record + Progress::location, 2}});
  }

  void charging(size_t at, size_t record) {
    fields({{at, record + Charging::value, 4}, {at + 4, record + Charging::type, 3}});
  }

  void end_at(size_t end) { end_ = end; }

  void texts_from(size_t frame_offset, size_t primitive_offset) {
    end_ = frame_offset;
    next_text_ = primitive_offset;
  }

  // A text is named by the place of its length in the primitive.
  void text(size_t length_at) {
    end_ = frame_.copy(end_, primitive_, next_text_, primitive_[length_at]);
    skip(length_at);
  }

  void skip(size_t length_at) { next_text_ += primitive_[length_at]; }
  void skip_separator() { ++next_text_; }

  void facility_summary(size_t count_at) { count(get_acu_ext_ets_info(primitive_, frame_, end_), count_at); }

  // They go behind three texts of the stated lengths, whether or not those were copied.
  void charges(size_t count_at, size_t texts, std::initializer_list<size_t> lengths_at) {
    for (const size_t length_at : lengths_at) texts += primitive_[length_at];
    count(get_acu_ext_ets_aoc_info(primitive_, frame_, texts), count_at);
  }

 private:
  void count(std::optional<EntryList> list, size_t count_at) {
    sound_ &= list.has_value();
    if (!list) return;
    frame_.put(count_at, list->count);
    end_ += list->size;
  }

  FieldReader primitive_;
  FieldWriter& frame_;
  size_t end_ = kp_msg_hdr::size;
  size_t next_text_ = 0;
  bool sound_ = true;
};

void set_up_texts(Indication& kp, size_t at) {
  kp.texts_from(at, ConnIn::texts);
  kp.text(ConnIn::calling_length);
  kp.skip(ConnIn::second_length);
  kp.text(ConnIn::called_length);
  kp.skip(ConnIn::fourth_length);
  kp.text(ConnIn::uui_length);
}

void build_acu_conn_in(Indication& kp) {
  using P = ConnIn;
  kp.fields({{b_channel, P::channels + ChannelList::b_channel},
             {12, P::service},
             {13, P::layer1, 6},
             {19, P::entry_data},
             {20, P::channels + ChannelList::exclusive},
             {21, P::interworking},
             {22, P::sending_complete},
             {23, P::calling_presentation},
             {24, P::calling_type},
             {31, P::calling_length},
             {32, P::called_length},
             {33, P::uui_length},
             {34, P::facility_length},
             {35, display_length(P::display)},
             {36, P::calling_plan}});
  kp.frame().put(29, kp[P::called_plan] << 4 | os::low_nibble(kp[P::called_type]));
  set_up_texts(kp, 40);
  kp.skip(P::facility_length);
  kp.facility_summary(30);
  kp.text(display_length(P::display));
}

void build_acu_setup_report_in(Indication& kp) {
  using P = ConnIn;
  kp.fields({{12, P::service},
             {13, P::layer1 + 1},
             {14, P::channels + ChannelList::b_channel},
             {15, P::calling_length},
             {16, P::called_length},
             {17, P::uui_length},
             {18, P::facility_length}});
  set_up_texts(kp, 20);
  kp.text(P::facility_length);
  kp.end_at(kp.end() + 1);
}

void build_acu_conn_co(Indication& kp) {
  using P = ConnCo;
  kp.fields({{b_channel, P::channels + ChannelList::b_channel},
             {19, P::service},
             {20, P::connected_presentation},
             {21, P::connected_type},
             {22, P::connected_length},
             {23, P::connected_plan},
             {24, P::connected_screening},
             {25, P::date_time, 7},
             {42, P::uui_length},
             {43, P::facility_length},
             {44, display_length(P::display)}});
  kp.charging(12, P::charging);
  kp.frame().fill(32, 6, nil_byte);
  kp.progress(45, P::progress);
  kp.texts_from(52, P::texts);
  kp.skip(P::first_length);
  kp.text(P::uui_length);
  kp.skip(P::facility_length);
  kp.facility_summary(41);
  kp.text(display_length(P::display));
  kp.skip(P::fifth_length);
  kp.text(P::connected_length);
}

void build_acu_alert_in(Indication& kp) {
  using P = AlertIn;
  kp.fields({{b_channel, P::channels + ChannelList::b_channel},
             {12, P::kind},
             {17, P::uui_length},
             {18, P::facility_length},
             {19, display_length(P::display)}});
  kp.progress(20, P::progress);
  kp.texts_from(24, P::texts);
  kp.skip(P::first_length);
  kp.text(P::uui_length);
  kp.skip(P::facility_length);
  kp.facility_summary(23);
  kp.text(display_length(P::display));
}

void build_acu_progress_in(Indication& kp) {
  using P = ProgressIn;
  kp.fields({{b_channel, P::channels + ChannelList::b_channel},
             {12, P::event},
             {13, P::channels + ChannelList::exclusive},
             {18, P::first_length},
             {19, display_length(P::display)}});
  kp.progress(20, P::progress);
  kp.texts_from(24, P::texts);
  kp.skip(P::first_length);
  kp.facility_summary(17);
  kp.text(display_length(P::display));
}

template <class P>
void build_clearing(Indication& kp, size_t texts, std::optional<size_t> summary_count_at) {
  constexpr size_t display = display_length(P::display);
  kp.fields({{12, P::kind}, {13, P::cause}, {25, P::uui_length}, {26, P::facility_length}, {27, display}});
  kp.charging(14, P::charging);
  kp.texts_from(texts, P::texts);
  kp.text(P::uui_length);
  kp.skip(P::facility_length);
  if (summary_count_at) kp.facility_summary(*summary_count_at);
  kp.text(display);
  kp.charges(24, texts, {P::uui_length, P::facility_length, display});
}

void build_acu_clear_in(Indication& kp) {
  kp.progress(28, ClearIn::progress);
  build_clearing<ClearIn>(kp, 34, std::nullopt);
}

void build_acu_clear_co(Indication& kp) { build_clearing<ClearCo>(kp, 32, 31); }

void build_acu_facility_in(Indication& kp) {
  using P = Facility;
  constexpr size_t display = display_length(P::display);
  kp.fields({{12, P::service, 4},
             {21, P::called_address, P::called_address_size},
             {75, P::facility_length},
             {76, P::calling_length},
             {77, display}});
  kp.texts_from(82, P::texts);
  kp.text(P::facility_length);
  kp.skip_separator();
  kp.text(P::calling_length);
  kp.skip_separator();
  kp.skip(P::third_length);
  kp.skip_separator();
  kp.text(display);
  kp.charges(20, 82, {P::facility_length, P::calling_length, display});
}

void build_acu_user_info_in(Indication& kp) {
  using P = UserInfo;
  const size_t behind_information = P::texts + kp[P::uui_length] + 1;
  kp.fields({{12, P::kind}, {17, behind_information, 8}, {25, P::uui_length}});
  kp.texts_from(30, P::texts);
  kp.text(P::uui_length);
}

void build_acu_digit_in(Indication& kp) {
  using P = DigitIn;
  kp.fields({{12, P::sending_complete}, {18, P::digit_count}, {19, P::second_length}});
  kp.texts_from(24, P::texts);
  kp.text(P::digit_count);
  kp.text(P::second_length);
}

// For the messages whose only text is that of the display.
template <class P>
void display_text(Indication& kp, size_t length_at, size_t text_at) {
  kp.fields({{length_at, display_length(P::display)}});
  kp.texts_from(text_at, P::texts);
  kp.text(display_length(P::display));
}

void build_acu_digit_co(Indication& kp) { display_text<DigitCo>(kp, 17, 22); }

void build_acu_information_in(Indication& kp) {
  using P = Information;
  kp.charging(12, P::charging);
  kp.fields({{19, P::flag}, {25, P::keypad_length}});
  display_text<P>(kp, 24, 30);
}

void build_acu_info_co(Indication& kp) {
  using P = Information;
  kp.fields({{12, P::flag},
             {13, P::flag + 2},
             {14, P::charging + Charging::value, 3},
             {17, P::charging + Charging::present},
             {18, P::info_indicator},
             {19, P::info_type}});
  kp.end_at(28);
}

void build_acu_suspend_in(Indication& kp) {
  using P = Suspend;
  kp.fields({{12, P::result}, {13, P::cause}, {18, P::call_identity, P::call_identity_size}});
  kp.end_at(28);
}

void build_acu_suspend_co(Indication& kp) {
  build_acu_suspend_in(kp);
  display_text<Suspend>(kp, 23, 28);
}

void build_acu_resume_in(Indication& kp) {
  using P = Resume;
  kp.fields({{12, P::result},
             {13, P::cause},
             {14, P::b_channel},
             {15, P::exclusive},
             {16, P::service},
             {21, P::call_identity, P::call_identity_size}});
  kp.end_at(29);
}

void build_acu_resume_co(Indication& kp) {
  using P = Resume;
  kp.fields(
      {{b_channel, P::b_channel}, {12, P::result}, {13, P::cause}, {14, P::exclusive}, {15, P::service}});
  display_text<P>(kp, 21, 26);
}

void build_acu_notify_in(Indication& kp) {
  kp.fields({{13, Notify::notification}});
  display_text<Notify>(kp, 12, 14);
}

void build_acu_init_co(Indication& kp) {
  kp.fields({{12, 0}, {13, 2}});
  kp.frame().put(14, 4);
  kp.end_at(16);
}

void build_acu_test_co(Indication& kp) {
  kp.fields({{12, 0, 4}});
  kp.end_at(20);
}

void build_acu_setparm_co(Indication& kp) { kp.end_at(14); }
void build_acu_hold_in(Indication& kp) { kp.end_at(24); }
void build_acu_rs_mode_co(Indication& kp) { kp.end_at(kp_msg_hdr::size); }

enum class Components : uint8_t { none, announced };

struct Builder {
  AcuCode code;
  void (*build)(Indication&);
  Components components = Components::none;
};

constexpr Builder builders[] = {
    {ACU_CONN_IN, build_acu_conn_in, Components::announced},
    {ACU_CONN_CO, build_acu_conn_co, Components::announced},
    {ACU_CLEAR_IN, build_acu_clear_in, Components::announced},
    {ACU_CLEAR_CO, build_acu_clear_co, Components::announced},
    {ACU_ALERT_IN, build_acu_alert_in, Components::announced},
    {ACU_PROGRESS_IN, build_acu_progress_in, Components::announced},
    {ACU_USER_INFO_IN, build_acu_user_info_in, Components::announced},
    {ACU_FACILITY_IN, build_acu_facility_in, Components::announced},
    {ACU_FACILITY_CO, build_acu_facility_in, Components::announced},
    {ACU_SETUP_REPORT_IN, build_acu_setup_report_in, Components::announced},
    {ACU_INFO_CO, build_acu_info_co},
    {ACU_INIT_CO, build_acu_init_co},
    {ACU_SETPARM_CO, build_acu_setparm_co},
    {ACU_SUSPEND_IN, build_acu_suspend_in},
    {ACU_SUSPEND_CO, build_acu_suspend_co},
    {ACU_RESUME_IN, build_acu_resume_in},
    {ACU_RESUME_CO, build_acu_resume_co},
    {ACU_TEST_CO, build_acu_test_co},
    {ACU_DIGIT_IN, build_acu_digit_in},
    {ACU_DIGIT_CO, build_acu_digit_co},
    {ACU_RS_MODE_CO, build_acu_rs_mode_co},
    {ACU_INFORMATION_IN, build_acu_information_in},
    {ACU_NOTIFY_IN, build_acu_notify_in},
    {ACU_HOLD_IN, build_acu_hold_in},
    {ACU_RET_IN, build_acu_hold_in},
};

}  // namespace

void format_stack_kp(const stack_msg& primitive) {
  for (const Builder& builder : builders) {
    if (builder.code != primitive.code) continue;
    kp_msg frame = fill_bri_message_header(primitive, primitive.code);
    Indication indication(FieldReader{primitive.area()}, frame);
    builder.build(indication);
    if (!indication.sound()) return;
    if (builder.components == Components::announced) send_facility_components(primitive);
    frame.send_segmented(indication.end());
  }
}

}  // namespace brm
