#include "brm_v/appl/init/entity.h"
#include "brm_v/appl/init/message.h"
#include "brm_v/appl/init/server.h"
#include "brm_v/appl/init/trace.h"

namespace brm {
[[gnu::weak]] void free_buffer(stack_buffer_rec*) {}
[[gnu::weak]] void free_msg(stack_msg*) {}
[[gnu::weak]] void print_trap(unsigned, const char*, int) {}
[[gnu::weak]] Owned<stack_buffer_rec, free_buffer> alloc_buffer() { return {}; }
[[gnu::weak]] Owned<stack_msg, free_msg> alloc_msg(const MsgHeader&) { return {}; }
[[gnu::weak]] void reply(Owned<stack_msg, free_msg>, unsigned char) {}
}  // namespace brm
