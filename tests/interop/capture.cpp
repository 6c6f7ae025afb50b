/*
 * Collects access 0's D-channel frames from the trace and has tshark decode them on demand.
 * `capture` sees every trace line and appends matching frames to `packets`, which `decode` writes
 * out behind a pcap file header. Nothing empties `packets`, so each `tshark` command reads the run
 * from its beginning.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "sim/kernel/trace.h"
#include "sim/peers/isdn_device.h"
#include "sim/script/command.h"
#include "tests/interop/peers.h"

namespace interop {
namespace {

constexpr uint32_t pcap_magic = 0xA1B2C3D4, pcap_version = 0x00040002, longest_packet = 65535;
constexpr uint32_t linux_lapd = 177;

bool access_is_network = false;
std::string packets;

std::string words(std::initializer_list<uint32_t> values) {
  std::string bytes;
  for (const uint32_t value : values) {
    // Low byte first whatever the host's order: 0xA1B2C3D4 becomes D4 C3 B2 A1, and readers infer
    // the file's byte order from that.
    for (const int shift : {0, 8, 16, 24}) bytes += static_cast<char>(value >> shift);
  }
  return bytes;
}

// The capture is taken at the user side, so that side's frames are the outgoing ones.
void capture(const sim::TraceLine& line) {
  std::istringstream fields(line.text);
  std::string topic, access, direction;
  fields >> topic >> access >> direction;
  if (topic != "dchan" || access != "0" || (direction != "tx" && direction != "rx")) return;
  // A network-side access turns the directions round: its "rx" frames are the user's.
  const bool from_user = (direction == "tx") != access_is_network;
  std::string packet{0, from_user ? '\4' : '\0', 0x20, '\xFD', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30};
  for (unsigned byte = 0; fields >> std::hex >> byte;) packet += static_cast<char>(byte);

  // The size includes the 16 header bytes above, so a 3-byte frame counts 19.
  const auto size = static_cast<uint32_t>(packet.size());
  const auto whole_seconds = static_cast<uint32_t>(line.time / seconds(1));
  const auto microseconds = static_cast<uint32_t>(line.time % seconds(1) / 1000);
  packets += words({whole_seconds, microseconds, size, size}) + packet;
}

// A line for each frame: protocols, summary, calling and called number, cause, and any objection.
void decode() {
  const std::string path = sim::format("capture-%d.pcap", getpid());
  // The temporary stream closes at the end of this statement, so the file is complete before
  // tshark opens it.
  std::ofstream(path, std::ios::binary)
      << words({pcap_magic, pcap_version, 0, 0, longest_packet, linux_lapd}) << packets;
  const std::string command = TSHARK " -n -r " + path +
                              " -T fields -E separator=';' -e frame.protocols -e _ws.col.Info"
                              " -e q931.calling_party_number.digits -e q931.called_party_number.digits"
                              " -e q931.cause_value -e _ws.expert.message";
  FILE* const output = popen(command.c_str(), "r");
  // The leading space skips the previous line's newline; 999 characters leave room for the
  // terminator.
  for (char line[1000]; output != nullptr && std::fscanf(output, " %999[^\n]", line) == 1;) {
    sim::trace("tshark %s", line);
  }
  const bool ran = output != nullptr && pclose(output) == 0;
  // Removed before the throw, so that a failed run leaves no file behind.
  std::remove(path.c_str());
  if (!ran) throw sim::script::Failure("tshark did not run");
}

}  // namespace

void install_capture() {
  sim::isdn_device::on_mode([](unsigned access, bool network) {
    if (access == 0) access_is_network = network;
  });
  sim::on_trace(capture);
  sim::script::define("tshark", "traces tshark's reading of every frame so far",
                      [](const sim::script::Arguments&) { decode(); });
}

}  // namespace interop
