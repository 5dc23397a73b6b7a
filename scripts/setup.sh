#!/usr/bin/env bash
# Installs the Debian packages a purpose needs (as root), or names them.
#   scripts/setup.sh            building and running the program (./run)
#   scripts/setup.sh test       also the test tools (./test, scripts/pictures.sh)
#   scripts/setup.sh package    also building and checking the Debian package
#   scripts/setup.sh bench      also the reference tools the benchmarks time against
set -euo pipefail

# The program's build (without tests, tools or manual page) and its libraries.
packages=(cmake ninja-build g++ pkg-config libncurses-dev libasound2-dev)
case ${1:-} in
    "") ;;
    test)
        # GoogleTest, the tools' PNG writer, the manual page, tmux and the
        # namespaces of the end-to-end tests, the console font of the pictures,
        # clang's libFuzzer and sanitizer run-times, and the lint and format checks.
        packages+=(libgtest-dev libgmock-dev libpng-dev scdoc tmux util-linux findutils
                   coreutils console-data clang libclang-rt-dev clang-tidy clang-format) ;;
    package) packages+=(scdoc build-essential debhelper dpkg-dev fakeroot lintian man-db) ;;
    bench) packages+=(fd-find fuse3 libfuse3-dev) ;;
    *)
        echo "usage: $0 [test|package|bench]" >&2
        exit 2 ;;
esac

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
