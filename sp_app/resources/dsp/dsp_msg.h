// The one message format of the voice DSP: commands, responses, indications and diagnostics.
#pragma once

#include <array>

#include "os/bytes.h"
#include "sp_app/resources/dsp/dsp_channel.h"

namespace sp {

enum class DspClass : uint8_t {
  acknowledgement = 1,
  channel = 2,
  ready = 3,
  statistics = 5,
  device = 6,
  reference_diagnostics = 0xC1,
  open_diagnostics = 0xC2,
};

enum class DspType : uint8_t {
  command = 0,
  query = 1,
  response = 2,
  indication = 3,
  query_response = 4,
  flow_response = 5,
  table_report = 's',
  monitor_indication = 'u',
  diagnostics_response = 'y',
  self_test = 0xD4,
};

enum class FunctionCode : uint16_t {
  // The device
  SUPVSR_READY = 0x0000,
  create_channel = 0x0010,
  destroy_channel = 0x0011,
  SPU_FEATURE_CONTROL = 0x0013,
  arm_code_version = 0x0021,
  GET_DEVICE_TYPE = 0x0031,
  SUPVSR_TDM_ENABLE_BUS_MODE = 0x0405,
  SUPVSR_SETUP_TDM_PARAM = 0x0407,
  SUPVSR_TDM_SELECT_BUS_MODE = 0x0417,
  SET_CONTRY_CODE = 0x041B,
  CP_SET_COUNTRY_CODE_PARAMS = 0x041C,
  SET_MEDIA_HOST = 0x04A0,

  // Its network interface
  ethernet_statistics = 0x0000,
  SET_ETH_HDR = 0x0100,
  ARP_SERVICE_CFG = 0x0105,
  SPECIALPKT_HANDLING_SERVICE_CONFIG = 0x0107,
  IP_SERVICE_CFG = 0x0302,
  IP_ADDRESS = 0x0303,
  ICMP_SERVICE_CFG = 0x0304,
  IP_OPTS = 0x0306,
  IP_REDIRECT_OPTIONS_CFG = 0x0307,
  IP_REDIRECT_SRCHDRCHG_IND = 0x030B,
  IP_ADDRESS_v6 = 0x0310,
  NIF_SELECT = 0x0701,
  NIF_DEFAULT_DEST = 0x0702,
  PKT_DEFAULT_DEST = 0x0703,
  PKT_RULE_CONFIG = 0x0706,
  NIF_TRAFFIC_MGMT = 0x0708,
  SUPVSR_NIF_CLASSIFICATION_MODE = 0x070A,
  SUPVSR_NIF_CLASSIFICATION_RULE = 0x070B,
  MDIO_BUS_WRITE = 0x9330,
  MDIO_BUS_READ = 0x9331,
  MDIO_START_AUTODETECT = 0x9332,

  // A voice channel
  enable_media = 0x8000,
  voice_options = 0x8001,
  dtmf_options = 0x8002,
  digital_gain = 0x8005,
  echo_canceller = 0x8006,
  tone_detected = 0x800D,
  FAXSTATE = 0x8011,
  event_detected = 0x8017,
  channel_country = 0x805A,
  tone_indication = 0x805B,
  rpph_params = 0x8090,
  dual_echo_canceller = 0x80E3,
  dual_echo_tuning = 0x80E4,
  CIPHER_SRTP_KEY_SOFT_LIMIT = 0x8210,
  CIPHER_SRTP_KEY_HARD_LIMIT = 0x8211,
  CIPHER_SRTP_MASTER_KEY_MISSING = 0x8212,
  channel_acknowledgement = 0x8700,
  ip_header = 0x9000,
  ethernet_header = 0x9010,

  // Caller ID
  CND_ON_HOOK_GEN = 0x8039,
  CND_SET_PARAMS = 0x803A,
  CND_OFF_HOOK_GEN = 0x803B,
  CND_STOP = 0x803C,
  CND_DONE = 0x803D,
  CNDRXMSG = 0x80AD,
  cid_detect_params = 0x80AE,
  cid_detect_control = 0x80B1,

  // Playback and recording
  channel_mode = 0x9400,
  SYNCDAT = 0x9402,
  SYNCEOF = 0x9403,
  SET_FLOWCON = 0x9404,

  // The two diagnostics classes
  alert = 0x0000,
  diagnostics_over_csm = 0x0001,
  codec_table = 0x0002,
  diagnostics_over_udp = 0x0004,
  COMMAND_TRACE = 0x00FB,
  tdm_receive_trace = 0x0E00,
  tdm_transmit_trace = 0x0E01,
};

// Fields are little-endian. Some 32-bit values travel as two words instead, the high one first: every one
// among a command's parameters, and in replies those of a classification rule and the diagnostics timestamp.
constexpr uint32_t long_word(os::ConstBytes parameters, size_t at) {
  return uint32_t{os::get_le16(parameters, at)} << 16 | os::get_le16(parameters, at + 2);
}

struct dsp_msg {
  static constexpr size_t size = 260;

  static constexpr size_t id_at = 0;
  static constexpr size_t length_at = 2;
  static constexpr size_t index_at = 3;
  static constexpr size_t class_at = 4;
  static constexpr size_t type_at = 5;
  static constexpr size_t code_at = 6;
  static constexpr size_t wants_ack_at = 8;
  static constexpr size_t parameters_at = 14;

  // The length byte counts from the function code on.
  static constexpr size_t bare_length = parameters_at - code_at;

  std::array<uint8_t, size> bytes{};

  DspId id() const { return os::get_le16(bytes, id_at); }
  uint8_t length() const { return bytes[length_at]; }
  DspClass message_class() const { return DspClass{bytes[class_at]}; }
  DspType type() const { return DspType{bytes[type_at]}; }
  FunctionCode code() const { return FunctionCode{os::get_le16(bytes, code_at)}; }
  bool wants_ack() const { return os::get_le32(bytes, wants_ack_at) != 0; }

  // The whole parameter area, whatever the length byte says.
  os::ConstBytes parameters() const { return std::span(bytes).subspan(parameters_at); }
  uint16_t word(size_t index) const { return os::get_le16(parameters(), 2 * index); }
  uint16_t status() const { return word(0); }  // of a response; 0 is success
};

using DspMessageHandler = void(const dsp_msg& message);
using DspChannelHandler = void(DspChannel channel, const dsp_msg& message);

}  // namespace sp
