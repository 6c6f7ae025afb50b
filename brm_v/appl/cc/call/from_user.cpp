/*
 * Decodes the records of the user's message, at offsets that the caller gives or that the message
 * itself holds. What is absent comes back as an empty optional, and faulty extension elements are
 * reported by a trap while the rest of the message is still used. The layer 1 reader differs in
 * that it stores its result in the call and may change the call's service.
 */
#include "brm_v/appl/cc/call/from_user.h"

#include "brm_v/appl/init/trace.h"

namespace brm::call_control {
namespace {

enum class ExtensionFault { low_layer_length = 1, unknown_type, total_length };

void report(ExtensionFault fault) { print_trap(400, "cc_read_ext_parms_from_acu", os::raw(fault)); }

LowLayer read_low_layer(FieldReader element) {
  using Layout = acu::LowLayerElement;
  LowLayer low_layer{};
  // The first field stays 0. Head and tail lie apart in the user's element and are joined here,
  // the tail directly behind the head.
  os::put_bytes(low_layer.fields, 1, element.bytes(Layout::head, Layout::head_size));
  os::put_bytes(low_layer.fields, 1 + Layout::head_size, element.bytes(Layout::tail, Layout::tail_size));
  return low_layer;
}

void read_extension(FieldReader element, Extensions& extensions) {
  using acu::FacilityElement;
  switch (element.le16(acu::Element::type)) {
    case acu::LowLayerElement::type_value:
      // The offsets within this element are fixed, so another size is reported and the element
      // left out; the walk over the elements goes on.
      if (element.size() != acu::LowLayerElement::size) return report(ExtensionFault::low_layer_length);
      extensions.low_layer = read_low_layer(element);
      break;
    case FacilityElement::type_value:
      // The reader has been cut to this one element, so an unlimited length takes the components
      // up to its end and no further.
      extensions.facility = Components{element.le16(FacilityElement::component_count),
                                       element.bytes(FacilityElement::components, SIZE_MAX)};
      break;
    default: report(ExtensionFault::unknown_type);
  }
}

}  // namespace

os::ConstBytes read_string(const Job& job, size_t at) {
  return until_terminator(job.acu.bytes(at, SIZE_MAX));
}

Address read_address(const Job& job, size_t at) { return cc_decode_address(read_string(job, at)); }

// The user's protocol byte is the discriminator plus 1, so that 0 can ask for the default.
std::optional<UserToUser> read_uui(const Job& job, size_t protocol_at, size_t text_at) {
  constexpr uint8_t ia5_characters = 4;
  const uint8_t protocol = job.acu[protocol_at];
  const uint8_t length = job.acu[protocol_at + 1];
  // The length decides whether there is any information; a protocol without text counts as none.
  if (length == 0) return {};
  // A protocol byte of 5 gives discriminator 4, the same as the default for 0.
  return UserToUser{protocol == 0 ? ia5_characters : uint8_t(protocol - 1), job.acu.bytes(text_at, length)};
}

std::optional<UserToUser> read_uui_if_allowed(const Job& job, size_t protocol_at, size_t text_at) {
  return job.call->uui_allowed ? read_uui(job, protocol_at, text_at) : std::nullopt;
}

std::optional<os::ConstBytes> cc_read_display_from_acu(const Job& job, size_t at) {
  if (job.acu[at + acu::Display::total_length] == 0) return {};
  // The offset counts from the start of the message, not of the record, and just the first text is
  // followed.
  const uint32_t text = job.acu.le32(at + acu::Display::text_offsets);
  return text != 0 ? read_string(job, text) : os::ConstBytes{};
}

std::optional<Progress> cc_read_progress_ind_from_acu(const Job& job, size_t at) {
  const FieldReader record = job.acu.from(at);
  if (record[acu::Progress::count] == 0) return {};
  return Progress{record[acu::Progress::location], record[acu::Progress::description]};
}

std::optional<Charging> cc_read_charging_info_from_acu(const Job& job, size_t at) {
  using Layout = acu::Charging;
  constexpr uint8_t last_network_type = 4;  // the user knows one more, which the network takes as this one
  const FieldReader record = job.acu.from(at);
  if (record[Layout::present] != 1) return {};
  const uint8_t type = record[Layout::type];
  // Type 5 becomes 4, and other types pass unchanged. The two bytes behind the type are the
  // multiplier and the period.
  return Charging{record.le32(Layout::value), type == last_network_type + 1 ? last_network_type : type,
                  record[Layout::type + 1], record[Layout::type + 2]};
}

Extensions cc_read_ext_parms_from_acu(const Job& job) {
  Extensions extensions;
  const uint8_t count = job.acu[acu::Extension::element_count];
  if (count == 0) return extensions;
  const uint32_t first = job.acu.le32(acu::Extension::first_element);
  const FieldReader elements = first != 0 ? job.acu.from(first) : FieldReader{};
  size_t walked = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t length = elements.le16(walked + acu::Element::length);
    // A length shorter than an element's head could keep the walk on the spot, and one past the
    // end would reach beyond the elements. With 20 bytes in all and 12 walked, a length of 10 ends
    // the walk.
    if (length < acu::Element::data || walked + length > elements.size()) break;
    read_extension(elements.from(walked, length), extensions);
    walked += length;
  }
  // The lengths walked must add up to the stated total, which also shows most walks that broke
  // off. Elements read until then are kept.
  if (walked != job.acu.le16(acu::Extension::total_length)) report(ExtensionFault::total_length);
  return extensions;
}

void cc_get_layer_1_info_from_msg(const Job& job, size_t at) {
  cc_call_rec& call = *job.call;
  const FieldReader info = job.acu.from(at);
  call.layer_1 = {info[0], info[1], info[2], info[3], info[4], info[5], info[6], info[7]};
  const bool slow_data =
      call.layer_1.line_rate == Layer1Info::rate_56k && call.profile->service_class == ServiceClass::data;
  // A call of the 56k data service gets the default layer 1 values whatever the user sent, and so
  // does any data call whose line rate is 56k. The profile is read here, so it must have been set
  // before.
  if (call.profile->service == service::data_56k || slow_data) {
    call.service = cc_access_service(*job.variant, service::data_56k);
    call.layer_1 = cc_default_56k_layer_1_info;
  }
}

}  // namespace brm::call_control
