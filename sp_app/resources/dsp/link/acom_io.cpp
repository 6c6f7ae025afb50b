#include "sp_app/resources/dsp/link/acom_io.h"

#include "sp_app/resources/dsp/trace.h"

namespace sp {
namespace {

constexpr const char* title = "CLIE";
constexpr unsigned fifo_mode = 0777;
constexpr unsigned write_retries = 10;
constexpr unsigned retry_pause_ms = 10;

const char* owner_name(const acom_fifo_rec& fifo) {
  const acom_app_rec* app = get_app_by_fifo(fifo);
  return app ? app->name : "";
}

bool make_fifo(const char* owner, const char* path) {
  trace_dsp(" [%s][%s] Deleting the existing FIFO %s\n", title, owner, path);
  rtl_unlink(path);
  if (rtl_mkfifo(path, fifo_mode) >= 0) {
    trace_dsp(" [%s][%s] Make FIFO %s OK!\n", title, owner, path);
  } else if (rtl_errno() == RtError::exists) {
    rtl_printf(" [%s][%s] FIFO %s EXISTS!\n", title, owner, path);
  } else {
    rtl_printf(" [%s][%s] Make FIFO %s ERROR!(%s)\n", title, owner, path, rtl_strerror(rtl_errno()));
    return false;
  }
  return true;
}

}  // namespace

bool create_fifo(acom_fifo_rec& fifo, unsigned open_flags) {
  const char* owner = owner_name(fifo);
  if (!make_fifo(owner, fifo.path())) return false;

  const int descriptor = rtl_open(fifo.path(), open_flags);
  if (descriptor < 0) {
    const RtError error = rtl_errno();
    rtl_printf(" [%s][%s] Open FIFO %s ERROR!(%d, %s)\n", title, owner, fifo.path(), os::raw(error),
               rtl_strerror(error));
    rtl_unlink(fifo.path());
    return false;
  }
  fifo.descriptor = descriptor;
  trace_dsp(" [%s][%s] Open FIFO %s OK!(%d)\n", title, owner, fifo.path(), descriptor);
  return true;
}

void close_fifo(acom_fifo_rec& fifo) {
  if (const int descriptor = fifo.descriptor; descriptor > 0) {
    close_socket(fifo.descriptor);
    trace_dsp(" [%s][%s] FIFO %s Close OK!(%d)\n", title, owner_name(fifo), fifo.path(), descriptor);
  }
  rtl_unlink(fifo.path());
}

int write_fifo(const acom_fifo_rec& fifo, os::ConstBytes record) {
  int result = rtl_write(fifo.descriptor, record);
  if (result >= 0) return result;

  for (unsigned retry = 0; result < 0 && retry < write_retries && mdelay(retry_pause_ms); ++retry) {
    result = rtl_write(fifo.descriptor, record);
  }
  rtl_printf("\r\n[SP FIFO] WRITE TO APIT ERROR.%s", result < 0 ? "" : " BUT RECOVERED.");
  return result;
}

void close_socket(int& descriptor) {
  if (descriptor <= 0) return;
  rtl_close(descriptor);
  descriptor = acom_fifo_rec::closed;
}

void stop_thread(RtThread*& thread) {
  if (!thread) return;
  rtl_thread_cancel(thread);
  rtl_thread_join(thread);
  thread = nullptr;
}

}  // namespace sp
