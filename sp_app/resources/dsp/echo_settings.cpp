#include "sp_app/resources/dsp/echo_settings.h"

#include "sp_app/resources/dsp/voice_dsp.h"

namespace sp {
namespace {

constexpr EchoTuning tuning_with(int32_t word_4, int32_t word_5, int32_t word_8) {
  return {0,   0,   0,     1,    word_4, word_5, 0,      32767, word_8, -26028, 400, 80, 1600,
          320, 184, 16384, 1463, 1463,   1843,   -32767, 819,   0,      0,      0,   400};
}

constexpr std::array DEC_Tunning_Parameter_DB{
    EchoTuning{},
    tuning_with(32767, 16384, 14636),
    tuning_with(13520, 23190, 11626),
    tuning_with(8500, 26028, 11626),
};

}  // namespace

bool wants_dual_canceller() {
  return echo_type.tuning != 0 && echo_type.tuning < DEC_Tunning_Parameter_DB.size();
}

void mid_8_subid_B(const mid_msg_rec& msg) {
  echo_type = {msg.data(0), msg.data(1), msg.data(2)};
  if (echo_type.tuning < DEC_Tunning_Parameter_DB.size()) {
    DEC_Tunning_Parameter = DEC_Tunning_Parameter_DB[echo_type.tuning];
  }
}

}  // namespace sp
