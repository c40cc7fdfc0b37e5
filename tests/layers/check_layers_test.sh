#!/bin/sh
# The layer check on small trees: each row is a file, its include, and whether
# the check must pass.
set -eu
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
row() {  # row FILE INCLUDE-LINE pass|fail
  rm -rf "$tmp/tree"
  mkdir -p "$tmp/tree/$(dirname "$1")"
  printf '%s\n' "$2" > "$tmp/tree/$1"
  if sh "$check" "$tmp/tree" > "$tmp/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$3" ]; then
    echo "FAIL: $1 with '$2': expected $3, got $got"; cat "$tmp/out"
    failures=$((failures + 1))
  fi
}
row model/a.cpp  '#include "formats/frequency.h"'   pass
row model/a.cpp  '#include "model/b.h"'             pass
row model/a.cpp  '#include "files/data_file.h"'     fail
row state/a.h    '#include "app/language_text.h"'   fail
row base/a.h     '#include "ui/twips.h"'            fail
row cli/a.cpp    '#include "ui/qt_user_dialogs.h"'  fail
row cli/a.cpp    '#include "print/report.h"'        pass
row desktop/a.cpp '#include "ui/main/frmMain.h"'   pass
row ui/a.cpp     '#include <QWidget>'               pass
row model/a.cpp  '#include <QString>'               fail
row link/qt/a.cpp '#include <QSerialPort>'          pass
row link/a.cpp   '#include <QSerialPort>'           fail
row app/a.cpp    '  #  include "program/startup.h"' fail
row tests/a.cpp  '#include "desktop/x.h"'           pass
row base/a_posix.cpp '#include <unistd.h>'          pass
row base/a.cpp   '#include <unistd.h>'              fail
row files/a.h    '#include <sys/stat.h>'            fail
row base/win/a.cpp '#include <windows.h>'           pass
row model/a.cpp  '#include <windows.h>'             fail
row model/a_windows.cpp '#include <windows.h>'      pass
row cli/a.cpp    '#include <signal.h>'              pass
[ $failures -eq 0 ] && echo "layer check: every row as expected"
exit $failures
