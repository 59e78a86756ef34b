#!/usr/bin/env bash
# Installs a build into a temporary prefix as `cmake --install` does for a
# user, then checks what was installed: the program in bin and its data in
# share/vistrane, its PDF plug-in in lib/vistrane, the desktop entry
# (desktop-file-validate), the file types (update-mime-database), the icons;
# runs the installed program's image save of a drawing (as PNG and as a
# PackBits TIFF), of a zip archive and of a PDF document from another folder
# with the installed folders read-only (a read-only bind
# mount, as /usr is for a user; where mounting is not allowed the folders are
# compared before and after instead); runs it with a damaged and with a
# missing plug-in (a clear message, a failed save, no crash); builds the Debian package and reads its
# contents and dependencies back (dpkg-deb). Usage: install_test.sh BUILD SOURCE
set -euo pipefail
build=$1
source=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tmp=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Only what an installation needs, built when it is not up to date.
cmake --build "$build" --target vistrane stroke_fonts arrow_blocks icons user_guide >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log" >&2; fail "the installed files could not be built"; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install failed"

# The layout.
[ "$(ls "$prefix/bin")" = vistrane ] || fail "bin holds more than the program: $(ls "$prefix/bin")"
# The PDF plug-in in a folder of its own under lib; the program does not load
# poppler at its start (no run path names it, it does not need it).
plugin=$(find "$prefix" -path '*/lib*/vistrane/libvistrane_pdf.so')
[ -n "$plugin" ] || fail "the PDF plug-in is not installed in lib/vistrane"
plugins=$(dirname "$plugin")
for p in raster zip shp; do
  [ -f "$plugins/libvistrane_$p.so" ] || fail "the $p plug-in is not installed beside the PDF plug-in"
done
dynamic=$(objdump -p "$prefix/bin/vistrane")
if grep -qE "NEEDED +libpoppler|R(UN)?PATH" <<<"$dynamic"; then fail "the program needs poppler or has a run path"; fi
# Nor libtiff, giflib, libzip or shapelib: their plug-ins load them on first use.
if grep -qE "NEEDED +lib(tiff|gif|zip|shp)" <<<"$dynamic"; then fail "the program needs a library its plug-ins load"; fi
# Its hand-over and DDE link speak over plain local sockets: no network library.
if grep -qE "NEEDED +libQt6Network" <<<"$dynamic"; then fail "the program needs Qt Network"; fi
for f in TTF.INI dxf6.ini measure.ini SIMPLEX.SYM ROMANS.SYM HERSHEY-NOTICE.txt DIMARRP.DF3 QASYM8.DF3 vwhelp4/index.html \
         vwhelp4/docs/screenshot.png; do
  [ -f "$prefix/share/vistrane/$f" ] || fail "share/vistrane/$f is missing"
done
grep -q "<h2>Command line</h2>" "$prefix/share/vistrane/vwhelp4/index.html" || fail "the user guide is not the README"
for n in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${n}x${n}/apps/vistrane.png
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
done

# The desktop entry and the file types.
desktop=$prefix/share/applications/vistrane.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -q "^Exec=vistrane %F$" "$desktop" || fail "the desktop entry does not start the program with the files"
mime=$tmp/mime
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/vistrane.xml" "$mime/packages/"
XDG_DATA_HOME="$tmp" update-mime-database "$mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log" >&2; fail "update-mime-database failed"; }
[ ! -s "$tmp/mime.log" ] || { cat "$tmp/mime.log" >&2; fail "update-mime-database warned"; }
for pair in image/vnd.dwg:*.dwg image/vnd.dxf:*.dxf application/vnd.hp-hpgl:*.plt \
            application/x-vistrane-markup:*.vtm; do
  grep -qF ":$pair" "$mime/globs2" || fail "no file type for ${pair#*:}"
  type=${pair%%:*}
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not open $type"
done

# The installed program, run from another folder with its folders read-only.
work=$tmp/elsewhere
mkdir -p "$work" "$tmp/home" "$tmp/rt"
chmod 700 "$tmp/rt"
cp "$source/testdata/corpus/dxf/ezdxf__bin_dxf_r2000.dxf" "$work/plan.dxf"
if mount --bind "$prefix" "$prefix" 2>/dev/null; then
  mounted=$prefix
  mount -o remount,bind,ro "$prefix" || fail "the bind mount could not be made read-only"
  if touch "$prefix/share/vistrane/probe" 2>/dev/null; then fail "the installed folders are not read-only"; fi
else
  echo "a read-only bind mount is not allowed here: the installed folders are compared before and after instead"
fi
before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
   XDG_DATA_HOME="$tmp/home/.local/share" XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen \
   ASAN_OPTIONS=detect_leaks=0 timeout 120 "$prefix/bin/vistrane" /h /s=png /sz=400x300 /out=plan.png plan.dxf \
   2>"$tmp/run.err") || { cat "$tmp/run.err" >&2; fail "the installed program's image save failed"; }
[ "$(head -c 8 "$work/plan.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no image written"
# A PackBits TIFF (libtiff, through the raster plug-in) and the drawing of a
# zip archive (libzip, through the zip plug-in): both plug-ins are found from
# the program's folder.
run_installed() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
     XDG_DATA_HOME="$tmp/home/.local/share" XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen \
     ASAN_OPTIONS=detect_leaks=0 timeout 120 "$prefix/bin/vistrane" "$@")
}
run_installed /h /ne /s=tif,1 /sz=400x300 /out=plan.tif plan.dxf 2>>"$tmp/run.err" ||
  { cat "$tmp/run.err" >&2; fail "the installed program's TIFF save failed"; }
[ "$(head -c 4 "$work/plan.tif" | od -An -tx1 | tr -d ' \n')" = 49492a00 ] || fail "no TIFF written"
mkdir -p "$work/archive"
cp "$work/plan.dxf" "$work/archive/inside.dxf"
(cd "$work/archive" && python3 -c 'import zipfile; zipfile.ZipFile("../set.zip", "w").write("inside.dxf")') ||
  fail "the test archive could not be made"
run_installed /h /ne /s=png /sz=400x300 /out=. set.zip 2>>"$tmp/run.err" ||
  { cat "$tmp/run.err" >&2; fail "the installed program could not open a zip archive"; }
[ "$(head -c 8 "$work/inside.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no image of the archive's drawing"
# A PDF document, written and then opened by the installed program: its
# plug-in is found from the program's folder.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
   XDG_DATA_HOME="$tmp/home/.local/share" XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen \
   ASAN_OPTIONS=detect_leaks=0 timeout 120 "$prefix/bin/vistrane" /ne /pdf plan.dxf 2>>"$tmp/run.err" &&
 env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" \
   XDG_DATA_HOME="$tmp/home/.local/share" XDG_RUNTIME_DIR="$tmp/rt" QT_QPA_PLATFORM=offscreen \
   ASAN_OPTIONS=detect_leaks=0 timeout 120 "$prefix/bin/vistrane" /h /s=png /sz=400x300 /out=page.png plan.pdf \
   2>>"$tmp/run.err") || { cat "$tmp/run.err" >&2; fail "the installed program could not open a PDF document"; }
[ "$(head -c 8 "$work/page.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no image of the PDF written"
after=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the program wrote into its installed folders"
[ ! -s "$tmp/run.err" ] || { cat "$tmp/run.err" >&2; fail "the installed program reported a fault"; }
[ -z "$mounted" ] || { umount "$mounted"; mounted=""; }

# A damaged raster plug-in and a missing zip plug-in: the files that need them
# fail with the reason on standard error, the program does not crash, and
# what needs neither is still written.
printf 'not a shared library' >"$plugins/libvistrane_raster.so"
rm "$plugins/libvistrane_zip.so"
rm -f "$work/plan.tif" "$work/inside.png"
status=0
run_installed /h /ne /s=tif,1 /sz=400x300 /out=plan.tif plan.dxf 2>"$tmp/damaged.err" || status=$?
{ [ "$status" -ne 0 ] && [ "$status" -lt 124 ]; } || fail "a TIFF save without its plug-in ended with $status"
[ ! -e "$work/plan.tif" ] || fail "a TIFF was written without libtiff"
grep -q "vistrane: TIFF pages, CALS and GIF files cannot be read or written: .*libvistrane_raster.so" "$tmp/damaged.err" ||
  { cat "$tmp/damaged.err" >&2; fail "no clear message for the damaged raster plug-in"; }
status=0
run_installed /h /ne /s=png /sz=400x300 /out=. set.zip 2>"$tmp/missing.err" || status=$?
[ "$status" -lt 124 ] || fail "an archive without its plug-in ended with $status"
[ ! -e "$work/inside.png" ] || fail "an archive was read without libzip"
grep -q "vistrane: zip archives cannot be read: libvistrane_zip.so was not found" "$tmp/missing.err" ||
  { cat "$tmp/missing.err" >&2; fail "no clear message for the missing zip plug-in"; }
run_installed /h /ne /s=png /sz=400x300 /out=again.png plan.dxf 2>"$tmp/again.err" ||
  { cat "$tmp/again.err" >&2; fail "a PNG save failed without plug-ins it does not need"; }

# The Debian package.
(cd "$build" && cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$tmp"/package/vistrane_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/vistrane "./usr/${plugin#"$prefix/"}" "./usr/${plugins#"$prefix/"}/libvistrane_raster.so" \
         "./usr/${plugins#"$prefix/"}/libvistrane_zip.so" "./usr/${plugins#"$prefix/"}/libvistrane_shp.so" ./usr/share/vistrane/TTF.INI ./usr/share/vistrane/dxf6.ini \
         ./usr/share/vistrane/vwhelp4/index.html ./usr/share/applications/vistrane.desktop \
         ./usr/share/mime/packages/vistrane.xml ./usr/share/icons/hicolor/48x48/apps/vistrane.png; do
  grep -q " $f$" <<<"$contents" || fail "the package does not hold $f"
done
info=$(dpkg-deb -I "$deb")
depends=$(grep "^ Depends:" <<<"$info") || fail "the package declares no dependencies"
for p in libqt6widgets6 libqt6printsupport6 libpoppler-qt6 libzip libtiff libgif libshp fonts-liberation2 fonts-dejavu-core; do
  grep -q "$p" <<<"$depends" || fail "the package does not depend on $p: $depends"
done
echo "installed, run read-only and packaged: $deb"
