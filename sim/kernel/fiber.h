#pragma once

#include <memory>

namespace sim {

// A stack of its own that runs a function in turns with whoever resumes it.
class Fiber {
 public:
  using Body = void (*)();  // must never return

  explicit Fiber(Body body);
  ~Fiber();

  void resume();   // from outside: runs the fiber until it suspends
  void suspend();  // from inside

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace sim
