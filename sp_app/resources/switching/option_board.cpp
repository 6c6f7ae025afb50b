#include "sp_app/resources/switching/option_board.h"

#include "platform/rtos.h"
#include "sp_app/core/bus.h"
#include "sp_app/core/card_tables.h"
#include "sp_app/resources/switching/receivers.h"
#include "sp_app/resources/switching/switching.h"

namespace sp {
namespace {

// The first two are the relay registers of the two bell ports.
constexpr std::array<PhysicalAddress, option_board_count> OPT_BD_ADDR{0x11C52800, 0x11C52801, 0x11850000};
constexpr std::array<uint8_t, 2> CBELL_BIT{0x40, 0x40};
constexpr unsigned first_bell_record = 2;
os::Bits CBELL_PORT;

constexpr uint8_t sounding = 0x02;  // in port_flags

bool has_misc_board() { return OPT_BD_ID[0] == OptionBoard::misc; }

port_rec* misc_record(unsigned index) {
  return has_misc_board() && index < porttb_misc.size() ? &porttb_misc[index] : nullptr;
}

port_rec* trunk_record(LocalPort local, CardType kind) {
  using enum CardClass;
  const HwPort port = SNO2HNO[local];
  const CardClass hardware = CARDID[port.slot()];
  const bool on_trunk_card = is_one_of(hardware, register_trunk, packed_trunk, qslac8, qslac16) ||
                             (hardware == universal && line_type(port) == CardType::trm);
  return LP_CARD_STS[port.slot()] && on_trunk_card && porttb[port].port_kind == kind ? &porttb[port]
                                                                                     : nullptr;
}

// A port of the misc board takes on the kind that the command needs; a trunk port must have it already.
port_rec* relay_record(const mid_msg_rec& msg, CardType kind, const char* name) {
  const auto port = local_port(msg.port());
  if (!port) return nullptr;
  if (*port < first_misc_port) {
    rtl_printf("\n[SYS] ERROR : %s port number (%02X)", name, port->value);
    return nullptr;
  }
  if (!has_misc_board()) return trunk_record(*port, kind);
  port_rec* record = misc_record(port->value - first_misc_port.value);
  if (record != nullptr) record->port_kind = kind;
  return record;
}

bool orders_sound(const mid_msg_rec& msg) { return msg.data(0) == 0; }

void set_relay(unsigned relay, bool closed) {
  CBELL_PORT.assign(CBELL_BIT[relay], closed);
  ENGINE_WRITE(OPT_BD_ADDR[relay], CBELL_PORT.value);
}

// A bell keeps its on time in cad_phase and its off time in cad_timer.
void step_bell_cadence(unsigned relay, port_rec& bell) {
  if (bell.duration == 0) {
    const bool on = bell.cad_step++ % 2 == 0;
    bell.duration = on ? bell.cad_phase : bell.cad_timer;
    set_relay(relay, on);
  }
  --bell.duration;
}

}  // namespace

void ini_default_func_id() {
  OPT_BD_ID[0] = OptionBoard::misc;
  FUNC_ID[0] = BoardFunction::misc;
}

void ini_func_table() {
  USE_CID_CH.fill(false);
  OPT_BD_MODE.fill(0xFF);
  USE_DTMFR_CH.entries.fill(true);
}

void ini_miscm() {
  CBELL_PORT = {};
  for (unsigned relay = 0; relay < CBELL_BIT.size(); ++relay) set_relay(relay, false);
}

void ini_porttb_misc(unsigned board) {
  constexpr std::array kinds{option_relay_port, steady_relay_port, common_bell_port, steady_relay_port};
  for (unsigned i = 0; i < HwPort::per_slot; ++i) {
    porttb_misc[i].reg_addr = OPT_BD_ADDR[board];
    porttb_misc[i].hno = HwPort(first_misc_port.value + i);
    if (i < kinds.size()) porttb_misc[i].port_kind = kinds[i];
  }
}

OptionBoardCensus option_bd_check() {
  OptionBoardCensus census{};
  const auto note_caller_id = [&](uint8_t& boards, unsigned first_channel) {
    if (census.caller_id + census.crm == 0) census.first_caller_id_channel = first_channel;
    ++boards;
  };
  for (unsigned board = 0; board < option_board_count; ++board) {
    switch (OPT_BD_ID[board]) {
      case OptionBoard::scm: ++census.scm; break;
      case OptionBoard::rcm:
      case OptionBoard::rcm2:
        if (census.rcm++ == 0) census.first_r2_channel = board * 8;
        break;
      case OptionBoard::caller_id: note_caller_id(census.caller_id, board * 14); break;
      case OptionBoard::caller_id2: note_caller_id(census.caller_id, board * 16); break;
      case OptionBoard::crm: note_caller_id(census.crm, board * 16); break;
      case OptionBoard::mfm: ++census.mfm; break;
      case OptionBoard::misc: ++census.misc; break;
      case OptionBoard::none: break;
    }
  }
  return census;
}

void cbell_srv() {
  if (!has_misc_board()) return;
  for (unsigned relay = 0; relay < CBELL_BIT.size(); ++relay) {
    port_rec& port = porttb_misc[first_bell_record + relay];
    const bool requested = port.port_flags.has(sounding);
    if (port.port_kind == common_bell_port && requested && port.cad_pattern != 0) {
      step_bell_cadence(relay, port);
    } else if (is_one_of(port.port_kind, common_bell_port, steady_relay_port)) {
      set_relay(relay, requested);
    }
  }
}

// 08/A: the option relay. This command alone counts the misc board's ports from 0.
void mid_8_subid_A(const mid_msg_rec& msg) {
  const auto port = local_port(msg.port());
  const port_rec* record = port ? misc_record(port->value) : nullptr;
  if (record != nullptr && record->port_kind == option_relay_port)
    PHY_MEMORY_WRITE(board_register::option_relay, msg.data(0) != 0);
}

// 0D/0: paging.
void mid_D_subid_0(const mid_msg_rec& msg) {
  if (port_rec* port = relay_record(msg, steady_relay_port, "page"))
    port->port_flags.assign(sounding, orders_sound(msg));
}

// 0D/1: the common bell, steady or with on and off times in 100 ms ticks.
void mid_D_subid_1(const mid_msg_rec& msg) {
  port_rec* bell = relay_record(msg, common_bell_port, "cbell");
  if (bell == nullptr) return;
  if (orders_sound(msg)) {
    bell->cad_pattern = msg.data(1);
    bell->cad_phase = msg.data(2);
    bell->cad_timer = msg.data(3);
    bell->duration = 0;
    bell->cad_step = 0;
  }
  bell->port_flags.assign(sounding, orders_sound(msg));
}

}  // namespace sp
