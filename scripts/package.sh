#!/usr/bin/env bash
# Builds the Debian package from the files of this checkout (committed or
# not, ignored ones left out) in a scratch copy, so that the checkout stays
# clean, and checks it with lintian:
#   scripts/package.sh        gives build-deb/kestrix_VERSION_ARCH.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" package

version=$(sed -n 's/^project(Kestrix VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
changelog=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
if [[ $version != "$changelog" ]]; then
    echo "package: CMakeLists.txt says $version, debian/changelog $changelog" >&2
    exit 1
fi

out="$here/build-deb"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/kestrix-$version"
(cd "$here" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents -t "$scratch/kestrix-$version" 2>/dev/null || true)
echo "Building the package (a release build, about a minute) ..." >&2
(cd "$scratch/kestrix-$version" && DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=6} dpkg-buildpackage -b -us -uc --no-sign >"$scratch/build.log" 2>&1) || {
    tail -n 40 "$scratch/build.log" >&2
    exit 1
}
deb="kestrix_${version}_$(dpkg --print-architecture).deb"
mkdir -p "$out"
cp "$scratch/$deb" "$out/"
lintian --fail-on error "$out/$deb" >&2
echo "$out/$deb"
