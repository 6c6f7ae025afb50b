// The conference bridge. A channel joins a group by listening to itself with the group's number as its mode.
#include <algorithm>

#include "platform/rtos.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/resources/switching/time_switch.h"

namespace sp {
namespace {

constexpr unsigned group_count = 6;
constexpr unsigned group_size = 7;

constexpr PhysicalAddress CNF_CNTL_ADDR = 0x11C42000;  // a register for each group
constexpr PhysicalAddress bridge_status = 0x11C42006;
constexpr uint8_t group_idle = 4;
constexpr std::array<uint8_t, group_size + 1> CNF_GROUP_LEVEL{};  // by the number of members

struct cnf_group_rec {
  std::array<std::optional<Channel>, group_size> members;

  size_t count() const { return group_size - std::count(members.begin(), members.end(), std::nullopt); }

  // Of a member, or with nothing of the first free place.
  std::optional<unsigned> place_of(std::optional<Channel> member) const {
    const auto* found = std::find(members.begin(), members.end(), member);
    if (found == members.end()) return std::nullopt;
    return found - members.begin();
  }
};

constinit std::array<cnf_group_rec, group_count> cnftb{};

struct Party {
  uint8_t group;
  Channel channel;
};

std::optional<Party> party_of(const mid_msg_rec& msg) {
  const Channel channel = channel_map_entry(msg.port()).value_or(no_channel);
  if (msg.data(0) >= group_count || channel == no_channel) return std::nullopt;
  return Party{msg.data(0), channel};
}

void write_level(uint8_t group) {
  ENGINE_WRITE(CNF_CNTL_ADDR + group, CNF_GROUP_LEVEL[cnftb[group].count()]);
}

void trace_member(const char* prefix, uint8_t group, unsigned place, Channel channel) {
  if (!CONF_TRACE) return;
  rtl_printf("\n%sCONF ON GROUP:%d, MEMBER:%d, CH:%02x, CONTROL:%02x, CON_ADD:%08x, DATA_ADD:%08x ", prefix,
             group, place, channel.value, CONN1_DATA, DSP_TSW_PORT, DSP_TSW_CONTROL);
}

void connect_members(uint8_t group, uint8_t pad) {
  const uint8_t mode = group << 4;
  for (unsigned place = 0; place < group_size; ++place) {
    const auto member = cnftb[group].members[place];
    if (!member) continue;
    tswmap[*member] = {.source = os::low_byte(member->value), .mode = mode, .pad = pad, .conference = mode};
    SP_TRAP_TSW(*member, member->value, mode | pad);
    trace_member("", group, place, *member);
  }
}

}  // namespace

void ini_cnftb() { cnftb = {}; }

void ini_cnf0() {
  for (unsigned group = 0; group < group_count; ++group) ENGINE_WRITE(CNF_CNTL_ADDR + group, group_idle);
  ENGINE_READ(bridge_status);
}

// 02/0: the port joins a group, whose members all take the pad of this command.
void mid_2_subid_0(const mid_msg_rec& msg) {
  const auto party = party_of(msg);
  if (!party) return;
  cnf_group_rec& group = cnftb[party->group];
  const auto free_place = group.place_of(std::nullopt);
  if (!free_place || group.place_of(party->channel)) return;

  group.members[*free_place] = party->channel;
  write_level(party->group);
  connect_members(party->group, msg.data(1) & tsw_control::pad_bits);
}

// 02/1: the port leaves a group.
void mid_2_subid_1(const mid_msg_rec& msg) {
  const auto party = party_of(msg);
  if (!party) return;
  cnf_group_rec& group = cnftb[party->group];
  const auto place = group.place_of(party->channel);
  if (!place) return;

  group.members[*place].reset();
  write_level(party->group);
  tswmap[party->channel].conference = 0;
  disconnect(party->channel);
  trace_member("Deact ", party->group, *place, party->channel);
}

// 02/2: a group is dissolved.
void mid_2_subid_2(const mid_msg_rec& msg) {
  const uint8_t group = msg.data(0);
  if (CUR_LPNO != 0 || group >= group_count) return;
  for (const auto member : cnftb[group].members) {
    if (member) disconnect(*member);
  }
  cnftb[group] = {};
  ENGINE_WRITE(CNF_CNTL_ADDR + group, group_idle);
}

}  // namespace sp
