#include "brm_v/appl/init/utility.h"

namespace brm {
namespace {

uint32_t random_state = 1;

}  // namespace

void stack_srand(uint32_t seed) { random_state = seed; }

uint16_t stack_rand() {
  random_state = random_state * 1103515245 + 12345;
  return random_state >> 16 & 0x7FFF;
}

size_t move_str_far(os::Bytes target, os::ConstBytes source) {
  if (target.empty() || source.empty()) return 0;
  size_t length = 0;
  for (; length + 1 < target.size() && length < source.size() && source[length] != 0; ++length) {
    target[length] = source[length];
  }
  target[length] = 0;
  return length + 1;
}

void memset_far(os::Bytes target, uint8_t value) {
  for (uint8_t& byte : target) byte = value;
}

size_t memcmp_far(os::ConstBytes first, os::ConstBytes second) {
  size_t same = 0;
  while (same < first.size() && same < second.size() && first[same] == second[same]) ++same;
  return first.size() - same;
}

int strcmp_far(const char* first, const char* second) {
  for (; *first != 0 && *first == *second; ++first) ++second;
  return static_cast<uint8_t>(*first) - static_cast<uint8_t>(*second);
}

}  // namespace brm
