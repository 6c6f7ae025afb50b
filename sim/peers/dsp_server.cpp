#include "sim/peers/dsp_server.h"

#include "sim/kernel/clock.h"
#include "sim/kernel/files.h"
#include "sim/kernel/trace.h"
#include "sim/script/command.h"

namespace sim::dsp_server {
namespace {

const std::string up_link = "/qp5300/sys/fifo/main/spup_msgq";
const std::string down_link = "/qp5300/sys/fifo/main/spdn_msgq";

void take_frame(std::span<const uint8_t> frame) {
  if (frame[3] != 0) return;
  after(milliseconds(1), [] {
    Record answer{0x7E, 0x8F, 0, 1};
    answer.resize(268);
    if (const auto fifo = Fifo::find(down_link)) fifo->write(answer);
  });
}

}  // namespace

void install() {
  Fifo::on_create([](const std::string& path, Fifo& fifo) {
    if (path == up_link) fifo.add_reader(take_frame);
  });
}

}  // namespace sim::dsp_server
