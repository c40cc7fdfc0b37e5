#pragma once
// The reasons the program adds to its messages (why a save, a port or a
// transfer failed) arise in English where the failure happens, with file
// names and system error texts in them. The Chinese interface shows them in
// Chinese: every phrase of the program's own and the system's usual error
// texts are put into Chinese, names and numbers stay as they are.

#include <string>

namespace krv {

// reason in the language of the interface (languageIndex 2: Chinese).
std::string ReasonText(const std::string& reason, int languageIndex);

}  // namespace krv
