#!/usr/bin/env bash
# Installs, as root on Debian 12, the packages that building, running and
# testing need, and only those that are missing. Extra package names given as
# arguments are installed the same way (scripts/package.sh names its tools so).
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev qttranslations5-l10n librsvg2-bin
  qttools5-dev qttools5-dev-tools locales
  libntl-dev libgmp-dev libbenchmark-dev libboost-dev libfftw3-dev
  xvfb xauth x11-utils libx11-dev
  openssl ent
  fonts-dejavu-core chromium
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests start both programs under a Russian and an English locale.
wanted_locales=(en_US.UTF-8 ru_RU.UTF-8)
generate=0
for l in "${wanted_locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" && continue
  grep -qx "$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" >> /etc/locale.gen
  generate=1
done
if [ $generate = 1 ]; then
  locale-gen
fi
