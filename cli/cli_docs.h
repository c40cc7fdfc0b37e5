#pragma once
// The man page and the bash completion of krv620-cli, made from the command
// table and from the options each command's parser takes (recorded while the
// command prints its help), so that every command and option is in them,
// including commands added later.

#include <map>
#include <string>
#include <vector>

namespace krv {

struct CliOptionDoc {
  std::string name;                  // "--format", "-o"
  std::string alias;                 // "--output" of "-o", "--help" of "-h"
  bool takesValue = false;           // --name VALUE
  std::string valueName;             // "krv620|chirp", "FILE", "LIST" (from the help text)
  std::vector<std::string> choices;  // "krv620", "chirp"; the words of a LIST
};

struct CliVerbDoc {
  std::string name;
  std::string summary;
  std::string help;                      // the command's --help text
  std::vector<std::string> subcommands;  // "read", "write" of "tuning"
  // The options offered after each subcommand (aliases too): those its usage
  // lines name and those no subcommand's usage names ("--help").
  std::map<std::string, std::vector<std::string>> subcommandOptions;
  std::vector<CliOptionDoc> options;
  std::vector<std::string> examples;
};

// Every command of the table with what its parser takes and its help text.
std::vector<CliVerbDoc> DescribeCliCommands();

// The man page (roff, section 1) of krv620-cli.
std::string CliManPage(const std::vector<CliVerbDoc>& verbs, const std::string& version);
// The bash completion script of krv620-cli.
std::string CliBashCompletion(const std::vector<CliVerbDoc>& verbs);

}  // namespace krv
