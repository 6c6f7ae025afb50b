/*
 * Drives and reads the line pins of a port's codec channel. Each output is remembered in the port
 * record, so that restore_pins() can repeat it after a codec has lost it.
 */
#include "sp_app/trk_service/qslac/pins.h"

#include "sp_app/trk_service/call_state.h"
#include "sp_app/trk_service/qslac/qslac.h"

namespace sp::trunk {
namespace {

constexpr uint8_t no_current_pin = 0x02;
constexpr uint8_t polarity_pin = 0x08;

constexpr uint8_t write_command = os::raw(CodecCommand::slic_pins);
// Used for the trace only; read_channel() is given the write command's constant.
constexpr uint8_t read_command = write_command + 1;

unsigned channel_of(const port_rec& port) { return port.hno.position() % Qslac::channels; }

void trace_access(const char* purpose, const port_rec& port, uint8_t command, uint8_t data) {
  if (!TRK_REG_VALUE) return;
  rtl_printf("\n%s slac_no = %02X ch = %02X  cmd = %02X  data = %02X", purpose, Qslac::serving(port).chip(),
             1U << channel_of(port), command, data);
}

uint8_t read_pins(const port_rec& port, const char* purpose) {
  uint8_t pins = 0;
  {
    const os::Lock lock = lock_codecs();
    pins = Qslac::serving(port).for_calls().read_channel(channel_of(port), CodecCommand::slic_pins);
  }
  // Traced after the lock is released, so that printing does not hold up other users of the
  // codecs.
  trace_access(purpose, port, read_command, pins);
  return pins;
}

// The caller must hold the codec lock.
void write_pins(port_rec& port, uint8_t output) {
  Qslac::serving(port).for_calls().write_channel(channel_of(port), CodecCommand::slic_pins, output);
  port.told_line = output;
  port.told.set(told_flag::line);
  if (output == os::raw(SlicOutput::loop_closed)) port.told.set(told_flag::seized);
}

}  // namespace

void slac_control(port_rec& port, SlicOutput output) {
  {
    const os::Lock lock = lock_codecs();
    write_pins(port, os::raw(output));
  }
  trace_access("SLAC", port, write_command, os::raw(output));
}

// Takes no lock itself. After a bring-up cut_calls() clears the line flag, so an output from
// before it is not put back.
void restore_pins(port_rec& port) {
  if (port.told.has(told_flag::line)) write_pins(port, port.told_line);
}

// True while the pin reads low; the polarity check below is true while its pin reads high.
bool slac_batt_check(const port_rec& port) { return (read_pins(port, "BATT") & no_current_pin) == 0; }
bool slac_prs_detect(const port_rec& port) { return (read_pins(port, "PRS") & polarity_pin) != 0; }

}  // namespace sp::trunk
