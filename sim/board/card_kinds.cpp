/*
 * Holds the fixed tables of card and module kinds, which hand a card its identification codes, its
 * power register and its trunk code, and lends them out as spans.
 */
#include "sim/board/card_kinds.h"

namespace sim {
namespace {

// These cards share id 0x01, so the trunk code is what tells them apart on the bus.
constexpr CardKind register_trunk(std::string_view name, uint8_t code) {
  return {.name = name, .id = 0x01, .trunk_code = code};
}

// Fields left out take their defaults: without a third value the line power is always on.
constexpr CardKind cards[] = {
    {"slc8", 0x87},
    {"slc16", 0x11},
    {"slac8", 0x16, 0x1080},
    {"slac16", 0x15, 0x1080},
    {"vxt8", 0x2C, 0x1080},
    {"vxt16", 0x2D, 0x1080},
    {"dli8", 0x08, 0x1080},
    {"dli16", 0x12, 0x1080},
    {"hybrid-slc", 0xEF, 0x1080},
    {"hybrid-slac", 0x17, 0x0180},
    {"hybrid-vxt", 0x2E, 0x1080},
    {"qslac8", 0x03},
    {"qslac16", 0x04},
    register_trunk("loop4", 4),
    register_trunk("loop4-plain", 5),
    register_trunk("loop7", 13),
    register_trunk("loop8", 15),
    register_trunk("loop-alarm", 8),
    register_trunk("loop-alarm-plain", 9),
    register_trunk("em4", 12),
    register_trunk("em4-plain", 6),
    register_trunk("em3", 7),
    register_trunk("did", 2),
    register_trunk("ground", 14),
    register_trunk("ringdown", 10),
    register_trunk("diddod", 11),
    register_trunk("unserved4", 1),
    register_trunk("unserved2", 3),
    {"bri", 0xF6},
    {"bri-fa", 0xFA},
    {"bri-signature", 0x06},
    {"t1", 0x13},
    {"t1-dual", 0x1A},
    {"mgi", 0x41},
    {"mgi16", 0x42},
    {"qrx", 0x43},
    {"standalone", 0x20},
    {"uni", 0x50, 0x100F},
};

constexpr ModuleKind modules[] = {
    {"none", 0x0F}, {"dlm", 1}, {"slm", 2}, {"dxt", 3}, {"trm", 4}, {"bri", 5}, {"unserved", 6},
};

}  // namespace

// The span points into a constant table that lasts as long as the program, so callers may keep
// pointers to its entries.
std::span<const CardKind> card_kinds() { return cards; }
std::span<const ModuleKind> module_kinds() { return modules; }

}  // namespace sim
