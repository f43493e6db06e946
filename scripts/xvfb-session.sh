#!/usr/bin/env bash
# A scripted session of the real program under Xvfb, driven by keyboard with xdotool: three
# configurations are added, row 3 is edited, then deleted, the deletion is undone, and Close
# with unsaved work is answered Cancel. Then a plan given on the command line is loaded, its
# first row deleted, and Ctrl+S saves it back to its own file without a dialog. Writes the
# screenshots of the Delete question and the save-changes question into docs/. Needs Xvfb,
# xdotool and ImageMagick; not part of ./test.sh.
#   scripts/xvfb-session.sh [build folder, default build/release] [folder for the picture
#   of the saved plan, default none]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
program="$build/app/OstrelStorageSpaceCalculator"
[ -x "$program" ] || { echo "Build the program first: $program" >&2; exit 1; }

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp &
xvfb=$!
app=""
settings=$(mktemp -d)
plans=$(mktemp -d)
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$settings" "$plans"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$settings
sleep 1

step() { echo "== $*"; }
keys() { xdotool key --delay 60 "$@"; sleep 0.4; }
window_named() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1 | grep . ||
    { echo "No window \"$1\" came up" >&2; exit 1; }
}
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
# The main window's part of the screen, with any question on top of it.
shoot() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$main")
  eval "$geometry"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  echo "   wrote $1"
}

"$program" &
app=$!
main=$(window_named "Ostrel Storage Space Calculator")
focus "$main"

step "add three configurations (Ctrl+N, then Enter on Add)"
for _ in 1 2 3; do
  keys ctrl+n
  focus "$(window_named "Recording Configuration")"
  keys Return
  focus "$main"
done

step "edit row 3, the new row that is selected: F2 in the list (first in the tab order), 4 cameras, Enter"
keys F2
editor=$(window_named "Recording Configuration")
focus "$editor"
keys ctrl+a 4 Return
focus "$main"

step "delete it: Delete key, the question names the configuration"
keys Delete
question=$(window_named "Confirmation")
shoot docs/delete_question.png
focus "$question"
keys alt+y
focus "$main"

step "undo the deletion (Ctrl+Z)"
keys ctrl+z

step "close with unsaved work: Escape, then Cancel"
keys Escape
question=$(window_named "Confirmation")
shoot docs/save_changes_question.png
focus "$question"
keys Escape
sleep 0.5
if kill -0 "$app" 2>/dev/null && xdotool search --onlyvisible --name "Untitled" >/dev/null; then
  echo "== the window stays open with its work"
else
  echo "The window went away after Cancel" >&2
  exit 1
fi
kill "$app"
wait "$app" 2>/dev/null || true
app=""

step "open a plan from the command line, delete its first row, save with Ctrl+S"
cp tests/cli/plans/site.xml "$plans/site.xml"
before=$(sha256sum <"$plans/site.xml")
"$program" "$plans/site.xml" &
app=$!
main=$(window_named "site.xml")
focus "$main"
echo "   $(grep -c '<ConfigData>' "$plans/site.xml") configurations in site.xml before"
keys Delete
question=$(window_named "Confirmation")
focus "$question"
keys alt+y
focus "$main"
keys ctrl+s
if xdotool search --onlyvisible --name "Select path" >/dev/null 2>&1; then
  echo "Save asked for a file name" >&2
  exit 1
fi
[ -n "${2:-}" ] && shoot "$2/saved_plan.png"
[ "$(sha256sum <"$plans/site.xml")" != "$before" ] || { echo "site.xml did not change" >&2; exit 1; }
echo "   $(grep -c '<ConfigData>' "$plans/site.xml") configurations in site.xml after Ctrl+S"
echo "   files beside it: $(cd "$plans" && ls | tr '\n' ' ')"
[ ! -e ConfigData.xml ] || { echo "ConfigData.xml was written in the working folder" >&2; exit 1; }
echo "== saved to the file it came from"
