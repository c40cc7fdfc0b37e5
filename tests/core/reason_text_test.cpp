/*
 * Checks that ReasonText turns each known English failure reason, system text such as "No space
 * left on device" included, into Chinese under kChinese, passes an unknown reason through as it
 * is, and leaves every reason unchanged under kEnglish.
 */
#include "app/reason_text.h"

#include <gtest/gtest.h>

#include "state/program_state.h"

namespace krv {
namespace {

TEST(ReasonText, ChineseInterfaceShowsTheProgramsAndTheSystemsReasonsInChinese) {
  struct Row {
    const char* english;
    const char* chinese;
  };
  const Row rows[] = {
      {"cannot write /home/u/Fleet A.dat: No space left on device; the previous files are "
       "unchanged",
       "无法写入 /home/u/Fleet A.dat: 设备上没有空间；之前的文件保持不变"},
      {"/dev/ttyUSB0 is in use by another program", "/dev/ttyUSB0 正被其他程序使用"},
      {"no reply from the radio to the block at 0x1F80", "对讲机未回应数据块 0x1F80"},
      {"cannot write to the serial port: Input/output error", "无法写入串口: 输入/输出错误"},
      {"permission denied on /dev/ttyUSB0: add your user to the group 'dialout' that owns it "
       "(sudo usermod -aG dialout $USER), then log in again",
       "无权访问 /dev/ttyUSB0：请将您的用户加入拥有它的组 'dialout'（sudo usermod -aG dialout "
       "$USER），然后重新登录"},
      {"an unknown reason stays as it is", "an unknown reason stays as it is"},
  };
  for (const Row& row : rows) {
    // The path, device name, hex address and shell command inside a reason must come out verbatim
    // in the Chinese text, so only the fixed wording around them is translated.
    EXPECT_EQ(ReasonText(row.english, kChinese), row.chinese) << row.english;
    EXPECT_EQ(ReasonText(row.english, kEnglish), row.english) << row.english;
  }
}

}  // namespace
}  // namespace krv
