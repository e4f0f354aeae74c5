#!/usr/bin/env bash
# Installs into a temporary DESTDIR and checks what the desktop needs: the launcher entry
# (validated), the icon, the document type (known by name and by its first bytes, in text and
# binary form) and, once the program is built, the program and its read-me.
# usage: install_test.sh CMAKE SOURCE_DIR BUILD_DIR PROGRAM_BUILT DESKTOP_FILES_IN_BUILD [PAGORA_CLI]
set -uo pipefail
cmake=$1 source=$2 build=$3 program_built=$4 desktop_in_build=$5 cli=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
need_file() { [ -s "$1" ] || fail "not installed: ${1#"$work"/*/}"; }

# The desktop files, from their own project.
"$cmake" -S "$source/app/install" -B "$work/desktop-build" > "$work/log" 2>&1 || { cat "$work/log"; fail "configure"; }
DESTDIR="$work/desktop" "$cmake" --install "$work/desktop-build" --prefix /usr > "$work/log" 2>&1 \
  || { cat "$work/log"; fail "cmake --install of the desktop files"; }
share="$work/desktop/usr/share"
need_file "$share/applications/pagora.desktop"
need_file "$share/icons/hicolor/scalable/apps/pagora.svg"
need_file "$share/mime/packages/pagora.xml"
[ -e "$share/mime/mime.cache" ] && fail "caches are the package's business under DESTDIR"

entry="$share/applications/pagora.desktop"
for line in "Name=Pagora" "Exec=pagora %F" "Icon=pagora" "Categories=Office;WordProcessor;" \
            "MimeType=application/x-pagora-pgf;application/rtf;text/rtf;text/plain;"; do
  grep -qxF "$line" "$entry" || fail "the launcher entry lacks '$line'"
done
grep -q '^GenericName=.' "$entry" || fail "the launcher entry lacks a generic name"
grep -q '^Comment=.' "$entry" || fail "the launcher entry lacks a comment"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
else
  echo "note: desktop-file-validate is not installed; the launcher entry is not validated"
fi
if command -v xmllint > /dev/null; then
  xmllint --noout "$share/mime/packages/pagora.xml" "$share/icons/hicolor/scalable/apps/pagora.svg" \
    || fail "xmllint"
fi

# The document type as the desktop sees it once the database is built from the package.
if command -v update-mime-database > /dev/null; then
  update-mime-database "$share/mime" > "$work/log" 2>&1 || { cat "$work/log"; fail "update-mime-database"; }
  grep -q '^50:application/x-pagora-pgf:\*\.pgf$' "$share/mime/globs2" || fail "*.pgf is not the document type"
  if command -v gio > /dev/null && [ -n "$cli" ]; then
    mkdir -p "$work/docs" "$work/empty-home"
    printf 'A document\r\n' > "$work/docs/in.txt"
    "$cli" convert "$work/docs/in.txt" "$work/docs/text-form" --to pgf > /dev/null || fail "pagora-cli pgf"
    "$cli" convert "$work/docs/in.txt" "$work/docs/binary-form" --to pgf-binary > /dev/null || fail "pagora-cli pgf-binary"
    cp "$work/docs/text-form" "$work/docs/named.pgf"
    printf -- '-8 1 \r\nnot quite\r\n' > "$work/docs/near-miss"
    type_of() {
      XDG_DATA_HOME="$work/empty-home" XDG_DATA_DIRS="$share" gio info -a standard::content-type "$1" \
        | sed -n 's/^ *standard::content-type: //p'
    }
    for f in text-form binary-form named.pgf; do
      [ "$(type_of "$work/docs/$f")" = application/x-pagora-pgf ] \
        || fail "$f is seen as '$(type_of "$work/docs/$f")', not a Pagora document"
    done
    [ "$(type_of "$work/docs/near-miss")" != application/x-pagora-pgf ] || fail "a near miss is taken for a document"
  fi
fi

# The build's whole installation: the program, its read-me and (once included) the desktop files.
if [ "$program_built" = 1 ]; then
  DESTDIR="$work/full" "$cmake" --install "$build" --prefix /usr > "$work/log" 2>&1 \
    || { cat "$work/log"; fail "cmake --install of the build"; }
  [ -x "$work/full/usr/bin/pagora" ] || fail "the program is not installed"
  cmp -s "$work/full/usr/share/pagora/readme.pgf" "$source/app/resources/readme.pgf" \
    || fail "the read-me is not installed to share/pagora"
  if [ "$desktop_in_build" = 1 ]; then
    for f in applications/pagora.desktop icons/hicolor/scalable/apps/pagora.svg mime/packages/pagora.xml; do
      cmp -s "$work/full/usr/share/$f" "$share/$f" || fail "the build does not install share/$f"
    done
  else
    echo "note: app/install is not part of the build yet; only its own installation was checked"
  fi
fi

[ "$fails" = 0 ] && echo "PASS"
exit $((fails > 0))
