#!/bin/sh
# Copies the window tests' screenshots that the user manual shows into
# docs/images/, so that the manual pictures the program as it is. Run the
# window tests first (they save their screenshots under BUILD/screenshots/):
#   ctest --test-dir build -L ui && sh tools/docs/copy_screenshots.sh build
set -eu
cd "$(dirname "$0")/../.."
shots=${1:-build}/screenshots
[ -d "$shots" ] || { echo "no screenshots in $shots: run the window tests first" >&2; exit 1; }
mkdir -p docs/images
missing=0
copy() {
  if [ -f "$shots/$1.png" ]; then
    cp "$shots/$1.png" docs/images/
  else
    echo "missing: $shots/$1.png" >&2
    missing=1
  fi
}
copy main_window_read_from_radio_english
copy main_window_read_from_radio_chinese
for window in FrmCHEdit FrmOption FrmAlert FrmScan FrmModel FrmEMG FrmDTMF FrmCommuBook \
              Frm2Tone Frm5Tone Frm5ToneCall FrmComSet FrmLanguage FrmPassWord FrmTestData \
              Frm_AutoTest; do
  copy "${window}_English"
  copy "${window}_Chinese"
done
exit $missing
