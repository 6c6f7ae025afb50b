// The commands that have a file of their own. All answers go to the line processor's console, none to the MP.
#pragma once

#include "sp_app/maintenance/console/command_line.h"

namespace sp::console {

constexpr const char* prompt = "\r\nSP CLI> ";

void help_command();

void run_duslic_command(const CommandLine& line);   // DXT
void set_direct_gains(const CommandLine& line);     // DGV
void run_vinetic_command(const CommandLine& line);  // VXT

}  // namespace sp::console
