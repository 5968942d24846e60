#!/usr/bin/env bash
# Draws the client's own skin "Skin1" with ImageMagick: flat, light, one warm accent colour.
# The pictures are committed; run this again after changing a colour or a size here.
# Names follow the skin file table (PNG instead of BMP); sizes are the ones the window expects.
set -euo pipefail
cd "$(dirname "$0")/Skin1"

accent='#E07A4F'; accentDark='#C4603A'; soft='#FCEBE2'; ink='#3B322C'; muted='#8A7B70'
top1='#FFFFFF'; top2='#FBF6F2'; line='#EFE4DB'; foot1='#FBF6F2'; foot2='#F5ECE5'
font='Noto-Sans-CJK-SC'; bold='Noto-Sans-CJK-SC-Bold'

# Backgrounds, stretched by the window over its bars.
convert -size 8x24 gradient:"$top1-$top2" top.png
convert -size 8x76 gradient:"$top2-#FFFFFF" -fill "$line" -draw 'line 0,75 8,75' top_head.png
convert -size 8x47 gradient:"$foot1-$foot2" -fill "$line" -draw 'line 0,0 8,0' foot.png
convert -size 72x47 xc:none -font "$font" -pointsize 11 -fill '#C9B9AC' -gravity east -annotate +8+0 '拾光印记' foot_ico.png

# System buttons 28 x 18: normal on the bar, hot on a rounded soft highlight.
glyph() {  # name, draw commands, hot?
  local bg=none
  [ "$3" = hot ] && bg="$soft"
  convert -size 28x18 xc:none -fill "$bg" -draw 'roundrectangle 2,1 25,16 5,5' \
    -stroke "$( [ "$3" = hot ] && echo "$accentDark" || echo "$ink")" -strokewidth 1.4 -fill none -draw "$2" "$1"
}
glyph SysD.png      'polyline 10,7 14,11 18,7' normal
glyph SysD1.png     'polyline 10,7 14,11 18,7' hot
glyph SysMin.png    'line 9,12 19,12' normal
glyph SysMin1.png   'line 9,12 19,12' hot
glyph SysNorma.png  'rectangle 9,4 19,13' normal
glyph SysNorma1.png 'rectangle 9,4 19,13' hot
glyph SysMax.png    'rectangle 9,6 17,13 polyline 11,6 11,4 19,4 19,11 17,11' normal
glyph SysMax1.png   'rectangle 9,6 17,13 polyline 11,6 11,4 19,4 19,11 17,11' hot
convert -size 28x18 xc:none -stroke "$ink" -strokewidth 1.4 -draw 'line 10,5 18,13 line 18,5 10,13' SysClose.png
convert -size 28x18 xc:none -fill '#E5533D' -draw 'roundrectangle 1,1 26,16 5,5' \
  -stroke white -strokewidth 1.6 -draw 'line 10,5 18,13 line 18,5 10,13' SysClose1.png

# Hot backgrounds of the text buttons of the title bar: a short accent bar under the text.
hotbar() { convert -size "$2"x24 xc:none -fill "$accent" -draw "roundrectangle 8,20 $(($2 - 9)),22 1,1" "$1"; }
hotbar TopLogin.png 32
hotbar TopLoginBack.bmp.png 56
hotbar TopBack.png 56

# Tabs, 57 high (drawn 19 pixels below the top of the tab bar): a label, hot on a rounded tab.
tab() {  # name, width, text, hot?
  local w=$2 bg=none colour=$ink
  [ "$4" = hot ] && bg="$soft" && colour="$accentDark"
  convert -size "${w}x57" xc:none -fill "$bg" -draw "roundrectangle 4,6 $((w - 5)),56 12,12" \
    -font "$bold" -pointsize 17 -fill "$colour" -gravity center -annotate +0+2 "$3" "$1"
  if [ "$4" = hot ]; then
    convert "$1" -fill "$accent" -draw "roundrectangle $((w / 2 - 16)),52 $((w / 2 + 16)),56 2,2" "$1"
  fi
}
tab Index.png 110 '首页' normal;          tab Index1.png 110 '首页' hot
tab LocalGoods.png 130 '我的作品' normal; tab LocalGoods1.png 130 '我的作品' hot
tab Cart.png 120 '购物车' normal;         tab Cart1.png 120 '购物车' hot
tab MyOrder.png 130 '我的订单' normal;    tab MyOrder1.png 130 '我的订单' hot
tab MyAccount.png 110 '我的账户' normal;  tab MyAccount1.png 110 '我的账户' hot

# Editor bar pictures 110 x 30: outlined pills, the hot one filled.
pill() {  # name, text, filled?
  if [ "$3" = filled ]; then
    convert -size 110x30 xc:none -fill "$accent" -draw 'roundrectangle 0,0 109,29 14,14' \
      -font "$bold" -pointsize 13 -fill white -gravity center -annotate +0+0 "$2" "$1"
  else
    convert -size 110x30 xc:none -fill white -stroke "$accent" -strokewidth 1.5 -draw 'roundrectangle 1,1 108,28 13,13' \
      -stroke none -font "$bold" -pointsize 13 -fill "$accentDark" -gravity center -annotate +0+0 "$2" "$1"
  fi
}
pill Back.png '返回首页' outline;       pill Back1.png '返回首页' filled
pill AddToCart.png '加入购物车' filled; pill AddToCart1.png '加入购物车' outline
pill preview.png '预览作品' outline
pill savepreview.png '保存全部预览' outline
pill export.png '导出作品' filled

# The logo panel 264 x 76: a book with a camera lens on its cover, and the wordmark.
convert -size 264x76 xc:none \
  -fill "$accent" -draw 'roundrectangle 22,16 66,60 9,9' \
  -fill "$accentDark" -draw 'rectangle 22,22 28,54' \
  -fill white -draw 'circle 47,38 47,27' -fill "$accent" -draw 'circle 47,38 47,31' \
  -fill white -draw 'circle 50,35 50,33' \
  -fill white -draw 'roundrectangle 54,19 61,23 1,1' \
  -font "$bold" -pointsize 26 -fill "$ink" -annotate +78+45 '拾光印记' \
  -font "$font" -pointsize 11 -fill "$muted" -annotate +80+63 '照片书 · 台历 · 冲印' logo.png

# The about picture 382 x 189 (the dialog below its caption bar).
convert -size 382x189 gradient:'#FFFFFF-#FBEFE7' \
  -fill "$accent" -draw 'roundrectangle 32,48 92,108 12,12' -fill "$accentDark" -draw 'rectangle 32,56 40,100' \
  -fill white -draw 'circle 66,78 66,63' -fill "$accent" -draw 'circle 66,78 66,68' -fill white -draw 'circle 70,74 70,71' \
  -font "$bold" -pointsize 30 -fill "$ink" -annotate +112+80 '拾光印记' \
  -font "$font" -pointsize 13 -fill "$muted" -annotate +114+106 '把照片做成书、台历和海报' \
  -font "$font" -pointsize 11 -fill "$muted" -annotate +32+160 '点击任意处关闭' about.jpg

# The application icon: the book glyph at the icon sizes.
convert -size 64x64 xc:none -fill "$accent" -draw 'roundrectangle 4,4 59,59 14,14' \
  -fill "$accentDark" -draw 'rectangle 4,14 13,50' \
  -fill white -draw 'circle 36,32 36,18' -fill "$accent" -draw 'circle 36,32 36,23' -fill white -draw 'circle 40,28 40,25' \
  logo.png.tmp.png
convert logo.png.tmp.png -define icon:auto-resize=64,48,32,16 logo.ico
mv logo.png.tmp.png icon.png
