// Just enough of a data link for a script to talk Q.931 to an access. It assigns a TEI when asked, sets
// the link up when it has something to say, acknowledges everything, and never repeats a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sim {

class LapdPeer {
 public:
  using Bytes = std::vector<uint8_t>;

  LapdPeer(std::function<void(const Bytes&)> send, std::function<bool()> is_network)
      : send_(std::move(send)), is_network_(std::move(is_network)) {}

  void receive(const Bytes& frame);
  void say(const Bytes& message);
  void broadcast(const Bytes& message);
  void lose_link();
  // Gets the Q.931 message of each I frame that comes in its turn, once.
  void on_message(std::function<void(const Bytes&)> take) { take_ = std::move(take); }

 private:
  enum class Role { command, response };

  void send(Role role, uint8_t sapi, uint8_t tei, Bytes control, const Bytes& information = {});
  void begin_operation();
  void serve_tei_management(const Bytes& frame);

  std::function<void(const Bytes&)> send_;
  std::function<bool()> is_network_;
  std::function<void(const Bytes&)> take_;
  bool established_ = false;
  uint8_t tei_ = 0;
  uint8_t sent_ = 0;  // both as they stand in a control octet, so that they wrap by themselves
  uint8_t received_ = 0;
  std::vector<Bytes> waiting_;
};

}  // namespace sim
