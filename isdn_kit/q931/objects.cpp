#include "isdn_kit/q931/objects.h"

#include "brm_v/appl/init/config_records.h"
#include "brm_v/appl/init/memory.h"
#include "platform/rtos.h"

namespace brm {
namespace {

// Sizes on the board.
constexpr size_t end_point_table_size = 36 * access_count;
constexpr size_t access_object_size = 364;
constexpr size_t call_context_size = 172;
constexpr size_t link_context_size = 124;

constexpr uint8_t basic_access = 1;
constexpr uint8_t bus_links = 9;  // eight terminals and the broadcast link
constexpr uint8_t plain_links = 2;

struct AccessObject {
  AccessMode mode = AccessMode::user;
  uint8_t end_point = 0;
  uint8_t links = 0;  // 0 until the access is built; those not in use are kept aside
  uint8_t links_in_use = 0;
};

bool has_end_point_table = false;
std::array<AccessObject, access_count> objects;

bool book(size_t size, unsigned count = 1) {
  for (; count > 0; --count) {
    if (mem_alloc(size, "ns_build_object", 0).empty()) return false;
  }
  return true;
}

bool build(AccessObject& object, os::ConstBytes record) {
  const uint8_t links = record[ns_config_rec::access_kind] == basic_access ? bus_links : plain_links;
  const unsigned calls = record[ns_config_rec::outgoing_calls] + record[ns_config_rec::two_way_calls] +
                         record[ns_config_rec::incoming_calls];
  if (!book(access_object_size) || !book(call_context_size, calls) || !book(link_context_size, links)) {
    return false;
  }
  object.links = links;
  return true;
}

}  // namespace

NsBuildResult ns_build_object(os::Bytes record, bool again) {
  has_end_point_table = has_end_point_table || book(end_point_table_size);
  if (!has_end_point_table) return NsBuildResult::no_memory;
  const uint8_t nai = record[ns_config_rec::access];
  if (nai >= access_count) return NsBuildResult::bad_access;
  AccessObject& object = objects[nai];
  if (again != (object.links != 0)) return NsBuildResult::conflict;
  if (!again && !build(object, record)) return NsBuildResult::no_memory;

  const AccessMode mode{record[ns_config_rec::mode]};
  const bool network = mode == AccessMode::network;
  const uint8_t needed =
      network && record[ns_config_rec::access_kind] == basic_access ? bus_links : plain_links;
  if (needed > object.links) {
    rtl_printf("Configuration not matching for Nai %d current fct %d nsdl %p last saved fct %d nsdl %p\n",
               nai, os::raw(mode), static_cast<void*>(&object), os::raw(object.mode),
               static_cast<void*>(nullptr));
    return NsBuildResult::conflict;
  }

  uint8_t& end_point = record[ns_config_rec::end_point];
  if (network || record[ns_config_rec::several_end_points] == 0 || end_point == 0) end_point = 1;
  object.mode = mode;
  object.end_point = end_point;
  object.links_in_use = needed;
  return NsBuildResult::built;
}

uint8_t ns_links_in_use(uint8_t nai) { return objects[nai].links_in_use; }

bool ns_serves_end_point(uint8_t nai, uint8_t end_point) {
  return objects[nai].mode == AccessMode::network || objects[nai].end_point == end_point;
}

void ns_forget_objects() {
  has_end_point_table = false;
  objects.fill({});
}

}  // namespace brm
