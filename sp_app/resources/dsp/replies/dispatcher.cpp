#include "sp_app/resources/dsp/replies/dispatcher.h"

#include "sp_app/resources/dsp/calls.h"
#include "sp_app/resources/dsp/link/acom_io.h"
#include "sp_app/resources/dsp/replies/detection.h"
#include "sp_app/resources/dsp/replies/supervisor.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

void trace_notice(DspChannel channel, const char* name) {
  trace_dsp(" [DSP_MAIN](%02d) ReadData(): Receive a %s indication!\n", channel.value, name);
}

void trace_detection(DspChannel channel, const char* what, const dsp_msg& message) {
  trace_dsp(" [DSP_MAIN](%02d) ReadData(): An %s is detected (Time = 0x%x, %s = 0x%02x)\n", channel.value,
            what, os::get_le32(message.parameters(), 2), what, message.word(0));
}

void read_indication(DspChannel channel, const dsp_msg& message) {
  const acom_chan_rec* record = get_chn_by_chid(message.id());
  if (!record) {
    return trace_dsp(" [DSP_MAIN] ReadData(): pch = NULL when receive indications!(chID=%02d, FCode=%04x)\n",
                     message.id(), os::raw(message.code()));
  }

  using enum FunctionCode;
  switch (message.code()) {
    case event_detected:
      trace_detection(channel, "Event", message);
      return mDSP_EventDetProc(channel, message.word(0));
    case tone_detected:
      trace_detection(channel, "Tone", message);
      return mDSP_ToneDetProc(channel, message.word(0));
    case CND_DONE:
      AckRelease(message.id());
      if (channel != unknown_channel) call_info[channel].cnd_done = true;
      return trace_dsp(" [DSP_MAIN](%02d) ReadData(): Recieve a CND_DONE indication.(Reason Value: %d)\n",
                       channel.value, message.word(0));
    case CNDRXMSG:
      trace_dsp(" [DSP_MAIN](%02d) ReadData(): Recieve a CNDRXMSG indication.\n", channel.value);
      write_fifo(record->fifo, message.bytes);
      return;
    case SYNCDAT:
    case SYNCEOF:
      AckRelease(message.id());
      write_fifo(record->fifo, message.bytes);
      return;
    case channel_acknowledgement: return AckRelease(message.id());
    case FAXSTATE:
      return trace_dsp(" [DSP_MAIN](%02d) ReadData: Receive a FAXSTATE indication.(0x%04X)\n", channel.value,
                       message.word(0));
    case IP_REDIRECT_SRCHDRCHG_IND:
      AckRelease(message.id());
      return trace_notice(channel, "IP_REDIRECT_SRCHDRCHG_IND");
    case CIPHER_SRTP_KEY_SOFT_LIMIT: return trace_notice(channel, "CIPHER_SRTP_KEY_SOFT_LIMIT");
    case CIPHER_SRTP_KEY_HARD_LIMIT: return trace_notice(channel, "CIPHER_SRTP_KEY_HARD_LIMIT");
    case CIPHER_SRTP_MASTER_KEY_MISSING: return trace_notice(channel, "CIPHER_SRTP_MASTER_KEY_MISSING");
    default: return;
  }
}

void read_response(DspChannel channel, const dsp_msg& message) {
  if (message.code() == FunctionCode::CND_STOP) {
    trace_dsp(" [DSP_MAIN](%02d) ReadData(): CND_STOP sent!(Result Code: 0x%04X)\n", channel.value,
              message.status());
  } else if (message.status() != 0) {
    trace_dsp("\n [DSP_MAIN](%02d) ReadData(): Function code [0x%04X] is fail(result=0x%x) \n", channel.value,
              os::raw(message.code()), message.status());
    KeepGoing = false;
  }
  AckRelease(message.id());
}

void trace_monitor_indication(DspChannel channel, const dsp_msg& message) {
  constexpr size_t traced_command_word = 6;
  if (message.message_class() == DspClass::open_diagnostics) {
    trace_dsp(
        " [DSP_MAIN] (%02d)ReadData: Receive a Open Diagnostics Indication!(Alert Ind [0x%04x] Alert Type = "
        "0x%x)\n",
        channel.value, os::raw(message.code()), message.word(0));
  } else if (message.code() == FunctionCode::alert) {
    trace_dsp(" [DSP_MAIN] (%02d)ReadData: Alert Ind!(Type=0x%04x, CPU=0x%02x, Ch=0x%04x, UID=0x%04x )\n",
              channel.value, message.word(0), os::low_byte(message.word(1)), message.word(2),
              message.word(3));
  } else if (message.code() == FunctionCode::COMMAND_TRACE) {
    trace_dsp(" [DSP_MAIN] (%02d)ReadData: COMMAND_TRACE Ind!(Command FCode=0x%04x)\n", channel.value,
              message.word(traced_command_word));
  } else {
    trace_dsp(" [DSP_MAIN] (%02d)ReadData: Unknown Ref Diag Monitor Live Ind!(FCode=0x%04x)\n", channel.value,
              os::raw(message.code()));
  }
}

void read_diagnostics(DspChannel channel, const dsp_msg& message) {
  if (message.type() == DspType::monitor_indication) return trace_monitor_indication(channel, message);
  if (message.type() != DspType::diagnostics_response) {
    return trace_dsp(
        " [DSP_MAIN] (00)ReadData: %s Diagnostices !Unknown Function Code [0x%04x] result = 0x%x\n",
        message.message_class() == DspClass::open_diagnostics ? "Open" : "Ref", os::raw(message.code()),
        message.status());
  }
  if (message.status() != 0) {
    trace_dsp(" [DSP_MAIN] (%02d)ReadData: Open Diagnostices ERROR!(Function Code [0x%04x] result = 0x%x)\n",
              channel.value, os::raw(message.code()), message.status());
    KeepGoing = false;
  }
  AckRelease(message.id());
}

void give_semaphore(const dsp_msg& message) {
  if (acom_chan_rec* record = get_chn_by_chid(message.id())) return sema_give(*record);
  trace_dsp(" [DSP_MAIN] ReadData(): pch = NULL when giving sema!(chID=%02d, CmdCls=%02x, FCode=%04x)\n",
            message.id(), os::raw(message.message_class()), os::raw(message.code()));
}

}  // namespace

void ReadData(const dsp_msg& message) {
  if (message.id() == supervisor_id) return read_supervisor_message(message);

  const DspChannel channel = channel_with_id(message.id());
  switch (message.message_class()) {
    case DspClass::channel:
      if (message.type() == DspType::indication) return read_indication(channel, message);
      if (message.type() == DspType::response) read_response(channel, message);
      break;
    case DspClass::acknowledgement: AckRelease(message.id()); break;
    case DspClass::reference_diagnostics:
    case DspClass::open_diagnostics: read_diagnostics(channel, message); break;
    default:
      trace_dsp(" [DSP_MAIN](%02d) ReadData(): ERROR Unknown CmdCls(=%d) (ch_no=0x%x, vp_chid=0x%x) \n",
                channel.value, os::raw(message.message_class()), channel.value, message.id());
  }
  give_semaphore(message);
}

void clie_resp_proc(const acom_chan_rec& record, const dsp_msg& message) {
  if (message.code() == FunctionCode::CNDRXMSG) return caller_id_handler(DspChannel(record.number), message);
  rtl_printf(" [DSP_MAIN][%-4s%02d] clie_resp_proc() Unknown FCode(0x%04x)\n", owner_name(record),
             record.number, os::raw(message.code()));
}

}  // namespace sp
