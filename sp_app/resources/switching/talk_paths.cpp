// The MP's commands that connect ports to each other and to tones: 00/x, and 39/x for spans in CAS mode.
#include "platform/rtos.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/switching/switching.h"
#include "sp_app/resources/switching/time_switch.h"
#include "sp_app/resources/switching/tone_queues.h"

namespace sp {
namespace {

// The data bytes, which the whole family shares.
constexpr size_t source_at = 0;  // a talker's port or a tone source
constexpr size_t repeats_at = 2;
constexpr size_t pad_at = 3;
constexpr size_t count_at = 4;
constexpr size_t list_at = 6;

// The MP may count up to 16 ports, but a command has room for only 9.
constexpr size_t highest_count = 16;
constexpr size_t list_room = (mid_msg_rec::longest - mid_msg_rec::header_size - list_at) / 2;

constexpr uint16_t highest_tone_source = 14;

bool has_source(const mid_msg_rec& msg) { return msg.data_length() >= 2; }
SystemPort talker_of(const mid_msg_rec& msg) { return SystemPort(msg.data_le16(source_at)); }
uint8_t pad_of(const mid_msg_rec& msg) { return msg.data(pad_at) & tsw_control::pad_bits; }
uint8_t short_pad_of(const mid_msg_rec& msg) { return msg.data(pad_at) & tsw_control::short_pad_bits; }

std::optional<uint8_t> tone_source_of(const mid_msg_rec& msg) {
  if (!has_source(msg) || msg.data_le16(source_at) > highest_tone_source) return std::nullopt;
  return msg.data(source_at);
}

using ChannelRule = std::optional<Channel>(SystemPort port);

template <class Action>
void for_each_listed(const mid_msg_rec& msg, ChannelRule* rule, Action action) {
  const size_t count = msg.data(count_at);
  if (count > highest_count) return;
  for (size_t i = 0; i < count && i < list_room; ++i) {
    if (const auto channel = rule(SystemPort(msg.data_le16(list_at + 2 * i)))) action(*channel);
  }
}

void record_tone(Channel channel, uint8_t source, uint8_t mode, uint8_t level) {
  tswmap[channel] = {source, mode, level, tswmap[channel].conference};
}

// A queued tone only borrows the channel; any other is a lasting connection.
void start_tone(Channel channel, uint8_t source, uint8_t repeats, uint8_t level) {
  SP_TRAP_UNCHAIN(channel);
  if (source >= first_queued_source) return SP_TRAP_CHAIN(channel, source - first_queued_source, repeats);
  record_tone(channel, source, tsw_control::tone, level);
  SP_TRAP_TSW(channel, source, tsw_control::tone | (level & tsw_control::level_bits));
}

// The map that the 39/x commands use for the card of a port.
const Table<LocalPort, Channel>& cas_map(LocalPort port) {
  constexpr CardType t1_cas_card{'+'};
  constexpr CardType e1_cas_card{','};
  const Slot slot = SNO2CARD[port];
  if (cardtb[slot] == t1_cas_card || t1_pri_id_flag_low[slot] == SpanMode::t1_cas) return SNO2CH_T1;
  if (cardtb[slot] == e1_cas_card || t1_pri_id_flag_low[slot] == SpanMode::e1_cas) return SNO2CH_E1;
  return SNO2CH;
}

std::optional<Channel> cas_channel_of(SystemPort port) {
  const auto local = unshifted_port(port);
  if (!local) return std::nullopt;
  return addressed(cas_map(*local)[*local]);
}

// The listener's card chooses the map for both ports. False when the command is not acceptable.
bool connect_cas(const mid_msg_rec& msg, SystemPort talker_port, uint8_t pad) {
  const auto listener = local_port(msg.port());
  const auto talker = mapped_port(talker_port);
  if (!has_source(msg) || !listener || !talker) return false;
  const auto& map = cas_map(*listener);
  connect(addressed(map[*listener]), addressed(map[*talker]), pad);
  return true;
}

void broadcast_cas(const mid_msg_rec& msg, uint8_t list_pad) {
  const auto talker = cas_channel_of(talker_of(msg));
  if (!talker || !connect_cas(msg, talker_of(msg), short_pad_of(msg))) return;
  for_each_listed(msg, cas_channel_of, [&](Channel listener) { connect(listener, *talker, list_pad); });
}

}  // namespace

// 00/0 to 00/2: the port hears the talker.
void mid_0_subid_0(const mid_msg_rec& msg) {
  const auto listener = channel_of(msg.port());
  const auto talker = channel_of(talker_of(msg));
  if (!has_source(msg) || !listener || !talker) return;
  SP_TRAP_UNCHAIN(*listener);
  connect(*listener, *talker, pad_of(msg));
}

void mid_0_subid_1(const mid_msg_rec& msg) { mid_0_subid_0(msg); }
void mid_0_subid_2(const mid_msg_rec& msg) { mid_0_subid_0(msg); }

// 00/3: the port hears a tone.
void mid_0_subid_3(const mid_msg_rec& msg) {
  const auto channel = channel_of(msg.port());
  const auto source = tone_source_of(msg);
  if (channel && source) start_tone(*channel, *source, msg.data(repeats_at), msg.data(pad_at));
}

// 00/4: the port hears nothing.
void mid_0_subid_4(const mid_msg_rec& msg) {
  const auto channel = channel_of(msg.port());
  if (!channel) return;
  SP_TRAP_UNCHAIN(*channel);
  disconnect(*channel);
  if (!TSW_TRACE) return;
  put_cur_time(TimeStamp::new_line);
  rtl_printf("  TSW DISCONN   [%02X]", channel->value);
}

// 00/5: the listed ports hear the talker.
void mid_0_subid_5(const mid_msg_rec& msg) {
  const auto talker = channel_of(talker_of(msg));
  if (!has_source(msg) || !talker) return;
  for_each_listed(msg, channel_of, [&](Channel listener) {
    SP_TRAP_UNCHAIN(listener);
    connect(listener, *talker, pad_of(msg));
  });
}

// 00/6: the listed ports hear a tone. Here an endless queued tone counts as a lasting connection.
void mid_0_subid_6(const mid_msg_rec& msg) {
  const auto source = tone_source_of(msg);
  if (!source) return;
  const uint8_t repeats = msg.data(repeats_at);
  const uint8_t level = pad_of(msg);
  for_each_listed(msg, channel_of, [&](Channel channel) {
    start_tone(channel, *source, repeats, level);
    if (*source >= first_queued_source && repeats == endless_repeats)
      record_tone(channel, *source, tsw_control::tone | level, level);
  });
}

// 00/7: the listed ports hear nothing.
void mid_0_subid_7(const mid_msg_rec& msg) {
  for_each_listed(msg, channel_of, [](Channel channel) {
    SP_TRAP_UNCHAIN(channel);
    disconnect(channel);
  });
}

// None of the 39/x commands takes a channel out of its tone queue.
void mid_39_subid_0(const mid_msg_rec& msg) { connect_cas(msg, talker_of(msg), short_pad_of(msg)); }
void mid_39_subid_1(const mid_msg_rec& msg) { mid_39_subid_0(msg); }
void mid_39_subid_2(const mid_msg_rec& msg) { mid_39_subid_0(msg); }
void mid_39_subid_3(const mid_msg_rec& msg) { connect_cas(msg, msg.port(), short_pad_of(msg)); }
void mid_39_subid_4(const mid_msg_rec& msg) { connect_cas(msg, talker_of(msg), 0); }
void mid_39_subid_5(const mid_msg_rec& msg) { broadcast_cas(msg, short_pad_of(msg)); }
void mid_39_subid_6(const mid_msg_rec& /*msg*/) {}
void mid_39_subid_7(const mid_msg_rec& msg) { broadcast_cas(msg, 0); }

}  // namespace sp
