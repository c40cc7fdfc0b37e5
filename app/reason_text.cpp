/*
 * Translates the program's English failure reasons into Chinese phrase by phrase when the
 * interface is Chinese, leaving file names, numbers and any text not in the table as they are. A
 * single left-to-right scan tries the phrase table at each position and copies one byte onward
 * when no phrase matches.
 */
#include "app/reason_text.h"

#include <string_view>

#include "state/program_state.h"

namespace krv {
namespace {

// Pairs an English phrase as it appears in reasons with its Chinese replacement; string_view keeps
// the table constexpr.
struct Phrase {
  std::string_view english;
  std::string_view chinese;
};

// Longer phrases before the shorter ones they contain.
constexpr Phrase kPhrases[] = {
    // Files and saves.
    {" is not a regular file; a configuration is saved as a data file and its channel file",
     " 不是普通文件；配置保存为数据文件及其信道文件"},
    {"; the files are left from two saves: opening the file in the program offers the "
     "previous ones, 'krv620-cli recover' settles them",
     "；文件来自两次保存：在程序中打开该文件时可恢复之前的文件，'krv620-cli recover' 可处理它们"},
    {"; the new files are in place", "；新文件已就位"},
    {"cannot remove the save journal ", "无法删除保存日志 "},
    {" was left alone", " 未被处理"},
    {"an unknown save journal ", "未知的保存日志 "},
    {"; the previous files are unchanged", "；之前的文件保持不变"},
    {": its last save was cut short and cannot be undone: ", "：上次保存被中断且无法撤销："},
    {": its last save was cut short; the files were left as they are",
     "：上次保存被中断；文件保持原样"},
    {"cannot keep the previous ", "无法保留之前的 "},
    {"cannot write the folder ", "无法写入文件夹 "},
    {"; cannot put back ", "；无法恢复 "},
    {"cannot write to the serial port", "无法写入串口"},
    {"cannot write ", "无法写入 "},
    {" are the same file", " 是同一个文件"},
    {" is a folder", " 是一个文件夹"},
    {"the channel file cannot be read", "无法读取信道文件"},
    {"the configuration record cannot be read", "无法读取配置记录"},
    // The serial port.
    {"the serial port stopped working (cable pulled or device gone)",
     "串口停止工作（电缆已拔出或设备已移除）"},
    {" is in use by another program or may not be opened", " 正被其他程序使用或不允许打开"},
    {" is in use by another program", " 正被其他程序使用"},
    {": only its owner may open it", "：只有其所有者可以打开"},
    {": add your user to the group '", "：请将您的用户加入拥有它的组 '"},
    {"' that owns it (sudo usermod -aG ", "'（sudo usermod -aG "},
    {"$USER), then log in again", "$USER），然后重新登录"},
    {"permission denied on ", "无权访问 "},
    {"the serial port is not open", "串口未打开"},
    {"no serial port is chosen", "未选择串口"},
    {"not a serial port", "不是串口"},
    {"cannot open ", "无法打开 "},
    // The radio.
    {"no reply from the radio to the tuning values (block at 0x0000); the radio may hold the new "
     "values: read them back (krv620-cli tuning read) to see",
     "对讲机未回应调试数据（0x0000 数据块）；对讲机可能已保存新数据：请回读（krv620-cli tuning "
     "read）确认"},
    {"verify failed: the radio holds ", "校验失败：对讲机中有 "},
    {" bytes other than written, the first at ", " 个字节与写入的不同，第一个在 "},
    {" byte other than written, the first at ", " 个字节与写入的不同，第一个在 "},
    {"no reply from the radio to the test-data read", "对讲机未回应测试数据读取"},
    {"no reply from the radio to the block at ", "对讲机未回应数据块 "},
    {"no reply from the radio to the handshake", "对讲机未回应握手"},
    {"no reply from the radio to the identity request", "对讲机未回应身份请求"},
    {"no reply from the radio to the password read", "对讲机未回应密码读取"},
    {"no reply from the radio to ", "对讲机未回应 "},
    {"the radio refused the block at ", "对讲机拒绝了数据块 "},
    {"the radio refused the test data", "对讲机拒绝了测试数据"},
    {"the radio did not pass the identity check", "对讲机未通过身份检查"},
    {"the radio did not take the factory handshake", "对讲机未接受工厂握手"},
    {"the radio asks for a password", "对讲机需要密码"},
    {"wrong password", "密码错误"},
    {"no valid tuning values to write", "没有可写入的有效调试数据"},
    {"the configuration was not encoded for the radio", "配置未能编码为对讲机数据"},
    {"stopped by the user", "已被用户停止"},
    // Printing.
    {"the printer cannot be drawn on", "无法在打印机上绘制"},
    {"the printer stopped", "打印机已停止"},
    // The system's error texts.
    {"No space left on device", "设备上没有空间"},
    {"Permission denied", "权限不够"},
    {"No such file or directory", "没有那个文件或目录"},
    {"Read-only file system", "只读文件系统"},
    {"Device or resource busy", "设备或资源忙"},
    {"Input/output error", "输入/输出错误"},
    {"File exists", "文件已存在"},
    {"Is a directory", "是一个目录"},
    {"Not a directory", "不是目录"},
    {"Too many levels of symbolic links", "符号链接的层数过多"},
    {"File name too long", "文件名过长"},
    {"Operation not permitted", "不允许的操作"},
    {"Disk quota exceeded", "超出磁盘配额"},
    {"No such device", "没有那个设备"},
};

}  // namespace

// The first match in table order wins at each position, so order matters: "cannot write to the
// serial port" stands before "cannot write ", or the shorter phrase would be taken and " to the
// serial port" left in English.
std::string ReasonText(const std::string& reason, int languageIndex) {
  // Any index but kChinese gets the reason back as given.
  if (languageIndex != kChinese) return reason;
  std::string text = reason;
  // Each phrase once through the text; what a replacement wrote is never
  // looked at again, so a Chinese phrase cannot be taken for an English one.
  std::string out;
  std::size_t at = 0;
  // An empty reason skips the loop and gives the empty text.
  while (at < text.size()) {
    bool replaced = false;
    for (const Phrase& p : kPhrases) {
      // compare takes only what is left of the text, so a phrase longer than the rest of the text
      // never matches.
      if (text.compare(at, p.english.size(), p.english) == 0) {
        out += p.chinese;
        // The scan resumes after the matched English, so "cannot open /dev/ttyUSB0" becomes the
        // Chinese for "cannot open " followed by the name copied byte by byte.
        at += p.english.size();
        replaced = true;
        break;
      }
    }
    // Advancing one byte means phrases are tried at every byte offset, even inside a file name;
    // multibyte characters of names are still copied whole, byte after byte.
    if (!replaced) out += text[at++];
  }
  return out;
}

}  // namespace krv
