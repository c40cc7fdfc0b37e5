#pragma once
// Standard output of the command line, checked. Every write to std::cout goes
// through a buffer of its own to descriptor 1; the first write that fails (a
// full disk, /dev/full, a closed descriptor) is remembered with its reason, so
// that the command can end with "write error: <reason>" and exit status 1
// instead of reporting success over lost output. A pipe closed by its reader
// ends the command quietly with status 141, as SIGPIPE ends the coreutils.

#include <ostream>
#include <string>

namespace krv {

// Call first in main: takes over std::cout; makes sure descriptors 0, 1 and 2
// are open (on /dev/null when they were closed, so that no file the program
// opens takes their place; writes to a closed stdout still fail); and lets a
// write to a closed pipe fail with EPIPE instead of ending the program.
void InstallCheckedOutput();

// Flushes std::cout. The reason of the first failed write, or "".
std::string FinishCheckedOutput();

// Where a command's result line goes: standard error when its output file is
// standard output ("-o -", /dev/stdout), so that the output stays as written.
std::ostream& ResultStream(const std::string& output);

// 128 + SIGPIPE: standard output was a pipe whose reader went away.
constexpr int kExitBrokenPipe = 141;

// The exit status of a command whose status was `status`, after the output
// check: on a failed write "write error: <reason>" on stderr, and 1 unless the
// command had failed already; a closed pipe (EPIPE) ends quietly with 141.
int ExitStatusAfterOutput(const char* program, int status);

}  // namespace krv
