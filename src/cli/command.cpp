#include "cli/command.h"

namespace kav::cli {

command_list& registry() {
  static command_list commands;
  return commands;
}

}  // namespace kav::cli
