#!/usr/bin/env bash
# The README's pictures can be made again: every one is written, a PNG of
# the screen's size (the title in graphics, the rest text pages).
source "$(dirname "$0")/lib.sh" "$@"

KESTRIX_PICTURES_TOOL="$E2E_BUILD/screen_pictures" \
    bash "$(dirname "$0")/../../scripts/pictures.sh" "$E2E_DIR/pictures" >/dev/null ||
    e2e_fail "the pictures script failed"
size() {  # FILE: its width x height from the PNG header
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}
for name in sweep title; do
    [[ $(size "$E2E_DIR/pictures/$name.png") == 640x350 ]] || e2e_fail "$name.png: $(size "$E2E_DIR/pictures/$name.png")"
done
for name in drives date search list individual readonly statistics; do
    [[ $(size "$E2E_DIR/pictures/$name.png") == 640x400 ]] || e2e_fail "$name.png: $(size "$E2E_DIR/pictures/$name.png" 2>&1)"
done
echo "pictures: ok"
