/*
 * Turns the simulator's command-line words into SimOptions: ParseCliArgs splits them into named
 * values and flags, then each value is checked for range or characters and copied into the
 * identity, fault and device fields. Checks go on after a failure and each overwrites
 * result.error, so the message returned is the last failing one; the caller looks at the error
 * before help or version.
 */
#include "tools/radio_sim/sim_options.h"

#include <charconv>

#include "cli/cli_options.h"

namespace krv::sim {
namespace {

// Decimal, or hexadecimal with "0x".
std::optional<long> ParseNumber(const std::string& text, long low, long high) {
  // A "0x" prefix counts only with a digit after it: "0x" alone is read as decimal and refused at
  // the 'x', and "0xE0" gives 224.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* first = text.data() + (hex ? 2 : 0);
  const char* last = text.data() + text.size();
  long value = 0;
  const auto r = std::from_chars(first, last, value, hex ? 16 : 10);
  // Refused: no digits, a parse error, trailing characters, or a value outside low..high; a
  // leading minus parses but fails any low of 0 or more.
  if (first == last || r.ec != std::errc() || r.ptr != last || value < low || value > high)
    return std::nullopt;
  return value;
}

// Only bytes 0x20 to 0x7E pass, so control characters and any UTF-8 text are refused; an empty
// text passes.
bool IsPlainText(const std::string& text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::string SimUsageText() {
  return "Usage: krv620-radio-sim [OPTIONS]\n"
         "A simulated KRV620 radio on a pseudo-terminal. Prints the device path on\n"
         "stdout (one line) and answers the programming protocol on it until SIGINT or\n"
         "SIGTERM. Every byte received is echoed first, as the programming cable does.\n"
         "\n"
         "Radio:\n"
         "  --model TEXT           model in the identity reply, up to 7 characters (KRV620)\n"
         "  --band CODE            band code, decimal or 0x hex (49)\n"
         "  --firmware TEXT        firmware version, up to 4 characters (V100)\n"
         "  --options BITS         option byte: 0x80 5-Tone, 0x40 2-Tone, 0x20 DTMF,\n"
         "                         0x10 fourth option (0xE0)\n"
         "  --pad BYTE             byte after a short model or version: 0x00 or 0xFF (0x00)\n"
         "  --killed               the radio reports itself killed\n"
         "  --stunned              the radio reports itself stunned\n"
         "  --password TEXT        programming password (up to 4 characters, at 0x004C);\n"
         "                         an empty text removes it\n"
         "  --serial TEXT          serial number in the embedded information, up to 12\n"
         "                         characters (several radios told apart by it)\n"
         "  --state FILE           the radio's memory, kept in FILE: 16384 image bytes,\n"
         "                         then the 16-byte test block (16400 bytes). A missing\n"
         "                         file starts as a new radio of the band. Saved after\n"
         "                         every conversation that wrote, and at exit.\n"
         "\n"
         "Device:\n"
         "  --link PATH            also make PATH a symbolic link to the device\n"
         "  --pace                 send every byte, echo included, at 960 bytes a second\n"
         "                         (9600 baud, 10 bit times a byte)\n"
         "  --quiet                no frame log on stderr\n"
         "  --exit-after N         exit after N conversations ended with END\n"
         "\n"
         "Faults (frames counted from 1 since start):\n"
         "  --drop-reply N         the reply to frame N is lost\n"
         "  --corrupt-checksum N   block reply N carries a wrong checksum\n"
         "  --nak N                refuse every write frame N times before storing it\n"
         "  --no-echo              do not echo (a cable that does not return the bytes)\n"
         "  --stall N              answer N frames, then hang\n"
         "  --noise N              a stray byte comes before the echo of frame N, which\n"
         "                         the radio never hears (no answer, nothing stored)\n"
         "  --flip-after-write ADDR  when a conversation that wrote ends, the byte at ADDR\n"
         "                         changes (memory that does not keep what was written)\n"
         "  --stray-ack N          a stray 06 follows the echo of frame N, which the radio\n"
         "                         never hears (noise where the answer is due)\n"
         "  --stray-ack-at ADDR    the same for every write frame to ADDR\n"
         "  --late-reply N         the reply to frame N comes 350 ms late, after the PC's\n"
         "                         reply timer has run out\n"
         "\n"
         "  -h, --help             this text\n"
         "  --version              the program's version\n"
         "  --                     ends the options\n";
}

SimOptionsResult ParseSimOptions(const std::vector<std::string>& argv) {
  // The first list names options that take a value, the second plain flags.
  const auto args = ParseCliArgs(
      argv,
      {"--model", "--band", "--firmware", "--options", "--pad", "--password", "--serial", "--state",
       "--link", "--exit-after", "--drop-reply", "--corrupt-checksum", "--nak", "--stall",
       "--noise", "--flip-after-write", "--stray-ack", "--stray-ack-at", "--late-reply"},
      {"--killed", "--stunned", "--pace", "--quiet", "--no-echo", "--help", "-h", "--version"});
  SimOptionsResult result;
  SimOptions& o = result.options;
  // Early returns hand back default options together with the error.
  if (!args.error.empty()) return {o, args.error};
  if (!args.positionals.empty()) return {o, "unexpected argument '" + args.positionals[0] + "'"};
  // Help and version are read before the values, but a value error still wins in RunProgram.
  o.help = args.Has("--help") || args.Has("-h");
  o.version = args.Has("--version");

  // An absent option gives nothing and no error; a bad one records the error and also gives
  // nothing, so its field keeps its default.
  auto number = [&](const std::string& name, long low, long high) -> std::optional<long> {
    const auto text = args.Value(name);
    if (!text) return std::nullopt;
    const auto value = ParseNumber(*text, low, high);
    if (!value)
      result.error = name + " takes a number " + std::to_string(low) + ".." + std::to_string(high) +
                     ", not '" + *text + "'";
    return value;
  };
  // Unlike number, a refused text is still returned, so its field is filled even though the error
  // is set.
  auto text = [&](const std::string& name, std::size_t maxLength, bool allowEmpty) {
    const auto value = args.Value(name);
    if (value &&
        (value->size() > maxLength || (!allowEmpty && value->empty()) || !IsPlainText(*value)))
      result.error = name + " takes up to " + std::to_string(maxLength) +
                     " printable ASCII characters, not '" + *value + "'";
    return value;
  };

  if (auto v = text("--model", 7, true)) o.identity.model = *v;
  if (auto v = text("--firmware", 4, true)) o.identity.version = *v;
  // An empty --password stays an engaged optional, which Run passes on to SetProgrammingPassword
  // to clear the password.
  o.password = text("--password", 4, true);
  o.serial = text("--serial", 12, false);
  // Band and option byte fit one byte, so the range 0..255 makes the casts exact; --options 0xE0
  // sets 224.
  if (auto v = number("--band", 0, 255)) o.identity.bandCode = static_cast<std::uint8_t>(*v);
  if (auto v = number("--options", 0, 255)) o.identity.optionBits = static_cast<std::uint8_t>(*v);
  // A value other than 0x00 or 0xFF sets the error but is still stored.
  if (auto v = number("--pad", 0, 255)) {
    if (*v != 0x00 && *v != 0xFF) result.error = "--pad takes 0x00 or 0xFF";
    o.identity.padByte = static_cast<std::uint8_t>(*v);
  }
  o.identity.killed = args.Has("--killed");
  o.identity.stunned = args.Has("--stunned");

  // Counts stop at 1000000000, so the casts to int below never overflow.
  constexpr long kMaxCount = 1000000000;
  if (auto v = number("--drop-reply", 1, kMaxCount)) o.faults.dropReply = static_cast<int>(*v);
  if (auto v = number("--corrupt-checksum", 1, kMaxCount))
    o.faults.corruptChecksum = static_cast<int>(*v);
  // --nak and --stall accept 0, unlike the frame numbers, which count from 1.
  if (auto v = number("--nak", 0, kMaxCount)) o.faults.nakWrites = static_cast<int>(*v);
  if (auto v = number("--stall", 0, kMaxCount)) o.faults.stallAfter = static_cast<int>(*v);
  if (auto v = number("--noise", 1, kMaxCount)) o.faults.noiseBefore = static_cast<int>(*v);
  if (auto v = number("--exit-after", 1, kMaxCount)) o.exitAfter = static_cast<int>(*v);
  o.faults.noEcho = args.Has("--no-echo");
  // Addresses are limited to 0x0000..0x3FFF, the link's address space.
  if (auto v = number("--flip-after-write", 0, 0x3FFF))
    o.faults.flipAfterWrite = static_cast<int>(*v);
  if (auto v = number("--stray-ack", 1, kMaxCount)) o.faults.strayAck = static_cast<int>(*v);
  if (auto v = number("--stray-ack-at", 0, 0x3FFF)) o.faults.strayAckAt = static_cast<int>(*v);
  if (auto v = number("--late-reply", 1, kMaxCount)) o.faults.lateReply = static_cast<int>(*v);

  if (auto v = args.Value("--state")) o.stateFile = *v;
  if (auto v = args.Value("--link")) o.linkPath = *v;
  // --state or --link given an empty text is present yet empty, and is refused here rather than
  // treated as absent.
  if (o.stateFile.empty() && args.Value("--state")) result.error = "--state needs a file name";
  if (o.linkPath.empty() && args.Value("--link")) result.error = "--link needs a path";
  o.pace = args.Has("--pace");
  o.quiet = args.Has("--quiet");
  // The error stays empty only when every check passed.
  return result;
}

}  // namespace krv::sim
