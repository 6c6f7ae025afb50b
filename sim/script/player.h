// Plays commands on the cabinet and holds the trace against their expectations.
#pragma once

#include <functional>
#include <string>

#include "sim/script/command.h"

namespace sim::script {

// Defines the commands that need no model: time, expectations, loading and platform faults.
void install_player();

// Both throw Failure or BadScript.
void play(const Command& command);
void play(const std::string& line);

// Removes the modules if they are still loaded, and waits until they are gone.
void finish();

// For commands that take time themselves. They throw Failure. After wait(), expectations read on from
// its end; after any other command, from its start.
void wait(Nanoseconds duration);
void expect(Nanoseconds latest, const std::string& pattern, Nanoseconds earliest = 0);

// Whether a model's complaint fails the run.
void set_strict(bool strict);

// Replaces run_until() as the way in which time passes, to tie it to the wall clock.
void set_pace(std::function<void(Nanoseconds deadline)> run);

std::string last_trace_lines();

}  // namespace sim::script
