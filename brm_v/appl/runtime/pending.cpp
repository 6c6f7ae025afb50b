#include "platform/modules.h"

int brm::main() { return 0; }
