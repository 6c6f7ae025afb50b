#include "brm_v/appl/cc/call/job.h"

#include "brm_v/appl/cc/call/etsi.h"

namespace brm::call_control {

// Even an access without a variant must be able to turn a call away, so ETSI stands in until one is found.
Job::Job(Msg msg)
    : header(msg->header()),
      event(header.sapi, header.code),
      variant(&ets_variant),
      conn_id(header.conn_id),
      user{header.from, header.sapi} {
  hold(std::move(msg));
}

void Job::hold(Msg msg) {
  received = std::move(msg);
  acu = FieldReader{received->area()};
  if (received->sapi == ns_sapi) ns = NsReader{received->code, received->data()};
}

void Job::turn_to(cc_call_rec& other) {
  call = &other;
  conn_id = other.conn_id;
  user = other.user;
}

}  // namespace brm::call_control
