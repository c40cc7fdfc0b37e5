#pragma once
// The block-report hook: while the factory production log collects, every
// encoder reports the image ranges it filled, under the section they belong
// to, and the channel encoder adds one row per memory channel.

#include "image/image_codecs.h"
#include "state/channel_record.h"

namespace krv {

enum class ProductionSection {
  Channels = 0,
  Radio = 1,
  Am = 2,
  Msk = 3,
  Options = 4,
  ChannelGroups = 5,
  Dtmf = 6,
  TwoTone = 7,
  FiveTone = 8,
  Alert = 9,
  CommBook = 10,
  Scan = 11,
};

class BlockReportHook {
 public:
  virtual ~BlockReportHook() = default;
  // True while collecting with this section selected.
  virtual bool Collecting(ProductionSection section) const = 0;
  virtual void MarkProductionBlocks(int offset, int length) = 0;
  virtual void AddProductionRow(const ChannelRecord& channel) = 0;
  // PrepareImage empties the collection.
  virtual void Clear() = 0;
};

// Reports (offset, length) when a hook collects this section.
inline void ReportBlock(const ImageEncoding& encoding, ProductionSection section, int offset,
                        int length) {
  if (encoding.blockReport && encoding.blockReport->Collecting(section))
    encoding.blockReport->MarkProductionBlocks(offset, length);
}

}  // namespace krv
