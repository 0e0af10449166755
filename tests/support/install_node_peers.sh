#!/bin/sh
# Installs the npm packages the node interop test runs (crypto-js, sm-crypto)
# into DIR/node_modules, once. Without node, npm or the registry it fails,
# and so does the test: the set-up packages include node and npm.
dir=$1
[ -d "$dir/node_modules/crypto-js" ] && [ -d "$dir/node_modules/sm-crypto" ] && exit 0
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "node or npm is missing: scripts/deps.sh installs them with the test packages" >&2
    exit 1
fi
mkdir -p "$dir"
cd "$dir" && timeout 180 npm install --no-audit --no-fund --silent crypto-js@4.2.0 sm-crypto@0.3.13 || {
    echo "npm install of crypto-js and sm-crypto failed (is the npm registry reachable?)" >&2
    exit 1
}
