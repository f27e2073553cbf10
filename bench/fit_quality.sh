#!/usr/bin/env bash
# Quality of the picture fit over the KDE wallpapers (photographs and artwork), against the
# best a user gets today: ImageMagick and pngquant reductions to 8, 16, 32 and 64 colours,
# imported as BMP. Pictures are taken from Debian's plasma-workspace-wallpapers at run time
# and never committed. Each wallpaper comes in four variants:
#   NAME            as it is
#   NAME~grey       -colorspace Gray; pngquant also at 128 and 256 colours, so the best
#                   colour count of pngquant is among the alternatives
#   NAME~neargrey   -modulate 100,10 (a tenth of the saturation); pngquant as for ~grey
#   NAME~spot       a small disc of strong red (about 0.2% of the pixels) painted on it, a
#                   subject that stands apart from its surroundings
# Extra arguments go to build/bench/fit_quality, for example
#   bash bench/fit_quality.sh --before-after docs/screenshots/photo-fit-before-after.png
#   bash bench/fit_quality.sh --variants plain     (only the wallpapers as they are)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! dpkg -s plasma-workspace-wallpapers > /dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y --no-install-recommends plasma-workspace-wallpapers pngquant imagemagick
fi
convert="/usr/bin/convert -quiet"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --parallel "$(nproc)" --target fit_quality > /dev/null

work=build/fit-quality
mkdir -p "$work"

# prepare OUT SOURCE-PICTURE COLOUR-COUNTS IMAGEMAGICK-OPERATIONS...
prepare() {
  local out=$1 source=$2 counts=$3
  shift 3
  local stamp="$source $counts $*"
  if [ -f "$out/done" ] && [ "$(cat "$out/done")" = "$stamp" ]; then return; fi
  rm -rf "$out"
  mkdir -p "$out"
  $convert "$source" -resize '320x234!' -background black -alpha remove -alpha off "$@" \
    -type TrueColor "PNG24:$out/ref.png"
  $convert "$out/ref.png" -type TrueColor BMP3:"$out/ref.bmp"
  for n in $counts; do
    kinds="pq"
    if [ "$n" -le 64 ]; then
      kinds="im pq"
      $convert "$out/ref.png" +dither -colors "$n" "$out/im$n.png"
    fi
    pngquant --force --nofs --output "$out/pq$n.png" "$n" "$out/ref.png"
    for kind in $kinds; do
      $convert "$out/$kind$n.png" +dither -type Palette BMP3:"$out/$kind$n.bmp"
      rm -f "$out/$kind$n.png"
    done
  done
  echo "$stamp" > "$out/done"
}

for wallpaper in /usr/share/wallpapers/*/; do
  name=$(basename "$wallpaper")
  # The largest landscape picture of the wallpaper (files are named WIDTHxHEIGHT.ext).
  source=$(ls "$wallpaper"contents/images/ 2>/dev/null |
    awk -F'[x.]' '$1 > $2 { print $1 * $2, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2)
  [ -n "$source" ] || continue
  picture="${wallpaper}contents/images/$source"
  prepare "$work/$name" "$picture" "8 16 32 64"
  prepare "$work/$name~grey" "$picture" "8 16 32 64 128 256" -colorspace Gray -type TrueColor
  prepare "$work/$name~neargrey" "$picture" "8 16 32 64 128 256" -modulate 100,10
  # 150 pixels of about 75000, a third of the way in, where a subject would stand.
  prepare "$work/$name~spot" "$picture" "8 16 32 64" -fill 'rgb(215,25,30)' -draw 'ellipse 107,78 8,6 0,360'
done

build/bench/fit_quality "$work" "$@"
