#!/bin/sh
# Draws the word-game pictures in course/pictures: flat icons drawn at 128x128 with ImageMagick
# primitives, then scaled to 64x64 PNG with a transparent background.
set -eu
out=$(cd "$(dirname "$0")/.." && pwd)/course/pictures
mkdir -p "$out"

# icon NAME DRAW-ARGS...: draw on a transparent 128x128 canvas and save a 64x64 PNG
icon() {
    name=$1; shift
    convert -size 128x128 xc:none -strokewidth 4 "$@" -resize 64x64 \
        -define png:color-type=6 "PNG32:$out/$name.png"
}

icon 01_sun -fill '#FFC107' -stroke '#F57F17' \
    -draw 'circle 64,64 64,34' \
    -strokewidth 8 -stroke '#FFA000' \
    -draw 'line 64,6 64,22' -draw 'line 64,106 64,122' -draw 'line 6,64 22,64' -draw 'line 106,64 122,64' \
    -draw 'line 23,23 34,34' -draw 'line 94,94 105,105' -draw 'line 23,105 34,94' -draw 'line 94,34 105,23'

# the crescent: a disc with a second, offset disc cut out of it
icon 02_moon -fill '#FFD54F' -stroke '#F9A825' -draw 'circle 60,64 60,12' \
    \( -size 128x128 xc:none -fill black -draw 'circle 90,50 90,10' \) -compose DstOut -composite -compose Over

icon 03_star -fill '#FFD600' -stroke '#F9A825' \
    -draw 'polygon 64,8 79,46 120,48 88,74 99,116 64,92 29,116 40,74 8,48 49,46'

icon 04_tree -fill '#795548' -stroke '#4E342E' -draw 'rectangle 56,80 72,122' \
    -fill '#43A047' -stroke '#2E7D32' -draw 'circle 64,52 64,10' -draw 'circle 40,70 40,48' -draw 'circle 88,70 88,48'

icon 05_flower -stroke '#2E7D32' -strokewidth 6 -draw 'line 64,70 64,124' \
    -fill '#66BB6A' -strokewidth 2 -draw 'ellipse 80,104 14,7 0,360' \
    -fill '#EC407A' -stroke '#AD1457' -strokewidth 3 \
    -draw 'circle 64,24 64,8' -draw 'circle 40,44 40,28' -draw 'circle 88,44 88,28' \
    -draw 'circle 50,70 50,54' -draw 'circle 78,70 78,54' \
    -fill '#FFEB3B' -stroke '#F9A825' -draw 'circle 64,48 64,34'

icon 06_house -fill '#EF5350' -stroke '#B71C1C' -draw 'polygon 64,10 122,62 6,62' \
    -fill '#FFF3E0' -stroke '#8D6E63' -draw 'rectangle 20,60 108,120' \
    -fill '#8D6E63' -draw 'rectangle 54,80 74,120' \
    -fill '#81D4FA' -stroke '#0277BD' -draw 'rectangle 28,72 46,90' -draw 'rectangle 82,72 100,90'

icon 07_car -fill '#1E88E5' -stroke '#0D47A1' \
    -draw 'roundrectangle 6,58 122,96 10,10' -draw 'polygon 30,60 44,32 86,32 102,60' \
    -fill '#B3E5FC' -stroke '#0D47A1' -strokewidth 3 -draw 'polygon 38,58 48,38 62,38 62,58' -draw 'polygon 68,58 68,38 82,38 94,58' \
    -fill '#263238' -stroke '#000000' -draw 'circle 34,98 34,84' -draw 'circle 94,98 94,84' \
    -fill '#B0BEC5' -stroke none -draw 'circle 34,98 34,92' -draw 'circle 94,98 94,92'

icon 08_book -fill '#FFFFFF' -stroke '#37474F' \
    -draw 'polygon 8,24 62,34 62,114 8,104' -draw 'polygon 120,24 66,34 66,114 120,104' \
    -stroke '#90A4AE' -strokewidth 3 \
    -draw 'line 18,44 52,50' -draw 'line 18,58 52,64' -draw 'line 18,72 52,78' \
    -draw 'line 76,50 110,44' -draw 'line 76,64 110,58' -draw 'line 76,78 110,72' \
    -fill '#C62828' -stroke '#8E0000' -draw 'rectangle 60,30 68,118'

icon 09_cup -fill none -stroke '#6D4C41' -strokewidth 9 -draw 'ellipse 98,70 14,18 270,90' \
    -fill '#FFFFFF' -stroke '#6D4C41' -strokewidth 4 -draw 'polygon 20,40 100,40 92,112 28,112' \
    -fill '#8D6E63' -stroke none -draw 'polygon 23,50 97,50 96,58 24,58' \
    -fill none -stroke '#B0BEC5' -strokewidth 4 -draw 'bezier 48,30 40,20 56,14 48,4' -draw 'bezier 72,30 64,20 80,14 72,4'

icon 10_apple -fill '#E53935' -stroke '#B71C1C' \
    -draw 'circle 46,74 46,32' -draw 'circle 82,74 82,32' -stroke none -draw 'rectangle 46,50 82,110' \
    -stroke '#5D4037' -strokewidth 6 -draw 'line 64,40 70,12' \
    -fill '#7CB342' -stroke '#33691E' -strokewidth 3 -draw 'ellipse 86,22 16,8 0,360' \
    -fill '#FFCDD2' -stroke none -draw 'ellipse 40,62 6,12 0,360'

icon 11_fish -fill '#29B6F6' -stroke '#01579B' \
    -draw 'polygon 92,64 124,36 124,92' -draw 'ellipse 56,64 46,30 0,360' \
    -fill '#FFFFFF' -draw 'circle 30,56 30,47' -fill '#000000' -stroke none -draw 'circle 28,56 28,52' \
    -fill none -stroke '#01579B' -strokewidth 3 -draw 'arc 50,40 80,88 300,60'

icon 12_cat -fill '#FFA726' -stroke '#E65100' \
    -draw 'polygon 22,50 26,8 58,34' -draw 'polygon 106,50 102,8 70,34' \
    -draw 'circle 64,72 64,24' \
    -fill '#000000' -stroke none -draw 'ellipse 46,66 5,9 0,360' -draw 'ellipse 82,66 5,9 0,360' \
    -fill '#EC407A' -draw 'polygon 58,82 70,82 64,90' \
    -fill none -stroke '#5D4037' -strokewidth 2 \
    -draw 'line 8,80 44,86' -draw 'line 8,96 44,92' -draw 'line 120,80 84,86' -draw 'line 120,96 84,92'

icon 13_dog -fill '#8D6E63' -stroke '#4E342E' \
    -draw 'ellipse 24,56 14,30 0,360' -draw 'ellipse 104,56 14,30 0,360' \
    -fill '#D7CCC8' -draw 'circle 64,66 64,24' \
    -fill '#FFFFFF' -stroke '#4E342E' -draw 'ellipse 64,92 24,18 0,360' \
    -fill '#000000' -stroke none -draw 'circle 48,60 48,53' -draw 'circle 80,60 80,53' \
    -draw 'ellipse 64,84 10,7 0,360' \
    -fill '#EF5350' -draw 'ellipse 64,104 7,8 0,180'

icon 14_bird -fill '#42A5F5' -stroke '#0D47A1' \
    -draw 'ellipse 60,74 42,32 0,360' -draw 'circle 92,46 92,24' \
    -fill '#1E88E5' -draw 'polygon 30,70 70,62 42,100' \
    -fill '#FFB300' -stroke '#E65100' -draw 'polygon 110,42 126,50 110,56' \
    -fill '#000000' -stroke none -draw 'circle 98,42 98,37' \
    -stroke '#E65100' -strokewidth 4 -draw 'line 52,104 48,122' -draw 'line 70,104 74,122'

icon 15_clock -fill '#FFFFFF' -stroke '#37474F' -strokewidth 8 -draw 'circle 64,64 64,10' \
    -strokewidth 4 -draw 'line 64,20 64,28' -draw 'line 64,100 64,108' -draw 'line 20,64 28,64' -draw 'line 100,64 108,64' \
    -stroke '#263238' -strokewidth 7 -draw 'line 64,64 64,32' -strokewidth 5 -draw 'line 64,64 90,78' \
    -fill '#E53935' -stroke none -draw 'circle 64,64 64,58'

icon 16_umbrella -fill '#AB47BC' -stroke '#4A148C' \
    -draw 'path "M 8,66 A 56,56 0 0,1 120,66 Q 106,56 92,66 Q 78,56 64,66 Q 50,56 36,66 Q 22,56 8,66 Z"' \
    -fill none -stroke '#4A148C' -strokewidth 6 -draw 'line 64,64 64,108' \
    -draw 'path "M 64,108 Q 64,122 52,122 Q 42,122 42,110"' \
    -stroke '#4A148C' -strokewidth 4 -draw 'line 64,10 64,4'

icon 17_key -fill '#FFC107' -stroke '#FF6F00' \
    -draw 'circle 36,64 36,36' -draw 'rectangle 58,56 120,72' \
    -draw 'rectangle 96,70 106,92' -draw 'rectangle 110,70 120,86' \
    -fill '#FFFFFF' -draw 'circle 32,64 32,54'

icon 18_heart -fill '#E91E63' -stroke '#880E4F' \
    -draw 'path "M 64,118 C 10,78 4,48 22,28 C 38,12 58,18 64,36 C 70,18 90,12 106,28 C 124,48 118,78 64,118 Z"' \
    -fill '#F8BBD0' -stroke none -draw 'ellipse 34,46 8,12 -30,330'

icon 19_note -fill '#5E35B1' -stroke '#311B92' \
    -draw 'ellipse 34,100 18,13 0,360' -draw 'ellipse 94,88 18,13 0,360' \
    -draw 'rectangle 46,24 54,100' -draw 'rectangle 106,12 114,88' \
    -draw 'polygon 46,24 114,12 114,32 46,44'

icon 20_bicycle -fill none -stroke '#263238' -strokewidth 6 \
    -draw 'circle 30,86 30,56' -draw 'circle 98,86 98,56' \
    -stroke '#E53935' -strokewidth 6 \
    -draw 'polyline 30,86 52,52 88,52 64,86 30,86' -draw 'line 64,86 46,40' -draw 'line 88,52 98,86' \
    -draw 'line 86,52 82,34' -stroke '#263238' -draw 'line 74,34 94,34' -draw 'line 38,40 56,40'

icon 21_cloud -fill '#E3F2FD' -stroke '#90A4AE' \
    -draw 'circle 40,76 40,52' -draw 'circle 64,60 64,28' -draw 'circle 92,74 92,48' \
    -stroke none -draw 'rectangle 40,76 92,98' \
    -stroke '#90A4AE' -draw 'line 40,100 92,100'

icon 22_mountain -fill '#78909C' -stroke '#37474F' -draw 'polygon 4,116 48,30 92,116' \
    -fill '#8D6E63' -stroke '#4E342E' -draw 'polygon 40,116 86,40 124,116' \
    -fill '#FFFFFF' -stroke none -draw 'polygon 86,40 98,60 90,56 82,62 76,56' -draw 'polygon 48,30 60,52 50,48 42,54 38,48'

icon 23_drop -fill '#4FC3F7' -stroke '#0277BD' \
    -draw 'path "M 64,8 C 64,8 24,60 24,84 C 24,108 42,122 64,122 C 86,122 104,108 104,84 C 104,60 64,8 64,8 Z"' \
    -fill '#E1F5FE' -stroke none -draw 'ellipse 48,88 7,14 0,360'

icon 24_bell -fill '#FFCA28' -stroke '#FF8F00' \
    -draw 'path "M 64,14 C 36,14 32,40 32,64 C 32,84 24,92 14,100 L 114,100 C 104,92 96,84 96,64 C 96,40 92,14 64,14 Z"' \
    -fill '#FF8F00' -draw 'circle 64,108 64,98' -draw 'circle 64,12 64,6'

icon 25_pencil -fill '#FFB300' -stroke '#E65100' -draw 'polygon 30,110 18,122 22,98 96,24 104,32 30,106' \
    -fill '#FFB300' -draw 'polygon 22,98 96,24 112,40 38,114' \
    -fill '#FFE0B2' -draw 'polygon 22,98 38,114 14,122' \
    -fill '#263238' -stroke none -draw 'polygon 14,122 18,110 26,118' \
    -fill '#EC407A' -stroke '#AD1457' -draw 'polygon 96,24 108,12 124,28 112,40'

icon 26_leaf -fill '#66BB6A' -stroke '#2E7D32' \
    -draw 'path "M 16,112 C 16,48 56,14 118,10 C 116,72 80,112 16,112 Z"' \
    -fill none -strokewidth 4 -draw 'line 16,112 92,36' -draw 'line 46,82 46,56' -draw 'line 62,66 80,66'
