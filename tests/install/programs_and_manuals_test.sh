#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the two programs and their manual
# pages: both installed and running, the pages free of groff warnings and rendered by man
# without any, and true to the programs: every command and option that pagora-cli's usage
# lists, and every option of pagora's help, has its entry in the page.
# usage: programs_and_manuals_test.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
export LC_ALL=C.UTF-8 MANWIDTH=80
for tool in man groff; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/log" 2>&1 || { cat "$work/log"; fail "cmake --install"; }
for program in pagora pagora-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
  [ -s "$prefix/share/man/man1/$program.1" ] || fail "share/man/man1/$program.1 is not installed"
done
[ "$fails" = 0 ] || exit 1

# The installed programs run, and say what the pages are to hold.
"$prefix/bin/pagora" --version > "$work/version" 2>&1 || fail "the installed pagora --version failed"
"$prefix/bin/pagora" --help > "$work/pagora-help" 2>&1 || fail "the installed pagora --help failed"
"$prefix/bin/pagora-cli" --help > "$work/cli-help" 2>&1 || fail "the installed pagora-cli --help failed"
version=$(sed -n 's/^pagora //p' "$work/version")

# The text of one section of a rendered page (its heading line excluded).
section() { awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside' "$1"; }
# Whether a section has an entry (a tagged paragraph) for word: the word at the entry's
# indent, alone or followed by its argument or by a comma.
has_entry() { section "$1" "$2" | grep -Eq -- "^       $(printf '%s' "$3" | sed 's/[.[\*^$]/\\&/g')(\$| |,)"; }

for program in pagora pagora-cli; do
  page="$prefix/share/man/man1/$program.1"
  groff -man -ww -z "$page" > "$work/lint" 2>&1
  [ -s "$work/lint" ] && { cat "$work/lint"; fail "$program.1 has groff warnings"; }
  man --warnings -l "$page" > "$work/$program.txt" 2> "$work/man-errors"
  [ -s "$work/man-errors" ] && { cat "$work/man-errors"; fail "man warns about $program.1"; }
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$heading" "$work/$program.txt" || fail "$program.1 has no $heading section"
  done
  [ -n "$version" ] && ! grep -q "Pagora $version" "$work/$program.txt" && fail "$program.1 does not name version $version"
done

# pagora-cli: the commands of its usage lines ("pagora-cli COMMAND ...") and every option in them.
commands=$(sed -n 's/^ *\(usage: \)\{0,1\}pagora-cli \([a-z][a-z-]*\).*/\2/p' "$work/cli-help" | sort -u)
[ "$(printf '%s\n' "$commands" | grep -c .)" -ge 9 ] || fail "pagora-cli's usage lists too few commands: $commands"
for command in $commands; do
  grep -Eq "^       pagora-cli $command( |$)" "$work/pagora-cli.txt" || fail "pagora-cli.1's synopsis lacks '$command'"
  has_entry "$work/pagora-cli.txt" COMMANDS "$command" || fail "pagora-cli.1 does not describe the command '$command'"
done
options=$(sed -n '/^ *\(usage: \)\{0,1\}pagora-cli /,/^$/p' "$work/cli-help" | grep -o -- '--[a-z][a-z-]*' | sort -u)
for option in $options; do
  has_entry "$work/pagora-cli.txt" OPTIONS "$option" || fail "pagora-cli.1 does not describe the option '$option'"
done

# pagora: every option of its help ("  -h, --help  ...").
options=$(grep -E '^ +-' "$work/pagora-help" | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || fail "pagora's help lists no options"
for option in $options; do
  section "$work/pagora.txt" OPTIONS | grep -Eq -- "^       (.*[ ,])?$option(,|\$| )" \
    || fail "pagora.1 does not describe the option '$option'"
done

[ "$fails" = 0 ] && echo "PASS"
exit $((fails > 0))
