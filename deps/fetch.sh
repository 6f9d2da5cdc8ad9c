# fetch_checked URL FILE SHA256: downloads into the cache's downloads folder
# unless a file with that checksum is already there; fails on a mismatch.
fetch_checked() {
  local url=$1 file=$2 sum=$3 dir="$DEPS_CACHE/downloads"
  mkdir -p "$dir"
  if [ -f "$dir/$file" ] && echo "$sum  $dir/$file" | sha256sum -c --status; then
    return 0
  fi
  echo "deps: downloading $file"
  curl -sSfL --retry 3 -o "$dir/$file.part" "$url"
  if ! echo "$sum  $dir/$file.part" | sha256sum -c --status; then
    echo "deps: checksum mismatch for $file" >&2
    rm -f "$dir/$file.part"
    return 1
  fi
  mv "$dir/$file.part" "$dir/$file"
}
