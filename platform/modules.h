// The entries of the two modules. The platform runs each once, in a thread of its own below every
// real-time thread, and waits for it to return when the module is removed. 0 is success.
#pragma once

namespace brm {
int main();
}

namespace sp {
int main();
}
