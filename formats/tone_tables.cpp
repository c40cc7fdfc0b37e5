/*
 * Holds the CTCSS and DCS lookup tables and turns an index into its display text, replacing any
 * out-of-range index with 0. DcsDisplayText prefixes the one-based position to DcsText, and
 * ToneDisplayText picks the CTCSS text, the DCS display text or the caller's none text by tone
 * type.
 */
#include "formats/tone_tables.h"

namespace krv {

const std::array<const char*, kCtcssCount> CtcssTable = {
    "67.0",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",
    "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8",
    "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2",
    "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3",
};

// Radio order, not numeric order: 83 codes, then 21 more from index 83.
const std::array<const char*, kDcsCount> DcsTable = {
    "023N",
    "025N",
    "026N",
    "031N",
    "032N",
    "043N",
    "047N",
    "051N",
    "054N",
    "065N",
    "071N",
    "072N",
    "073N",
    "074N",
    "114N",
    "115N",
    "116N",
    "125N",
    "131N",
    "132N",
    "134N",
    "143N",
    "152N",
    "155N",
    "156N",
    "162N",
    "165N",
    "172N",
    "174N",
    "205N",
    "223N",
    "226N",
    "243N",
    "244N",
    "245N",
    "251N",
    "261N",
    "263N",
    "265N",
    "271N",
    "306N",
    "311N",
    "315N",
    "331N",
    "343N",
    "346N",
    "351N",
    "364N",
    "365N",
    "371N",
    "411N",
    "412N",
    "413N",
    "423N",
    "431N",
    "432N",
    "445N",
    "464N",
    "465N",
    "466N",
    "503N",
    "506N",
    "516N",
    "532N",
    "546N",
    "565N",
    "606N",
    "612N",
    "624N",
    "627N",
    "631N",
    "632N",
    "654N",
    "662N",
    "664N",
    "703N",
    "712N",
    "723N",
    "731N",
    "732N",
    "734N",
    "743N",
    "754N",
    // 83..103
    "036N",
    "053N",
    "122N",
    "145N",
    "212N",
    "225N",
    "246N",
    "252N",
    "255N",
    "266N",
    "274N",
    "325N",
    "332N",
    "356N",
    "446N",
    "452N",
    "454N",
    "455N",
    "462N",
    "523N",
    "526N",
};

std::string CtcssText(int index) {
  // A bad index is not an error: -1 and 38 both yield "67.0", the first entry.
  if (index < 0 || index >= kCtcssCount) index = 0;
  return CtcssTable[static_cast<std::size_t>(index)];
}

std::string DcsText(int index) {
  if (index < 0 || index >= kDcsCount) index = 0;
  return DcsTable[static_cast<std::size_t>(index)];
}

std::string DcsDisplayText(int index) {
  if (index < 0 || index >= kDcsCount) index = 0;
  // The prefix is the position plus one, so index 0 gives "1--023N" and index 83, the first of the
  // later codes, gives "84--036N"; an index replaced by 0 also gives "1--023N".
  return std::to_string(index + 1) + "--" + DcsText(index);
}

std::string ToneDisplayText(int toneType, int ctcssIndex, int dcsIndex,
                            const std::string& noneText) {
  // CTCSS text carries no position prefix, unlike DCS. kToneNone and any unknown tone type both
  // fall to noneText, and only the index that matches the type is read.
  switch (toneType) {
    case kToneCtcss:
      return CtcssText(ctcssIndex);
    case kToneDcs:
      return DcsDisplayText(dcsIndex);
    default:
      return noneText;
  }
}

}  // namespace krv
