#!/usr/bin/env bash
# Makes the program's icon files from its drawings in resources/icon:
#   from the two hand-drawn pictures MorvaneHdrEdt-16.xpm and -32.xpm,
#     MorvaneHdrEdt.ico     both pictures, 4 bits a pixel with a transparency mask
#     16x16.png, 32x32.png  the same pictures for the desktop's icon theme
#   from the scalable drawing MorvaneHdrEdt.svg, made to the same design,
#     48x48.png to 256x256.png  the larger sizes for the desktop's icon theme
# Needs ImageMagick's convert and rsvg-convert (librsvg2-bin). The outputs are
# committed, so the build needs neither; run this again after changing a
# drawing.
set -euo pipefail
cd "$(dirname "$0")/../resources/icon"

# No time stamps in the PNG files, so the same pictures give the same bytes.
png_options=(-strip -define png:exclude-chunks=date,time)

convert MorvaneHdrEdt-32.xpm MorvaneHdrEdt-16.xpm -type PaletteAlpha MorvaneHdrEdt.ico
for size in 16 32; do
  convert "MorvaneHdrEdt-$size.xpm" "${png_options[@]}" "PNG8:${size}x${size}.png"
done

# rsvg-convert writes no time stamp either.
for size in 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "${size}x${size}.png" MorvaneHdrEdt.svg
done
