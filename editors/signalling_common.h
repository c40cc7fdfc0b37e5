#pragma once
// Pieces shared by the rules of the signalling editors.
//
// Printed rows: a heading row has an empty value; a table row (a grid line)
// has its cells in the value, separated by tabs, under the label of its number.

#include <optional>
#include <string>
#include <vector>

#include "app/bilingual_text.h"
#include "editors/editor_rules.h"

namespace krv {

// Why a save step refused: the message to show and the field to put the focus
// into (the rules class names its fields).
struct Refusal {
  std::string message;  // UTF-8
  int focus = -1;
};

// Decimal texts of the lists ("0.5", "25.0"): one decimal, "." always.
std::string TenthsText(int tenths);

inline constexpr BilingualText kPrintedOn = {"ON", "开"};
inline constexpr BilingualText kPrintedOff = {"OFF", "关"};

inline std::string CheckText(bool on, int languageIndex) {
  return Pick(on ? kPrintedOn : kPrintedOff, languageIndex);
}

// A stored check box value as the report prints it: on or off, and a value
// that is neither as its number (the window would show it off).
inline std::string StoredCheckText(int value, int languageIndex) {
  return value == 0 || value == 1 ? CheckText(value == 1, languageIndex) : std::to_string(value);
}

inline std::string TableCells(const std::vector<std::string>& cells) {
  std::string joined;
  for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? "\t" : "") + cells[i];
  return joined;
}

// A list's text for a value, or the first item's when no item stands for it
// (the window shows the first item then).
inline std::string ChoiceTextOrFirst(const ChoiceList& list, int value) {
  if (const Choice* c = list.At(list.IndexOfValue(value))) return c->text;
  const Choice* first = list.At(0);
  return first ? first->text : std::string();
}

}  // namespace krv
