/*
 * Holds the built-in English and Chinese texts as arrays indexed by the Msg and ButtonCaption
 * values, so each array's rows must stand in exactly the order of its enum.
 */
#include "app/message_table.h"

#include <iterator>

namespace krv {
namespace {

struct Pair {
  const char* english;
  const char* chinese;
};

// CR LF joins the two lines of the questions.
constexpr Pair kMessages[] = {
    /* ReadTitle */ {"Read data from radio", "从对讲机读取数据"},
    /* WriteTitle */ {"Write data to radio", "向对讲机写入数据"},
    /* ProgressLabel */ {"Completion percentage:", "完成进度:"},
    /* ReadQuestion */
    {"Read data from radio.\r\nDo you wish continue?", "从对讲机读取数据。\r\n是否继续？"},
    /* WriteQuestion */
    {"Write data to radio.\r\nDo you wish continue?", "向对讲机写入数据。\r\n是否继续？"},
    /* ModelMismatch */ {"Model type is wrong. Overwrite?", "机型类型错误。"},
    /* RadioKilled */ {"Radio is killed,can't be written!", "对讲机被遥毙，不能写入！"},
    /* RadioStunned */ {"Radio is fainted,can't be written!", "对讲机被遥晕，不能写入！"},
    /* VersionMismatch */ {"Version is wrong. Overwrite?", "版本错误。"},
    /* BandMismatch */ {"Frequencys is wrong!", "频段类型错误！"},
    /* NewFile */ {"All data will be cleared.", "所有数据将被清空。"},
    /* FileError */ {"file error.", "文件错误。"},
    /* OverwriteFile */ {"file will be Overwrite,Continue?", "文件将被覆盖，是否继续？"},
    /* UnsavedChanges */ {"File has been modify,save it now?", "当前文件已被修改，是否现在保存？"},
    /* DataFile */ {"Data File", "数据文件"},
    /* FrequenciesCleared */ {"Frequency data will be cleared.", "频率数据将被清除。"},
    /* Warning */ {"Warning", "警告"},
    /* PreviousFilesUnchanged */ {"The previous files are unchanged.", "原有文件保持不变。"},
    /* FilesFromTwoSaves */
    {"The files are left from two saves: opening the file offers the previous ones.",
     "文件来自两次保存：打开该文件时可恢复原有文件。"},
    /* InterruptedSaveQuestion */
    {"The last save of this file was cut short and left files of two saves.\r\n"
     "Restore the previous files? (No completes the save that was cut short.)",
     "上次保存此文件时被中断，留下了两次保存的文件。\r\n"
     "是否恢复原有文件？（否：完成被中断的保存。）"},
    /* InterruptedSaveRestore */
    {"The last save of this file was cut short and left files of two saves.\r\n"
     "Restore the previous files?",
     "上次保存此文件时被中断，留下了两次保存的文件。\r\n是否恢复原有文件？"},
};

// Checks only the count: a row added to the enum without its pair fails to compile here, but two
// swapped rows still compile and show each other's text.
static_assert(std::size(kMessages) == static_cast<std::size_t>(Msg::InterruptedSaveRestore) + 1,
              "one text pair for each message");

// No assertion ties this array to ButtonCaption, so its two rows must be kept in the enum's order
// by hand.
constexpr Pair kButtons[] = {
    /* CommandClose */ {"&Close", "关闭(&C)"},
    /* CommandHelp */ {"&Help", "帮助(&H)"},
};

}  // namespace

// Index 2 selects Chinese and every other value English, so 0 and 1 both give the English text;
// the index is not range-checked, so row must be one of the listed enumerators.
std::string MessageText(Msg row, int languageIndex) {
  const Pair& p = kMessages[static_cast<int>(row)];
  return languageIndex == 2 ? p.chinese : p.english;
}

// Chooses the language as MessageText does; button must be CommandClose or CommandHelp, the only
// two rows.
std::string ButtonCaptionText(ButtonCaption button, int languageIndex) {
  const Pair& p = kButtons[static_cast<int>(button)];
  return languageIndex == 2 ? p.chinese : p.english;
}

}  // namespace krv
