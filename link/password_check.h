#pragma once
// The radio's programming password against the password typed in this run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace krv {

// A radio holds a programming password of at most this many characters.
constexpr std::size_t kRadioPasswordLength = 4;

// The programming password in bytes 12..15 of the 16-byte block at 0x0040; a
// byte 0x00 or 0xFF ends it.
std::string RadioPassword(std::span<const std::uint8_t> passwordBlock);
// A password typed as UTF-8 (the command line) in the single-byte form the
// password window sends (each character its Latin-1 byte); nothing when the
// text is not UTF-8 or holds a character that form lacks.
std::optional<std::string> PasswordBytes(std::string_view utf8);

// Case-sensitive; a radio without a password matches the empty password.
bool PasswordMatches(std::span<const std::uint8_t> passwordBlock,
                     const std::string& enteredPassword);

}  // namespace krv
