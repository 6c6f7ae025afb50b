#include "isdn_kit/q931/elements.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "brm_v/appl/init/fields.h"

namespace brm::q931 {
namespace {

// An element is a row of octet groups and then perhaps a string. The top bit marks a group's last octet.
constexpr uint8_t group_end = 0x80;
constexpr uint8_t whole = 0xFF;  // as a mask: an octet that has no such bit, and is a group by itself

enum Presence : uint8_t { always, maybe, extension };

// The bits of an octet that hold the instance's byte `at`.
struct Field {
  uint8_t at = 0;
  uint8_t mask = 0;
};

// Bits with a fixed value, by which an optional group is also recognised.
struct Pattern {
  uint8_t mask = 0;
  uint8_t bits = 0;
};

constexpr Pattern layer(uint8_t number) { return {0x60, os::low_byte(number << 5)}; }

// Layer-1 protocols, as bits.
constexpr uint32_t any_protocol = UINT32_MAX;
constexpr uint32_t v110 = 1U << 1 | 1U << 7;  // and the non-standard rate adaption, which is coded alike
constexpr uint32_t v120 = 1U << 8;

struct Octet {
  Presence presence;
  Field fields[6];
  Pattern pattern;
  uint32_t protocols =
      any_protocol;  // an extension may exist only for some values of its group's first octet

  constexpr bool is_whole() const { return fields[0].mask == whole; }
  constexpr bool applies_after(uint8_t first) const { return (protocols >> (first & 0x1F) & 1) != 0; }
};

using Octets = std::span<const Octet>;

enum class Form : uint8_t {
  none,
  digits,  // terminated in the instance; too many make the element invalid, as a cut number would be wrong
  text,    // terminated in the instance, and cut to its limit
  bytes,   // cut to their limit
  block,   // of facility components, with a 16-bit length
};

struct Tail {
  Form form = Form::none;
  uint8_t length_at = 0;
  uint8_t limit = 0;

  constexpr bool is_terminated() const { return form == Form::digits || form == Form::text; }
  constexpr size_t start() const { return form == Form::block ? ie::facility::block : length_at + 1; }
};

struct Element {
  Ie name;
  ElementId id;
  Octets octets;
  uint8_t least_size;  // of an instance
  Tail tail;
};

namespace bearer {
using namespace ie::bearer;
constexpr Octet octets[] = {
    {always, {{coding, 0x60}, {capability, 0x1F}}},
    {always, {{mode, 0x60}, {rate, 0x1F}}},
    {maybe, {}, layer(0)},  // the multiplier of a multirate call
    {maybe, {{layer_1, 0x1F}}, layer(1)},
    {extension, {{asynchronous, 0x40}, {negotiation, 0x20}, {user_rate, 0x1F}}, {}, v110 | v120},
    {extension,
     {{intermediate_rate, 0x60}, {nic_tx, 0x10}, {nic_rx, 0x08}, {flow_control_tx, 4}, {flow_control_rx, 2}},
     {},
     v110},
    {extension, {}, {}, v120},
    {extension, {{stop_bits, 0x60}, {data_bits, 0x18}, {parity, 0x07}}, {}, v110 | v120},
    {extension, {{duplex, 0x40}, {modem, 0x3F}}, {}, v110 | v120},
    {maybe, {{layer_2, 0x1F}}, layer(2)},
    {maybe, {{layer_3, 0x1F}}, layer(3)},
};
}  // namespace bearer

namespace low_layer {
using namespace ie::low_layer;
// Call control carries these fields without looking at them.
constexpr size_t intermediate_rate = 12, nic_tx = 13, nic_rx = 14, flow_control_tx = 15, flow_control_rx = 16;
constexpr size_t header = 17, multiframe = 18, sensitive = 19, link_id = 20, assignor = 21, in_band = 22;
constexpr size_t duplex = 26, modem = 27, layer_2_options = 29, layer_3_options = 31;
constexpr Octet octets[] = {
    {always, {{coding, 0x60}, {capability, 0x1F}}},
    {extension, {{out_band_negotiation, 0x40}}},
    {always, {{mode, 0x60}, {rate, 0x1F}}},
    {maybe, {}, layer(0)},
    {maybe, {{layer_1, 0x1F}}, layer(1)},
    {extension, {{asynchronous, 0x40}, {negotiation, 0x20}, {user_rate, 0x1F}}, {}, v110 | v120},
    {extension,
     {{intermediate_rate, 0x60}, {nic_tx, 0x10}, {nic_rx, 0x08}, {flow_control_tx, 4}, {flow_control_rx, 2}},
     {},
     v110},
    {extension,
     {{header, 0x40}, {multiframe, 0x20}, {sensitive, 0x10}, {link_id, 0x08}, {assignor, 4}, {in_band, 2}},
     {},
     v120},
    {extension, {{stop_bits, 0x60}, {data_bits, 0x18}, {parity, 0x07}}, {}, v110 | v120},
    {extension, {{duplex, 0x40}, {modem, 0x3F}}, {}, v110 | v120},
    {maybe, {{layer_2, 0x1F}}, layer(2)},
    {extension, {{layer_2_options, 0x7F}}},
    {maybe, {{layer_3, 0x1F}}, layer(3)},
    {extension, {{layer_3_options, 0x7F}}},
};
}  // namespace low_layer

constexpr Pattern first_protocol_profile{0x1F, 0x11};
constexpr Octet high_layer_octets[] = {
    {always, {{ie::high_layer::coding, 0x60}}, first_protocol_profile},
    {always, {{ie::high_layer::teleservice, 0x7F}}},
    {extension, {{ie::high_layer::extended, 0x7F}}},
};

// The recommendation is Q.931 itself, which goes without saying.
constexpr Octet cause_octets[] = {
    {always, {{ie::cause::coding, 0x60}, {ie::cause::location, 0x0F}}},
    {always, {{ie::cause::cause_class, 0x70}, {ie::cause::value, 0x0F}}},
};

constexpr Pattern this_basic_access{0x60, 0x00};
constexpr Octet channel_octets[] = {
    {always,
     {{ie::channel::interface_type, 0x20},
      {ie::channel::exclusive, 0x08},
      {ie::channel::d_channel, 0x04},
      {ie::channel::selection, 0x03}},
     this_basic_access},
};

// The components travel as call control's own records. A protocol profile that no standard has taken keeps
// other equipment from reading them as remote operations, and keeps its remote operations out of here.
constexpr Pattern component_records{0x7F, 0x1E};
constexpr Octet facility_octets[] = {
    {always, {}, component_records},
    {always, {{ie::facility::component_count, whole}}},
    {always, {{ie::facility::component_count + 1, whole}}},
};

constexpr Octet progress_octets[] = {
    {always, {{ie::progress::coding, 0x60}, {ie::progress::location, 0x0F}}},
    {always, {{ie::progress::description, 0x7F}}},
};

constexpr Octet date_time_octets[] = {
    {always, {{ie::date_time::year, whole}}},  {always, {{ie::date_time::month, whole}}},
    {always, {{ie::date_time::day, whole}}},   {maybe, {{ie::date_time::hour, whole}}},
    {maybe, {{ie::date_time::minute, whole}}}, {maybe, {{ie::date_time::second, whole}}},
};

constexpr Octet party_octets[] = {
    {always, {{ie::party::type, 0x70}, {ie::party::plan, 0x0F}}},
    {extension, {{ie::party::presentation, 0x60}, {ie::party::screening, 0x03}}},
};

constexpr Octet feature_octets[] = {
    {always, {{ie::feature_activation::identifier, 0x7F}}},
    {extension, {{ie::feature_activation::extension, 0x7F}}},
};

constexpr Octet information_request_octets[] = {
    {always, {{ie::information_request::indicator, 0x40}, {ie::information_request::type, 0x3F}}},
};

// The national charging elements carry the instance's bytes as they stand.
constexpr Octet charge_octets[] = {
    {always, {{1, whole}}},
    {always, {{2, whole}}},
    {always, {{ie::charge::type, whole}}},
    {always, {{ie::charge::multiplier, whole}}},
    {always, {{ie::charge::period, whole}}},
};

constexpr Octet called_octets[] = {{always, {{ie::called::type, 0x70}, {ie::called::plan, 0x0F}}}};
constexpr Octet subaddress_octets[] = {{always, {{ie::subaddress::type, 0x70}, {ie::subaddress::odd, 0x08}}}};
constexpr Octet notification_octets[] = {{always, {{ie::notification::description, 0x7F}}}};
constexpr Octet restart_octets[] = {{always, {{ie::restart::restart_class, 0x07}}}};
constexpr Octet user_user_octets[] = {{always, {{ie::user_user::protocol, whole}}}};

constexpr Tail party_digits{Form::digits, ie::party::length, ie::party::max_text};
constexpr Tail called_digits{Form::digits, ie::called::length, ie::called::max_text};
constexpr Tail subaddress_text{Form::digits, ie::subaddress::length, ie::subaddress::max_text};
constexpr Tail keypad_text{Form::digits, ie::keypad::length, ie::keypad::max_text};
constexpr Tail identity_text{Form::text, ie::call_identity::length, ie::call_identity::max_text};
constexpr Tail display_text{Form::text, ie::display::length, ie::display::max_text};
constexpr Tail diagnostic{Form::bytes, ie::cause::length, ie::cause::max_bytes};
constexpr Tail user_bytes{Form::bytes, ie::user_user::length, ie::user_user::max_bytes};
constexpr Tail amount{Form::bytes, ie::charge::length, ie::charge::size - ie::charge::amount};
constexpr Tail no_channel_list{Form::bytes, ie::channel::length, 0};
constexpr Tail components{Form::block, ie::facility::block_length, UINT8_MAX};

// In the order of a message. Elements that call control neither writes nor reads have no row.
constexpr Element elements[] = {
    {Ie::sending_complete, {0xA1}, {}, 1},
    {Ie::bearer, {0x04}, bearer::octets, ie::bearer::size},
    {Ie::cause, cause_id, cause_octets, 0, diagnostic},
    {Ie::call_identity, {0x10}, {}, 0, identity_text},
    {Ie::channel, channel_id, channel_octets, 0, no_channel_list},
    {Ie::facility, {0x1C}, facility_octets, 0, components},
    {Ie::progress, {0x1E}, progress_octets, ie::progress::size},
    {Ie::notification, {0x27}, notification_octets, ie::notification::size},
    {Ie::display, {0x28}, {}, 0, display_text},
    {Ie::date_time, {0x29}, date_time_octets, ie::date_time::size},
    {Ie::keypad, {0x2C}, {}, 0, keypad_text},
    {Ie::information_request, {0x32}, information_request_octets, ie::information_request::size},
    {Ie::feature_activation, {0x38}, feature_octets, ie::feature_activation::size},
    {Ie::connected_number, {0x4C}, party_octets, 0, party_digits},
    {Ie::calling_number, {0x6C}, party_octets, 0, party_digits},
    {Ie::calling_subaddress, {0x6D}, subaddress_octets, 0, subaddress_text},
    {Ie::called_number, {0x70}, called_octets, 0, called_digits},
    {Ie::called_subaddress, {0x71}, subaddress_octets, 0, subaddress_text},
    {Ie::restart, {0x79}, restart_octets, ie::restart::size},
    {Ie::low_layer, {0x7C}, low_layer::octets, ie::low_layer::size},
    {Ie::high_layer, {0x7D}, high_layer_octets, ie::high_layer::size},
    {Ie::user_user, {0x7E}, user_user_octets, 0, user_bytes},
    {Ie::charge_codeset_5, {0x1A, 5}, charge_octets, ie::charge::size, amount},
    {Ie::charge_codeset_6, {0x1A, 6}, charge_octets, ie::charge::size, amount},
};

constexpr IeSet repeatable{Ie::channel, Ie::facility, Ie::progress, Ie::notification, Ie::display};

// These go last into a primitive, so that they cannot push the others beyond the reach of its offsets.
constexpr IeSet bulky{Ie::facility, Ie::display, Ie::user_user};

// Either form of one element while it is being built.
struct Draft {
  std::array<uint8_t, ie::facility::block + UINT8_MAX> bytes{};
  size_t size = 0;

  os::ConstBytes view() const { return {bytes.data(), size}; }
};

// Takes the layout of the next group off the front of `rest`.
Octets take_group(Octets& rest) {
  size_t count = 1;
  while (count < rest.size() && rest[count].presence == extension) ++count;
  return std::exchange(rest, rest.subspan(count)).first(count);
}

// Nothing when the instance has none of the octet's fields.
std::optional<uint8_t> pack(const Octet& octet, IeView instance) {
  std::optional<uint8_t> packed;
  for (const Field& field : octet.fields) {
    if (field.mask == 0 || instance[field.at] == ie::absent) continue;
    packed = packed.value_or(0) | (instance[field.at] << std::countr_zero(field.mask) & field.mask);
  }
  return packed;
}

void unpack(const Octet& octet, uint8_t packed, Draft& instance) {
  for (const Field& field : octet.fields) {
    if (field.mask != 0) instance.bytes[field.at] = (packed & field.mask) >> std::countr_zero(field.mask);
  }
}

// The group ends with its last octet that says something; the gaps before that are filled with zeros.
void encode_group(Octets group, IeView instance, Draft& content) {
  const Octet& head = group.front();
  const auto packed = pack(head, instance);
  if (!packed && head.presence == maybe) return;
  const uint8_t first = (packed.value_or(head.is_whole() ? ie::absent : 0) & ~head.pattern.mask);
  content.bytes[content.size++] = first | head.pattern.bits;
  size_t at = content.size;
  for (const Octet& octet : group.subspan(1)) {
    if (!octet.applies_after(first)) continue;
    const auto extra = pack(octet, instance);
    content.bytes[at++] = extra.value_or(0);
    if (extra) content.size = at;
  }
  if (!head.is_whole()) content.bytes[content.size - 1] |= group_end;
}

// Takes the group off the front of `content`. Extensions that the layout does not know are passed over.
bool decode_group(Octets group, os::ConstBytes& content, Draft& instance) {
  const Octet& head = group.front();
  if (content.empty() || (content[0] & head.pattern.mask) != head.pattern.bits) return head.presence == maybe;
  size_t length = 1;
  while (!head.is_whole() && (content[length - 1] & group_end) == 0) {
    if (length++ == content.size()) return false;
  }
  size_t at = 0;
  for (const Octet& octet : group) {
    if (at < length && octet.applies_after(content[0])) unpack(octet, content[at++], instance);
  }
  content = content.subspan(length);
  return true;
}

os::ConstBytes tail_of(const Tail& tail, IeView instance) {
  if (tail.form == Form::block) return instance.bytes(tail.start(), instance.u16(tail.length_at));
  const auto string = tail.is_terminated() ? instance.text(tail.length_at) : instance.counted(tail.length_at);
  return os::slice(string, 0, tail.limit);
}

bool encode(const Element& element, IeView instance, MessageWriter& message) {
  Draft content;
  for (Octets rest = element.octets; !rest.empty();) encode_group(take_group(rest), instance, content);
  content.size += os::put_bytes(content.bytes, content.size, tail_of(element.tail, instance));
  return message.add(element.id, content.view());
}

std::optional<Draft> decode(const Element& element, os::ConstBytes content) {
  const Tail& tail = element.tail;
  Draft instance{.size = element.least_size};
  std::fill_n(instance.bytes.begin(), tail.form == Form::none ? instance.size : tail.length_at, ie::absent);
  for (Octets rest = element.octets; !rest.empty();) {
    if (!decode_group(take_group(rest), content, instance)) return {};
  }
  if (tail.form == Form::none) return instance;
  if (tail.form == Form::digits && content.size() > tail.limit) return {};

  const size_t length = os::put_bytes(instance.bytes, tail.start(), os::slice(content, 0, tail.limit)) +
                        (tail.is_terminated() ? 1 : 0);
  instance.bytes[tail.length_at] = length;
  instance.size = std::max(instance.size, tail.start() + length);
  return instance;
}

void decode_occurrences(const Element& element, const Message& message, NsWriter& primitive) {
  ElementWalk walk{message};
  while (const auto content = walk.find(element.id)) {
    const auto instance = decode(element, *content);
    const bool within_reach = align4(primitive.size()) <= UINT8_MAX;
    if (instance && within_reach) {
      os::put_bytes(primitive.add(element.name, instance->size), 1, instance->view().subspan(1));
    }
    if (!repeatable.has(element.name)) return;
  }
}

const Element* find_element(auto matches) {
  const Element* const found = std::find_if(std::begin(elements), std::end(elements), matches);
  return found == std::end(elements) ? nullptr : found;
}

const Element& element_named(Ie name) {
  return *find_element([name](const Element& element) { return element.name == name; });
}

}  // namespace

bool encode_elements(const NsReader& primitive, IeSet wanted, MessageWriter& message) {
  bool complete = true;
  for (const Element& element : elements) {
    if (!wanted.has(element.name)) continue;
    for (IeView instance = primitive.first(element.name); instance; instance = instance.next()) {
      if (!encode(element, instance, message)) complete = false;
      if (!repeatable.has(element.name)) break;
    }
  }
  return complete;
}

void decode_elements(const Message& message, IeSet wanted, NsWriter& primitive) {
  for (const IeSet round : {IeSet::all_but(bulky), bulky}) {
    for (const Element& element : elements) {
      if (round.has(element.name) && wanted.has(element.name))
        decode_occurrences(element, message, primitive);
    }
  }
}

std::optional<uint8_t> read_field(const Message& message, Ie element, size_t field) {
  const Element& layout = element_named(element);
  const auto content = ElementWalk{message}.find(layout.id);
  const auto instance = content ? decode(layout, *content) : std::nullopt;
  if (!instance) return {};
  return instance->bytes[field];
}

std::optional<Cause> find_fault(const Message& message, std::optional<Ie> mandatory) {
  ElementWalk walk{message};
  while (const auto raw = walk.next()) {
    const auto is_known = [&](const Element& element) { return element.id == raw->id; };
    if (raw->id.must_be_understood() && find_element(is_known) == nullptr) return Cause::element_missing;
  }
  if (!mandatory) return {};
  const Element& element = element_named(*mandatory);
  const auto content = ElementWalk{message}.find(element.id);
  if (!content) return Cause::element_missing;
  if (!decode(element, *content)) return Cause::invalid_element;
  return {};
}

}  // namespace brm::q931
