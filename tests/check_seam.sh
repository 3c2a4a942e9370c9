#!/usr/bin/env bash
# Only the platform folder may include SDL: the core stays portable and testable.
set -u
root=${1:?source dir}
hits=$(grep -rn -E '#[[:space:]]*include[[:space:]]*[<"]SDL' "$root/src" "$root/tools" --include='*.h' --include='*.cpp' \
  | grep -v "^$root/src/platform/")
if [ -n "$hits" ]; then
  echo "SDL included outside src/platform:"
  echo "$hits"
  exit 1
fi
echo "seam ok"
