#!/usr/bin/env python3
"""Measure the pinyin tool: the hard cases, and agreement with pinyin-pro on real text.

  python3 tools/measure/measure_pinyin.py --cli build/dev/cli/marvessa-cli

1. The hard cases (tests/chinese/data/pinyin_hard_cases.txt): sentences whose
   polyphonic characters carry the reading the 现代汉语词典 gives them; prints
   how many scored characters `marvessa-cli pinyin --annotate --tone numbers
   --style full` reads right, and each one it misses.
2. Real text from Debian packages (the corpora of chinese_corpora.py, at their
   pinned versions): fortunes-zh and debian-reference-zh-cn. Each is converted
   by `marvessa-cli pinyin --annotate --tone marks` and by pinyin-pro (npm, run
   with node; --node-path names its node_modules), and every Han character
   (U+4E00..U+9FFF) is compared: the share of characters both read alike.
   Agreement is not correctness: pinyin-pro is one peer, with its own errors.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repository  # noqa: E402
import chinese_corpora  # noqa: E402
from debian_packages import DataError, require_packages  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
HARD_CASES = os.path.join(repository.ROOT, "tests", "chinese", "data", "pinyin_hard_cases.txt")

PEER_SCRIPT = r"""
'use strict';
const fs = require('fs');
const { pinyin } = require('pinyin-pro');
const text = fs.readFileSync(process.argv[2], 'utf8');
const out = [];
for (const line of text.split('\n')) {
  for (const item of pinyin(line, { type: 'all', toneType: 'symbol' })) {
    if (item.isZh) out.push(item.origin + '\t' + item.pinyin);
  }
}
fs.writeFileSync(process.argv[3], out.join('\n') + '\n');
"""


def is_han(char):
    return "\u4e00" <= char <= "\u9fff"


def run_cli(cli, args, text):
    result = subprocess.run([cli, "pinyin", *args], input=text.encode("utf-8"),
                            capture_output=True)
    if result.returncode != 0:
        raise DataError(f"{cli} pinyin {' '.join(args)} failed: "
                        + result.stderr.decode("utf-8", "replace"))
    return result.stdout.decode("utf-8")


def annotated_readings(output):
    """(character, reading) of each Han character in annotated output."""
    return [(m.group(1), m.group(2)) for m in re.finditer(r"([\u4e00-\u9fff])\(([^()]*)\)", output)]


def hard_cases(cli):
    sentences, expected = [], []
    with open(HARD_CASES, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            text, scored, han = "", [], 0
            for m in re.finditer(r"(.)(?:\(([a-z]+[1-5])\))?", line):
                text += m.group(1)
                if is_han(m.group(1)):
                    if m.group(2):
                        scored.append((han, m.group(2)))
                    han += 1
            sentences.append(text)
            expected.append(scored)
    output = run_cli(cli, ["--annotate", "--tone", "numbers", "--style", "full"],
                     "\n".join(sentences) + "\n")
    lines = output.split("\n")
    right = total = 0
    misses = []
    for text, scored, line in zip(sentences, expected, lines):
        readings = annotated_readings(line)
        for index, reading in scored:
            total += 1
            got = readings[index][1] if index < len(readings) else "?"
            got = got.replace("ü", "v")
            if got == reading:
                right += 1
            else:
                misses.append(f"  {text}: {[c for c in text if is_han(c)][index]} {got} (not {reading})")
    print(f"hard cases: {right} of {total} scored characters right ({100 * right / total:.1f} %)")
    for miss in misses:
        print(miss)


def agreement(cli, node_path, name, text):
    with tempfile.TemporaryDirectory() as workdir:
        source = os.path.join(workdir, "text.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        script = os.path.join(workdir, "peer.js")
        with open(script, "w", encoding="utf-8") as f:
            f.write(PEER_SCRIPT)
        target = os.path.join(workdir, "peer.txt")
        env = dict(os.environ, NODE_PATH=node_path)
        result = subprocess.run(["node", script, source, target], env=env, capture_output=True)
        if result.returncode != 0:
            raise DataError("pinyin-pro failed: " + result.stderr.decode("utf-8", "replace"))
        with open(target, encoding="utf-8") as f:
            peer = [tuple(line.split("\t", 1)) for line in f.read().split("\n") if line]
    ours = annotated_readings(run_cli(cli, ["--annotate", "--tone", "marks"], text))
    peer = [(c, r) for c, r in peer if is_han(c)]
    if [c for c, _ in ours] != [c for c, _ in peer]:
        raise DataError(f"{name}: the two outputs do not list the same characters "
                        f"({len(ours)} and {len(peer)})")
    same = sum(1 for (_, a), (_, b) in zip(ours, peer) if a == b)
    print(f"{name}: {len(ours)} Han characters, {same} read alike "
          f"({100 * same / max(1, len(ours)):.2f} %)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    repository.add_cli_option(parser)
    parser.add_argument("--node-path", default="/tmp/marvessa-bench-node/node_modules",
                        help="the node_modules folder that holds pinyin-pro")
    parser.add_argument("--only", choices=["hard-cases", "fortunes", "reference"])
    parser.add_argument("--any-version", action="store_true")
    args = parser.parse_args()
    try:
        if args.only in (None, "hard-cases"):
            hard_cases(args.cli)
        if args.only != "hard-cases":
            require_packages(chinese_corpora.RANKING_PACKAGES, args.any_version)
        if args.only in (None, "fortunes"):
            agreement(args.cli, args.node_path, "fortunes-zh", chinese_corpora.fortunes_text())
        if args.only in (None, "reference"):
            agreement(args.cli, args.node_path, "debian-reference-zh-cn",
                      chinese_corpora.reference_text("zh-cn"))
    except DataError as error:
        print(f"measure_pinyin: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
