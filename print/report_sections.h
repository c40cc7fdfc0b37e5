#pragma once
// What the report's sections share: the configuration and the texts of the
// interface's language, and the sections drawn from the editors' rules.

#include <QDateTime>
#include <QString>
#include <string>

#include "app/bilingual_text.h"
#include "editors/editor_rules.h"
#include "platform/record_text.h"
#include "print/report.h"
#include "state/program_state.h"

namespace krv {

class PageWriter;

struct ReportContext {
  const ProgramState& state;
  QDateTime now;

  QString Text(int id) const;  // language text
  QString Bilingual(const BilingualText& text) const;
  QString Record(const std::string& bytes) const;  // record bytes by the code page
  QString Value(const PrintedRow& row) const;
};

// The sections whose rows come from an editor's rules: channels, options,
// DTMF, 2-Tone, 5-Tone, alert.
void PrintEditorSection(PageWriter& writer, const ReportContext& context, ReportSection section);

}  // namespace krv
