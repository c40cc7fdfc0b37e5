#pragma once
// The program's state in its parts: the settings, the document, and what a
// radio link works on.

#include <array>
#include <cstdint>
#include <string>

#include "base/program_paths.h"
#include "state/channel_record.h"
#include "state/config_record.h"
#include "state/embedded_info.h"
#include "state/radio_image.h"

namespace krv {

class BlockReportHook;

constexpr std::int16_t kEnglish = 1;
constexpr std::int16_t kChinese = 2;

// The program settings of language/mysetup.ini, section "language".
struct ProgramSettings {
  bool IsFirstRun = false;
  std::int16_t comPort = 1;
  std::int16_t Handshaking = 0;
  std::int16_t StopBit = 0;
  std::int16_t FactoryFres = 0;
  std::string portName;  // system port name where ports are not called COMn
  // False while the port in use is not one the user picked (first start, or
  // the saved port is gone): the next read or write asks for the port.
  bool portChosen = true;
};

// Which signalling options radios have shown (Setting.ini, four 16-bit flags).
struct OptionPresence {
  std::int16_t Has5Tone = 0;
  std::int16_t Has2Tone = 0;
  std::int16_t HasDTMF = 0;
  std::int16_t HasOption4 = 0;
  bool operator==(const OptionPresence&) const = default;
};

// The copy, cut and paste buffer of the channel grid.
struct ChannelClipboard {
  ChannelRecord record;
  std::int16_t inUse = 0;
};

// Factory test mode: the radio's 16-byte tuning block at radio address 0x0000.
using TestBlock = std::array<std::uint8_t, 16>;

// The program's own settings and language, shared by everything that runs.
struct ProgramSetup {
  ProgramPaths paths;
  std::int16_t LanguageIndex = kEnglish;
  std::string LanguageFilePath = "/language/english.ini";
  bool IsWindowsVista = false;  // never true on this platform; keeps the port check on
  ProgramSettings settings;
  OptionPresence optionPresence;
  bool FactoryMode = false;  // factory test mode
};

// The configuration being edited: the live copy, the saved copy, the file it
// belongs to, the model and band it is for, and the radio it was read from.
struct Document {
  // The band assumed until a radio or file says otherwise.
  std::string ModelDisplayName = kModelName;
  std::string BandText = "Rx(400 - 489.9950 MHz) Tx(400 - 489.9950 MHz)";
  std::int16_t BandCode = 49;
  double RxLowMHz = 400, RxHighMHz = 489.995, TxLowMHz = 400, TxHighMHz = 489.995;

  Configuration live;
  Configuration SavedConfig;
  EmbeddedInfo embeddedInfo;
  // False until embeddedInfo holds a radio's information (decoded from its
  // image); until then it holds the start-up defaults.
  bool embeddedInfoFromRadio = false;

  std::string CurrentFileName = "new.dat";
  std::string CommBookFileName = "new.cb";
  bool IsUntitled = true;

  ConfigRecord& Config() { return live.record; }
  const ConfigRecord& Config() const { return live.record; }
  ChannelTable& Channels() { return live.channels; }
  const ChannelTable& Channels() const { return live.channels; }
};

// What one radio link works on: the image in flight and whether it was
// encoded whole, the password typed for it, what the radio said of itself,
// and in factory mode the radio's tuning block. The window's link has one;
// each radio of a fleet has its own, beside the one document.
struct TransferState {
  // The model and firmware version the radio on the link gave.
  std::string ModelName = kModelName;
  std::string VersionText = "V100";
  RadioImage radioImage{};
  bool EncodeOk = true;
  std::string
      EncodeFailure;  // the failing encoder and why, e.g. "SetCommDataBy2Tone: 2-Tone entry 3: ..."
  BlockReportHook* blockReport = nullptr;  // the production log while it collects
  std::string EnteredPassword;             // the programming password typed in this run
  bool radioKilled = false;
  bool radioFainted = false;
  TestBlock testBlock{};
  // True while testBlock holds a radio's real tuning values (read from a radio,
  // loaded from a tuning file or confirmed in the tuning window).
  bool testBlockValid = false;
  TestBlock savedTestBlock{};  // the tuning values as last saved or read
};

// The whole program's state: the settings, the one document the window edits,
// the window's own link, and the window's session (clipboard, tuning file).
// One instance lives for the whole run and is passed by reference; code that
// needs only a part takes only that part.
struct ProgramState : ProgramSetup, Document, TransferState {
  ChannelClipboard clipboard;
  std::int16_t clipboardCopied = 0;  // the three clipboard flags of the main window
  std::int16_t clipboardCut = 0;
  std::int16_t clipboardPasted = 0;

  std::string LastTestDataFile;
};

}  // namespace krv
