#!/usr/bin/env bash
# Prints an AlbumistConfig.INI that points every shop address at the demo shop on HOST
# (host:port). Usage: scripts/shop-config.sh HOST > AlbumistConfig.INI
set -euo pipefail
host="$1"
cat <<INI
[Manage]
RegUrl=$host
DiyUrl=$host
CookieDomain=$host
ShopUrl=$host
TmpGetImage=$host
TmpService=$host
UploadHost=$host
UIUrlLeft=http://$host/clientpage/category.aspx
WebRegUrl=http://$host/clientpage/Register.aspx
WebForgetPasswordUrl=http://$host/clientpage/ForgetPassword.aspx
INI
