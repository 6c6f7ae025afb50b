// A codec with a station's line on each channel.
#pragma once

#include <deque>

#include "sim/board/codec.h"
#include "sim/board/station_line.h"

namespace sim {

class CodecWithLines : public Codec {
 public:
  CodecWithLines(Card& card, const Wiring& wiring, std::optional<unsigned> place = std::nullopt)
      : Codec(card, wiring, place) {
    for (unsigned channel = 0; channel < wiring.channels; ++channel)
      lines_.emplace_back(card, position(channel));
  }

  void power_changed(bool /*on*/) override {
    for (StationLine& line : lines_) line.power_changed();
  }

 protected:
  StationLine& line(unsigned channel) { return lines_[channel]; }

 private:
  // A deque builds each line in place and does not move it when it grows. StationLine needs this,
  // as it cannot be copied and its socket keeps its address.
  std::deque<StationLine> lines_;
};

}  // namespace sim
