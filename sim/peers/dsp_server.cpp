/*
 * Plays the server end of a framed link over two FIFOs. Frames from the up link are checked, then
 * either answered with a ready frame or handed to the voice DSP, whose own messages go back framed
 * on the down link. Answers leave after a delay on the virtual clock, and script commands can
 * stretch or withhold the first one.
 */
#include "sim/peers/dsp_server.h"

#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/fields.h"
#include "sim/peers/voice_dsp.h"
#include "sim/script/command.h"

namespace sim::dsp_server {
namespace {

using script::Arguments;

const std::string up_link = "/qp5300/sys/fifo/main/spup_msgq";
const std::string down_link = "/qp5300/sys/fifo/main/spdn_msgq";

constexpr size_t header_size = 8;
constexpr size_t frame_size = header_size + voice_dsp::message_size;
constexpr uint8_t start_byte = 0x7E;
constexpr uint8_t marker = 0x8F;
constexpr uint8_t line_processor = 3;

enum FrameType : uint8_t { client_start = 0, server_ready = 1, dsp_message = 3 };

constexpr Nanoseconds turnaround = milliseconds(1);
// Empty means that a client start gets no answer. It is read when that start arrives, so a script
// has to change it earlier.
std::optional<Nanoseconds> start_delay = turnaround;

// What the client has no room for is lost.
void write_frame(Record frame) {
  // Short frames are filled with zeros and long ones cut, so each write has the one fixed size.
  // The FIFO is looked up only now; without one the frame is dropped.
  frame.resize(frame_size);
  if (const auto fifo = Fifo::find(down_link)) fifo->write(frame);
}

void send(FrameType type, Nanoseconds delay, const Record& payload = {}) {
  // The length field counts the payload alone, low byte first, and not the padding that
  // write_frame() adds: 300 bytes would give 2C 01.
  Record frame{start_byte,
               marker,
               0,
               type,
               static_cast<uint8_t>(payload.size()),
               static_cast<uint8_t>(payload.size() >> 8),
               0,
               0};
  for (const uint8_t byte : payload) frame.push_back(byte);
  // The frame is captured by copy, since this call has returned by the time the delay is over.
  after(delay, [frame] { write_frame(frame); });
}

void take_frame(std::span<const uint8_t> frame) {
  // The size is tested first, so that the indexing here and below stays within the frame.
  if (frame.size() != frame_size || frame[0] != start_byte || frame[1] != marker ||
      frame[2] != line_processor) {
    return complain("dsp server: malformed frame of %zu bytes", frame.size());
  }
  const size_t length = get_le16(frame, 4);
  if (frame[3] == client_start && length == 0) {
    trace("dsp client starts");
    if (start_delay) send(server_ready, *start_delay);
  } else if (frame[3] == dsp_message && length == voice_dsp::message_size) {
    voice_dsp::take_command(frame.last<voice_dsp::message_size>());
  } else {
    complain("dsp server: frame of type %u with length %zu", frame[3], length);
  }
}

}  // namespace

void install() {
  Fifo::on_create([](const std::string& path, Fifo& fifo) {
    // The reader is attached as the FIFO is created, so install() has to run before the client
    // creates its link.
    if (path == up_link) fifo.add_reader(take_frame);
  });
  voice_dsp::install([](const Record& message) { send(dsp_message, turnaround, message); });

  script::define("dsp answers after <delay:time>",
                 "before `load`: the DSP server is slow to accept its client",
                 [](const Arguments& a) { start_delay = a.time("delay"); });
  script::define("dsp answers never", "before `load`: the DSP server does not accept its client",
                 [](const Arguments&) { start_delay.reset(); });
  script::define("dsp frame <frame:bytes>", "the DSP server writes any frame at all, filled up with zeros",
                 [](const Arguments& a) { write_frame(a.bytes("frame")); });
}

}  // namespace sim::dsp_server
