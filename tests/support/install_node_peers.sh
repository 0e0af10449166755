#!/bin/sh
# Installs the npm packages the node interop test runs (crypto-js, sm-crypto)
# into DIR/node_modules, once. Without node, npm or the network it says so
# and succeeds: the test then skips instead of failing the build.
dir=$1
[ -d "$dir/node_modules/crypto-js" ] && [ -d "$dir/node_modules/sm-crypto" ] && exit 0
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "node or npm missing: the node interop test will skip"
    exit 0
fi
mkdir -p "$dir"
cd "$dir" && timeout 180 npm install --no-audit --no-fund --silent crypto-js@4.2.0 sm-crypto@0.3.13 ||
    echo "npm install failed: the node interop test will skip"
exit 0
