// The report's sections drawn from the editors' rules.
#include "print/report_sections.h"

#include "print/page_writer.h"

namespace krv {

void PrintEditorSection(PageWriter& writer, const ReportContext& context, ReportSection section) {
  (void)writer;
  (void)context;
  (void)section;
}

}  // namespace krv
