#!/usr/bin/env bash
# Makes the program's icon files from its drawings in resources/icon:
#   from the two hand-drawn pictures MorvaneHdrEdt-16.xpm and -32.xpm,
#     16x16.png, 32x32.png   the pictures for the desktop's icon theme
#   from the scalable drawing MorvaneHdrEdt.svg, made to the same design,
#     48x48.png to 256x256.png  the larger sizes for the desktop's icon theme
#   MorvaneHdrEdt.ico        the Windows program's icon: 16, 20, 24, 32, 40, 48,
#                            64 and 256 pixels, each in 32-bit colour (8 bits
#                            each of red, green, blue and opacity), the
#                            256-pixel one PNG-compressed as Windows allows for
#                            that size; 16 and 32 are the hand-drawn pictures,
#                            sharper at those sizes than the drawing, the
#                            others come from the drawing
# Needs ImageMagick's convert (imagemagick), rsvg-convert (librsvg2-bin) and
# icotool (icoutils). The outputs are committed, so the build needs none of
# them; run this again after changing a drawing.
set -euo pipefail
cd "$(dirname "$0")/../resources/icon"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No time stamps in the PNG files, so the same pictures give the same bytes.
png_options=(-strip -define png:exclude-chunks=date,time)
for size in 16 32; do
  convert "MorvaneHdrEdt-$size.xpm" "${png_options[@]}" "PNG8:${size}x${size}.png"
done

# rsvg-convert writes no time stamp either.
svg_png() { rsvg-convert --width "$1" --height "$1" --output "$2" MorvaneHdrEdt.svg; }
for size in 48 64 128 256; do
  svg_png "$size" "${size}x${size}.png"
done
for size in 20 24 40; do
  svg_png "$size" "$work/${size}x${size}.png"
done

# icotool stores each picture as a 32-bit bitmap, and with --raw as the PNG
# file itself.
icotool --create --bit-depth=32 --output=MorvaneHdrEdt.ico \
  16x16.png "$work/20x20.png" "$work/24x24.png" 32x32.png "$work/40x40.png" 48x48.png 64x64.png \
  --raw=256x256.png
