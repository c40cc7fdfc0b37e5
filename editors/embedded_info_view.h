#pragma once
// What the embedded-information window shows, field by field, in its order
// (which is also the printed order): the caption in both languages and the
// text of each field.

#include <string>
#include <vector>

#include "app/bilingual_text.h"
#include "editors/editor_rules.h"
#include "state/program_state.h"

namespace krv {

struct EmbeddedInfoField {
  int label;          // the index of its label (Label1_n)
  const char* field;  // the objectName of its field
  BilingualText caption;
  bool dealer;  // in the dealer frame
};

const std::vector<EmbeddedInfoField>& EmbeddedInfoFields();
inline constexpr BilingualText kEmbeddedInfoCaption = {"Embedded Message", "嵌入信息"};
inline constexpr BilingualText kDealerFrameCaption = {"Dealer Information", "经销商信息"};

// The text a field shows: record bytes for the radio's texts (trailing blanks
// and what follows a NUL removed), the band's text for the band list.
std::string EmbeddedInfoFieldText(const ProgramState& state, const std::string& field);
bool EmbeddedInfoFieldIsRecordText(const std::string& field);

// Caption and text of every field, in order.
PrintedRows EmbeddedInfoRows(const ProgramState& state);

}  // namespace krv
