#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root), or names them.
#   scripts/setup.sh            what ./run and ./test need
#   scripts/setup.sh package    also what building and checking the Debian package needs
#   scripts/setup.sh bench      also the reference tools the benchmarks time against
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev libpng-dev
          libgtest-dev libgmock-dev tmux util-linux findutils coreutils scdoc console-data
          clang-tidy clang-format clang libclang-rt-dev)
if [[ ${1:-} == package ]]; then
    packages+=(build-essential debhelper dpkg-dev fakeroot lintian man-db)
elif [[ ${1:-} == bench ]]; then
    packages+=(fd-find)
fi

# One query for all of them: ./run calls this on every start.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
            awk '$NF == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq >/dev/null
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "Kestrix needs these Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi
