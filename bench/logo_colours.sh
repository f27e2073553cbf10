#!/usr/bin/env bash
# What keeping the DSP logo's colours costs a photo and saves the logo: every KDE wallpaper
# (Debian's plasma-workspace-wallpapers, taken at run time, never committed) fitted as the
# start image of each sample file with a DSP logo, once as zarvelo-cli does by default (the
# logo's colours kept among the entries) and once with --no-keep-logo (every entry to the
# photo, the editor fits the logo into the photo's colours), and once as the DSP logo (road
# "as logo": the logo fitted beside the start image's colours). Prints per version the medians
# of the written picture's SSIM and PSNR against the scaled photo and of the logo's largest
# colour difference (what the editor had to exchange), and how many logos needed no exchange.
#   bash bench/logo_colours.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if ! dpkg -s plasma-workspace-wallpapers > /dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y --no-install-recommends plasma-workspace-wallpapers > /dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target zarvelo-cli zarvelo-make-samples > /dev/null
cli="$build/cli/zarvelo-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/support/zarvelo-make-samples" "$work/samples" > /dev/null

# The largest picture of each wallpaper.
photos=()
for dir in /usr/share/wallpapers/*/contents/images; do
  photos+=("$(ls -S "$dir"/* | head -1)")
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

printf '%-34s %-14s %8s %8s %10s %9s\n' "version" "road" "SSIM" "PSNR dB" "logo diff" "unchanged"
for dnl in "$work"/samples/*.DNL; do
  "$cli" --lang en info "$dnl" --json | grep -q '"dsp_logo_supported": *true' || continue
  for road in kept given "as logo"; do
    extra=(--image)
    [ "$road" = given ] && extra=(--no-keep-logo --image)
    [ "$road" = "as logo" ] && extra=(--logo)
    : > "$work/rows"
    for photo in "${photos[@]}"; do
      out=$("$cli" --lang en import-image "$dnl" "$work/out.DNL" --fit "${extra[@]}" "$photo")
      ssim=$(sed -n 's/.*(SSIM) \([0-9.]*\), PSNR \([0-9.]*\) dB.*/\1/p' <<< "$out")
      psnr=$(sed -n 's/.*(SSIM) \([0-9.]*\), PSNR \([0-9.]*\) dB.*/\2/p' <<< "$out")
      diff=$(sed -n 's/^largest colour difference needed: *\([0-9]*\).*/\1/p' <<< "$out")
      echo "$ssim $psnr $diff" >> "$work/rows"
    done
    printf '%-34s %-14s %8s %8s %10s %6s/%s\n' "$(basename "$dnl" .DNL)" "$road" \
      "$(cut -d' ' -f1 "$work/rows" | median)" "$(cut -d' ' -f2 "$work/rows" | median)" \
      "$(cut -d' ' -f3 "$work/rows" | median)" "$(awk '$3 == 0' "$work/rows" | wc -l)" "${#photos[@]}"
  done
done
