#!/usr/bin/env bash
# The English translation against the texts of the code and the forms.
#   tools/translations.sh update   brings translations/kestrum_en.ts up to date: a new text is added
#                                  unfinished, a vanished one is dropped
#   tools/translations.sh check    fails, naming them, when a text has no finished English, without
#                                  touching the file (a ctest test runs it)
set -euo pipefail
cd "$(dirname "$0")/.."

ts=translations/kestrum_en.ts
sources=(addons app codec controls forms framing links monitor platform plotview plots scripting session terminal timeline timelineview views)

update() {
  /usr/lib/qt6/bin/lupdate -silent -locations none -no-obsolete -no-ui-lines -I . \
    -source-language ko_KR -target-language en_US "${sources[@]}" -ts "$1"
}

case "${1:-}" in
  update)
    update "$ts"
    ;;
  check)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp "$ts" "$scratch/kestrum_en.ts"
    update "$scratch/kestrum_en.ts"
    # lrelease counts; the grep names the texts (the few lines before each unfinished translation).
    summary=$(/usr/lib/qt6/bin/lrelease "$scratch/kestrum_en.ts" -qm "$scratch/kestrum_en.qm")
    echo "$summary"
    if ! grep -q ' 0 unfinished' <<<"$summary" || grep -q 'untranslated' <<<"$summary"; then
      echo "Texts without finished English (run ./dev.sh lupdate, then translate them in $ts):" >&2
      grep -B4 'type="unfinished"' "$scratch/kestrum_en.ts" | grep '<source>' >&2 || true
      exit 1
    fi
    echo "Every text has its English."
    ;;
  *)
    echo "usage: $0 update|check" >&2
    exit 2
    ;;
esac
