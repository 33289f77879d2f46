#!/usr/bin/env bash
# Writes tireon-cli's manual page or its bash completion from the program's own help, so that neither can
# drift from it: the command list is read from `tireon-cli --help` (the lines under "Commands:") and each
# command's synopsis, description, options and arguments from `tireon-cli COMMAND --help`.
#
#   clidoc.sh man        TIREON-CLI TEMPLATE VERSION DATE [ru|en] > tireon-cli.1
#   clidoc.sh completion TIREON-CLI TEMPLATE                      > tireon-cli
#
# The page speaks the language given last (English by default): the program's help is read in it. The
# completion is always made from the English help; options and commands are the same in both.
#
# In the page template @SYNOPSIS@, @NOTES@ and @COMMANDS@ stand on lines of their own, @VERSION@ and @DATE@
# anywhere; in the completion template a line @TABLE@ receives one "COMMAND OPTION [VALUE]" line per option.
set -euo pipefail
mode=$1 cli=$2 template=$3 version=${4:-} date=${5:-} lang=${6:-en}

# The headings of the help in that language: Qt's own ("Usage:", "Options:", "Arguments:") and the
# overview's. A section heading is a line of words, in Latin or Cyrillic letters, that starts with a capital
# and ends in a colon ("Options:", "Data sets:", "Параметры:"); awk reads bytes, so a Cyrillic letter is
# its two bytes of UTF-8 (the capitals А to Я and Ё start with \320).
sections='^([A-Z]|\320[\201\220-\257])([A-Za-z ]|\320.|\321.)*:$'
if [ "$lang" = ru ]; then
  commands_head='Команды:' usage_head='Использование: '
  synopsis='\\fIКОМАНДА\\fR [\\fIПАРАМЕТРЫ\\fR] ...'
else
  commands_head='Commands:' usage_head='Usage: '
  synopsis='\\fICOMMAND\\fR [\\fIOPTIONS\\fR] ...'
fi
[ "$mode" = completion ] && lang=en commands_head='Commands:' usage_head='Usage: '
help() { "$cli" --lang "$lang" "$@"; }

overview=$(help --help)
commands=$(printf '%s\n' "$overview" | sed -n "/^$commands_head\$/,/^\$/s/^  \([a-z][a-z0-9-]*\).*/\1/p")
[ -n "$commands" ] || { echo "clidoc.sh: no commands in $cli --help" >&2; exit 1; }

# One stream for awk: the overview, then each command's help after a "@command NAME" line.
stream() {
  printf '%s\n' "$overview"
  for command in $commands; do
    printf '@command %s\n' "$command"
    # A command without its own help is a fault of the program, not of this page.
    help "$command" --help || { echo "clidoc.sh: $cli $command --help failed" >&2; exit 1; }
  done
}

# Shared by both outputs: splits the help into entries. An entry line is indented by two spaces and holds a
# term, two or more spaces and its text; a line indented further continues the text of the entry above.
# Other lines are plain text; `para` says whether the line before was plain text of the same paragraph.
read -r -d '' parse <<'AWK' || true
function flush() { if (term != "") entry(section, term, text); term = ""; text = "" }
/^@command / { flush(); command = $2; section = "usage"; para = 0; next }
command == "" && $0 == commands_head { section = "commands"; next }
command == "" && section == "commands" && /^  [a-z]/ {
    line = $0; sub(/^  /, "", line); name = line; sub(/ .*/, "", name)
    names[++ncommands] = name; synopsis[name] = line; next }
command == "" && section == "commands" && /^$/ { section = "notes"; next }
command == "" && section == "notes" && /^$/ { next }
command == "" && section == "notes" { notes = notes $0 "\n"; next }
command == "" { next }
section == "usage" && index($0, usage_head) == 1 {
    section = "description"; usage(command, substr($0, length(usage_head) + 1)); next }
$0 ~ sections { flush(); section = $0; sub(/:$/, "", section); para = 0; next }
/^$/ { flush(); para = 0; next }
/^  [^ ]/ && match($0, /[^ ]  +[^ ]/) {
    found = substr($0, 3, RSTART - 2); rest = substr($0, RSTART + RLENGTH - 1)
    flush(); term = found; text = rest; para = 0; next }
/^   +[^ ]/ && term != "" { line = $0; sub(/^ +/, "", line); text = text " " line; next }
{ flush(); plain(section, $0) }
AWK

case $mode in
man)
  # Roff: backslashes and hyphens escaped, a leading dot or quote guarded, metavariables in italics and
  # options in bold in synopses and option terms.
  stream | awk -v version="$version" -v date="$date" -v template="$template" -v commands_head="$commands_head" \
    -v usage_head="$usage_head" -v sections="$sections" -v synopsis_line="$synopsis" "$parse"'
function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); return s }
# A text line that starts with a dot or a quote would be read as a request.
function guard(s) { return (s ~ /^[.\047]/ ? "\\&" : "") s }
function fmt(s,    out, word, n, i, parts, lead, inner) {
    n = split(s, parts, / /); out = ""
    for (i = 1; i <= n; i++) {
        word = parts[i]
        if (match(word, /^[[(]*-/)) {
            lead = substr(word, 1, RLENGTH - 1); word = substr(word, RLENGTH)
            if (match(word, /^-[-a-zA-Z]+/))
                out = out lead "\\fB" esc(substr(word, 1, RLENGTH)) "\\fR" esc(substr(word, RLENGTH + 1))
            else out = out lead esc(word)
        } else if (match(word, /<?([A-Z]|\320[\201\220-\257])([A-Z_]|\320[\201\220-\257])*>?/) &&
                   substr(word, RSTART + RLENGTH) !~ /^([a-z]|\320[\260-\277]|\321[\200-\217\221])/) {
            inner = substr(word, RSTART, RLENGTH); gsub(/[<>]/, "", inner)
            out = out esc(substr(word, 1, RSTART - 1)) "\\fI" inner "\\fR" esc(substr(word, RSTART + RLENGTH))
        } else out = out esc(word)
        if (i < n) out = out " "
    }
    return out
}
function emit(s) { if (s != ".PP" || page[lines] != ".PP") page[++lines] = s }
# Entries under a heading of their own; those of the description follow its text without one.
function entry(section, term, text) {
    if (section != last[command]) {
        emit(".PP"); if (section != "description") emit(guard(esc(section)) ":"); last[command] = section
    }
    emit(".TP"); emit(guard(fmt(term))); emit(guard(esc(text)))
}
# Plain text: a new paragraph only where the help starts one, never inside a sentence.
function plain(section, s) {
    if (!para) emit(".PP")
    emit(guard(esc(s))); para = 1
}
function usage(command, line) {
    sub(/^tireon-cli [^ ]+ ?/, "", line)
    emit(".SS " esc(command)); emit(".B tireon\\-cli " esc(command)); emit(guard(fmt(line))); emit(".PP")
}
END {
    flush()
    while ((getline line < template) > 0) {
        gsub(/@VERSION@/, version, line); gsub(/@DATE@/, date, line)
        if (line == "@SYNOPSIS@") {
            print ".B tireon\\-cli"; print synopsis_line
            # The overview lists the commands in their own order; keep it.
            for (i = 1; i <= ncommands; i++) { print ".br"; print ".B tireon\\-cli"; print guard(fmt(synopsis[names[i]])) }
        } else if (line == "@NOTES@") {
            n = split(notes, parts, /\n/); for (i = 1; i < n; i++) print guard(esc(parts[i]))
        } else if (line == "@COMMANDS@") {
            for (i = 1; i <= lines; i++) print page[i]
        } else print line
    }
}
' | awk 'NR == 1 { }{ print }'
  ;;
completion)
  stream | awk -v template="$template" -v commands_head="$commands_head" -v usage_head="$usage_head" \
    -v sections="$sections" "$parse"'
function entry(section, term, text,    n, i, parts, value) {
    if (section != "Options") return
    value = term; if (!sub(/^.* </, "", value)) value = ""; else sub(/>$/, "", value)
    sub(/ <.*$/, "", term); n = split(term, parts, /, /)
    for (i = 1; i <= n; i++) table = table command " " parts[i] (value == "" ? "" : " " value) "\n"
}
function plain(section, s) { }
function usage(command, line) { }
END {
    flush()
    while ((getline line < template) > 0)
        if (line == "@TABLE@") printf "%s", table; else print line
}
'
  ;;
*)
  echo "usage: clidoc.sh man|completion TIREON-CLI TEMPLATE [VERSION DATE [ru|en]]" >&2
  exit 2
  ;;
esac
