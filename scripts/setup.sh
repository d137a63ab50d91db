#!/usr/bin/env bash
# Installs the Debian packages Tessapart needs to build, run and test, when
# they are missing. Safe to run any number of times.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  libicu-dev
  libisofs-dev xorriso pkg-config
  help2man
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file librsvg2-bin
  libsqlite3-dev libisal-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
