#include "sp_app/resources/dsp/replies/supervisor.h"

#include <algorithm>

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/commands/device_commands.h"
#include "sp_app/resources/dsp/commands/network_commands.h"
#include "sp_app/resources/dsp/link/acom_tables.h"
#include "sp_app/resources/dsp/replies/diagnostics.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

using enum FunctionCode;

bool failed(const dsp_msg& message) {
  if (message.status() == 0) return false;
  KeepGoing = false;
  return true;
}

void channel_created(const dsp_msg& message) {
  const DspId id = message.word(1);
  const DspChannel channel(message.word(2));
  if (failed(message)) {
    return trace_dsp("\n [DSP_MAIN] ReadData(): Channel creation is fail(ChID = 0x%x, ChNo = 0x%x)\n",
                     message.status(), id);
  }
  if (all_dsp_channels.contains(channel)) call_info[channel].dsp_id = pchinfo(channel).dsp_id = id;
  if (channel.value != id) {
    rtl_printf("[CLIE] ReadData(): Channel mismatch !!(ch_no = 0x%x, vpchid = 0x%x) \n", channel.value, id);
  }
}

void channel_destroyed(const dsp_msg& message) {
  const DspId id = message.word(1);
  if (failed(message)) {
    trace_dsp(" [DSP_MAIN] ReadData(): Channel destroy is fail(status = 0x%x, ChID = 0x%x) \n",
              message.status(), id);
  } else if (acom_chan_rec* record = get_chn_by_chid(id)) {
    record->dsp_id = no_dsp_id;
  } else {
    trace_dsp(" [DSP_MAIN] ReadData(): pch = NULL when destroy channel!(chID=%02d)\n", id);
  }
}

void store_version(const dsp_msg& message) {
  const os::ConstBytes text =
      message.parameters().first(std::min<size_t>(message.length(), ARM_CODE_VERSION.size()));
  ARM_CODE_VERSION = {};
  std::copy(text.begin(), text.end(), ARM_CODE_VERSION.begin());
}

void trace_device_type(const dsp_msg& message) {
  trace_dsp(" [DSP_MAIN] ReadData(): Current Device type is : %s (0x%04X)\n",
            get_device_name(message.word(0)), message.word(0));
}

template <class Result>
void answer_query(Result* asker, const Result& result, const char* query) {
  KeepGoing = asker != nullptr;
  if (!asker) return trace_dsp(" [DSP_MAIN] ReadData(): Buffer not assigned for receiving %s!\n", query);
  *asker = result;
}

void store_classification_mode(const dsp_msg& message) {
  trace_dsp(" [DSP_MAIN] ReadData(): NIF_CLSF_MODE_QUERY mode=0x%x [TCI(0)/TOS(1)/RangeMatch(2)] \n",
            message.word(0));
  answer_query(pclsf_mode, message.word(0), "NIF_CLSF_MODE_QUERY");
}

ClassificationRule tran_nif_clsf_rule(os::ConstBytes data) {
  ClassificationRule rule{};
  size_t at = os::put_bytes(rule.head, 0, data);
  for (uint32_t& value : rule.values) {
    value = long_word(data, at);
    at += sizeof value;
  }
  os::put_bytes(rule.tail, 0, data.subspan(at));
  return rule;
}

void store_classification_rule(const dsp_msg& message) {
  answer_query(pclsf_rule, tran_nif_clsf_rule(message.parameters()), "NIF_CLSF_RULE_QUERY");
}

void store_mdio_word(const dsp_msg& message) {
  if (!failed(message)) return answer_query(pmdio_rd, message.word(3), "MDIO_BUS_READ");
  trace_dsp(" [DSP_MAIN] ReadData(): MDIO_BUS_READ ERROR!(result = 0x%x)\n", message.status());
}

void check_tone_set(const dsp_msg& message) {
  if (!failed(message)) return;
  rtl_printf(" [DSP_MAIN] ReadData: CP_SET_COUNTRY_CODE_PARAMS ERROR!(result = 0x%x)\n", message.status());
}

void print_codec_table(const dsp_msg& message) {
  const size_t size = std::max<size_t>(message.length(), dsp_msg::bare_length) - dsp_msg::bare_length;
  show_irm_spuconvtable_resp(message.parameters(), size);
}

void print_alert(const dsp_msg& message) {
  constexpr size_t register_at = 16;
  rtl_printf(" [DSP_MAIN] ReadData: Alert Ind!(Type=0x%04x, CPU=0x%02x, Ch=0x%04x, UID=0x%04x, Reg=0x%x )\n",
             message.word(0), os::low_byte(message.word(1)), message.word(2), message.word(3),
             os::get_le32(message.parameters(), register_at));
}

void print_statistics(const dsp_msg& message) { ethstatPrint(message.parameters()); }

void self_test_done(const dsp_msg& message) {
  trace_dsp("Received Supervisor ready\n");
  DspSelfTest = message.status();
  trace_dsp("############### DspSelfTest = 0x%x ###############\n", DspSelfTest);
  KeepGoing = true;
}

void supervisor_ready(const dsp_msg& message) {
  KeepGoing = message.status() == 0;
  trace_dsp(" [DSP_MAIN] ReadData: Receive SUPVSR_READY %s!(Param1 = 0x%04x, Param2 = 0x%04x)\n",
            message.status() == 0 ? "OK" : "Error", message.status(), message.word(1));
}

struct Kind {
  DspClass message_class;
  DspType type;
};

constexpr Kind response{DspClass::device, DspType::response};
constexpr Kind query_response{DspClass::device, DspType::query_response};
constexpr Kind open_response{DspClass::open_diagnostics, DspType::diagnostics_response};
constexpr Kind reference_response{DspClass::reference_diagnostics, DspType::diagnostics_response};

// A message has a handler, or else only a status, whose failure is traced under a name.
struct Reply {
  Kind kind;
  FunctionCode code;
  DspMessageHandler* handler = nullptr;
  const char* name = nullptr;
  enum class Wording : uint8_t { error, bus_error, is_fail } wording = Wording::error;
};

constexpr Reply is_fail(FunctionCode code, const char* name) {
  return {response, code, nullptr, name, Reply::Wording::is_fail};
}
constexpr Reply bus_error(FunctionCode code, const char* name) {
  return {response, code, nullptr, name, Reply::Wording::bus_error};
}
constexpr Reply error(FunctionCode code, const char* name, Kind kind = response) {
  return {kind, code, nullptr, name};
}

constexpr Reply replies[] = {
    {response, create_channel, channel_created},
    {response, destroy_channel, channel_destroyed},
    {response, CP_SET_COUNTRY_CODE_PARAMS, check_tone_set},
    {response, MDIO_BUS_READ, store_mdio_word},
    {query_response, arm_code_version, store_version},
    {query_response, GET_DEVICE_TYPE, trace_device_type},
    {query_response, SUPVSR_NIF_CLASSIFICATION_MODE, store_classification_mode},
    {query_response, SUPVSR_NIF_CLASSIFICATION_RULE, store_classification_rule},
    {{DspClass::reference_diagnostics, DspType::table_report}, codec_table, print_codec_table},
    {{DspClass::reference_diagnostics, DspType::monitor_indication}, alert, print_alert},
    {{DspClass::statistics, DspType::command}, ethernet_statistics, print_statistics},

    is_fail(SPU_FEATURE_CONTROL, "SPU_FEATURE_CONTROL"),
    is_fail(NIF_SELECT, "NIF_SELECT"),
    is_fail(NIF_DEFAULT_DEST, "NIF_DEFAULT_DEST"),
    is_fail(PKT_DEFAULT_DEST, "PKT_DEFAULT_DEST"),
    is_fail(PKT_RULE_CONFIG, "PKT_RULE_CONFIG"),
    is_fail(NIF_TRAFFIC_MGMT, "NIF_TRAFFIC_MGMT"),
    is_fail(SUPVSR_NIF_CLASSIFICATION_MODE, "SUPVSR_NIF_CLASSIFICATION_MODE"),
    is_fail(SUPVSR_NIF_CLASSIFICATION_RULE, "SUPVSR_NIF_CLASSIFICATION_RULE"),

    bus_error(MDIO_BUS_WRITE, "MDIO_BUS_WRITE"),
    bus_error(MDIO_START_AUTODETECT, "MDIO_START_AUTODETECT"),

    error(SUPVSR_TDM_SELECT_BUS_MODE, "SUPVSR_TDM_SELECT_BUS_MODE"),
    error(SUPVSR_TDM_ENABLE_BUS_MODE, "SUPVSR_TDM_ENABLE_BUS_MODE"),
    error(SUPVSR_SETUP_TDM_PARAM, "SUPVSR_SETUP_TDM_PARAM"),
    error(SET_ETH_HDR, "SET_ETH_HDR"),
    error(IP_SERVICE_CFG, "IP_SERVICE_CFG"),
    error(IP_ADDRESS, "IP_ADDRESS"),
    error(ARP_SERVICE_CFG, "ARP_SERVICE_CFG"),
    error(ICMP_SERVICE_CFG, "ICMP_SERVICE_CFG"),
    error(SPECIALPKT_HANDLING_SERVICE_CONFIG, "SPECIALPKT_HANDLING_SERVICE_CONFIG"),
    error(IP_OPTS, "IP_OPTS"),
    error(IP_ADDRESS_v6, "IP_ADDRESS_v6"),
    error(IP_REDIRECT_OPTIONS_CFG, "IP_REDIRECT_OPTIONS_CFG"),
    error(SET_CONTRY_CODE, "SET_CONTRY_CODE"),
    error(SET_MEDIA_HOST, "SET_MEDIA_HOST"),

    error(diagnostics_over_udp, "Set Open Diagnostices over IP/UDP", open_response),
    error(diagnostics_over_csm, "Set Open Diagnostices over CSM", open_response),
    error(COMMAND_TRACE, "Set Open/Ref Command Trace on SUPVSR_CHNL", open_response),
    error(COMMAND_TRACE, "Set Open/Ref Command Trace on SUPVSR_CHNL", reference_response),
    error(tdm_receive_trace, "Set TDM RX on SUPVSR_CHNL", open_response),
    error(tdm_receive_trace, "Set TDM RX on SUPVSR_CHNL", reference_response),
    error(tdm_transmit_trace, "Set TDM TX on SUPVSR_CHNL", open_response),
    error(tdm_transmit_trace, "Set TDM TX on SUPVSR_CHNL", reference_response),
};

void trace_failure(const Reply& reply, uint16_t status) {
  switch (reply.wording) {
    case Reply::Wording::error:
      return trace_dsp(" [DSP_MAIN] ReadData: %s ERROR!(result = 0x%x)\n", reply.name, status);
    case Reply::Wording::bus_error:
      return trace_dsp(" [DSP_MAIN] ReadData(): %s ERROR!(result = 0x%x)\n", reply.name, status);
    case Reply::Wording::is_fail:
      return trace_dsp(" [DSP_MAIN] ReadData(): %s is fail(status = 0x%x) \n", reply.name, status);
  }
}

void read_reply(const dsp_msg& message) {
  if (message.message_class() == DspClass::ready && message.code() == SUPVSR_READY)
    return supervisor_ready(message);

  for (const Reply& reply : replies) {
    if (reply.kind.message_class != message.message_class() || reply.kind.type != message.type() ||
        reply.code != message.code()) {
      continue;
    }
    if (reply.handler) return reply.handler(message);
    if (failed(message)) trace_failure(reply, message.status());
    return;
  }
  trace_dsp(" [DSP_MAIN] ReadData: Unknown cls(=%d), type(=%d), fc(=0x%x)!!!\n",
            os::raw(message.message_class()), os::raw(message.type()), os::raw(message.code()));
}

}  // namespace

void read_supervisor_message(const dsp_msg& message) {
  if (message.message_class() == DspClass::ready && message.type() == DspType::self_test) {
    return self_test_done(message);
  }
  read_reply(message);
  AckRelease(supervisor_id);
}

}  // namespace sp
