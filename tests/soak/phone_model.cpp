#include "tests/soak/phone_model.h"

#include <algorithm>

#include "sim/kernel/trace.h"

namespace soak {
namespace {

constexpr int64_t leds_id = 0x11;
constexpr size_t led_entry = 4;  // port (16 bits), LED number, a spare byte
constexpr unsigned led_numbers = 128;
constexpr std::array<uint8_t, 8> led_states{0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x81};  // by sub-id
constexpr uint8_t ring_off = 0xB8;
constexpr int64_t last_cadence = 8;

// Junk or a flood fills a phone's general queue, which refuses what comes while it is full, or holds the MP's
// orders up behind it; and what was under way to a line may still reach a terminal plugged in meanwhile.
constexpr Milliseconds time_to_catch_up = 30'000;
const std::string renumbered_why = "an order while the ports had other numbers";
const std::string plugged_why = "a terminal plugged in just before";

// Terminal types that the line processor takes for key phones: the older name theirs by status, the newer
// from '0' on.
bool is_key_phone(unsigned type) {
  constexpr std::array<unsigned, 16> by_status{0, 1, 4, 6, 9, 16, 17, 18, 20, 23, 24, 25, 26, 28, 29, 30};
  if (std::ranges::count(by_status, type) > 0) return true;
  return std::ranges::count(std::string_view("012456"), static_cast<char>(type)) > 0 ||
         (type >= 'P' && type <= 'V');
}

// The place in a key phone's LED map that the MP's LED number takes, where the family has that LED: two
// numbers of one place share it, and the later replaces the earlier until the LED refresh has sent it.
std::optional<unsigned> place_of_led(unsigned led) {
  if (led < 16) return led + 32;
  if (led < 48) return led - 16;
  if (led >= 64 && led < 92) return led - 64;
  if (led >= 93 && led < 96) return led - 93 + 48;
  if (led >= 96 && led < 124) return led - 96;
  if (led == 127) return 51;
  return std::nullopt;
}

}  // namespace

void PhoneModel::fitted(const Fitting& fitting) {
  for (const Line& line : fitting.lines) {
    for (const unsigned port : {line.port, line.port + 1}) {
      if (port < port_count) phones_[port].rings = fitting.card != "hybrid-vxt";
    }
  }
}

void PhoneModel::plugged(unsigned port, std::optional<unsigned> type, Milliseconds now) {
  Phone& phone = phones_[port];
  phone.key_phone = type && is_key_phone(*type);
  // Its link comes up once its card runs and has its line power, which a card put back unseen has only after
  // the MP's activation: what goes to it meanwhile is dropped, and the MP sends it again once it hears 38.
  constexpr Milliseconds time_to_link = 15'000;
  if (type) phone.linked_from = now + time_to_link;
  for (auto& [led, order] : phone.lamps) order.unknown = "a terminal plugged in since";
  const bool under_way = phone.ring && now < phone.ring->at + time_to_catch_up;
  phone.ring.reset();
  if (under_way) phone.ring = Order{.at = now, .unknown = "a terminal plugged in as it was sent"};
}

void PhoneModel::follow(const Sent& sent, Milliseconds now) {
  if (sent.id == line_processor_number_id && sent.sub == 3 && sent.plain && sent.byte(0) >= 0) {
    line_processor_ = sent.byte(0);
    return;
  }
  // A halt, another number of the line processor that the plan cannot read, or junk that it cannot read may
  // do anything.
  const bool renumbered = sent.id == line_processor_number_id && sent.sub == 3;
  if (renumbered) line_processor_ = -1;
  const bool anything = sent.id < 0 || sent.sub < 0 || sent.id == halt_id || renumbered;
  if (anything || (!sent.plain && sent.id == leds_id)) forget_all("junk from the MP", now, true, false);
  if (anything || (!sent.plain && sent.id == station_command_id && sent.sub == station_ring))
    forget_all("junk from the MP", now, false, true);
  if (anything || !sent.plain) {
    // A flood fills the queue of the phone that it names, or of every phone for the date and time.
    constexpr int64_t clock_id = 0x0F;
    const bool one_phone = !anything && sent.id != clock_id && sent.port >= 0 && sent.port < port_count;
    Milliseconds& unsure_until = one_phone ? phones_[sent.port].unsure_until : unsure_until_;
    unsure_until = std::max(unsure_until, now + time_to_catch_up);
    return;
  }
  if (sent.id == leds_id) follow_leds(sent, now);
  if (sent.id == station_command_id && sent.sub == station_ring) follow_ring(sent, now);
}

// 11/x lists ports, each with an LED; the sub-id gives them all one state. The line processor takes the
// command for one of its own ports, and then every entry by its local number: as line processor 1 it owns the
// ports from 192 on, so the MP's orders for the ports below go astray, while one for a port of its own sets
// the LEDs that the entries name. Under any other number it may do anything. A terminal that names no type of
// a key phone takes the LEDs by other places.
void PhoneModel::follow_leds(const Sent& sent, Milliseconds now) {
  if (line_processor_ != 0 && line_processor_ != 1) return forget_all(renumbered_why, now, true, false);
  if (sent.sub >= static_cast<int64_t>(led_states.size())) return;
  const bool own_port =
      sent.port >= port_count * line_processor_ && sent.port < port_count * (line_processor_ + 1);
  if (!own_port && line_processor_ == 0) return;
  const uint8_t state = led_states[sent.sub];
  for (size_t at = 0; at + led_entry <= sent.data.size(); at += led_entry) {
    const int64_t low = sent.read(at);
    const int64_t high = sent.read(at + 1);
    const int64_t led = sent.read(at + 2);
    if (low < 0 || high < 0 || led < 0) return forget_all("junk from the MP", now, true, false);
    const int64_t port = low | high << 8;
    if (port >= port_count || led >= led_numbers) continue;
    Phone& phone = phones_[port];
    const auto place = place_of_led(static_cast<unsigned>(led));
    if (phone.key_phone && !place) continue;
    Order order{.command = state, .at = now};
    if (!phone.key_phone) order.unknown = "a terminal that is no key phone";
    if (now < std::max(unsure_until_, phone.unsure_until))
      order.unknown = "junk or a flood from the MP before";
    if (now < phone.linked_from) order.unknown = plugged_why;
    if (!own_port) order.unknown = renumbered_why;
    for (auto& [other, earlier] : phone.lamps) {
      if (own_port && other != led && place_of_led(other) == place && now < earlier.at + time_to_catch_up)
        earlier.unknown = "a later LED of its place";
    }
    phone.lamps[static_cast<unsigned>(led)] = order;
  }
}

// 0C/1 rings with a cadence of 1 to 8, and any other value rings off. As line processor 1, the line processor
// owns no port by the numbers below 192, and the ring goes astray.
void PhoneModel::follow_ring(const Sent& sent, Milliseconds now) {
  if (line_processor_ != 0 && line_processor_ != 1) return forget_all(renumbered_why, now, false, true);
  if (sent.port < 0 || sent.port >= port_count) return;
  Phone& phone = phones_[sent.port];
  if (!phone.rings) return;
  const int64_t cadence = sent.read(0);
  Order order{.command = static_cast<uint8_t>(ring_off + (cadence <= last_cadence ? cadence : 0)), .at = now};
  if (cadence < 0) order.unknown = "junk from the MP";
  if (now < std::max(unsure_until_, phone.unsure_until)) order.unknown = "junk or a flood from the MP before";
  if (now < phone.linked_from) order.unknown = plugged_why;
  if (line_processor_ != 0) order.unknown = renumbered_why;
  phone.ring = order;
}

void PhoneModel::card_may_not_run(unsigned slot, Milliseconds now) {
  const std::string why = "an order while its card may not have run";
  for (unsigned port = 0; port < port_count; ++port) {
    if (slot_of(port) != slot) continue;
    Phone& phone = phones_[port];
    if (phone.ring && phone.ring->at == now) phone.ring->unknown = why;
    for (auto& [led, order] : phone.lamps) {
      if (order.at == now) order.unknown = why;
    }
  }
}

void PhoneModel::forget_all(const std::string& why, Milliseconds now, bool lamps, bool rings) {
  for (Phone& phone : phones_) {
    if (lamps) {
      for (auto& [led, order] : phone.lamps) order.unknown = why;
    }
    if (rings) phone.ring = Order{.at = now, .unknown = why};
  }
}

PhoneModel::Look PhoneModel::look(unsigned port,
                                  const std::function<std::string(Milliseconds)>& in_doubt) const {
  const Phone& phone = phones_[port];
  Look look;
  const auto why_not = [&](const Order& order) {
    if (!order.unknown.empty()) return order.unknown;
    if (order.at < links_up_from_) return std::string("the links' first bring-up");
    return in_doubt(order.at);
  };
  std::string ring = "none";
  if (phone.ring) {
    const std::string why = why_not(*phone.ring);
    ring = why.empty() ? sim::format("%02X", phone.ring->command) : "*";
    if (!why.empty()) look.left_out.push_back("phone rings, " + why);
  }
  look.rings = ring != "*";
  std::string lamps;
  for (const auto& [led, order] : phone.lamps) {
    if (const std::string why = why_not(order); !why.empty()) {
      look.left_out.push_back("phone lamps, " + why);
      continue;
    }
    ++look.lamps;
    lamps += sim::format("*%02X:%02X", led, order.command);
  }
  look.expected = sim::format("ring %s lamps%s*", ring.c_str(), lamps.c_str());
  return look;
}

}  // namespace soak
