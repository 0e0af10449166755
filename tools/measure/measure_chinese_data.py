#!/usr/bin/env python3
"""Measure the built-in Chinese character data on real text from Debian packages.

Converts each corpus with marvessa-cli (jian2fan, fan2jian, pinyin-full) and with
OpenCC (opencc -c s2tw.json / t2s.json), and prints per corpus:
  simplified text   the share of Chinese characters where jian2fan differs from
                    s2tw, and where fan2jian(jian2fan(text)) differs from the text;
  traditional text  the share where fan2jian differs from t2s, where
                    jian2fan(fan2jian(text)) differs from the text, how many
                    characters jian2fan changes (split into those the fixed rows
                    change and any others), and how many characters lack a reading
                    that their simplified form has (all pairs, and the strict
                    one-to-one pairs of OpenCC's character tables).

Corpora (pinned versions are checked; --any-version only warns):
  fortunes-zh              2.98   /usr/share/games/fortunes/{chinese,song100,tang300}.u8
  debian-reference-zh-cn   2.100  debian-reference.zh-cn.txt.gz
  zh_CN translations       the .mo files of TRANSLATION_PACKAGES in chinese_corpora.py
  zh_TW translations       the same packages' zh_TW .mo files
  debian-reference-zh-tw   2.100  debian-reference.zh-tw.txt.gz (made from the zh-cn
                                  edition with a converter, so it leans towards OpenCC)
Peers: OpenCC's s2tw.json and t2s.json (opencc, libopencc1.1 and libopencc-data at
the versions the generator pins).

Run from the repository root after building marvessa-cli:
  python3 tools/measure/measure_chinese_data.py --cli build/test/cli/marvessa-cli
"""

import argparse
import collections
import difflib
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repository  # noqa: E402
import chinese_corpora as corpus  # noqa: E402
import generate_chinese_data as data  # noqa: E402
from debian_packages import DataError, require, require_packages  # noqa: E402

REFERENCE_TW_VERSION = "2.100"


def corpora():
    """(name, kind, pins, text reader) for each corpus."""
    ranking = corpus.RANKING_PACKAGES
    return [
        ("fortunes-zh", "simplified", {"fortunes-zh": ranking["fortunes-zh"]},
         corpus.fortunes_text),
        ("debian-reference-zh-cn", "simplified",
         {"debian-reference-zh-cn": ranking["debian-reference-zh-cn"]},
         lambda: corpus.reference_text("zh-cn")),
        ("zh_CN translations", "simplified", corpus.TRANSLATION_PACKAGES,
         lambda: corpus.translations_text("zh_CN")),
        ("zh_TW translations", "traditional", corpus.TRANSLATION_PACKAGES,
         lambda: corpus.translations_text("zh_TW")),
        ("debian-reference-zh-tw", "traditional", {"debian-reference-zh-tw": REFERENCE_TW_VERSION},
         lambda: corpus.reference_text("zh-tw")),
    ]


def run(command, text, workdir):
    source = os.path.join(workdir, "in.txt")
    with open(source, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    with open(source, "rb") as f:
        result = subprocess.run(command, stdin=f, capture_output=True)
    if result.returncode != 0:
        raise DataError(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout.decode("utf-8")


class Tools:
    def __init__(self, cli, workdir):
        self.cli, self.workdir = cli, workdir

    def marvessa(self, command, text):
        out = run([self.cli, command, "-n"], text, self.workdir)
        if command in ("jian2fan", "fan2jian"):
            require(len(out) == len(text), f"{command} changed the length of the text")
        return out

    def opencc(self, config, text):
        return run(["opencc", "-c", config], text, self.workdir)


def differing(source, left, right):
    """Chinese characters of source at which left and right differ, with the
    characters left and right give there."""
    found = []
    if len(left) == len(right) == len(source):
        for s, a, b in zip(source, left, right):
            if corpus.is_han(s) and a != b:
                found.append((s, a, b))
        return found
    # Lengths differ (a phrase rule of OpenCC): align line by line.
    for s_line, a_line, b_line in zip(source.split("\n"), left.split("\n"), right.split("\n")):
        if len(a_line) == len(b_line) == len(s_line):
            found += [(s, a, b) for s, a, b in zip(s_line, a_line, b_line)
                      if corpus.is_han(s) and a != b]
            continue
        matcher = difflib.SequenceMatcher(None, a_line, b_line, autojunk=False)
        for tag, i1, i2, _, _ in matcher.get_opcodes():
            if tag != "equal":
                found += [(s, s, "?") for s in s_line[i1:i2] if corpus.is_han(s)]
    return found


def readings_of(tools, chars):
    out = tools.marvessa("pinyin-full", "".join(sorted(chars)))
    return {m.group(1): [] if m.group(2) == "none" else m.group(2).split(",")
            for m in re.finditer(r"(.)\(([^)]*)\)", out)}


def percent(part, whole):
    return f"{100.0 * part / whole:.2f} %" if whole else "-"


def top(pairs, limit=20):
    counts = collections.Counter(s for s, _, _ in pairs)
    return " ".join(f"{c}{n}" for c, n in counts.most_common(limit))


def measure(tools, name, kind, text, pinned_jian, one_to_one):
    han = sum(corpus.han_counts(text).values())
    print(f"{name} ({kind}): {han:,} Chinese characters")
    if kind == "simplified":
        ours = tools.marvessa("jian2fan", text)
        peer = tools.opencc("s2tw.json", text)
        diff = differing(text, ours, peer)
        back = tools.marvessa("fan2jian", ours)
        trip = differing(text, text, back)
        print(f"  jian2fan differs from s2tw:      {len(diff):>7,}  {percent(len(diff), han)}")
        print(f"    most frequent: {top(diff)}")
        print(f"  round trip fan2jian(jian2fan):   {len(trip):>7,}  {percent(len(trip), han)}")
        if trip:
            print(f"    most frequent: {top(trip)}")
        return
    ours = tools.marvessa("fan2jian", text)
    peer = tools.opencc("t2s.json", text)
    diff = differing(text, ours, peer)
    back = tools.marvessa("jian2fan", ours)
    trip = differing(text, text, back)
    changed = differing(text, text, tools.marvessa("jian2fan", text))
    fixed = [c for c in changed if c[0] in pinned_jian]
    print(f"  fan2jian differs from t2s:       {len(diff):>7,}  {percent(len(diff), han)}")
    print(f"    most frequent: {top(diff)}")
    print(f"  round trip jian2fan(fan2jian):   {len(trip):>7,}  {percent(len(trip), han)}")
    if trip:
        print(f"    most frequent: {top(trip)}")
    print(f"  jian2fan changes:                {len(changed):>7,}  {percent(len(changed), han)}"
          f"  (fixed rows {len(fixed):,}, others {len(changed) - len(fixed):,})")
    others = [c for c in changed if c[0] not in pinned_jian]
    if others:
        print(f"    others: {top(others)}")

    # Readings: each traditional character against its simplified form.
    counts = corpus.han_counts(text)
    simple = tools.opencc("t2s.json", "\n".join(counts))
    simplified = dict(zip(counts, simple.split("\n")))
    pairs = {t: s for t, s in simplified.items() if len(s) == 1 and s != t}
    readings = readings_of(tools, set(pairs) | set(pairs.values()))
    lacking = {t for t, s in pairs.items()
               if set(readings.get(s, [])) - set(readings.get(t, []))}
    strict = {t for t in lacking if one_to_one.get(t) == pairs[t]}
    print(f"  lack a reading of the simplified form: {sum(counts[t] for t in lacking):>7,}  "
          f"{percent(sum(counts[t] for t in lacking), han)}  ({len(lacking)} distinct)")
    print(f"    of strict one-to-one pairs:        {sum(counts[t] for t in strict):>7,}  "
          f"{percent(sum(counts[t] for t in strict), han)}  ({len(strict)} distinct)")
    worst = sorted(strict, key=lambda t: -counts[t])[:12]
    if worst:
        print("    most frequent: " + " ".join(
            f"{t}({','.join(readings.get(t, []))}/{','.join(readings.get(pairs[t], []))})" for t in worst))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    repository.add_cli_option(parser)
    parser.add_argument("--opencc-dir", default="/usr/share/opencc")
    parser.add_argument("--any-version", action="store_true",
                        help="warn instead of stopping when a package is not at its pinned version")
    parser.add_argument("--only", action="append", help="measure only the named corpus (repeatable)")
    args = parser.parse_args()
    try:
        require(os.access(args.cli, os.X_OK),
                     f"cannot run {args.cli} (build marvessa-cli, or pass --cli)")
        require_packages(data.S2TW_PACKAGES, args.any_version)
        with tempfile.TemporaryDirectory() as workdir:
            st = data.load_opencc(args.opencc_dir, "STCharacters", workdir)
            ts = data.load_opencc(args.opencc_dir, "TSCharacters", workdir)
            one_to_one = data.one_to_one_pairs(st, ts)
            pinned_jian = {jian for jian, _ in data.PINNED_ROWS.values()}
            tools = Tools(args.cli, workdir)
            for name, kind, pins, read in corpora():
                if args.only and name not in args.only:
                    continue
                require_packages(pins, args.any_version)
                measure(tools, name, kind, read(), pinned_jian, one_to_one)
    except DataError as error:
        print(f"measure_chinese_data: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
