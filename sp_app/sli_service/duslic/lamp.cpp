#include "sp_app/sli_service/duslic/lamp.h"

#include "sp_app/core/reset_lines.h"
#include "sp_app/sli_service/duslic/channel.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/line_record.h"
#include "sp_app/sli_service/duslic/mailbox.h"
#include "sp_app/sli_service/linechip/message_signal.h"
#include "sp_app/sli_service/station_record.h"

namespace sp::dxt {
namespace {

constinit PolarityCadence dxt_prs_mwi_counter;

bool has_message(Line line) { return porttb[line.port()].mwi_state.has(mwi::waiting); }

bool is_disabled(Line line) { return cache_of(line).dxt_opmode_cmd.mode() == OpMode::disabled; }

// A disabled line is hot, grounded or held open, and neither the lamp nor a reversal may feed it; its return
// to standby asks for them again.
bool is_at_rest(Line line) {
  return !is_ringing(porttb[line.port()]) && !porttb[line.port()].offhook && !is_disabled(line);
}

Status noting_failure(Status status, Line line, const char* name) {
  if (failed(status)) line.print("\r\n[DXT] SLOT:%d LOC:%d CHIP:%d CH:%d Cannot Set %s", name);
  return status;
}

Status send(Line line, CommandCode code, ConstWords payload, const char* name) {
  return noting_failure(DXT_CmdWrite(line, code, payload), line, name);
}

Status send_mode(Line line, OpMode mode, bool lamp) {
  OpModeWord& word = cache_of(line).dxt_opmode_cmd;
  assign_flag(word.value, OpModeWord::message_waiting, lamp);
  word.set_mode(mode);
  return noting_failure(send_operating_mode(line), line, "OPMODE");
}

// The ring generator makes the signal, and needs two of its settings changed for that.
Status light(Line line) {
  const CachedCommands& cache = cache_of(line);
  if (is_one_of(cache.dxt_opmode_cmd.mode(), OpMode::active, OpMode::ring_burst)) return Status::ok;
  if (!is_at_rest(line)) return Status::ok;

  const std::array<uint16_t, 4> lamp_config{0x6FFF, 0x3333, 0x001B, lamp_times(dxt_mwi)};
  auto ring_config = cache.dxt_ring_cfg_cmd;
  ring_config[0] &= ~0x0800;
  ring_config[4] = 0;

  Status status = send(line, command::lamp_config, lamp_config, "MWI Configuration");
  if (!failed(status)) status = send(line, command::ring_config, ring_config, "Ring Config");
  if (failed(status)) return status;
  activity_of(line).ring_config_lent = true;
  return send_mode(line, OpMode::ring_burst, true);
}

Status give_back_ring_config(Line line) {
  const Status status = send(line, command::ring_config, cache_of(line).dxt_ring_cfg_cmd, "Ring Config");
  if (!failed(status)) activity_of(line).ring_config_lent = false;
  return status;
}

// A disabled line is dark already, and stays off.
Status put_out(Line line) {
  CachedCommands& cache = cache_of(line);
  OpModeWord& word = cache.dxt_opmode_cmd;
  const bool rings = word.mode() == OpMode::ring_burst && !(word.value & OpModeWord::message_waiting);
  if (rings) return Status::ok;

  Status status = Status::ok;
  if (is_disabled(line)) {
    assign_flag(word.value, OpModeWord::message_waiting, false);
  } else {
    status = send_mode(line, word.mode() == OpMode::active ? OpMode::active : OpMode::standby, false);
  }
  return failed(status) ? status : give_back_ring_config(line);
}

// One that the chip refused waits for the next trigger.
void switch_lamp(Line line, bool on) {
  if (failed(DXT_MWI_CONTROL(line, on))) activity_of(line).mwi_pending = true;
}

// A lamp that has been put out without its ring configuration given back, because the chip refused it, would
// leave the line ringing with the lamp's settings.
void give_back_refused_ring_config(Line line) {
  const bool lit = cache_of(line).dxt_opmode_cmd.value & OpModeWord::message_waiting;
  if (!activity_of(line).ring_config_lent || lit || !has_room(line, ring_config_words)) return;
  const os::Lock lock(channel_lock(line));
  if (activity_of(line).ring_config_lent) give_back_ring_config(line);
}

// The ring configuration is the longest of the lamp's commands.
void apply_pending_change(Line line) {
  bool& pending = activity_of(line).mwi_pending;
  if (!pending || is_ringing(porttb[line.port()])) return;
  if (!has_room(line, ring_config_words)) return;
  pending = false;
  switch_lamp(line, has_message(line));
}

}  // namespace

Status DXT_MWI_CONTROL(Line line, bool on) {
  const os::Lock lock(channel_lock(line));
  return on ? light(line) : put_out(line);
}

void DXT_PRS_MWI_CONTROL() {
  const auto mode = dxt_prs_mwi_counter.tick(dxt_mwi);
  if (!mode) return;
  for_each_running_line([&mode](Line line) {
    if (!takes_commands(line.chip().module()) || !has_message(line) || !is_at_rest(line) ||
        activity_of(line).closed_unfed)
      return;
    if (failed(DXT_LL_ALM_Line_Mode_Set(line, *mode))) {
      line.print_briefly("\r\n[DXT] SLOT:%d CHIP:%d CH:%d Line Mode Setting Fail.");
    }
  });
}

void message_waiting_changed(Line line) {
  const port_rec& station = porttb[line.port()];
  // A module's lamps and reversals come back when it is brought up again.
  const bool running = takes_commands(line.chip().module());
  const bool on = has_message(line);
  if (shows_messages_by_polarity()) {
    if (!on && running && is_at_rest(line)) switch_line_mode(line, LineMode::standby);
    return;
  }

  if (TRACE_DXT_MWI) {
    rtl_printf("\r\n[SP] 0C_02 Received. tb_ptr->content[bslflg]:0x%02X, tb_ptr->content[intflg]:0x%02X",
               station.port_flags.value, station.line_flags.value);
  }
  if (on && is_ringing(station)) return;
  if (running) {
    switch_lamp(line, on);
  } else {
    activity_of(line).mwi_pending = true;
  }
}

// A disabled line, hot, grounded or held open, is not fed to take the message off it, as it is not fed to put
// out a lamp: it stays off until it comes back.
void hide_waiting_message(Line line) {
  if (!has_message(line)) return;
  if (shows_messages_by_polarity()) {
    if (!is_disabled(line)) switch_line_mode(line, LineMode::standby);
  } else {
    DXT_MWI_CONTROL(line, false);
  }
}

void relight_lamp(Line line) {
  if (has_message(line) && !shows_messages_by_polarity()) switch_lamp(line, true);
}

void relight_lamp_later(Line line) {
  if (!shows_messages_by_polarity()) activity_of(line).mwi_pending |= has_message(line);
}

// A line whose loop is open gets its lamp when the loop is closed again.
void restore_lamps(Module module) {
  for (const HwPort port : ports_of(module)) {
    if (!has_loop_open(porttb[port])) relight_lamp_later(Line(port));
  }
}

}  // namespace sp::dxt

void sp::DXT_MWI_TRIGGER() {
  dxt::for_each_running_line([](dxt::Line line) {
    dxt::give_back_refused_ring_config(line);
    dxt::apply_pending_change(line);
  });
}
