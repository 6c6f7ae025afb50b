/*
 * Fills a zeroed buffer whose fixed part is written by offset and whose variable part grows at
 * size_. Each append method also writes the length or offset by which the user finds the text, so
 * the order of calls decides the layout. Displays come before numbers and keypad texts, for which
 * they leave room, and extension elements come last. Since the buffer starts as zeros, a field
 * that is never written reads as 0.
 */
#include "brm_v/appl/cc/call/user_primitive.h"

#include <algorithm>

namespace brm::call_control {

using acu::Component;

// The fixed parts have room for one entry, whatever the count.
void UserPrimitive::cc_write_call_chan_list_to_acu(size_t at, uint8_t nai, const ChannelList& channels) {
  using Layout = acu::ChannelList;
  put(at + Layout::count, channels.count);
  put(at + Layout::exclusive, channels.exclusive);
  // Without channels, the access and channel bytes keep their zeros.
  if (channels.count == 0) return;
  put(at + Layout::access, nai);
  put(at + Layout::b_channel, channels.first());
}

// The record is written even without a progress indicator: the count is then 0 and the other two
// bytes are nil_byte.
void UserPrimitive::cc_store_progress_ind(size_t at, std::optional<Progress> progress) {
  put(at + acu::Progress::count, progress.has_value());
  put(at + acu::Progress::location, progress ? progress->location : nil_byte);
  put(at + acu::Progress::description, progress ? progress->description : nil_byte);
}

void UserPrimitive::cc_store_charging_info(size_t at, std::optional<Charging> charging) {
  // Without charging information the present byte stays 0.
  if (!charging) return;
  os::put_le32(bytes_, at + acu::Charging::value, charging->amount);
  put(at + acu::Charging::present, 1);
  put(at + acu::Charging::type, std::array{charging->type, charging->multiplier, charging->period});
}

void UserPrimitive::cc_put_layer_1_info_from_temp(size_t at, const Layer1Info& info) {
  put(at, std::array{info.line_rate, info.user_rate, info.asynchronous, info.stop_bits, info.data_bits,
                     info.parity, info.protocol, info.spare});
}

// Nothing needs writing, as the bytes behind size_ are still zero; the size stops at the end of
// the buffer.
void UserPrimitive::append_zeros(size_t count) { size_ = std::min(size_ + count, bytes_.size()); }

void UserPrimitive::append_address(size_t length_at, const Address& address) {
  if (!address.number && address.subaddress.empty()) return;
  const AddressString string = cc_build_address(address);
  // A string of 10 bytes is announced as 11, and the zero appended below is the eleventh.
  put(length_at, string.size() + 1);
  append(string.bytes());
  append_zeros(1);
}

void UserPrimitive::append_uui(size_t protocol_at, std::optional<UserToUser> uui) {
  const UserToUser given = uui.value_or(UserToUser{});
  // The protocol is stored one higher than its value, so 4 becomes 5. Without user-to-user
  // information the defaults of UserToUser are written in the same way.
  put(protocol_at, given.protocol + 1);
  put(protocol_at + 1, given.bytes.size());
  append(given.bytes);
}

void UserPrimitive::cc_store_display(size_t record_at, Job& job) {
  using Layout = acu::Display;
  constexpr size_t room_behind = longest_number + 2;
  size_t count = 0;
  size_t total = 0;
  // Leaves the job without displays, so a later call with the same job stores a count of 0.
  IeView instance = std::exchange(job.displays, {});
  // Skipped displays count as seen too, which keeps the indexes into the record below
  // most_instances.
  for (size_t seen = 0; instance && seen < Layout::most_instances; instance = instance.next(), ++seen) {
    const os::ConstBytes text = instance.counted(ie::display::length);
    // The total has to fit in one byte. Of texts with 200, 60 and 50 bytes, the second is skipped
    // because it would make 260, and the third still fits with 250.
    if (total + text.size() > UINT8_MAX || size_ + text.size() + room_behind > bytes_.size()) continue;
    if (!text.empty()) {
      put(record_at + Layout::types + count, nil_byte);
      // The offset counts from the start of the primitive, and must be taken before append moves
      // size_. An empty text keeps offset and type 0 but still uses up an entry.
      os::put_le32(bytes_, record_at + Layout::text_offsets + sizeof(uint32_t) * count, size_);
    }
    put(record_at + Layout::text_sizes + count++, text.size());
    append(text);
    total += text.size();
  }
  put(record_at + Layout::count, count);
  put(record_at + Layout::total_length, total);
}

void UserPrimitive::cc_store_ext_data_in_acu_prim(const Job& job, const Extensions& extensions) {
  if (!extensions.low_layer && !extensions.facility) return;
  size_ = align4(size_);
  // Elements are found through this offset, and each one starts where the one before it ends, so
  // no text may be appended after the first.
  os::put_le32(bytes_, acu::Extension::first_element, size_);
  if (extensions.low_layer) add_low_layer(*extensions.low_layer);
  // Without a call the invoke id is 0, which matches no component as call control's own.
  if (extensions.facility) add_facility(*extensions.facility, job.call != nullptr ? job.call->invoke_id : 0);
}

os::Bytes UserPrimitive::add_element(uint16_t type, size_t length) {
  using acu::Extension;
  // An element is added whole or not at all, and one that does not fit leaves the count and total
  // length untouched.
  if (size_ + length > bytes_.size()) return {};
  const os::Bytes element = std::span{bytes_}.subspan(size_, length);
  size_ += length;
  os::put_le16(element, acu::Element::type, type);
  os::put_le16(element, acu::Element::length, length);
  // The primitive itself holds the running sums: elements of 12 and 20 bytes leave a count of 2
  // and a total of 32.
  os::put_le16(bytes_, Extension::element_count, os::get_le16(bytes_, Extension::element_count) + 1);
  os::put_le16(bytes_, Extension::total_length, os::get_le16(bytes_, Extension::total_length) + length);
  return element;
}

void UserPrimitive::add_low_layer(const LowLayer& low_layer) {
  using Layout = acu::LowLayerElement;
  const os::Bytes element = add_element(Layout::type_value, Layout::size);
  // The first byte of the fields is not passed on; the rest is split into a head and a tail that
  // lie apart in the element.
  const os::ConstBytes fields = std::span{low_layer.fields}.subspan(1);
  os::put_bytes(element, Layout::head, fields.first(Layout::head_size));
  os::put_bytes(element, Layout::tail, fields.subspan(Layout::head_size));
}

void UserPrimitive::add_facility(const Components& components, uint16_t own_invoke_id) {
  using Layout = acu::FacilityElement;
  const os::Bytes element = add_element(Layout::type_value, Layout::components + components.block.size());
  // Without the facility element its error and reject elements are left out as well.
  if (element.empty()) return;
  os::put_le16(element, Layout::component_count, components.count);
  os::put_bytes(element, Layout::components, components.block);

  // Each component gives the distance to the next one from its own start; a distance of 0 puts an
  // empty reader in its place and ends the loop.
  for (FieldReader component{components.block}; component.size() != 0;) {
    // With an own id of 5, a failure for 5 is passed over and one for 6 gets its element.
    if (own_invoke_id == 0 || component.le16(Component::invoke_id) != own_invoke_id) add_failure(component);
    const size_t next = component.le16(Component::next);
    component = next != 0 ? component.from(next) : FieldReader{};
  }
}

// Results and invokes get no element of their own; they are found only in the facility element's
// block.
void UserPrimitive::add_failure(FieldReader component) {
  const auto type = acu::ComponentType{component[Component::type]};
  if (type == acu::ComponentType::return_error) {
    using Layout = acu::ReturnErrorElement;
    FieldWriter element{add_element(Layout::type_value, Layout::size)};
    element.put_le16(Layout::invoke_id, component.le16(Component::invoke_id));
    // The operation field of a component holds the error value in a return error, and the further
    // problem in a reject.
    element.put(Layout::error, component[Component::operation]);
  } else if (type == acu::ComponentType::reject) {
    using Layout = acu::RejectElement;
    FieldWriter element{add_element(Layout::type_value, Layout::size)};
    element.put(Layout::problem_tag, component[Component::tag]);
    element.put_le16(Layout::invoke_id, component.le16(Component::invoke_id));
    element.put(Layout::problem, component[Component::problem]);
    element.put(Layout::further_problem, component[Component::operation]);
  }
}

}  // namespace brm::call_control
