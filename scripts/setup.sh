#!/bin/sh
# Installs the Debian packages that building, running and testing the game need.
set -eu

packages="build-essential cmake pkg-config liballegro4-dev libx11-dev libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-apps x11-utils imagemagick python3 libstb-dev desktop-file-utils appstream groff-base lintian dpkg-dev file"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
else
  sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
# shellcheck disable=SC2086
$sudo apt-get install -y --no-install-recommends $missing
