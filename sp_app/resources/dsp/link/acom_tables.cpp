#include "sp_app/resources/dsp/link/acom_tables.h"

#include <cstring>

namespace sp {
namespace {

// The text with the two digits of a number in place of "##".
template <size_t Size>
constexpr std::array<char, Size> numbered(const char* pattern, unsigned number = 0) {
  std::array<char, Size> text{};
  for (size_t i = 0; pattern[i] != '\0'; ++i) {
    const unsigned digit = pattern[i + 1] == '#' ? number / 10 : number % 10;
    text[i] = pattern[i] == '#' ? '0' + digit : pattern[i];
  }
  return text;
}

constexpr acom_fifo_rec fifo_named(const char* pattern, unsigned number = 0) {
  return {numbered<sizeof(acom_fifo_rec::name)>(pattern, number)};
}

constexpr acom_chan_rec channel_row(DspChannel channel) {
  const uint16_t number = channel.value;
  if (voice_mail_dsp_channels.contains(channel)) return {AcomApp::voice_mail, number, number};
  if (!sp_dsp_channels.contains(channel)) return {AcomApp::media_gateway, number, number};
  return {AcomApp::sp, number, number, fifo_named("/qp5300/sys/fifo/main/sp##_msgq", number),
          numbered<sizeof(acom_chan_rec::thread_name)>("tDSP_CH##", number)};
}

// The supervisor, and then the channels by number.
constinit auto ci = [] {
  std::array<acom_chan_rec, 1 + DspChannel::count> rows{{{AcomApp::server, supervisor_id, supervisor_id}}};
  for (const DspChannel channel : all_dsp_channels) rows[1 + channel.value] = channel_row(channel);
  return rows;
}();

constinit std::array<acom_app_rec, 5> ai{{
    {AcomApp::server, "SERV", {&ci[0], 1}},
    {AcomApp::media_gateway, "MGI", {&ci[1], 8}},
    {AcomApp::voice_mail, "VMS", {&ci[9], 4}},
    {AcomApp::sp,
     "SP",
     {&ci[13], 16},
     fifo_named("/qp5300/sys/fifo/main/spup_msgq"),
     fifo_named("/qp5300/sys/fifo/main/spdn_msgq")},
    {AcomApp::network, "NETE"},
}};

}  // namespace

acom_chan_rec& pchinfo(DspChannel channel) { return ci[1 + channel.value]; }
acom_chan_rec& supervisor_record() { return ci[0]; }

acom_app_rec* get_acom_app(AcomApp id) { return os::raw(id) < ai.size() ? &ai[os::raw(id)] : nullptr; }

acom_chan_rec* get_chn_by_chid(DspId id) {
  if (id == no_dsp_id) return nullptr;
  for (acom_chan_rec& record : ci) {
    if (record.dsp_id == id) return &record;
  }
  return nullptr;
}

const acom_app_rec* get_app_by_fifo(const acom_fifo_rec& fifo) {
  if (fifo.name[0] == '\0') return nullptr;
  const auto is_it = [&](const acom_fifo_rec& other) { return std::strcmp(fifo.path(), other.path()) == 0; };
  for (const acom_app_rec& app : ai) {
    if (is_it(app.up_link) || is_it(app.down_link)) return &app;
  }
  for (const acom_chan_rec& record : ci) {
    if (is_it(record.fifo)) return get_acom_app(record.app);
  }
  return nullptr;
}

}  // namespace sp
