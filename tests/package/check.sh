#!/usr/bin/env bash
# Checks a built Debian package without installing it: lintian, the desktop entry, the metainfo and the file
# types; then, unpacked into a temporary folder, the manual pages, the bash completion against the program's
# own help, a key, encryption and decryption round trip with tireon-cli, tireon's version and help without a
# display, and tireon's window on a private Xvfb display (shown, then closed like a user would), once plain
# and once opening a key file.
#   tests/package/check.sh DEB XCLOSE      (XCLOSE: the tests/smoke helper from a build with tests)
set -euo pipefail
deb=$(realpath "$1")
xclose=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../../scripts/deps.sh" lintian desktop-file-utils appstream shared-mime-info man-db file >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "lintian"
# Kept warnings carry an override, with its reason, in the package; anything else fails.
lintian --fail-on error,warning --info "$deb"

step "contents"
root=$tmp/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
id=org.tireon.Tireon
for file in usr/bin/tireon usr/bin/tireon-cli usr/share/applications/$id.desktop \
  usr/share/icons/hicolor/scalable/apps/tireon.svg usr/share/icons/hicolor/256x256/apps/tireon.png \
  usr/share/metainfo/$id.metainfo.xml usr/share/mime/packages/tireon.xml \
  usr/share/man/man1/tireon.1.gz usr/share/man/man1/tireon-cli.1.gz \
  usr/share/man/ru/man1/tireon.1.gz usr/share/man/ru/man1/tireon-cli.1.gz \
  usr/share/bash-completion/completions/tireon-cli usr/share/doc/tireon/copyright \
  usr/share/lintian/overrides/tireon; do
  [ -s "$root/$file" ] || fail "$file is missing"
done
file "$share/icons/hicolor/256x256/apps/tireon.png" | grep -q '256 x 256' || fail "the PNG icon is not 256 pixels"

step "desktop entry, metainfo, file types"
desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop"
# A file manager opens key files and encrypted files with the window, which takes the file as its argument.
grep -qx 'Exec=tireon %f' "$desktop" || fail "the desktop entry does not pass the file to tireon"
grep -qx 'MimeType=application/x-tireon-key;application/x-tireon-encrypted;' "$desktop" ||
  fail "the desktop entry does not declare the key file and encrypted file types"
# The component, its desktop entry and its metainfo file share the reverse-DNS id; the old id lives on in
# provides and replaces, so installed systems and software centres follow the rename.
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
appstreamcli validate-tree --no-net "$root"
metainfo=$share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's component id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
grep -q '<id>tireon.desktop</id>' "$metainfo" || fail "the metainfo does not provide the old desktop id"
mkdir -p "$tmp/mime/packages"
cp "$share/mime/packages/tireon.xml" "$tmp/mime/packages/"
XDG_DATA_DIRS=$tmp update-mime-database "$tmp/mime"
for pair in x-tireon-encrypted:kerun x-tireon-key:keruk; do
  type=${pair%%:*}
  grep -qx "50:application/$type:\*\.${pair##*:}" "$tmp/mime/globs2" || fail "no glob for application/$type"
  grep -q '<comment xml:lang="ru">' "$tmp/mime/application/$type.xml" || fail "application/$type has no Russian name"
done

step "manual pages"
# The pages hold Russian texts (the window's title, a label), so they are rendered for a UTF-8 terminal.
for page in tireon tireon-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >"$tmp/$page.txt")
  [ -z "$warnings" ] || fail "man $page warns: $warnings"
  grep -q "^NAME" "$tmp/$page.txt" || fail "man $page renders no NAME"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/ru/man1/$page.1.gz" 2>&1 >"$tmp/$page.ru.txt")
  [ -z "$warnings" ] || fail "the Russian man $page warns: $warnings"
  grep -q "^ИМЯ" "$tmp/$page.ru.txt" || fail "the Russian man $page renders no ИМЯ"
done
# The pages are made from the English help; the check reads the same, whatever the locale.
cli=$root/usr/bin/tireon-cli
cli() { "$cli" --lang en "$@"; }
commands=$(cli --help | sed -n '/^Commands:$/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p')
[ -n "$commands" ] || fail "tireon-cli --help lists no commands"
package_version=$(dpkg-deb -f "$deb" Version)
[ "$("$cli" --version)" = "tireon-cli $package_version" ] ||
  fail "tireon-cli --version does not print tireon-cli $package_version"
# Every option of every command, as the program lists it.
options() {
  cli "$1" --help | sed -n '/^Options:$/,/^$/s/^  \(-[^ ].*\)/\1/p' | sed 's/  .*//; s/ <[^>]*>//g; s/, /\n/g' | sort
}
for command in $commands; do
  grep -q "^   $command\$" "$tmp/tireon-cli.txt" || fail "man tireon-cli lacks the command $command"
  section=$(sed -n "/^   $command\$/,/^   [a-z]/p" "$tmp/tireon-cli.txt")
  for option in $(options "$command"); do
    grep -q -- "$option\b" <<<"$section" || fail "man tireon-cli lacks $command $option"
  done
done
grep -q "EXIT STATUS" "$tmp/tireon-cli.txt" || fail "man tireon-cli lacks the exit statuses"
for command in $commands; do
  grep -q "^   $command\$" "$tmp/tireon-cli.ru.txt" || fail "the Russian man tireon-cli lacks the command $command"
done

step "bash completion"
mkdir "$tmp/files" "$tmp/files/folder"
touch "$tmp/files/a.keruk" "$tmp/files/b.kerun" "$tmp/files/c.txt"
# Prints the completions of the words given, the last one being completed, one per line, sorted.
cat >"$tmp/complete.sh" <<'EOF'
source "$1"
shift
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
_tireon_cli
printf '%s\n' "${COMPREPLY[@]}" | sort
EOF
complete() { (cd "$tmp/files" && bash "$tmp/complete.sh" "$share/bash-completion/completions/tireon-cli" tireon-cli "$@"); }
expect() { # WANTED WORDS...: the completions of WORDS must be WANTED (words separated by spaces)
  local wanted=$1
  shift
  [ "$(complete "$@" | tr '\n' ' ')" = "$wanted " ] || fail "completing '$*' gives '$(complete "$@" | tr '\n' ' ')', not '$wanted'"
}
expect "$(printf '%s\n' $commands -h --help --version | sort | tr '\n' ' ' | sed 's/ $//')" ""
for command in $commands; do
  expect "$(options "$command" | sort | tr '\n' ' ' | sed 's/ $//')" "$command" -
done
expect "a.keruk folder" decrypt -k ""
expect "b.kerun folder" decrypt -k a.keruk ""
expect "a.keruk b.kerun c.txt folder" encrypt --key a.keruk ""
expect "a.keruk folder" keygen --rounds 3 -o ""
expect "a.keruk b.kerun c.txt folder" criteria --png ""
expect "" text-encrypt -k a.keruk ""
expect "" keygen --rounds ""
expect "inverse search test" poly ""
expect "" poly test ""
expect "a.keruk folder" nist -k ""
expect "high-density-key high-density-plaintext" nist -k a.keruk --dataset high
expect "a.keruk b.kerun c.txt folder" nist --bits ""

step "tireon-cli round trip"
work=$tmp/work
mkdir "$work"
head -c 100000 /dev/urandom >"$work/data.bin"
(umask 022 && "$cli" keygen --rounds 3 -o "$work/key.keruk")
[ "$(stat -c %a "$work/key.keruk")" = 600 ] || fail "keygen wrote a key file that others can read"
"$cli" encrypt -k "$work/key.keruk" "$work/data.bin"
mv "$work/data.bin" "$work/original.bin"
"$cli" decrypt -k "$work/key.keruk" "$work/data.kerun"
cmp "$work/original.bin" "$work/data.bin" || fail "decryption does not give the original back"
status=0
"$cli" keygen -o "$work/key.keruk" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "keygen replaced an existing key without -f (status $status)"
status=0
"$cli" encrypt 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "encrypt without a key is not bad usage (status $status)"

step "tireon without a display"
version=$(dpkg-deb -f "$deb" Version)
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/tireon" "$@"; }
[ "$(nodisplay --version)" = "$version" ] || fail "tireon --version does not print $version"
# The window speaks Russian unless asked otherwise; the usage is read in English.
help=$(nodisplay --lang en --help)
grep -q '^Usage: tireon' <<<"$help" || fail "tireon --help prints no usage"

step "tireon window"
bash "$here/../smoke/smoke.sh" "$xclose" "$root/usr/bin/tireon"
# As a file manager starts it for a key file.
bash "$here/../smoke/smoke.sh" "$xclose" "$root/usr/bin/tireon" "$work/key.keruk"
