#include "sp_app/core/port_maps.h"

#include <initializer_list>

#include "platform/rtos.h"

namespace sp {
namespace {

// The keys `first` to `last` map to consecutive numbers from `target`.
struct Run {
  unsigned first;
  unsigned last;
  unsigned target;
};

template <class Key, class Entry>
constexpr Table<Key, Entry> map_of(std::initializer_list<Run> runs, Entry elsewhere = {}) {
  auto map = Table<Key, Entry>::filled(elsewhere);
  for (const Run& run : runs) {
    for (unsigned key = run.first; key <= run.last; ++key)
      map[Key(key)] = Entry(run.target + key - run.first);
  }
  return map;
}

template <class Key>
constexpr Table<Key, Slot> slot_map() {
  Table<Key, Slot> map;
  for (const Key key : Range(Key{0}, Key::count)) map[key] = Slot(key.value / Key::per_slot);
  return map;
}

// A span's voice channels lie in a block of 32, between those of its framing and signalling.
constexpr Table<LocalPort, Channel> span_map(unsigned voice_channels, unsigned (*time_slot)(unsigned)) {
  constexpr Run blocks[] = {{0, 31, 128}, {32, 35, 162},  {64, 95, 32},
                            {96, 127, 0}, {128, 159, 64}, {160, 191, 96}};
  auto map = Table<LocalPort, Channel>::filled(no_channel);
  for (const Run& block : blocks) {
    for (unsigned k = 0; k < voice_channels && block.first + k <= block.last; ++k) {
      map[LocalPort(block.first + k)] = Channel(block.target + time_slot(k));
    }
  }
  return map;
}

constexpr Range<SystemPort> unowned_ports{SystemPort{16}, 4};

}  // namespace

constexpr Table<LocalPort, HwPort> SNO2HNO =
    map_of<LocalPort, HwPort>({{0, 7, 8}, {8, 31, 8}, {32, 95, 0}, {96, 159, 32}, {160, 191, 64}});

constexpr PerPort<LocalPort> HNO2SNO = map_of<HwPort, LocalPort>(
    {{0, 3, 32}, {4, 7, 4}, {8, 15, 0}, {16, 23, 0}, {24, 31, 0}, {32, 63, 64}, {64, 95, 128}});

constexpr Table<LocalPort, Slot> SNO2CARD = slot_map<LocalPort>();
constexpr PerPort<Slot> HNO2CARD = slot_map<HwPort>();
constexpr PerPort<uint16_t> HNO2CH = map_of<HwPort, uint16_t>({{0, 95, 0}});

// clang-format off
constexpr Table<LocalPort, Channel> SNO2CH = map_of<LocalPort, Channel>(
    {{0, 7, 128}, {8, 15, 140}, {16, 19, 136}, {24, 31, 148}, {32, 35, 162}, {48, 48, 161}, {49, 49, 161},
     {52, 52, 160}, {64, 95, 32}, {96, 127, 0}, {128, 191, 64}},
    no_channel);
// clang-format on

constexpr Table<LocalPort, Channel> SNO2CH_T1 = span_map(24, [](unsigned k) { return 1 + k + k / 3; });
constexpr Table<LocalPort, Channel> SNO2CH_E1 = span_map(30, [](unsigned k) { return 1 + k + k / 15; });

void ini_sno2ch() { rtl_printf("\n[SYS] 5300 SW PORT & CH MAP INITIAL"); }

void portno_gen() { FIRST_PORT = 0; }

uint8_t Find_LP(SystemPort port) {
  const bool in_range = port >= LPNO2SNO[CUR_LPNO] && port <= LPNO2ENO[CUR_LPNO];
  return in_range && !unowned_ports.contains(port) ? CUR_LPNO : no_line_processor;
}

std::optional<LocalPort> mapped_port(SystemPort port) {
  const LocalPort local(port.value - FIRST_PORT);
  if (local.value >= LocalPort::count) return std::nullopt;
  return local;
}

std::optional<LocalPort> local_port(SystemPort port) {
  if (!Port2LP(port)) return std::nullopt;
  return mapped_port(port);
}

std::optional<HwPort> hardware_port(SystemPort port) {
  const auto local = local_port(port);
  if (!local) return std::nullopt;
  return SNO2HNO[*local];
}

}  // namespace sp
