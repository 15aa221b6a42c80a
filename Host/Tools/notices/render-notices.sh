#!/usr/bin/env bash
# Renders the battery-consumed notice pictures into Resources/Velto/ from
# notices.txt: ConsumedAndFailed_en.bmp, one ConsumedAndFailed_<code>.bmp per
# language and Languages.bmp. The pictures are committed; the project's build
# uses them as they stand and needs no fonts. To make them again (Debian):
#   apt-get install g++ pkg-config libfreetype-dev libpng-dev \
#     fonts-dejavu-core fonts-droid-fallback fonts-nanum
#   bash Host/Tools/notices/render-notices.sh
# PNG previews go to $NOTICE_PREVIEWS (default /tmp/notice-previews); look at
# them before committing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
previews="${NOTICE_PREVIEWS:-/tmp/notice-previews}"

for font in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
            /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
            /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf \
            /usr/share/fonts/truetype/nanum/NanumGothic.ttf \
            /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf; do
  if [[ ! -f "$font" ]]; then
    echo "render-notices: $font is missing (apt-get install fonts-dejavu-core fonts-droid-fallback fonts-nanum)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$work/render_notices" "$here/render_notices.cpp" \
  $(pkg-config --cflags --libs freetype2 libpng)
mkdir -p "$previews"
"$work/render_notices" "$here/notices.txt" "$root/Resources/Velto" "$previews"
