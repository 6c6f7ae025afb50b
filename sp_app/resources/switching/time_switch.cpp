/*
 * Writes the time switch's registers and keeps tswmap in step with them for lasting connections.
 * Connecting and disconnecting update tswmap first and the registers second, while the
 * register-only writers let a tone queue borrow a channel and restore it later from tswmap. The
 * port lookups choose a channel map by card type and span mode. For start-up, one function fills
 * the table and another the registers, whose read-back check the pattern test repeats on demand.
 */
#include "sp_app/resources/switching/time_switch.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/soft_clock.h"
#include "sp_app/core/trace_switches.h"
#include "sp_app/resources/switching/switching.h"

namespace sp {
namespace {

// The first is also the control register of the last conference group.
constexpr PhysicalAddress mode_register = 0x11C42005;
constexpr PhysicalAddress second_mode_register = 0x11C42006;
constexpr PhysicalAddress third_mode_register = 0x11C42007;
constexpr uint8_t normal_operation = 0x00;
// Selected in mode_register only while source registers are being checked; both users put
// normal_operation back afterwards.
constexpr uint8_t read_back = 0x80;

constexpr uint8_t test_pattern = 0x55;

constexpr PhysicalAddress source_register(Channel channel) { return DSP_TSW_PORT + channel.value; }
constexpr PhysicalAddress control_register(Channel channel) { return DSP_TSW_CONTROL + 2 * channel.value; }

void write_slowly(PhysicalAddress address, uint8_t value) {
  ENGINE_WRITE(address, value);
  spin_steps(5);
}

// Leaves pad and conference alone, so a caller that wants another pad must set it itself.
void record(Channel channel, Channel source, uint8_t mode) {
  tswmap[channel].source = source.value;
  tswmap[channel].mode = mode;
}

bool holds_test_pattern(Channel channel) {
  const uint8_t value = ENGINE_READ(source_register(channel));
  if (value == test_pattern) return true;
  rtl_printf("\n---------        Error!!(0x%08X : 0x%02X)        -------------\n", source_register(channel),
             value);
  return false;
}

}  // namespace

void write_source(Channel channel, uint8_t source) { ENGINE_WRITE(source_register(channel), source); }

// The second control byte is always cleared along with the first. Channel 5, for example, has its
// pair at offsets 10 and 11.
void write_control(Channel channel, uint8_t control) {
  ENGINE_WRITE(control_register(channel), control);
  ENGINE_WRITE(control_register(channel) + 1, 0);
}

void write_connection(Channel channel, uint8_t source, uint8_t control) {
  write_source(channel, source);
  write_control(channel, control);
}

// Muted first, so that the channel never hears itself.
void write_idle(Channel channel) {
  write_control(channel, tsw_control::idle);
  write_source(channel, channel.value);
}

void SP_TRAP_TSW(Channel listener, uint8_t source, uint8_t control) {
  CONN1_DATA = control;
  write_connection(listener, source, control);
  if (!TSW_TRACE) return;
  put_cur_time(TimeStamp::new_line);
  rtl_printf("  TSW CONN(%02X)\t[%02X] <- [%02X]", control, listener.value, source);
}

// The map keeps mode and pad apart so that control() can rebuild the byte: pad 3 is stored as 0x70
// and 3, and goes out as 0x73. The pad is not masked here, so callers must pass at most 7; a pad
// of 8 would turn connected into idle.
void connect(Channel listener, Channel talker, uint8_t pad) {
  record(listener, talker, tsw_control::connected);
  tswmap[listener].pad = pad;
  SP_TRAP_TSW(listener, talker.value, tsw_control::connected | pad);
}

// The pad must be cleared here because disconnect_resource keeps it, and control() would add it to
// the idle mode when a borrowed channel is given back.
void disconnect(Channel channel) {
  tswmap[channel].pad = 0;
  disconnect_resource(channel);
}

void connect_resource(Channel listener, Channel talker) {
  record(listener, talker, tsw_control::connected);
  SP_TRAP_TSW(listener, talker.value, tsw_control::connected);
}

void disconnect_resource(Channel channel) {
  record(channel, channel, tsw_control::idle);
  write_idle(channel);
}

std::optional<LocalPort> unshifted_port(SystemPort port) {
  if (port.value >= LocalPort::count) return std::nullopt;
  return LocalPort(port.value);
}

// Only the two rovad card types look at the span mode. A rovad slot in a mode other than these
// four falls out of the switch to the ordinary map.
std::optional<Channel> channel_map_entry(SystemPort port) {
  const auto local = unshifted_port(port);
  if (!local) return std::nullopt;
  const Slot slot = SNO2CARD[*local];
  if (!is_one_of(cardtb[slot], CardType::rovad, CardType::rovad2)) return SNO2CH[*local];
  switch (t1_pri_id_flag_low[slot]) {
    case SpanMode::t1_pri:
    case SpanMode::t1_cas: return SNO2CH_T1[*local];
    case SpanMode::e1_pri:
    case SpanMode::e1_cas: return SNO2CH_E1[*local];
  }
  return SNO2CH[*local];
}

std::optional<Channel> channel_of(SystemPort port) {
  const auto entry = channel_map_entry(port);
  if (!entry) return std::nullopt;
  return addressed(*entry);
}

void ini_tswmap() {
  // Members that are not named become 0, so this also clears the pad and the conference mode.
  for (const Channel channel : all_channels)
    tswmap[channel] = {.source = os::low_byte(channel.value), .mode = tsw_control::idle};
}

void ini_tsw0() {
  for (const PhysicalAddress address : {third_mode_register, mode_register, second_mode_register})
    write_slowly(address, normal_operation);
  for (const Channel channel : all_channels) {
    write_slowly(source_register(channel), channel.value);
    write_slowly(control_register(channel), tsw_control::idle);
    write_slowly(control_register(channel) + 1, 0);
  }

  write_slowly(mode_register, read_back);
  for (const Channel channel : all_channels) {
    // A mismatch only adds its bit, so faults already noted stay, and the loop goes on through the
    // remaining channels.
    if (ENGINE_READ(source_register(channel)) != channel.value)
      RESOURCE_INIT_FAIL |= resource_fault::time_switch;
    spin_steps(20);
  }
  write_slowly(mode_register, normal_operation);
}

void tswTEST() {
  if (selfTSWTestStart == SwitchTest::idle) return;
  // A requested test writes the pattern once and checks it in the same pass. Later passes only
  // read it back, until a mismatch or the console sets the state to idle.
  if (selfTSWTestStart == SwitchTest::requested) {
    selfTSWTestStart = SwitchTest::running;
    for (const Channel channel : all_channels) write_source(channel, test_pattern);
  }

  ENGINE_WRITE(mode_register, read_back);
  for (const Channel channel : all_channels) {
    if (holds_test_pattern(channel)) continue;
    selfTSWTestStart = SwitchTest::idle;
    break;
  }
  ENGINE_WRITE(mode_register, normal_operation);

  constexpr unsigned passes_in_a_column = 16;
  constexpr unsigned passes_in_a_line = 128;
  // Passes 16, 32 and so on print the count, and each multiple of 128 starts a new line, which
  // gives eight counts to a line.
  if (++TswTestCount % passes_in_a_column != 0) return;
  rtl_printf(TswTestCount % passes_in_a_line == 0 ? "\n%08X  " : "%08X  ", TswTestCount);
}

}  // namespace sp
