/*
 * Puts libpri at the far end of access 0 and drives it from script commands. A frame from the line
 * goes through `arrived` and `read_frame` into libpri, whose event `report` traces or answers;
 * libpri's own frames leave through `write_frame`. `start` must run before the other commands, as
 * it sets `far_end`. They share `call` and `channel`, which the latest SETUP in either direction
 * sets.
 */
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include <sys/time.h>

extern "C" {
#include <libpri.h>
}

#include "sim/kernel/clock.h"
#include "sim/kernel/trace.h"
#include "sim/peers/isdn_line.h"
#include "sim/script/command.h"
#include "tests/interop/peers.h"

// These take the place of the C library's, so that libpri runs on the virtual clock and the same every time.
extern "C" {

// Splits the virtual time, so 1.25 s gives 1 and 250000.
int gettimeofday(timeval* time, void* /*zone*/) noexcept {
  *time = {sim::now() / seconds(1), sim::now() % seconds(1) / 1000};
  return 0;
}

time_t time(time_t* result) noexcept {
  const time_t now = sim::now() / seconds(1);
  if (result != nullptr) *result = now;
  return now;
}

// A fixed sequence from 12345679 upwards, so values drawn from it repeat from run to run.
long random() noexcept {
  static long last = 0;
  return last += 12345679;
}
}

namespace interop {
namespace {

using sim::trace;
using sim::isdn_line::Frame;
using sim::script::Arguments;

constexpr int check_bytes = 2;

struct pri* far_end = nullptr;
q931_call* call = nullptr;  // the latest
int channel = 1;
Frame arrived;

// The function must return a value. Calls must not nest, since a second `start` would discard the
// stretch under way.
template <class Function, class... Values>
auto timed(Function function, Values... values) {
  libpri_time.start();
  const auto result = function(values...);
  libpri_time.stop();
  return result;
}

// The returned length counts two check bytes that the line's frames lack: a 20-byte frame is
// reported as 22.
int read_frame(struct pri* /*link*/, void* buffer, int /*size*/) {
  std::copy(arrived.begin(), arrived.end(), static_cast<uint8_t*>(buffer));
  return static_cast<int>(arrived.size()) + check_bytes;
}

int write_frame(struct pri* /*link*/, void* buffer, int size) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // Delivering the frame runs the simulator's code, which must not count as libpri's time. The
  // watch restarts only if it was running, so a frame sent from an untimed call does not leave it
  // on.
  const bool timing = libpri_time.stop();
  sim::isdn_line::send_to(0, {bytes, bytes + size - check_bytes});
  if (timing) libpri_time.start();
  // The full size, check bytes included, tells libpri that the whole frame was written.
  return size;
}

// libpri speaks up only when something is amiss.
void complain(struct pri* /*link*/, char* text) {
  const std::string remark = text;
  sim::complain("libpri: %s", remark.substr(0, remark.find('\n')).c_str());
}

void accept_setup(const pri_event_ring& setup) {
  call = setup.call;
  const int offered = setup.channel & 0xFF;
  // The low byte holds the B channel; anything but 1 or 2 falls back to B1, so that later answers
  // name a real channel.
  channel = offered == 1 || offered == 2 ? offered : 1;
  trace("pri setup to '%s' from '%s' %s info '%s'", setup.callednum, setup.callingnum,
        setup.complete != 0 ? "complete" : "open", setup.useruserinfo);
}

// Clears the call that the event names, which need not be the latest one in `call`. `report` runs
// after the timed call that produced its event has returned, so the timing here does not nest.
void complete_clearing(const char* how, const pri_event_hangup& clearing) {
  trace("pri %s cause %d", how, clearing.cause);
  timed(pri_hangup, far_end, clearing.call, clearing.cause);
}

void report(const pri_event* event) {
  if (event == nullptr) return;
  switch (event->e) {
    case PRI_EVENT_RING: return accept_setup(event->ring);
    case PRI_EVENT_INFO_RECEIVED: return trace("pri digits '%s'", event->ring.callednum);
    case PRI_EVENT_SETUP_ACK: return trace("pri setup acknowledged");
    case PRI_EVENT_PROCEEDING: return trace("pri proceeding");
    case PRI_EVENT_RINGING: return trace("pri alerting");
    case PRI_EVENT_ANSWER: return trace("pri connected channel %d", event->answer.channel & 0xFF);
    case PRI_EVENT_HANGUP_REQ: return complete_clearing("disconnected", event->hangup);
    case PRI_EVENT_HANGUP: return complete_clearing("released", event->hangup);
    case PRI_EVENT_HOLD_ACK: return trace("pri held");
    case PRI_EVENT_RETRIEVE_ACK: return trace("pri retrieved channel %d", event->retrieve_ack.channel & 0xFF);
    // Events without a case of their own still show up in the trace, by number.
    default: return trace("pri event %d", event->e);
  }
}

void run_timers() {
  const timeval* const due = pri_schedule_next(far_end);
  // No timer is pending where `due` is null. The due time is comparable with the simulator's
  // because libpri reads the clock functions above.
  if (due != nullptr && seconds(due->tv_sec) + due->tv_usec * 1000 <= sim::now()) {
    report(timed(pri_schedule_run, far_end));
  }
  // Each pass books the next, so an expired timer runs up to 10 ms late.
  sim::after(milliseconds(10), run_timers);
}

void start(const Arguments& a) {
  sim::isdn_line::plug(0, [](const Frame& frame) {
    // libpri fetches frames through `read_frame`, so the frame must be stored before the check.
    arrived = frame;
    report(timed(pri_check_event, far_end));
  });
  pri_set_message(complain);
  pri_set_error(complain);
  // There is no file descriptor, hence -1: the two callbacks carry all frames.
  far_end = pri_new_bri_cb(-1, a.has("ptp"), a.is("side", "network") ? PRI_NETWORK : PRI_CPE,
                           PRI_SWITCH_EUROISDN_E1, read_frame, write_frame, nullptr);
  pri_set_overlapdial(far_end, 1);
  pri_hangup_fix_enable(far_end, 1);
  pri_hold_enable(far_end, 1);
  run_timers();
}

void place_call(const Arguments& a) {
  // Local copies, because libpri takes pointers to mutable characters; they outlive the SETUP
  // built from them.
  std::string called = a.word("called");
  std::string calling = a.word("calling");
  // Kept for the later commands, which pass the same channel.
  channel = 2;
  pri_sr* const setup = pri_sr_new();
  pri_sr_set_channel(setup, channel, 1, 0);
  pri_sr_set_bearer(setup, PRI_TRANS_CAP_SPEECH, PRI_LAYER_1_ALAW);
  pri_sr_set_called(setup, called.data(), PRI_UNKNOWN, a.has("complete"));
  pri_sr_set_caller(setup, calling.data(), nullptr, PRI_NATIONAL_ISDN, PRES_ALLOWED_USER_NUMBER_NOT_SCREENED);
  call = timed(pri_new_call, far_end);
  timed(pri_setup, far_end, call, setup);
  pri_sr_free(setup);
}

}  // namespace

void install_libpri() {
  using sim::script::define;
  define("pri <side:user|network> [ptp]", "plugs libpri into access 0", start);
  define("pri call <called:word> from <calling:word> [complete]", "sends SETUP for B2", place_call);
  // One message per digit, so "123" sends three.
  define("pri dial <digits:word>", "sends INFORMATION for each digit", [](const Arguments& a) {
    for (const char digit : a.word("digits")) timed(pri_information, far_end, call, digit);
  });
  // This and the commands below read `call` and `channel` when they run, so they act on the latest
  // call and need one to exist.
  define("pri more", "asks for digits", [](auto&) { timed(pri_need_more_info, far_end, call, channel, 0); });
  define("pri proceed", "sends CALL PROCEEDING",
         [](auto&) { timed(pri_proceeding, far_end, call, channel, 0); });
  define("pri alert", "sends ALERTING", [](auto&) { timed(pri_acknowledge, far_end, call, channel, 0); });
  define("pri answer", "sends CONNECT", [](auto&) { timed(pri_answer, far_end, call, channel, 0); });
  define("pri hold", "sends HOLD", [](auto&) { timed(pri_hold, far_end, call); });
  define("pri retrieve", "sends RETRIEVE", [](auto&) { timed(pri_retrieve, far_end, call, 0); });
  define("pri hangup <cause>", "clears the call",
         [](const Arguments& a) { timed(pri_hangup, far_end, call, static_cast<int>(a.number("cause"))); });
}

}  // namespace interop
