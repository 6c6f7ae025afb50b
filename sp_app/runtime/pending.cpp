#include "platform/modules.h"

int sp::main() { return 0; }
