// SPDX-License-Identifier: GPL-3.0-or-later
// A helper program of kavctl: runs the commands that need a library a file
// command does without (the serial line, the web, page layout). kavctl starts
// it in its own place with the same arguments.
#include "cli/command.h"

int main(int argc, char** argv) { return kav::cli::run_command(argc, argv); }
