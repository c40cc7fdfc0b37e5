#!/bin/sh
# Checks the Debian package of a build folder: unpacked into a temporary root,
# every file in its FHS place, the programs find their data in share/krv620,
# the desktop entry, AppStream metainfo, man pages and udev rule are valid, and
# lintian finds no error.
#   tools/package/check_package.sh BUILD_DIR
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
deb=$(ls "$build"/krv620_*_amd64.deb)
root=$(mktemp -d)
trap 'chmod -R u+w "$root" 2>/dev/null; rm -rf "$root"' EXIT
status=0
fail() { echo "package: $*" >&2; status=1; }

dpkg-deb -x "$deb" "$root/tree"
tree=$root/tree

echo "-- files in their places"
for f in usr/bin/krv620 usr/bin/krv620-cli usr/libexec/krv620/krv620-radio-sim \
         usr/share/krv620/language/english.ini usr/share/krv620/language/chinese.ini \
         usr/share/krv620/language/mysetup.ini usr/share/krv620/Init/KRV620_49.dat \
         usr/share/krv620/Init/KRV620_49.fre usr/share/krv620/StartE.jpg usr/share/krv620/StartC.jpg \
         usr/share/applications/krv620.desktop usr/share/mime/packages/krv620.xml \
         usr/share/metainfo/org.krv620.krv620.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/krv620.svg \
         usr/share/man/man1/krv620.1.gz usr/share/man/man1/krv620-cli.1.gz \
         usr/share/man/man1/krv620-radio-sim.1.gz \
         usr/share/bash-completion/completions/krv620-cli \
         usr/lib/udev/rules.d/60-krv620-cable.rules \
         usr/share/doc/krv620/manual.en.html usr/share/doc/krv620/manual.zh.html \
         usr/share/doc/krv620/images/FrmCHEdit_English.png \
         usr/share/doc/krv620/copyright usr/share/doc/krv620/changelog.gz; do
  [ -f "$tree/$f" ] || fail "missing /$f"
done
for size in 16 32 48 64 128 256; do
  [ -f "$tree/usr/share/icons/hicolor/${size}x${size}/apps/krv620.png" ] || fail "missing ${size}px icon"
done
for f in usr/bin/krv620 usr/bin/krv620-cli usr/libexec/krv620/krv620-radio-sim; do
  [ -x "$tree/$f" ] && [ ! -L "$tree/$f" ] || fail "/$f is no program"
done
outside=$(cd "$tree" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"
[ ! -e "$tree/usr/lib/krv620" ] || fail "old layout /usr/lib/krv620 still there"
programs_in_share=$(find "$tree/usr/share" -type f -perm -u+x)
[ -z "$programs_in_share" ] || fail "programs under /usr/share: $programs_in_share"

echo "-- the programs find their data in share/krv620"
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
"$tree/usr/bin/krv620-cli" new --band 49 -o "$root/new.dat" && [ -s "$root/new.fre" ] ||
  fail "krv620-cli new found no band template"
sim_out=$(timeout 3 "$tree/usr/libexec/krv620/krv620-radio-sim" --quiet || true)
case $sim_out in /dev/pts/*) ;; *) fail "krv620-radio-sim did not start: $sim_out" ;; esac
# Installed, the data folder is not the user's to write: the settings are
# seeded from share/krv620 into the user's configuration folder. (root may
# write anywhere: the program then runs as nobody.)
chmod -R a-w "$tree/usr/share/krv620"
chmod 755 "$root"
as_user=""
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$HOME"
  as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
fi
started=$(KRV620_STARTUP_BENCH=1 timeout 30 $as_user "$tree/usr/bin/krv620" 2>&1 || true)
case $started in *"main window shown"*) ;; *) fail "krv620 did not start: $started" ;; esac
[ -f "$XDG_CONFIG_HOME/krv620/language/mysetup.ini" ] ||
  fail "krv620 did not seed its settings from share/krv620"
chmod -R u+w "$tree/usr/share/krv620"
for v in krv620 krv620-cli krv620-radio-sim; do
  dir=usr/bin; [ $v = krv620-radio-sim ] && dir=usr/libexec/krv620
  version=$("$tree/$dir/$v" --version)
  case $version in *" $(dpkg-deb -f "$deb" Version)") ;; *) fail "$v --version: $version" ;; esac
done

echo "-- desktop entry, metainfo, man pages, udev rule"
desktop-file-validate "$tree/usr/share/applications/krv620.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$tree/usr/share/metainfo/org.krv620.krv620.metainfo.xml" ||
  fail "metainfo"
for page in "$tree"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
sh "$here/check_udev_rules.sh" "$tree/usr/lib/udev/rules.d/60-krv620-cable.rules" || fail "udev rule"
bash -n "$tree/usr/share/bash-completion/completions/krv620-cli" || fail "bash completion"

echo "-- lintian"
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian"

[ $status -eq 0 ] && echo "package $(basename "$deb") checked"
exit $status
