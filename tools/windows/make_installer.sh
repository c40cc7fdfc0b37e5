#!/bin/sh
# The Windows installer from a cross build:
#   tools/windows/make_installer.sh BUILD QT_PREFIX
# stages BUILD/stage (the programs, every DLL they import found in Qt's or the
# compiler's folders, Qt's platform, style and print plugins, language\,
# Init\ and the user manual) and makes BUILD/krv620-<version>-setup.exe with
# makensis. Prints the installer's path.
set -eu
build=$(cd "$1" && pwd)
qt=$2
here=$(cd "$(dirname "$0")" && pwd)
stage=$build/stage
triple=x86_64-w64-mingw32
gcc_dir=$(dirname "$($triple-g++-posix -print-libgcc-file-name)")
version=$(sed -n 's/^project(krv620 VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")

rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/printsupport"
cp "$build/bin/krv620.exe" "$build/bin/krv620-cli.exe" "$build"/bin/*.jpg "$stage/"
mkdir -p "$stage/language" "$stage/Init"
cp "$build"/bin/language/english.ini "$build"/bin/language/chinese.ini \
   "$build"/bin/language/mysetup.ini "$stage/language/"
cp "$build"/bin/Init/* "$stage/Init/"
cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$stage/platforms/"
cp "$qt"/plugins/styles/*.dll "$stage/styles/" 2>/dev/null || rmdir "$stage/styles"
cp "$qt"/plugins/printsupport/*.dll "$stage/printsupport/" 2>/dev/null || rmdir "$stage/printsupport"
if [ -d "$build/doc" ]; then cp -r "$build/doc" "$stage/doc"; fi
if [ -d "$qt/translations" ]; then cp -r "$qt/translations" "$stage/translations"; fi

# Every DLL the programs and plugins import that is not the system's: from
# Qt's bin folder or the compiler's, followed through their own imports.
find_dll() {
  for dir in "$qt/bin" "$gcc_dir" "/usr/$triple/lib"; do
    [ -f "$dir/$1" ] && { echo "$dir/$1"; return 0; }
  done
  return 1
}
queue=$(find "$stage" -name '*.exe' -o -name '*.dll')
while [ -n "$queue" ]; do
  next=""
  for file in $queue; do
    for dll in $($triple-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
      [ -f "$stage/$dll" ] && continue
      if source=$(find_dll "$dll"); then
        cp "$source" "$stage/$dll"
        next="$next $stage/$dll"
      fi
    done
  done
  queue=$next
done

out="$build/krv620-$version-setup.exe"
(cd "$here" && makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out" krv620.nsi) >&2
echo "$out"
