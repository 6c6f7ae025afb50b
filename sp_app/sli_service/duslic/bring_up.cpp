/*
 * Takes a chip from its boot code to configured lines. BringUp loads firmware, patch, coefficients
 * and event masks in a fixed order and stops at the first failure; the PCM interface and the lines
 * are configured after it by separate calls. What is learnt about a chip, along with its register
 * shadows and progress flags, is kept in dxt_dev, which each bring-up clears first. The recovery
 * functions run the whole sequence unpaced, in the caller's own context.
 */
#include "sp_app/sli_service/duslic/bring_up.h"

#include "sp_app/core/bus.h"
#include "sp_app/core/delays.h"
#include "sp_app/core/port_record.h"
#include "sp_app/sli_service/duslic/channel.h"
#include "sp_app/sli_service/duslic/data/data.h"
#include "sp_app/sli_service/duslic/duslic.h"
#include "sp_app/sli_service/duslic/line_orders.h"
#include "sp_app/sli_service/duslic/mailbox.h"

namespace sp::dxt {
namespace {

constexpr uint8_t patched_revision = 2;
constexpr uint8_t small_image_revision = 3;

constexpr uint16_t fused = 0x0010;          // in Register::boot
constexpr uint16_t self_clearing = 0x0002;  // in Register::configuration
constexpr uint16_t default_interrupts = 0x8001;
constexpr uint16_t default_errors = 0x0B03;

// A running chip keeps its coefficients until its next bring-up.
const bbd_desc* BBD_DATA = &BBD_DATA_KOR_USA;

// Looks up to five times, 2 ms apart, so an unfused chip costs about 10 ms. The answer only
// chooses a trace text; loading goes on alike in both cases.
bool is_fused(Chip chip) {
  constexpr unsigned polls = 5;
  constexpr uint16_t poll_usec = 2000;
  for (unsigned poll = 0; poll < polls; ++poll) {
    if (read_register(chip, Register::boot) & fused) return true;
    delay_usec(poll_usec);
  }
  return false;
}

void trace_revision(Chip chip) {
  const dxt_dev_rec& device = dxt_dev[chip];
  rtl_printf("\r\nDXT Chip Rev : %02X", device.rev_code);
  rtl_printf("\r\nDXT Dev ID : %04X", device.device_id);
  if (!device.cap_asdsp && !device.cap_dtmfr && !device.cap_mwi && !device.cap_as) return;
  chip.print(
      "\r\nDXT slot:%02X loc:%02X chip:%02X FW v%X Capabilities: ASDSP %d, DTMFR %d, MWI %d, AS %d\n\r",
      device.fw_version, device.cap_asdsp, device.cap_dtmfr, device.cap_mwi, device.cap_as);
}

// Revision and capabilities belong to the chip, so they are asked for through channel 0. Nothing
// is stored in dxt_dev when the read fails.
Status DXT_ReadRevision(Chip chip) {
  Reply<3> reply;
  if (const Status status = DXT_CmdRead(Line(chip, 0), command::revision, reply.words); failed(status)) {
    chip.print("\r\n[DXT] SLOT:%02X LOC:%02X CHIP:%02X Revision Read Error. Error Code:%02X",
               os::raw(status));
    return status;
  }
  const auto words = reply.payload();
  dxt_dev_rec& device = dxt_dev[chip];
  // The first word holds two numbers, the revision in its upper 6 bits and the firmware version in
  // the lower 10: 0x0C14 gives revision 3 and version 0x014.
  device.rev_code = words[0] >> 10;
  device.fw_version = words[0] & 0x03FF;
  device.device_id = words[1];
  device.cap_asdsp = words[2] & 0x08;
  device.cap_dtmfr = words[2] & 0x04;
  device.cap_mwi = words[2] & 0x02;
  device.cap_as = words[2] & 0x01;
  if (TRACE_DXT_INITIAL) trace_revision(chip);
  return Status::ok;
}

// The shadow remembers what has been written, so bits set earlier survive when more are added.
void set_bits(Chip chip, Register to, uint16_t& shadow, uint16_t bits) {
  shadow |= bits;
  write_register(chip, to, shadow);
}

void DXT_DefaultRegInit(Chip chip) {
  set_bits(chip, Register::interrupt_enable, dxt_dev[chip].reg8_shadow, default_interrupts);
  set_bits(chip, Register::error_enable, dxt_dev[chip].reg10_shadow, default_errors);
}

// Sets the masks of both channels and of the chip itself, the latter through channel 0. The first
// failed write ends it, and the masks behind it are not sent.
Status DXT_DefaultEvtEnable(Chip chip) {
  struct Enable {
    CommandCode code;
    uint8_t channel;
    uint16_t events;
  };
  static constexpr Enable enables[] = {
      {command::channel_events_a, 0, 0x025C}, {command::channel_events_b, 0, 0x0000},
      {command::channel_events_a, 1, 0x025C}, {command::channel_events_b, 1, 0x0000},
      {command::chip_events_c, 0, 0x0000},    {command::chip_events_d, 0, 0xF8F8},
  };
  for (const Enable& enable : enables) {
    const Status status = DXT_CmdWrite(Line(chip, enable.channel), enable.code, enable.events);
    if (failed(status)) return status;
  }
  return Status::ok;
}

// The watchdog is served between the long steps, since an unpaced run holds up the main loop.
class BringUp {
 public:
  // Both occasions load the same things. They differ in the trace texts, in one extra service of
  // the watchdog and in the pauses around the coefficients, which only a first bring-up makes.
  enum class Occasion { first, recovery };

  BringUp(Chip chip, Pacing pacing, Occasion occasion)
      : chip_(chip), pacing_(pacing), first_(occasion == Occasion::first) {}

  Status run() const {
    // Clears the shadows and flags of the previous run. Without this, pcm_configured would stay
    // set and DXT_PCM_IF_Cfg would refuse the freshly loaded chip with wrong_state.
    dxt_dev[chip_] = {};
    Status status = load_firmware();
    if (!failed(status)) status = load_patch();
    if (!failed(status)) status = set_up();
    if (failed(status) && TRACE_DXT_INITIAL) {
      chip_.print("\r\n[DXT] SLOT:%02X LOC:0x%02X CHIP:%02X DXT_InitChip Fail. Error Code:%02X",
                  os::raw(status));
    }
    return status;
  }

 private:
  Status load_firmware() const {
    WATCHDOG_TOGGLE();
    if (is_fused(chip_)) {
      trace("*** fused device ***\n\r", first_ ? "LOC:" : "LOC;0x");
    } else {
      trace_early("*** unfused device ***\n\r");
    }

    if (first_) trace_early("1st Read Revision Start.");
    // This read is needed before the download, because the revision decides which image fits:
    // revision 3 takes dxt_fw_14, the others dxt_fw.
    if (failed(DXT_ReadRevision(chip_))) return Status::no_revision;

    if (first_) WATCHDOG_TOGGLE();
    trace_early("Download Firmware Start.");
    const os::ConstBytes image = dxt_dev[chip_].rev_code == small_image_revision ? dxt_fw_14 : dxt_fw;
    if (failed(DXT_DwldFirmware(chip_, image, pacing_))) return Status::firmware_failed;

    WATCHDOG_TOGGLE();
    trace_early("2nd Read Revision Start.");
    // Reads again because the version and capabilities now come from the firmware just loaded.
    // load_patch relies on this second answer.
    return failed(DXT_ReadRevision(chip_)) ? Status::no_revision : Status::ok;
  }

  Status load_patch() const {
    // Only revision 2 takes the patch, and only when its firmware reports the ASDSP capability.
    // For other chips having nothing to load is a success.
    if (dxt_dev[chip_].rev_code != patched_revision) return Status::ok;
    trace_early("ASDSP Update Start.");
    return dxt_dev[chip_].cap_asdsp ? DXT_DwldAsDspRAM(chip_, DXT_asdsp_image, pacing_) : Status::ok;
  }

  Status set_up() const {
    WATCHDOG_TOGGLE();
    trace_early("Set Self Clearing Mode.");
    set_bits(chip_, Register::configuration, dxt_dev[chip_].reg6_shadow, self_clearing);
    // Fills the cached command words of both lines without sending them. DXT_Ch_Config and the
    // later line orders change and send these words, so they must hold their defaults by then.
    DXT_InitDevFWData(chip_);

    WATCHDOG_TOGGLE();
    trace_early("Default Register Init Start.");
    DXT_DefaultRegInit(chip_);

    if (first_) pause_if_paced(pacing_);
    trace("BBD Download Start.");
    // The table is the one selected at this moment; a later change of country does not reach this
    // chip until it is brought up again.
    if (failed(DXT_BBD_Download(chip_, *BBD_DATA))) return Status::coefficients_failed;

    WATCHDOG_TOGGLE();
    if (first_) pause_if_paced(pacing_);
    trace("Default Event Enable.");
    if (failed(DXT_DefaultEvtEnable(chip_))) return Status::event_enable_failed;

    trace("Initial Complete.");
    // Reached only when every step has succeeded, so a chip with a failed bring-up never carries
    // this mark.
    dxt_dev[chip_].dev_flags.initialised = true;
    DXT_SetBootConfig(chip_, BootStep::done);
    return Status::ok;
  }

  void trace(const char* step, const char* place_label = "LOC:0x") const {
    if (!TRACE_DXT_INITIAL) return;
    const Module module = chip_.module();
    rtl_printf("\r\n[DXT] SLOT:%02X %s%02X CHIP:%02X %s", module.slot().value, place_label, module.place(),
               chip_.number(), step);
  }

  void trace_early(const char* step) const { first_ ? trace(step, "LOC:") : trace(step); }

  Chip chip_;
  Pacing pacing_;
  bool first_;
};

void announce(Chip chip, const char* text) {
  chip.print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X %s", text);
}

bool succeeded(Status status, Chip chip, const char* step) {
  if (!failed(status)) return true;
  chip.print("\r\n[DXT] SLOT:0x%02X LOC:0x%02X CHIP:0x%02X %s Fail. Error Type:0x%02X", step,
             os::raw(status));
  return false;
}

bool configure_lines(Chip chip) {
  bool sound = true;
  for (const Line line : lines_of(chip)) sound &= !failed(DXT_Ch_Config(line));
  return sound;
}

}  // namespace

Status DXT_InitChip(Chip chip, Pacing pacing) {
  return BringUp(chip, pacing, BringUp::Occasion::first).run();
}

Status DXT_RecoverChip(Chip chip, Pacing pacing) {
  return BringUp(chip, pacing, BringUp::Occasion::recovery).run();
}

// Refuses a second call within one bring-up with wrong_state. Mode and clock are only checked
// here; the word sent is built from the other fields.
Status DXT_PCM_IF_Cfg(Chip chip, const dxt_pcm_if_rec& interface) {
  constexpr uint8_t unsupported_mode = 2;
  constexpr uint8_t unsupported_clock = 6;
  if (interface.mode == unsupported_mode) return Status::pcm_unsupported;
  if (dxt_dev[chip].dev_flags.pcm_configured) return Status::wrong_state;
  if (interface.clock == unsupported_clock) {
    rtl_printf("\r\nUnsupported PCM clock\n\r");
    return Status::pcm_unsupported;
  }

  // With the values of DXT_Chip_Config, bits_10_to_8 gives 0x0100, bits_2_to_0 gives 0x0001 and
  // bit_5_clear leaves bit 5 at zero, so 0x0101 is added to unit_enabled.
  const uint16_t word = unit_enabled | (interface.bits_10_to_8 & 7) << 8 | interface.bit_7 << 7 |
                        interface.bit_6 << 6 | !interface.bit_5_clear << 5 | interface.bit_4 << 4 |
                        interface.bit_3 << 3 | (interface.bits_2_to_0 & 7);
  const Status status = DXT_CmdWrite(Line(chip, 0), command::pcm_interface, word);
  // Set only when the chip has taken the word, so a failed write can be tried again.
  // DXT_LL_PCM_CH_Enable refuses to work until this flag is set.
  dxt_dev[chip].dev_flags.pcm_configured = !failed(status);
  return status;
}

Status DXT_Chip_Config(Chip chip) {
  return DXT_PCM_IF_Cfg(chip,
                        {.mode = 0, .clock = 3, .bit_5_clear = true, .bits_10_to_8 = 1, .bits_2_to_0 = 1});
}

// The steps are chained, so the first failure skips the rest and its status is returned.
Status DXT_Ch_Config(Line line) {
  Status status = Status::ok;
  const auto step = [&](Status result, const char* failure) {
    status = result;
    if (failed(result) && TRACE_DXT_INITIAL)
      line.print("\r\n[DXT] SLOT:%02X LOC:0x%02X CHIP:%02X CH:%02X %s", failure);
    return !failed(result);
  };
  // A port attribute that names no gain level falls back to the default gains.
  const Gains gains = gains_of_level(porttb[line.port()].port_attr).value_or(default_gains);

  if (step(DXT_LL_ALM_Line_Type_Set(line, LineType::fxs), "ALM Line Type Setting Error Fail.") &&
      step(DXT_LL_ALM_Volume_Set(line, gains), "Gain Setting Error.") &&
      step(DXT_DTMF_REC_COEF_SET(line, default_dtmf_level, default_dtmf_twist), "COEF Setting Error.")) {
    // The mode comes last, so the line is fed only once its gains and DTMF coefficients are in
    // place. The line type step has left it disabled, and from there only standby or disabled is
    // accepted.
    step(DXT_LL_ALM_Line_Mode_Set(line, ordered_mode(line)), "ALM Line Mode Setting Error.");
  }
  return status;
}

// Every step is tried, whatever the one before has given.
bool recovery_dxt_sli_chip(Chip chip) {
  WATCHDOG_TOGGLE();
  announce(chip, "INITIAL START.");
  const bool loaded = succeeded(DXT_RecoverChip(chip, Pacing::none), chip, "Chip Basic Initial");
  const bool connected = succeeded(DXT_Chip_Config(chip), chip, "PCM Configuration Setting");
  // Kept in a variable of its own, so that the lines are configured even when loading has failed;
  // inside the && below they would be skipped.
  const bool lines_ready = configure_lines(chip);
  if (loaded && connected) announce(chip, "INITIAL SUCCESS.");
  return loaded && connected && lines_ready;
}

// Unlike the recovery of a single chip, this skips the line set-up of a chip that did not load or
// connect. The other chips are still tried, and one failure makes the result false.
bool recovery_dxt_sli_slot(Module module) {
  if (!is_fitted(module)) return false;
  bool sound = true;
  for (const Chip chip : chips_of(module)) {
    WATCHDOG_TOGGLE();
    announce(chip, "INITIAL START.");
    if (succeeded(DXT_InitChip(chip, Pacing::none), chip, "Chip Basic Initial") &&
        succeeded(DXT_Chip_Config(chip), chip, "PCM Configuration Setting")) {
      sound &= configure_lines(chip);
      announce(chip, "INITIAL SUCCESS.");
    } else {
      sound = false;
    }
  }
  return sound;
}

}  // namespace sp::dxt

// Only changes which tables later work uses and sends nothing itself. Coefficients and gain
// mapping are switched together because both depend on the same line standard, so this has to run
// before the chips are brought up.
void sp::select_duslic_tables(const CountryProfile& country) {
  dxt::BBD_DATA =
      country.line_chips == LineStandard::normal ? &dxt::BBD_DATA_KOR_USA : &dxt::BBD_DATA_COMPLEX;
  dxt::select_gain_mapping(country.line_chips);
}
