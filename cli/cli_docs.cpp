/*
 * Builds the man page and the bash completion of krv620-cli from the commands themselves.
 * DescribeCliCommands runs each command with "--help" while std::cout writes into a string and
 * RecordCliOptions collects the value and flag options its parser takes. It then scans that help
 * text for value names, choice lists, subcommands and the options each subcommand's usage names.
 * CliManPage and CliBashCompletion only read the resulting CliVerbDoc list, so DescribeCliCommands
 * has to run first and its result is passed to both.
 */
#include "cli/cli_docs.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "cli/cli_options.h"
#include "cli/commands.h"

namespace krv {
namespace {

// One or two examples per command for the man page; a command without any
// shows its first usage line.
// clang-format off
const std::map<std::string, std::vector<std::string>> kExamples = {
    {"new", {"krv620-cli new --band 49 -o shop.dat"}},
    {"show", {"krv620-cli show shop.dat --json > shop.json"}},
    {"encode", {"krv620-cli encode shop.dat -o shop.img"}},
    {"decode", {"krv620-cli decode radio.img --band 49 -o radio.dat"}},
    {"export", {"krv620-cli export shop.dat -o shop.yaml"}},
    {"import", {"krv620-cli import shop.yaml -o shop.dat"}},
    {"set", {"krv620-cli set shop.dat channels.2.rxFrequency=462.55 channels.2.name=GATE -o gate.dat"}},
    {"diff", {"krv620-cli diff old.dat new.dat"}},
    {"check", {"krv620-cli check shop.dat && krv620-cli write --port ttyUSB0 --yes shop.dat"}},
    {"csv-export", {"krv620-cli csv-export shop.dat --format chirp -o channels.csv"}},
    {"csv-import", {"krv620-cli csv-import channels.csv shop.dat --format chirp -o shop2.dat"}},
    {"read", {"krv620-cli read --port ttyUSB0 --yes -o radio.dat"}},
    {"write", {"krv620-cli write --port /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 --yes shop.dat",
               "for f in fleet/*.dat; do krv620-cli write --port ttyUSB0 --yes \"$f\" || break; done"}},
    {"info", {"krv620-cli info --port ttyUSB0 --json"}},
    {"ports", {"krv620-cli ports"}},
    {"tuning", {"krv620-cli tuning read --port ttyUSB0 --ted radio.ted"}},
    {"report", {"krv620-cli report shop.dat -o shop.pdf --language zh --page a4"}},
    {"production", {"krv620-cli production shop.dat --sections all -o shop.EPM"}},
};
// clang-format on

// Options that are two names of one option, in the commands' common parsing.
const std::map<std::string, std::string> kAliases = {{"-o", "--output"}, {"-h", "--help"}};

// Empty parts are dropped: "a,,b" gives {"a", "b"} and an empty text gives nothing.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Letters, digits, '-' and '_' count as part of an option name, so a match that such a character
// borders is taken as part of a longer word.
bool IsWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The value an option is shown with in the help text: "DEV" of "--port DEV".
std::string ValueName(const std::string& help, const std::string& option) {
  // Each occurrence of the option is tried in turn and the first that qualifies wins. Example:
  // help "[--port DEV]" and option "--port": at 1, end 7, help[7] is ' ', the scan stops at ']'
  // and the value is "DEV".
  for (std::size_t at = help.find(option); at != std::string::npos;
       at = help.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    // A match must start a word: "-o" inside "--output" follows a '-' and is rejected.
    const bool starts = at == 0 || !IsWordCharacter(help[at - 1]);
    // A space or '=' must follow the option, with at least one character after it.
    if (!starts || end + 1 >= help.size() || (help[end] != ' ' && help[end] != '=')) continue;
    std::size_t last = end + 1;
    // The value stops at whitespace or ']', so a bracketed "[--port DEV]" gives "DEV" and not
    // "DEV]".
    while (last < help.size() && !std::isspace(static_cast<unsigned char>(help[last])) &&
           help[last] != ']')
      ++last;
    const std::string value = help.substr(end + 1, last - end - 1);
    // Another option or a bracket after the name is no value name ("--yes -o"), so the search goes
    // on; an empty result means none was found.
    if (!value.empty() && value[0] != '-' && value[0] != '[') return value;
  }
  return {};
}

// The words a LIST value takes: the first word of the help text joined by
// commas ("channels,options,dtmf"), and "all" when the text offers it.
std::vector<std::string> ListWords(const std::string& help) {
  std::istringstream in(help);
  std::string word;
  std::vector<std::string> words;
  while (in >> word) {
    // Fewer than two commas is not a list, so an "a,b" in the prose is passed over.
    if (std::count(word.begin(), word.end(), ',') < 2) continue;
    while (!word.empty() && !IsWordCharacter(word.back())) word.pop_back();
    words = Split(word, ',');
    break;
  }
  // Any occurrence of " all" in the text puts "all" first, unless the list already has it.
  if (!words.empty() && help.find(" all") != std::string::npos &&
      std::find(words.begin(), words.end(), "all") == words.end())
    words.insert(words.begin(), "all");
  return words;
}

// "read" and "write" of "krv620-cli tuning read ...": lower-case words right
// after the command in its usage lines.
std::vector<std::string> Subcommands(const std::string& help, const std::string& verb) {
  // Subcommands are kept in order of first appearance, each once.
  std::vector<std::string> found;
  const std::string lead = "krv620-cli " + verb + " ";
  for (std::size_t at = help.find(lead); at != std::string::npos; at = help.find(lead, at + 1)) {
    std::size_t end = at + lead.size();
    std::string word;
    // The word is lower-case letters only and must end at a space, a newline or the end of the
    // text, so "krv620-cli tuning FILE" gives no subcommand.
    while (end < help.size() && std::islower(static_cast<unsigned char>(help[end])))
      word += help[end++];
    if (!word.empty() && (end == help.size() || help[end] == ' ' || help[end] == '\n') &&
        std::find(found.begin(), found.end(), word) == found.end())
      found.push_back(word);
  }
  return found;
}

// The options named in the usage lines of "krv620-cli verb sub": its line and
// the indented lines that go on from it.
std::set<std::string> UsageOptions(const std::string& help, const std::string& verb,
                                   const std::string& sub) {
  std::set<std::string> found;
  const std::string lead = "krv620-cli " + verb + " " + sub + " ";
  for (std::size_t at = help.find(lead); at != std::string::npos; at = help.find(lead, at + 1)) {
    std::size_t end = help.find('\n', at);
    // Indented lines after the usage line belong to it until a line names krv620-cli again or is
    // indented by fewer than 8 spaces.
    while (end != std::string::npos && end + 1 < help.size() && help[end + 1] == ' ') {
      const std::size_t next = help.find('\n', end + 1);
      const std::string line = help.substr(end + 1, next - end - 1);
      if (line.find("krv620-cli") != std::string::npos || line.find_first_not_of(' ') < 8)
        break;  // the next usage, or an option's description
      end = next;
    }
    // When no newline follows, the usage runs to the end of the help text.
    const std::string usage = help.substr(at + lead.size(), end - at - lead.size());
    for (std::size_t i = 0; i + 1 < usage.size(); ++i) {
      // An option starts at the usage's beginning or after a space, '[', '(' or '|', so a dash
      // inside a word such as "A-B" is skipped.
      const bool starts = i == 0 || std::string(" [(|").find(usage[i - 1]) != std::string::npos;
      if (!starts || usage[i] != '-') continue;
      std::size_t last = i + 1;
      while (last < usage.size() &&
             (std::islower(static_cast<unsigned char>(usage[last])) || usage[last] == '-'))
        ++last;
      // At least one character must follow the first dash and the name may not end in one: "-" and
      // "--" are rejected, "-o" and "--port" kept.
      if (last > i + 1 && usage[last - 1] != '-') found.insert(usage.substr(i, last - i));
      // The loop's increment then resumes just after the scanned name.
      i = last - 1;
    }
  }
  return found;
}

// Roff text: backslashes and dashes escaped, no line read as a request.
std::string Roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    // A '.' or an apostrophe at a line's start would be read as a request; the zero-width "\&" in
    // front keeps it as text.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
    // The first character also counts as a line start, since lineStart begins true.
    lineStart = c == '\n';
  }
  return out;
}

std::string Preformatted(const std::string& text) {
  // Trailing newlines are trimmed so no blank line stands before .RE; .nf keeps the help's own
  // line breaks and .RS 4 indents it.
  std::string body = text;
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return ".PP\n.nf\n.RS 4\n" + Roff(body) + "\n.RE\n.fi\n";
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string ShellCaseLabels(const std::vector<std::string>& labels) {
  std::string out;
  // Each label is quoted and the labels are joined into one bash case pattern: {"read --port",
  // "write --port"} becomes "read --port" | "write --port" in quotes.
  for (const auto& l : labels) out += (out.empty() ? "" : " | ") + ("\"" + l + "\"");
  return out;
}

}  // namespace

std::vector<CliVerbDoc> DescribeCliCommands() {
  std::vector<CliVerbDoc> verbs;
  for (const auto& command : CliCommands()) {
    CliVerbDoc verb;
    verb.name = command.name;
    verb.summary = command.summary;
    CliOptionRecord record;
    std::ostringstream help;
    // Help goes to std::cout, so its buffer is swapped for the string stream and swapped back at
    // 530 before any other output.
    std::streambuf* const out = std::cout.rdbuf(help.rdbuf());
    RecordCliOptions(&record);
    // The recorder is handed the record before this run and nullptr after it, so only this
    // command's parser options land in it.
    command.run({"--help"});
    RecordCliOptions(nullptr);
    std::cout.rdbuf(out);
    verb.help = help.str();
    verb.subcommands = Subcommands(verb.help, verb.name);
    // An option with two names is shown once, under its short name.
    auto aliasOf = [](const std::set<std::string>& names, const std::string& name) {
      // The long name is returned only when the same set also records it, so an alias is never
      // invented.
      const auto it = kAliases.find(name);
      return it != kAliases.end() && names.count(it->second) ? it->second : std::string();
    };
    // A long name is left out when its short name is recorded; "-o" then carries "--output" as its
    // alias, so the option appears once.
    auto shown = [](const std::set<std::string>& names, const std::string& name) {
      for (const auto& [shortName, longName] : kAliases)
        if (longName == name && names.count(shortName)) return false;
      return true;
    };
    for (const auto& name : record.valueOptions) {
      if (!shown(record.valueOptions, name)) continue;
      CliOptionDoc option{
          name, aliasOf(record.valueOptions, name), true, ValueName(verb.help, name), {}};
      // If the help writes the value only after the long name, the value name is looked up there.
      if (option.valueName.empty() && !option.alias.empty())
        option.valueName = ValueName(verb.help, option.alias);
      // "krv620|chirp" gives two choices; "LIST" takes its words from the help text.
      if (option.valueName.find('|') != std::string::npos)
        option.choices = Split(option.valueName, '|');
      else if (option.valueName == "LIST")
        option.choices = ListWords(verb.help);
      verb.options.push_back(option);
    }
    for (const auto& name : record.flagOptions)
      if (shown(record.flagOptions, name))
        verb.options.push_back({name, aliasOf(record.flagOptions, name), false, {}, {}});
    std::sort(verb.options.begin(), verb.options.end(),
              [](const CliOptionDoc& a, const CliOptionDoc& b) {
                // the help last
                auto key = [](const CliOptionDoc& o) {
                  const std::string& n = o.alias.empty() ? o.name : o.alias;
                  // The key puts --help last and otherwise sorts by the name without dashes, the
                  // long name where there is one: --format, -o/--output, --port, --help sort as
                  // format, output, port, help.
                  return std::make_pair(n == "--help", n.substr(n.find_first_not_of('-')));
                };
                return key(a) < key(b);
              });
    // Each subcommand: the options its usage names, and those no usage names.
    std::map<std::string, std::set<std::string>> named;
    // Every option that some subcommand's usage names, used to find the options no usage names.
    std::set<std::string> anyNamed;
    for (const auto& sub : verb.subcommands) {
      named[sub] = UsageOptions(verb.help, verb.name, sub);
      anyNamed.insert(named[sub].begin(), named[sub].end());
    }
    for (const auto& sub : verb.subcommands) {
      auto& offered = verb.subcommandOptions[sub];
      for (const auto& option : verb.options) {
        const bool inUsage = named[sub].count(option.name) || named[sub].count(option.alias);
        const bool inNone = !anyNamed.count(option.name) && !anyNamed.count(option.alias);
        // An option named only by another subcommand's usage is not offered here; one named by no
        // usage, such as --help, is offered after every subcommand.
        if (!inUsage && !inNone) continue;
        offered.push_back(option.name);
        if (!option.alias.empty()) offered.push_back(option.alias);
      }
    }
    // Commands absent from kExamples keep an empty list, which CliManPage fills from the help's
    // first line.
    if (auto it = kExamples.find(verb.name); it != kExamples.end()) verb.examples = it->second;
    verbs.push_back(std::move(verb));
  }
  return verbs;
}

std::string CliManPage(const std::vector<CliVerbDoc>& verbs, const std::string& version) {
  std::ostringstream page;
  page << ".TH KRV620\\-CLI 1 \"\" \"krv620\\-cli " << version << "\" \"User Commands\"\n"
       << ".SH NAME\nkrv620\\-cli \\- program KRV620 radios and their data files from the "
          "command line\n"
       << ".SH SYNOPSIS\n.B krv620\\-cli\n.I COMMAND\n[\\fIOPTIONS\\fR] [\\fIFILES\\fR]\n.br\n"
       << ".B krv620\\-cli\n\\-\\-help | \\-\\-version\n"
       << ".SH DESCRIPTION\n"
          "The core of the KRV620 programming software without windows: new configurations, "
          "data files shown, converted and compared, channels exchanged as CSV (also with "
          "CHIRP), configurations as YAML text, radios read and written over a serial "
          "programming cable, printed reports as PDF.\n"
          ".PP\nOptions may come before or after the files; \\fB\\-\\-name=VALUE\\fR works as "
          "well as \\fB\\-\\-name VALUE\\fR; an option given twice keeps its last value; "
          "\\fB\\-\\-\\fR ends the options. Every command has \\fB\\-\\-help\\fR.\n"
       << ".SH COMMANDS\n";
  for (const auto& verb : verbs) {
    page << ".SS " << Roff(verb.name) << "\n"
         << Roff(verb.summary) << ".\n"
         << Preformatted(verb.help) << ".PP\nOptions:\n";
    for (const auto& option : verb.options) {
      page << ".br\n\\fB" << Roff(option.name) << "\\fR";
      if (!option.alias.empty()) page << ", \\fB" << Roff(option.alias) << "\\fR";
      // The value name is printed italic after the option and its alias.
      if (option.takesValue) page << " \\fI" << Roff(option.valueName) << "\\fR";
      if (!option.choices.empty()) page << " (" << Roff(Joined(option.choices)) << ")";
      page << "\n";
    }
    std::vector<std::string> examples = verb.examples;
    if (examples.empty()) {
      const std::string first = verb.help.substr(0, verb.help.find('\n'));
      // The example starts at "krv620-cli", dropping any "Usage:"-style lead of the first line.
      examples.push_back(first.substr(first.find("krv620-cli")));
    }
    page << ".PP\nExample:\n";
    for (const auto& example : examples) page << Preformatted(example);
  }
  page << ".SH EXIT STATUS\n0 success, 1 an input refused or an operation failed (the reason on "
          "standard error), 2 a usage error, 130 / 143 a \\fBread\\fR or \\fBwrite\\fR stopped "
          "by SIGINT / SIGTERM.\n"
       << ".SH FILES\n.TP\n.I /usr/share/krv620/Init/\nband templates of \\fBnew\\fR and "
          "\\fBdecode\\fR.\n.TP\n.I ~/.local/state/krv620/backups/\nthe backups kept by "
          "\\fBread\\fR and \\fBwrite\\fR.\n.TP\n.I /usr/share/doc/krv620/\nthe user manual "
          "(manual.en.html, manual.zh.html).\n"
       << ".SH SEE ALSO\n.BR krv620 (1),\n.BR krv620\\-radio\\-sim (1)\n";
  return page.str();
}

std::string CliBashCompletion(const std::vector<CliVerbDoc>& verbs) {
  std::vector<std::string> names, portOptions, silentOptions, fileOptions;
  std::ostringstream options, subcommandOptions, choices;
  for (const auto& verb : verbs) {
    // These case entries match "$command $subcommand" in the script, one per subcommand with its
    // offered options.
    for (const auto& [sub, offered] : verb.subcommandOptions)
      subcommandOptions << "    \"" << verb.name << " " << sub << "\") options=\""
                        << Joined(offered) << "\" ;;\n";
    names.push_back(verb.name);
    std::vector<std::string> all;
    for (const auto& option : verb.options) {
      all.push_back(option.name);
      if (!option.alias.empty()) all.push_back(option.alias);
      if (!option.takesValue) continue;
      // The value case matches "$command $prev", so each label pairs the command with the option
      // just typed, the alias as a second label.
      std::vector<std::string> labels = {verb.name + " " + option.name};
      if (!option.alias.empty()) labels.push_back(verb.name + " " + option.alias);
      if (!option.choices.empty()) {
        const bool list = option.valueName == "LIST";
        // For a LIST only the part after the last comma is completed and the part before is kept
        // as a prefix, so "channels,op" completes to "channels,options".
        choices << "    " << ShellCaseLabels(labels) << ")\n      COMPREPLY=($(compgen "
                << (list ? "-P \"${cur%\"${cur##*,}\"}\" " : "") << "-W \""
                << Joined(option.choices) << "\" -- \"" << (list ? "${cur##*,}" : "$cur")
                << "\"))\n      return ;;\n";
        // Options with choices get their own branch and join none of the three groups below.
        continue;
      }
      // A value of the form NAME=VALUE (--number PATH=START) is no file name.
      auto& group = option.name == "--port" ? portOptions
                    : option.valueName == "CODE" || option.valueName == "N" ||
                            option.valueName == "P" ||
                            option.valueName.find('=') != std::string::npos
                        ? silentOptions
                        : fileOptions;
      // --port completes serial ports, CODE, N, P and NAME=VALUE values complete nothing, and any
      // other value completes file names.
      group.insert(group.end(), labels.begin(), labels.end());
    }
    // One case entry per command sets its options and, when it has them, its subcommands.
    options << "    " << verb.name << ") options=\"" << Joined(all) << "\"";
    if (!verb.subcommands.empty())
      options << "; subcommands=\"" << Joined(verb.subcommands) << "\"";
    options << " ;;\n";
  }
  std::ostringstream script;
  // The script finds the command as the first word not starting with '-'; before one is typed it
  // offers the commands with --version and --help.
  script << "# bash completion for krv620-cli: commands, their options and values, serial\n"
            "# ports and files. Made from krv620-cli's own command definitions when it is\n"
            "# built.\n\n"
            "_krv620_cli_ports() {\n"
            "  local ports\n"
            "  ports=$(krv620-cli ports 2>/dev/null | cut -f1)\n"
            "  ports=\"$ports $(compgen -G '/dev/serial/by-id/*' 2>/dev/null)\"\n"
            "  ports=\"$ports $(compgen -G '/dev/ttyUSB*' 2>/dev/null) $(compgen -G "
            "'/dev/ttyACM*' 2>/dev/null)\"\n"
            "  COMPREPLY=($(compgen -W \"$ports\" -- \"$cur\"))\n"
            "}\n\n"
            "_krv620_cli() {\n"
            "  local cur prev words cword\n"
            "  _init_completion -s || return\n\n"
            "  local commands=\""
         << Joined(names)
         << "\"\n"
            "  local command=\"\" i\n"
            "  for ((i = 1; i < cword; i++)); do\n"
            "    case ${words[i]} in\n"
            "      -*) ;;\n"
            "      *) command=${words[i]}; break ;;\n"
            "    esac\n"
            "  done\n"
            "  if [[ -z $command ]]; then\n"
            "    COMPREPLY=($(compgen -W \"$commands --version --help\" -- \"$cur\"))\n"
            "    return\n"
            "  fi\n\n"
            "  local options=\"\" subcommands=\"\"\n"
            "  case $command in\n"
         << options.str()
         << "  esac\n"
            "  local subcommand=\"\"\n"
            "  if [[ -n $subcommands ]]; then\n"
            "    for ((i++; i < cword; i++)); do\n"
            "      if [[ \" $subcommands \" == *\" ${words[i]} \"* ]]; then\n"
            "        subcommand=${words[i]}\n"
            "        break\n"
            "      fi\n"
            "    done\n"
            "  fi\n"
            "  case \"$command $subcommand\" in\n"
         << subcommandOptions.str()
         << "  esac\n\n"
            "  case \"$command $prev\" in\n"
         << choices.str();
  // A branch is written only when its group has labels, since a case branch with no pattern would
  // not parse.
  if (!portOptions.empty())
    script << "    " << ShellCaseLabels(portOptions) << ")\n      _krv620_cli_ports\n"
           << "      return ;;\n";
  if (!silentOptions.empty())
    script << "    " << ShellCaseLabels(silentOptions) << ")\n      return ;;\n";
  if (!fileOptions.empty())
    script << "    " << ShellCaseLabels(fileOptions) << ")\n      _filedir\n      return ;;\n";
  // When the previous word took no value, a word starting with '-' completes options, a missing
  // subcommand completes subcommands, and anything else completes files.
  script << "  esac\n\n"
            "  if [[ $cur == -* ]]; then\n"
            "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
            "    return\n"
            "  fi\n"
            "  if [[ -n $subcommands && -z $subcommand ]]; then\n"
            "    COMPREPLY=($(compgen -W \"$subcommands\" -- \"$cur\"))\n"
            "    return\n"
            "  fi\n"
            "  _filedir\n"
            "} &&\n"
            "  complete -F _krv620_cli krv620-cli\n";
  return script.str();
}

}  // namespace krv
