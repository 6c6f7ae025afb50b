/*
 * Turns the elements of the network's message into the values that call control works with. A
 * missing element gives an empty or default value, and several readers also give nothing when the
 * access's parameters switch the feature off, so callers need not test for either. Most readers
 * leave the job as it is; the exceptions are those for the display and the channel, which fill the
 * job, and the one for progress, which may lower the line rate in the call.
 */
#include "brm_v/appl/cc/call/from_network.h"

namespace brm::call_control {
namespace {

// An element without digits gives no number at all, which callers can tell from a number that is
// there.
std::optional<Number> read_number(IeView element, size_t length) {
  if (element.counted(length).empty()) return {};
  return Number{element.text(length)};
}

Subaddress read_subaddress(IeView element) {
  constexpr uint8_t local_format = 'P';  // leads an NSAP subaddress that is plain text
  const os::ConstBytes text = element.text(ie::subaddress::length);
  // The format byte is not part of the address: P12 is read as 12, while text without a leading P
  // is kept whole.
  return Subaddress{!text.empty() && text[0] == local_format ? text.subspan(1) : text};
}

Subaddress cc_read_called_sub_add_from_ns(const Job& job) {
  if (!job.parameters().called_subaddress) return {};
  return read_subaddress(job.element(Ie::called_subaddress));
}

Party read_party(IeView element) {
  using namespace ie::party;
  if (!element) return {};
  return {{read_number(element, length)},
          element[type],
          element[plan],
          element[presentation],
          element[screening]};
}

}  // namespace

Cause cc_read_cause_from_ns(const Job& job) {
  const IeView element = job.element(Ie::cause);
  if (!element) return Cause::none;
  // Each octet gives its low four bits: a class of 2 and a value of 2 make 0x22, cause 34.
  return Cause(os::low_nibble(element[ie::cause::cause_class]) << 4 |
               os::low_nibble(element[ie::cause::value]));
}

void cc_read_display_from_ns(Job& job) { job.displays = job.element(Ie::display); }

os::ConstBytes read_dialled_digits(const Job& job) {
  // A called number element wins over the keypad even if it holds no digits. On the user side the
  // keypad is not taken for dialled digits.
  if (const IeView number = job.element(Ie::called_number)) return number.text(ie::called::length);
  return job.access->network_side() ? until_terminator(cc_read_keypad_from_ns(job)) : os::ConstBytes{};
}

Party cc_read_called_nb_from_ns(const Job& job) {
  Party party;
  if (const IeView element = job.element(Ie::called_number)) {
    party = {
        {read_number(element, ie::called::length)}, element[ie::called::type], element[ie::called::plan]};
  }
  party.subaddress = cc_read_called_sub_add_from_ns(job);
  return party;
}

Party cc_read_calling_nb_from_ns(const Job& job) {
  Party party = read_party(job.element(Ie::calling_number));
  if (job.parameters().calling_subaddress)
    party.subaddress = read_subaddress(job.element(Ie::calling_subaddress));
  return party;
}

Party cc_read_conn_nb_from_ns(const Job& job) { return read_party(job.element(Ie::connected_number)); }

std::optional<UserToUser> cc_read_uui_from_ns(const Job& job) {
  using namespace ie::user_user;
  const IeView element = job.element(Ie::user_user);
  // Three things must agree: the element is there, the access has the service, and the call has
  // been allowed it. uui_allowed must therefore be set before this is called for a new call.
  if (!element || !job.parameters().uui || !job.call->uui_allowed) return {};
  return UserToUser{element[protocol], os::slice(element.counted(length), 0, max_bytes)};
}

os::ConstBytes cc_read_keypad_from_ns(const Job& job) {
  // The extra byte leaves room for the terminator behind a text of full length.
  return os::slice(job.element(Ie::keypad).counted(ie::keypad::length), 0, ie::keypad::max_text + 1);
}

os::ConstBytes cc_read_date_time_from_ns(const Job& job) {
  using namespace ie::date_time;
  // The range runs from the year up to the seconds, which are left out.
  return job.element(Ie::date_time).bytes(year, second - year);
}

std::optional<Charging> cc_read_charging_info_from_ns(const Job& job) {
  using namespace ie::charge;
  IeView element = job.element(Ie::charge_codeset_6);
  // Codeset 6 is preferred; codeset 5 is used when the former is missing or has no content.
  if (element.counted(length).empty() && job.has(Ie::charge_codeset_5))
    element = job.element(Ie::charge_codeset_5);
  if (!element) return {};
  return Charging{FieldReader{element.counted(length)}.le32(0), element[type], element[multiplier],
                  element[period]};
}

std::optional<LowLayer> cc_read_ext_llc_from_ns(const Job& job) {
  const IeView element = job.element(Ie::low_layer);
  if (!element) return {};
  LowLayer low_layer{};
  // The copy starts at the first field, and a shorter element leaves the rest at 0.
  os::put_bytes(low_layer.fields, 0, element.bytes(0, low_layer.fields.size()));
  return low_layer;
}

std::optional<Components> cc_read_ext_facility_from_ns(const Job& job) {
  using namespace ie::facility;
  const IeView element = job.element(Ie::facility);
  if (!element || !job.parameters().facility_elements) return {};
  const os::ConstBytes records = element.bytes(block, element.u16(block_length));
  // A block that states more bytes than the element holds is dropped whole, so that no component
  // is passed on cut short.
  if (records.size() < element.u16(block_length)) return {};
  return Components{element.u16(component_count), records};
}

bool limits_rate(const cc_na_rec& access, std::optional<Progress> progress) {
  return progress && progress->description == Progress::not_end_to_end_isdn &&
         !access.has(ProgressOption::ignore_interworking);
}

std::optional<Progress> cc_read_progress_ind_from_ns(const Job& job) {
  const IeView element = job.element(Ie::progress);
  if (!element) return {};
  const Progress progress{element[ie::progress::location], element[ie::progress::description]};
  // This writes to the call, so the job must have one when the progress says that the connection
  // leaves the ISDN.
  if (limits_rate(*job.access, progress)) job.call->layer_1.line_rate = Layer1Info::rate_56k;
  return progress;
}

void cc_read_chan_id_from_ns(Job& job) {
  // Starting from any lets the last line see that no channel was named, be it that the element is
  // missing or that it leaves the choice open. The first channel is then 0, which callers test
  // for.
  job.channels.selection = ie::channel::any;
  if (job.has(Ie::channel)) job.variant->get_chan_id(job.ns, job.channels);
  if (job.channels.selection == ie::channel::any) job.channels.count = job.channels.numbers[0] = 0;
}

}  // namespace brm::call_control
