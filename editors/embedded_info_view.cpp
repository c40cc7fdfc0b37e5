/*
 * Describes the embedded-information window's fields and turns the program state into each field's
 * text and the printed rows. EmbeddedInfoFields gives the order. EmbeddedInfoFieldText picks a
 * field's text by its objectName, and EmbeddedInfoRows pairs that text with the caption in the
 * current language and the record-text flag.
 */
#include "editors/embedded_info_view.h"

#include "base/fixed_text.h"
#include "formats/band_table.h"

namespace krv {

const std::vector<EmbeddedInfoField>& EmbeddedInfoFields() {
  // Built once, on first use. The label indexes skip 7, and the last four entries belong to the
  // dealer frame.
  static const std::vector<EmbeddedInfoField> fields = {
      {0, "Text1_0", {"Area Code", "销售区号"}, false},
      {1, "Text1_6", {"Manufacture Code", "生产批号"}, false},
      {2, "Text1_7", {"User Code", "客户代码"}, false},
      {3, "Combo1_0", {"Radio Type", "机型"}, false},
      {4, "Combo1_1", {"Frequency", "频段"}, false},
      {5, "Text1_1", {"Serial Number", "序列号"}, false},
      {6, "Text1_2", {"Producted Date", "出厂日期"}, false},
      {8, "Text1_3", {"Maintained Date", "维修日期"}, false},
      {9, "Text1_5", {"Version", "固件版本"}, false},
      {10, "Text1_4", {"Maintained", "维修原因"}, false},
      {11, "Text1_8", {"Dealer Code", "经销商代码"}, true},
      {12, "Text1_9", {"Stock Date", "入库时间"}, true},
      {13, "Text1_10", {"Sell Date", "销售时间"}, true},
      {14, "Text1_11", {"Seller", "经手人"}, true},
  };
  return fields;
}

bool EmbeddedInfoFieldIsRecordText(const std::string& field) {
  // Every field except the band list and the version text is marked as record bytes, the model
  // name included.
  return field != "Combo1_1" && field != "Text1_5";
}

std::string EmbeddedInfoFieldText(const ProgramState& state, const std::string& field) {
  const EmbeddedInfo& info = state.embeddedInfo;
  // Combo1_0 shows the model's display name from the state rather than a member of embeddedInfo.
  if (field == "Combo1_0") return state.ModelDisplayName;
  if (field == "Combo1_1") {
    // A band code the list does not have shows the first band, as the window does.
    const int index = BandListIndexForCode(info.radioBandCode);
    return BandList()[static_cast<std::size_t>(index >= 0 ? index : 0)].text;
  }
  // The version field shows the fixed kEmbeddedInfoVersionText, not a value of embeddedInfo.
  if (field == "Text1_5") return kEmbeddedInfoVersionText;
  // The area code is taken as it is, and the other texts go through Str(). An unknown field name
  // gives an empty text.
  const std::string text = field == "Text1_0"    ? info.areaCode
                           : field == "Text1_1"  ? info.serialNumber.Str()
                           : field == "Text1_2"  ? info.productionDate.Str()
                           : field == "Text1_3"  ? info.serviceDate.Str()
                           : field == "Text1_4"  ? info.serviceNote.Str()
                           : field == "Text1_6"  ? info.batchCode.Str()
                           : field == "Text1_7"  ? info.customerCode.Str()
                           : field == "Text1_8"  ? info.dealerCode.Str()
                           : field == "Text1_9"  ? info.stockDate.Str()
                           : field == "Text1_10" ? info.sellDate.Str()
                           : field == "Text1_11" ? info.seller.Str()
                                                 : std::string();
  return StripFixedText(text);
}

PrintedRows EmbeddedInfoRows(const ProgramState& state) {
  PrintedRows rows;
  for (const EmbeddedInfoField& f : EmbeddedInfoFields())
    rows.push_back({Pick(f.caption, state.LanguageIndex), EmbeddedInfoFieldText(state, f.field),
                    EmbeddedInfoFieldIsRecordText(f.field)});
  return rows;
}

}  // namespace krv
