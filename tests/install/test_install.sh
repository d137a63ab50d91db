#!/usr/bin/env bash
# Installs Tessapart the way users get it and checks what an installation
# does: test_install.sh BUILD_DIR CMAKE CPACK CASE, with CASE one of
#   installed  cmake --install into a DESTDIR; the installed window started
#              offscreen with HOME and XDG_* in a temporary folder keeps its
#              files in the XDG folders, reads them back, offers the shipped
#              German; as another user, a settings.ini beside the program is
#              read and never written over
#   portable   a copy in a writable folder keeps everything beside itself
#   validate   the installed desktop entry and metainfo validate
#   package    the Debian package builds, installs into a scratch root, its
#              program starts (--version), and it removes cleanly
# The window program is ended as the system ends it (SIGTERM), which saves
# its settings as "Exit" does.
set -euo pipefail
build=$1 cmake=$2 cpack=$3 case=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_file() { [ -f "$1" ] || fail "missing $1"; }
expect_none() { [ ! -e "$1" ] || fail "should not exist: $1"; }
# The value of key in settings.ini (sections do not repeat key names here).
ini_value() { tr -d '\r' <"$1" | sed -n "s/^$2=//p"; }

install_into() {
  DESTDIR=$1 "$cmake" --install "$build" --prefix /usr/local >/dev/null
}

# Environment of a user whose home is $1: nothing of the real user's leaks in.
user_env() {
  echo HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1/cache" \
    XDG_RUNTIME_DIR="$1/runtime" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
}

# Starts the program, waits until it has applied its language (it writes
# English.ini into languages_dir then), and ends it with SIGTERM. Extra
# arguments go before the program (for example setpriv ...).
run_once() {
  local home=$1 languages_dir=$2; shift 2
  mkdir -p "$home/runtime"; chmod 700 "$home/runtime"
  rm -f "$languages_dir/English.ini"
  # shellcheck disable=SC2046
  env -i PATH="$PATH" $(user_env "$home") "$@" >"$work/out.log" 2>&1 &
  local pid=$! waited=0
  until [ -f "$languages_dir/English.ini" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/out.log" >&2; fail "the program ended by itself"; }
    sleep 0.2; waited=$((waited + 1))
    [ $waited -lt 600 ] || { kill -KILL "$pid"; fail "no English.ini in $languages_dir"; }
  done
  sleep 0.5
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ $status -eq 0 ] || { cat "$work/out.log" >&2; fail "exit status $status after SIGTERM"; }
}

case $case in
installed)
  root=$work/root prefix=$work/root/usr/local home=$work/home
  install_into "$root"
  for f in bin/tessapart share/tessapart/languages/Deutsch.ini share/doc/tessapart/README.md \
    share/applications/org.tessapart.Tessapart.desktop share/metainfo/org.tessapart.Tessapart.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.tessapart.Tessapart.svg \
    share/icons/hicolor/48x48/apps/org.tessapart.Tessapart.png \
    share/icons/hicolor/256x256/apps/org.tessapart.Tessapart.png; do
    expect_file "$prefix/$f"
  done
  [ -x "$prefix/bin/tessapart" ] || fail "the program is not executable"

  # First start: settings.ini written under the config folder at exit,
  # English.ini under the data folder, nothing beside the program.
  run_once "$home" "$home/data/tessapart/languages" "$prefix/bin/tessapart"
  settings=$home/config/tessapart/settings.ini
  expect_file "$settings"
  [ "$(grep -c = "$settings")" -eq 15 ] || fail "settings.ini should hold 15 keys"
  [ "$(ini_value "$settings" diskcount)" = 1 ] || fail "default disk count"
  expect_none "$prefix/bin/settings.ini"
  expect_none "$prefix/bin/languages"
  expect_none "$prefix/bin/out.htm"

  # Second start: what settings.ini says is read back (and written again at
  # exit); language=Deutsch.ini stays only when the shipped German was
  # offered and applied, else the program falls back to English.ini.
  sed -i 's/^diskcount=.*/diskcount=7\r/; s/^language=.*/language=Deutsch.ini\r/' "$settings"
  run_once "$home" "$home/data/tessapart/languages" "$prefix/bin/tessapart"
  [ "$(ini_value "$settings" diskcount)" = 7 ] || fail "diskcount not read back: $(cat "$settings")"
  [ "$(ini_value "$settings" language)" = Deutsch.ini ] || fail "the shipped Deutsch.ini was not offered"
  expect_none "$home/data/tessapart/languages/Deutsch.ini"

  # Another user, who cannot write the program's folder, beside which the
  # administrator left a settings.ini: it is the starting point, never
  # written over; the user's own settings go to the user's config folder.
  if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    printf '[disk]\r\ndiskcount=5\r\n' >"$prefix/bin/settings.ini"
    cp "$prefix/bin/settings.ini" "$work/given.ini"
    other=$work/other
    mkdir -p "$other" && chown -R 65534:65534 "$other"
    run_once "$other" "$other/data/tessapart/languages" \
      setpriv --reuid=65534 --regid=65534 --clear-groups "$prefix/bin/tessapart"
    cmp -s "$prefix/bin/settings.ini" "$work/given.ini" || fail "the settings.ini beside the program changed"
    [ "$(ini_value "$other/config/tessapart/settings.ini" diskcount)" = 5 ] \
      || fail "the given settings.ini was not the starting point"
  fi
  ;;
portable)
  install_into "$work/root"
  copy=$work/portable home=$work/home
  mkdir -p "$copy/languages"
  cp "$work/root/usr/local/bin/tessapart" "$copy/"
  cp "$work/root/usr/local/share/tessapart/languages/Deutsch.ini" "$copy/languages/"
  run_once "$home" "$copy/languages" "$copy/tessapart"
  expect_file "$copy/settings.ini"
  expect_file "$copy/languages/English.ini"
  expect_none "$home/config"
  expect_none "$home/data"
  sed -i 's/^language=.*/language=Deutsch.ini\r/' "$copy/settings.ini"
  run_once "$home" "$copy/languages" "$copy/tessapart"
  [ "$(ini_value "$copy/settings.ini" language)" = Deutsch.ini ] || fail "Deutsch.ini beside the copy was not offered"
  expect_none "$home/config"
  ;;
validate)
  install_into "$work/root"
  share=$work/root/usr/local/share
  desktop-file-validate "$share/applications/org.tessapart.Tessapart.desktop"
  grep -qx 'Exec=tessapart %F' "$share/applications/org.tessapart.Tessapart.desktop" || fail "Exec passes no files"
  appstreamcli validate --no-net "$share/metainfo/org.tessapart.Tessapart.metainfo.xml"
  ;;
package)
  "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack"; }
  deb=$(ls "$work"/pkg/tessapart_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  for d in libqt6widgets6 libqt6core6 libicu qt6-qpa-plugins; do
    case $depends in *"$d"*) ;; *) fail "Depends lacks $d: $depends" ;; esac
  done
  R=$work/scratch
  mkdir -p "$R/var/lib/dpkg/updates" "$R/var/lib/dpkg/info"
  touch "$R/var/lib/dpkg/status"
  # The scratch root has none of the libraries: their packages are on the
  # host, where the program runs.
  dpkg --root="$R" --force-depends -i "$deb" >/dev/null 2>"$work/dpkg.log" || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
  [ "$("$R/usr/bin/tessapart" --version)" = "tessapart $(dpkg-deb -f "$deb" Version)" ] || fail "--version"
  expect_file "$R/usr/share/tessapart/languages/Deutsch.ini"
  expect_file "$R/usr/share/applications/org.tessapart.Tessapart.desktop"
  dpkg --root="$R" --force-depends -r tessapart >/dev/null 2>>"$work/dpkg.log" || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
  left=$(find "$R/usr" -type f 2>/dev/null || true)
  [ -z "$left" ] || fail "left after removal: $left"
  ;;
*) fail "unknown case $case" ;;
esac
echo "ok: $case"
