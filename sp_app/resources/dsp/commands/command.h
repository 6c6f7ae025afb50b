// The writer behind every encoder. A command holds the lock of its channel, or of the supervisor, for as
// long as it lives, and is built in the scratch slot that this lock guards:
//
//     return Command(channel, FunctionCode::dtmf_options, index).words(1).send();
//
// Sending never waits for the DSP's answer, so success means only that the server has the command.
#pragma once

#include "os/mutex.h"
#include "sp_app/resources/dsp/dsp_msg.h"

namespace sp {

// Switches show_para on. No console command reaches it; a debugger does.
inline bool apitrace = false;

// The command index of most channel commands.
constexpr uint8_t general_index = 7;

class Command {
 public:
  // To the device.
  explicit Command(FunctionCode code, DspType type = DspType::command, uint8_t index = 0);

  // To a channel, whose entry in call_info takes the index.
  Command(DspChannel channel, FunctionCode code, uint8_t index, DspType type = DspType::command);

  // Parameters, in order. Of each value the low 16 bits travel.
  Command& words(auto... values) {
    (word(static_cast<uint16_t>(values)), ...);
    return *this;
  }
  Command& long_word(uint32_t value) { return words(value >> 16, value); }
  Command& bytes(os::ConstBytes values);
  Command& byte(uint8_t value) { return bytes({&value, 1}); }
  Command& zero_words(size_t count);

  Command& show_para();

  // Pads the parameters to whole words. Sends nothing when they did not fit.
  bool send();

  // The same, and traces this line on a failure.
  [[gnu::format(printf, 2, 3)]] bool send(const char* failure_format, ...);

 private:
  Command(RtMutex& mutex, unsigned slot, DspClass message_class, DspType type, FunctionCode code);
  void word(uint16_t value);
  void address(DspId id, uint8_t index);
  size_t parameter_size() const { return end_ - dsp_msg::parameters_at; }

  os::Lock lock_;
  unsigned slot_;
  dsp_msg& message_;
  size_t end_ = dsp_msg::parameters_at;  // counts on beyond a full message
};

// Writes a finished message to the server. A destroyed channel is refused.
bool SendData(const dsp_msg& message);

}  // namespace sp
