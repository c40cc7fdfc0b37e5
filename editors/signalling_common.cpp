/*
 * Formats tenths as one-decimal text: 45 gives "4.5", -5 gives "-0.5".
 */
#include "editors/signalling_common.h"

namespace krv {

std::string TenthsText(int tenths) {
  const int magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

}  // namespace krv
