#include "brm_v/appl/init/server.h"

#include "brm_v/appl/init/congestion.h"
#include "brm_v/appl/init/ipc.h"
#include "brm_v/appl/init/locks.h"
#include "brm_v/appl/init/memory.h"
#include "brm_v/appl/init/trace.h"
#include "platform/rtos.h"

namespace brm {

volatile bool server_init_done = false;

namespace {

// Together these bound the server's share of the processor.
constexpr int messages_per_pass = 20;
constexpr Nanoseconds pass_period = milliseconds(50);

struct Server {
  static constexpr size_t board_size = 12;

  uint16_t id = no_server;
  MsgQueue queue;
};

struct EntityDescriptor {
  std::optional<uint8_t> server;
  server_table_entry entry{};
};

constinit std::array<Server, server_nb> p_server;
constinit std::array<EntityDescriptor, last_entity_id - first_entity_id + 1> p_entity_descriptor;

bool is_valid(Entity id) { return os::raw(id) >= first_entity_id && os::raw(id) <= last_entity_id; }

EntityDescriptor descriptor_of(Entity id) {
  return is_valid(id) ? p_entity_descriptor[os::raw(id) - first_entity_id] : EntityDescriptor{};
}

Server* find_server(uint16_t id) {
  for (Server& server : p_server) {
    if (server.id == id) return &server;
  }
  return nullptr;
}

void register_entity(uint8_t server, const server_table_entry& entry) {
  if (!is_valid(entry.id)) {
    print_trap(0x21, "server_init", 3431);
    return;
  }
  if (entity_to_server_access(entry.id)) print_trap(0x22, "server_init", 3437);
  p_entity_descriptor[os::raw(entry.id) - first_entity_id] = {server, entry};
  congestion.announce_on |= entry.congestion_on;
  congestion.announce_off |= entry.congestion_off;
  if (entry.init != nullptr) entry.init();
}

void dispatch(Msg msg) {
  constexpr unsigned cause = 7;
  constexpr const char* diagnostic = "Server function";
  if (const EntityFunction function = get_entity_p_fct(msg->to)) {
    function(std::move(msg));
  } else if (is_valid(msg->to)) {
    rtl_printf("[isdn-appl] Trap cause %x diagnostic %s p_fct==P_NIL\n", cause, diagnostic);
  } else {
    rtl_printf("[isdn-appl] Trap cause %x diagnostic %s R_msg_to = %02x\n", cause, diagnostic,
               os::raw(msg->to));
  }
}

}  // namespace

std::optional<uint8_t> entity_to_server_access(Entity id) { return descriptor_of(id).server; }
EntityFunction get_entity_p_fct(Entity id) { return descriptor_of(id).entry.function; }
uint8_t get_entity_capabilities(Entity id) { return descriptor_of(id).entry.capabilities; }

bool entity_congestion_flag(Entity id, CongestionNews which) {
  const server_table_entry entry = descriptor_of(id).entry;
  return which == CongestionNews::on ? entry.congestion_on : entry.congestion_off;
}

bool server_table_init() {
  for (Server& server : p_server) server.id = no_server;
  p_entity_descriptor.fill({});
  return !mem_alloc(server_nb * Server::board_size, "services_init", 3252).empty();
}

Result server_init(uint16_t id, std::span<const server_table_entry> table) {
  if (id == no_server) return Result::failed;
  {
    const Guard guard(sem_server_init);
    Server* const server = find_server(no_server);
    if (server == nullptr) {
      print_trap(0x20, "server_init", 3420);
      return Result::failed;
    }
    server->id = id;
    for (const server_table_entry& entry : table) register_entity(server - p_server.data(), entry);
  }
  server_init_done = true;
  rtl_printf("\n[ISDN-APPL] SERVER INIT DONE!! \n");
  return Result::ok;
}

void o_send_message(Msg msg) {
  if (!msg) return;
  const auto server = entity_to_server_access(msg->to);
  if (!server) {
    msg_capture(Capture::unserved);
    print_trap(0x23, "o_send_message", 2490);
  } else if (server == entity_to_server_access(msg->from)) {
    msg_capture(Capture::queued);
    p_server[*server].queue.push(std::move(msg));
  } else {
    os_send_message(std::move(msg));
  }
}

void os_send_message(Msg msg) {
  if (!msg) return;
  const auto server = entity_to_server_access(msg->to);
  post_to_server(server ? p_server[*server].id : no_server, std::move(msg));
}

void forward(Msg msg, Entity from, Entity to, uint8_t code) {
  if (!msg) return;
  msg->from = from;
  msg->to = to;
  msg->code = code;
  o_send_message(std::move(msg));
}

void reply(Msg msg, uint8_t code) {
  if (!msg) return;
  const MsgHeader request = msg->header();
  forward(std::move(msg), request.to, request.from, code);
}

Msg receive_message(uint16_t server_id) {
  Server* const server = find_server(server_id);
  if (server == nullptr) return {};
  if (server->queue.empty()) return os_receive_message();
  msg_capture(Capture::dequeued);
  return server->queue.pop();
}

void run_server(uint16_t id) {
  Nanoseconds wake_up = rtl_clock();
  do {
    for (int served = 0; served < messages_per_pass && !rtl_cancelled(); ++served) {
      Msg msg = receive_message(id);
      if (!msg) break;
      dispatch(std::move(msg));
    }
    wake_up += pass_period;
  } while (rtl_sleep_until(wake_up));
}

void server_release() {
  congestion.announce_on = congestion.announce_off = false;  // nobody is left to hear it
  for (Server& server : p_server) server.queue.clear();
  release_posted_messages();
}

}  // namespace brm
