#!/usr/bin/env bash
# Regenerates the README's pictures in docs/: builds the pictures tool, makes
# a small tree of two drives with fixed dates (each drive a small file system
# of its own where a user namespace allows it, so that the statistics are
# exact), and runs the program over it with a fixed clock and a script of keys.
#   scripts/pictures.sh [OUT-DIR]      (default: docs)
# KESTRIX_PICTURES_TOOL names a screen_pictures already built (the tests).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} == --inside ]]; then
    tree=$2 out=$3 tool=$4
    c="$tree/c" d="$tree/d"
    mkdir -p "$c" "$d"
    if [[ ${KESTRIX_PICTURE_TMPFS:-0} == 1 ]]; then
        mount -t tmpfs -o size=8m none "$c"
        mount -t tmpfs -o size=4m none "$d"
    fi
    file() {  # PATH BYTES DATE
        mkdir -p "$(dirname "$1")"
        head -c "$2" /dev/zero >"$1"
        touch -d "$3" "$1"
    }
    file "$c/AUTOEXEC.BAK"                   412 '1994-05-02 09:12'
    file "$c/CONFIG.BAK"                     236 '1993-11-20 17:40'
    file "$c/DOCS/LETTER.BAK"              18944 '1995-02-14 11:05'
    file "$c/DOCS/REPORT.DOC"              52736 '1995-03-01 08:30'
    file "$c/DOCS/REPORT.TMP"              52736 '2024-11-03 16:20'
    file "$c/GAMES/SAVE01.BAK"             40960 '1992-08-09 21:15'
    file "$c/GAMES/SAVE02.BAK"             40960 '1992-08-16 22:47'
    file "$c/TEMP/INSTALL.TMP"            183296 '2025-01-22 10:02'
    file "$c/TEMP/~WRL0001.TMP"             9728 '2025-03-10 14:51'
    file "$c/WORK/PROJECT/DRAFT.BAK"        7168 '1995-06-30 18:00'
    file "$c/WORK/PROJECT/notes from meeting.bak" 3072 '1995-01-09 10:10'
    file "$c/WORK/NEW.BAK"                  2048 '2024-12-01 12:00'
    for i in $(seq -w 1 60); do
        mkdir -p "$c/PHOTOS/ALBUM$i"
        for j in $(seq -w 1 12); do
            file "$c/PHOTOS/ALBUM$i/IMG$i$j.JPG" 0 '2019-07-01 12:00'
        done
    done
    chmod a-w "$c/GAMES/SAVE02.BAK"
    mkdir -p "$d/OUT"

    steps=(wait:7000 sweep.png wait:7000 title.png x
           c d drives.png '{Enter}'
           abak'{Enter}' 12312 date.png 3'{Enter}'
           atmp'{Enter}{Enter}'
           f 'chdir:D:\:search.png' list.png
           i p 'D:\OUT{Enter}' individual.png c d m c '{Space}' d d c m d
           readonly.png '{Esc}{Esc}{Esc}' '{Esc}' statistics.png '{Esc}')
    cd "$c"
    KESTRIX_DRIVE_C="$c" KESTRIX_DRIVE_D="$d" KESTRIX_PICTURE_TIME='2025-03-14 10:30:00' \
        "$tool" "$out" "${steps[@]}"
    exit
fi

out=$(realpath -m "${1:-$here/docs}")
tool=${KESTRIX_PICTURES_TOOL:-}
if [[ -z $tool ]]; then
    # The tool needs libpng and the console font, which the test set brings.
    "$here/scripts/setup.sh" test
    build="$here/build"
    # The tools are named: ./run may have made this tree without them.
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DKESTRIX_TESTS=OFF -DKESTRIX_TOOLS=ON >/dev/null
    cmake --build "$build" --target screen_pictures >/dev/null
    tool="$build/screen_pictures"
fi

tree=$(mktemp -d)
trap 'chmod -R u+w "$tree"; rm -rf "$tree"' EXIT
if unshare -rm true 2>/dev/null; then
    KESTRIX_PICTURE_TMPFS=1 unshare -rm bash "$0" --inside "$tree" "$out" "$tool"
else
    bash "$0" --inside "$tree" "$out" "$tool"
fi
echo "Pictures in $out: $(cd "$out" && ls -- *.png | tr '\n' ' ')"
