#pragma once
// The command line's standard streams and the console, where the systems
// differ: POSIX descriptors (console_posix.cpp), the Windows console and C
// run-time (console_windows.cpp).

#include <cstddef>
#include <string>
#include <vector>

namespace krv {

// The program's arguments after its name, in UTF-8: on Windows from the wide
// command line, so that a file name in any language arrives whole.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Opens standard input, output and error on the null device where the program
// started with one of them closed, so that no file the program opens takes
// their place; true when standard output was among them. A write to a closed
// pipe then fails (EPIPE) instead of ending the program.
bool OpenMissingStandardStreams();

// Writes to standard output: the bytes written, or -1 with the reason (an
// errno value) in error.
long WriteStandardOutput(const char* data, std::size_t size, int& error);

// Standard error is a terminal (a console window): progress may be redrawn in place.
bool StandardErrorIsTerminal();

}  // namespace krv
