#!/usr/bin/env bash
# The Debian package of an already-built tree, used as an installed system would use it: packs the
# build with CPack, unpacks the package into a temporary root, makes and plays a self-viewing
# program there from a folder outside the source and build trees with a PATH holding neither,
# renders the manual pages, looks for the trees' paths in every installed file (of the package and
# of a plain `cmake --install`), and runs lintian, failing on its errors.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR SAMPLE_FLIC VERSION
set -euo pipefail
# (Checks read whole outputs into variables or files before grep -q looks at them: with pipefail, a
# writer ended by grep's early exit would turn a match into a failed pipeline.)

build=$(realpath "$1")
source=$(realpath "$2")
sample=$3
version=$4

# Like the other tests, a missing tool skips the test with a message (scripts/setup installs them).
for tool in cpack dpkg-deb dpkg-shlibdeps lintian man readelf desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
case "$tmp/" in
  "$source"/* | "$build"/*) echo "the temporary folder $tmp lies inside the trees"; exit 1 ;;
esac

# Packing: the build tree as it is, into the temporary folder.
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  exit 1
fi
deb=$(echo "$tmp"/out/anipak_*.deb)
[ -f "$deb" ] || { echo "no package written"; cat "$tmp/cpack.log"; exit 1; }
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
[ "$(field Package)" = anipak ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Recommends)" = libsdl2-2.0-0 ] || fail "Recommends is '$(field Recommends)'"
for dependency in libc6 libstdc++6 libpng16-16; do
  grep -q "\b$dependency\b" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "no long description"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
for program in anipak anivu flicexport; do
  [ -x "$bin/$program" ] || fail "usr/bin/$program is missing"
done
for program in "$bin"/*; do
  name=$(basename "$program")
  sections=$(readelf -S "$program")
  dynamic=$(readelf -d "$program")
  grep -q -E '\.(symtab|debug_info)\b' <<<"$sections" && fail "$name is not stripped"
  grep -q -E 'RPATH|RUNPATH' <<<"$dynamic" && fail "$name has a run path"
  page=$root/usr/share/man/man1/$name.1.gz
  [ -f "$page" ] || fail "$name has no manual page"
done
# The viewer's desktop entry: valid, for the FLIC type, starting anivu with the file, its icon
# installed under the name it gives.
entry=$root/usr/share/applications/anivu.desktop
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" >"$tmp/desktop.out" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/desktop.out")"
  grep -q -x 'MimeType=video/x-flic;' "$entry" || fail "the desktop entry names no MimeType=video/x-flic;"
  grep -q -x 'Exec=anivu %f' "$entry" || fail "the desktop entry does not start anivu with the file"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon $icon is not installed"
else
  fail "usr/share/applications/anivu.desktop is missing"
fi
for doc in README.md copyright changelog.gz doc/architecture.md doc/design-changes.md doc/formats.md; do
  [ -f "$root/usr/share/doc/anipak/$doc" ] || fail "usr/share/doc/anipak/$doc is missing"
done

# Use: a working folder outside both trees, a PATH with the unpacked programs and the system's.
work=$tmp/work
mkdir "$work"
cp "$sample" "$work/sample.flc"
run() { (cd "$work" && env -i HOME="$work" PATH="$bin:/usr/bin:/bin" "$@"); }
[ "$(run sh -c 'command -v anipak')" = "$bin/anipak" ] || fail "anipak is not found on the PATH"
if ! run anipak sample.flc >"$tmp/anipak.out" 2>&1; then
  fail "anipak sample.flc: $(cat "$tmp/anipak.out")"
fi
grep -q '^Creating SAMPLE.EXE' "$tmp/anipak.out" || fail "anipak said: $(cat "$tmp/anipak.out")"
status=0
run env SDL_VIDEODRIVER=dummy ./SAMPLE.EXE /L1 /S0 >"$tmp/play.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "SAMPLE.EXE /L1 /S0 ended with $status: $(cat "$tmp/play.out")"
# Every target the installed anipak lists is carried inside it: each writes a program.
targets=$(run anipak | sed -n 's/^Targets: --target=//p' | sed 's/ (default)//; s/,//g')
for target in $targets; do
  if run anipak "--target=$target" sample.flc "made-for-$target" >"$tmp/target.out" 2>&1; then
    made=("$work/MADE-FOR-${target^^}".*)
    [ -s "${made[0]}" ] || fail "anipak --target=$target wrote no program: $(cat "$tmp/target.out")"
  else
    fail "anipak --target=$target: $(cat "$tmp/target.out")"
  fi
done
echo "targets: ${targets:-linux}"
frames=$(LC_ALL=C od -An -tu2 -j6 -N2 "$sample" | tr -d ' ')
if run flicexport --info SAMPLE.EXE >"$tmp/info.json" 2>&1; then
  grep -q "\"frames\":$frames," "$tmp/info.json" || fail "flicexport --info: $(head -c 300 "$tmp/info.json")"
else
  fail "flicexport --info: $(cat "$tmp/info.json")"
fi

# Where flicmake is packaged, the installed tools make a FLIC of their own: three frames of the
# program as PNG files, a FLIC of them, a program of that.
if [ -x "$bin/flicmake" ]; then
  if run flicexport --frames 3 SAMPLE.EXE frames >"$tmp/remade.out" 2>&1 &&
    run flicmake frames/frame_%05d.png remade.flc >>"$tmp/remade.out" 2>&1 &&
    run anipak remade.flc >>"$tmp/remade.out" 2>&1 &&
    run env SDL_VIDEODRIVER=dummy ./REMADE.EXE /L1 /S0 >>"$tmp/remade.out" 2>&1; then
    [ "$(LC_ALL=C od -An -tu2 -j6 -N2 "$work/remade.flc" | tr -d ' ')" = 3 ] || fail "remade.flc has not 3 frames"
  else
    fail "flicexport, flicmake, anipak and the program in a row: $(cat "$tmp/remade.out")"
  fi
fi

# The manual pages render without a warning.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  if ! MANROFFOPT=-ww MANWIDTH=80 man -l "$page" >"$tmp/page.txt" 2>"$tmp/page.err" || [ -s "$tmp/page.err" ]; then
    fail "man -l $(basename "$page"): $(cat "$tmp/page.err")"
  fi
  grep -q '^NAME' "$tmp/page.txt" || fail "$(basename "$page") renders no NAME section"
done

# No installed file names the trees: neither the package's nor an unstripped `cmake --install`'s.
cmake --install "$build" --prefix "$tmp/plain" >/dev/null
for tree in "$root" "$tmp/plain"; do
  while IFS= read -r -d '' file; do
    text=$file
    case "$file" in *.gz) gzip -dc "$file" >"$tmp/unpacked" && text=$tmp/unpacked ;; esac
    if grep -a -q -F -e "$source" -e "$build" "$text"; then
      fail "${file#"$tmp"/} names the source or build tree"
    fi
  done < <(find "$tree" -type f -print0)
done

# lintian: errors fail; warnings and notes are shown.
if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$tmp/lintian.out" 2>"$tmp/lintian.err"; then
  fail "lintian reports errors"
fi
grep -v 'running with root privileges' "$tmp/lintian.err" || true
echo "lintian: $(grep -c '^E:' "$tmp/lintian.out" || true) errors, $(grep -c '^W:' "$tmp/lintian.out" || true) warnings"
cat "$tmp/lintian.out"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "package checks passed"
