#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a build folder, holds it to lintian (no error, no warning),
# unpacks it into a scratch root and runs the installed programs from there with an empty
# home and, where the system allows it, without network: soldaon-dict lookups, a registered
# word that survives unpacking the package again (an upgrade), and the application under
# Xvfb up to its main window on the word page.
# Usage: scripts/test-package.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:?usage: scripts/test-package.sh BUILD-DIR}" && pwd)
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "test-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/soldaon_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "no Qt dependency declared: $depends"
[[ $depends == *"fonts-nanum | fonts-noto-cjk"* ]] || fail "no font dependency declared: $depends"
# Debian's checks of a package: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    { grep -v "^running with root" "$work/lintian.log" >&2; fail "lintian"; }
fi
root="$work/root"
dpkg-deb -x "$deb" "$root"

appstreamcli validate --no-net "$root/usr/share/metainfo/org.soldaon.Soldaon.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
desktop-file-validate "$root/usr/share/applications/org.soldaon.Soldaon.desktop" ||
  fail "desktop-file-validate"
for f in usr/bin/soldaon usr/bin/soldaon-dict usr/libexec/soldaon/soldaon-dict-ocr \
  usr/share/soldaon/HanjaDic.dat \
  usr/share/soldaon/HanjaLevels.dat \
  usr/share/soldaon/WordDic.dat usr/share/soldaon/Readme.txt \
  usr/share/icons/hicolor/scalable/apps/org.soldaon.Soldaon.svg \
  usr/share/icons/hicolor/48x48/apps/org.soldaon.Soldaon.png \
  usr/share/man/man1/soldaon.1.gz usr/share/man/man1/soldaon-dict.1.gz \
  usr/share/bash-completion/completions/soldaon-dict usr/share/doc/soldaon/copyright \
  usr/share/doc/soldaon/changelog.gz; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
# The installed data is never written by a user's program.
chmod -R a-w "$root/usr/share/soldaon"
before=$(cd "$root/usr/share/soldaon" && sha256sum -- *)

# An empty home, nothing of the build's environment, no network where it can be taken away.
home="$work/home"
mkdir -p "$home"
offline=()
if unshare --net true 2>/dev/null; then offline=(unshare --net); fi
run() {
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 ${DISPLAY_FOR_TEST:+DISPLAY=$DISPLAY_FOR_TEST} \
    ${QPA:+QT_QPA_PLATFORM=$QPA} "${offline[@]}" "$@"
}
dict="$root/usr/bin/soldaon-dict"

[[ $(run "$dict" --version) == "soldaon-dict "* ]] || fail "soldaon-dict --version"
[[ $(run "$root/usr/bin/soldaon" --help) == *--scale* ]] || fail "soldaon --help lists no --scale"
out=$(run "$dict" reading 가) || fail "reading 가"
[ "$(printf '%s\n' "$out" | wc -l)" -gt 10 ] || fail "reading 가 found too little"
[[ ${out%%$'\n'*} =~ ^[^$'\t']+$'\t'[0-9]+$'\t'가$'\t' ]] || fail "reading 가: ${out%%$'\n'*}"
[[ $'\n'$(run "$dict" word 학교) == *$'\n'學校$'\t'* ]] || fail "word 학교"
run "$dict" check >/dev/null || fail "check of the user's folder"
# The ocr command runs the installed program beside the package's soldaon-dict.
picture="$(cd "$(dirname "$0")/../tests/data/ocr" && pwd)/line-clean.png"
[[ $(run "$dict" ocr "$picture") == *學校* ]] || fail "ocr of a picture"
user="$home/.local/share/soldaon/dict"
[ -f "$user/WordDic.dat" ] || fail "no word dictionary in the user's folder"

# A registered word survives unpacking the package again, as an upgrade does.
run "$dict" add-word 솔다온 率多溫 '시험 단어' 2>/dev/null || fail "add-word"
chmod -R u+w "$root/usr/share/soldaon"
dpkg-deb -x "$deb" "$root"
chmod -R a-w "$root/usr/share/soldaon"
[[ $(run "$dict" word 솔다온) == 率多溫$'\t'* ]] || fail "the registered word did not survive"

# The application, with an empty home of its own: its main window, then the word page
# (Ctrl+Tab), which makes the user's folder and opens the word dictionary; a
# message box ("알림") would mean it failed.
if [ -x "$root/usr/bin/soldaon" ] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  home="$work/home2"
  mkdir -p "$home"
  DISPLAY_FOR_TEST=$display run "$root/usr/bin/soldaon" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '솔다온 2.0' | head -1) ||
    { cat "$work/app.log" >&2; fail "the application showed no window"; }
  DISPLAY=$display xdotool windowactivate --sync "$window" 2>/dev/null ||
    DISPLAY=$display xdotool windowfocus --sync "$window"
  # Under load a key may come before the window takes it: the tabs go round until the
  # folder is there (the sheet has six, so each round passes the word page).
  for step in $(seq 120); do
    [ -f "$home/.local/share/soldaon/dict/WordDic.dat" ] && break
    if [ $((step % 5)) -eq 1 ]; then DISPLAY=$display xdotool key --window "$window" ctrl+Tab; fi
    sleep 0.25
  done
  sleep 0.5
  if DISPLAY=$display xdotool search --name '^알림$' >/dev/null 2>&1; then
    fail "the application reported a failure"
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "the application ended by itself"
  [ -f "$home/.local/share/soldaon/dict/WordDic.dat" ] ||
    fail "the application made no user's folder"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
fi

after=$(cd "$root/usr/share/soldaon" && sha256sum -- *)
[ "$before" = "$after" ] || fail "the installed data was changed"
echo "test-package: the package installs and runs"
