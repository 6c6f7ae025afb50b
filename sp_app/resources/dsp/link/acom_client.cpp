#include "sp_app/resources/dsp/link/acom_client.h"

#include "sp_app/resources/dsp/link/acom_io.h"
#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr uint32_t link_fifo_size = 0x28000;
constexpr unsigned open_to_read = rtl_open_nonblocking | rtl_open_read_only;
constexpr unsigned open_both_ways = rtl_open_nonblocking | rtl_open_read_write;

constexpr unsigned handshake_polls = 10;
constexpr unsigned handshake_poll_ms = 1000;
constexpr unsigned channel_start_gap_ms = 100;
constexpr unsigned down_link_poll_ms = 10;
constexpr unsigned channel_poll_ms = 100;
constexpr unsigned bad_frame_pause_ms = 1000;

enum class FrameType : uint8_t { CLIE_START = 0, APIT_OK = 1, dsp_message = 3, no_action = 4 };

// Every record on the two link FIFOs.
struct acom_frame {
  static constexpr uint8_t start_byte = '~';
  static constexpr uint8_t marker = 0x8F;
  static constexpr size_t length_at = 4;
  static constexpr size_t payload_at = 8;

  std::array<uint8_t, payload_at + dsp_msg::size> bytes{};

  acom_frame() = default;
  acom_frame(AcomApp sender, FrameType type, os::ConstBytes payload = {})
      : bytes{start_byte, marker, os::low_byte(os::raw(sender)), os::raw(type)} {
    os::put_le16(bytes, length_at, payload.size());
    os::put_bytes(bytes, payload_at, payload);
  }

  bool well_formed() const { return bytes[0] == start_byte && bytes[1] == marker; }
  FrameType type() const { return FrameType{bytes[3]}; }

  // For the console: the first four bytes, and the length field, which nothing else heeds.
  unsigned head() const { return os::get_be32(bytes, 0); }
  unsigned length() const { return os::get_le16(bytes, length_at); }

  dsp_msg payload() const {
    dsp_msg message;
    os::put_bytes(message.bytes, 0, std::span(bytes).subspan(payload_at));
    return message;
  }
};

// The running client: set by the server's answer, or when the wait for that ends.
acom_app_rec* theapp = nullptr;

void dn_fifo_msg_proc(acom_app_rec& app, const acom_frame& frame) {
  if (!frame.well_formed()) {
    rtl_printf(" [CLIE][%s] client_proc(): Recv INVALID MSG!(header: %08x %04x)\n", app.name, frame.head(),
               frame.length());
    mdelay(bad_frame_pause_ms);
    return;
  }
  switch (frame.type()) {
    case FrameType::dsp_message: app.callbacks.receive(frame.payload()); break;
    case FrameType::APIT_OK:
      rtl_printf(" [CLIE][%s] client_proc(): Recv APIT_OK MSG!(header: %08x %04x)\n", app.name, frame.head(),
                 frame.length());
      theapp = &app;
      break;
    case FrameType::no_action: break;
    default:
      rtl_printf(" [CLIE][%s] client_proc(): INVALID MSG ID(%02x)!(header: %08x %04x)\n", app.name,
                 os::raw(frame.type()), frame.head(), frame.length());
  }
}

void client_proc(void* argument) {
  acom_app_rec& app = *static_cast<acom_app_rec*>(argument);

  const acom_frame start(app.id, FrameType::CLIE_START);
  write_fifo(app.up_link, start.bytes);
  trace_dsp(" [CLIE][%s] client_proc(): Send CLIE_START MSG!(header: %08x %04x)\n", app.name, start.head(),
            start.length());

  while (!rtl_cancelled()) {
    acom_frame frame;
    const int count = read_fifo(app.down_link, frame.bytes);
    if (count > 0) {
      trace_dsp(" [CLIE][%s] client_proc(): Recv Down-link FIFO data  OK!(ret=%d)\n", app.name, count);
      dn_fifo_msg_proc(app, frame);
      continue;
    }
    if (count < 0 && rtl_errno() != RtError::no_data) {
      rtl_printf(" [CLIE][%s] client_proc(): Recv Down-link FIFO data  ERROR!(ret=%d, [%d, %s])\n", app.name,
                 count, os::raw(rtl_errno()), rtl_strerror(rtl_errno()));
    }
    mdelay(down_link_poll_ms);
  }
}

void clie_channel_proc(void* argument) {
  const acom_chan_rec& record = *static_cast<acom_chan_rec*>(argument);
  const acom_app_rec& app = *get_acom_app(record.app);

  while (!rtl_cancelled()) {
    dsp_msg message;
    const int count = read_fifo(record.fifo, message.bytes);
    if (count > 0) {
      trace_dsp(" [CLIE][%s%02d] Recieve ACK OK!(len=%d, FCode=0x%04x)\n", app.name, record.number, count,
                os::raw(message.code()));
      app.callbacks.channel_record(record, message);
      continue;
    }
    if (count < 0 && rtl_errno() != RtError::no_data && rtl_errno() != RtError::try_again) {
      rtl_printf(" [CLIE][%s%02d] clie_channel_proc(): Recieve ACK ERROR!(%d, %s)\n", app.name, record.number,
                 os::raw(rtl_errno()), rtl_strerror(rtl_errno()));
    }
    mdelay(channel_poll_ms);
  }
}

bool open_link(acom_fifo_rec& fifo, unsigned open_flags) {
  if (!create_fifo(fifo, open_flags)) return false;
  rtl_ioctl(fifo.descriptor, rtl_fifo_set_size, link_fifo_size);
  return true;
}

bool start_acom_comm(acom_app_rec& app) {
  if (!open_link(app.up_link, open_both_ways) || !open_link(app.down_link, open_to_read)) return false;
  app.thread = rtl_thread_create({"tDSP_CLIENT"}, client_proc, &app);
  if (!app.thread) {
    rtl_printf(" [CLIE][%s] start_acom_client(): Start client thread ERROR!\n", app.name);
    return false;
  }
  trace_dsp(" [CLIE][%s] start_acom_client(): Start client thread OK!\n", app.name);
  return true;
}

void stop_acom_comm(acom_app_rec& app) {
  stop_thread(app.thread);
  close_fifo(app.down_link);
  close_fifo(app.up_link);
}

void await_server(acom_app_rec& app) {
  for (unsigned polls = 1; !theapp; ++polls) {
    rtl_printf("waiting ..............\n");
    if (polls < handshake_polls) {
      mdelay(handshake_poll_ms);
    } else {
      rtl_printf(" [CLIE][%s]  start_acom_client(): ack is not received (APIT_OK)\n", app.name);
      theapp = &app;
    }
  }
}

void discard_channels() {
  if (!theapp) return;
  for (acom_chan_rec& record : theapp->channels) {
    stop_thread(record.thread);
    sema_reset(record);
    if (rtl_mutex_destroy(record.mutex) < 0) {
      rtl_printf(" [CLIE][%s] discard_channels(): Destroy the mutex of Client channel %02d ERROR!(%s)\n",
                 theapp->name, record.number, rtl_strerror(rtl_errno()));
    }
    close_fifo(record.fifo);
    rtl_printf(" [CLIE][%s] discard_channels(): Client Channel %02d Stops !\n", theapp->name, record.number);
  }
  sema_reset(supervisor_record());
  rtl_mutex_destroy(supervisor_record().mutex);
}

void init_locks(acom_chan_rec& record) {
  rtl_mutex_init(record.mutex);
  sema_reset(record);
}

bool start_channel(acom_chan_rec& record) {
  const char* owner = theapp->name;
  if (!create_fifo(record.fifo, open_both_ways)) {
    rtl_printf(" [CLIE][%s] prepare_channels(): Create Client FIFO (%s)      ERROR!\n", owner,
               record.fifo.path());
    return false;
  }
  trace_dsp(" [CLIE][%s] prepare_channels(): Create Client FIFO (%s)  OK!(%d)\n", owner, record.fifo.path(),
            record.fifo.descriptor);

  init_locks(record);
  record.thread = rtl_thread_create({record.thread_name.data()}, clie_channel_proc, &record);
  if (!record.thread) {
    rtl_printf(" [CLIE][%s] prepare_channels(): Start Client Channel %02d(%02d) thread  ERROR!\n", owner,
               record.number, record.dsp_id);
    return false;
  }
  trace_dsp(" [CLIE][%s] prepare_channels(): Start Client Channel %02d(%02d) thread  OK!\n", owner,
            record.number, record.dsp_id);
  return true;
}

bool prepare_channels() {
  init_locks(supervisor_record());
  for (acom_chan_rec& record : theapp->channels) {
    if (!start_channel(record)) {
      discard_channels();
      return false;
    }
    mdelay(channel_start_gap_ms);
  }
  return true;
}

acom_app_rec* known_app(AcomApp id) {
  acom_app_rec* app = get_acom_app(id);
  if (!app) rtl_printf(" [CLIE] start_acom_client(): INVALID Application ID (%d)!\n", os::raw(id));
  return app;
}

}  // namespace

bool start_acom_client(AcomApp id, AcomCallbacks callbacks) {
  if (id == AcomApp::server) {
    rtl_printf(" [CLIE] start_acom_client(): Do not Start Server as a Client! \n");
    return false;
  }
  acom_app_rec* app = known_app(id);
  if (!app) return false;
  trace_dsp(" [CLIE] start_acom_client(): Start API Client for %s \n", app->name);
  if (!callbacks.receive || !callbacks.channel_record) {
    rtl_printf(" [CLIE] start_acom_client(): NULL CALLBACK function! \n");
    return false;
  }

  app->callbacks = callbacks;
  if (start_acom_comm(*app)) {
    await_server(*app);
    if (prepare_channels()) return true;
  }
  stop_acom_client(id);
  return false;
}

void stop_acom_client(AcomApp id) {
  acom_app_rec* app = known_app(id);
  if (!app) return;
  rtl_printf(" [CLIE] start_acom_client(): Stop API Client for %s \n", app->name);
  stop_acom_comm(*app);
  discard_channels();
  app->callbacks = {};
  theapp = nullptr;
}

int write_server(const dsp_msg& message) {
  if (!theapp) return -1;
  return write_fifo(theapp->up_link, acom_frame(theapp->id, FrameType::dsp_message, message.bytes).bytes);
}

}  // namespace sp
