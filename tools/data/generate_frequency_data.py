#!/usr/bin/env python3
"""Generate chinese/data/CharacterFrequency.inc, the character model of the
mojibake repair: how many bits each Chinese character costs in real text.

Reads (a Debian package at its pinned version, nothing is fetched):
  unicode-data 15.0.0-1  /usr/share/unicode/Unihan_Readings.txt.bz2        kHanyuPinlu
                         /usr/share/unicode/Unihan_Variants.txt.bz2        kSimplifiedVariant
                         /usr/share/unicode/Unihan_DictionaryLikeData.txt.bz2
                                                          kFrequency, kGradeLevel
                         /usr/share/unicode/Unihan_OtherMappings.txt.bz2   kTGH, kGB0, kBigFive

The cost of a character is -log2 of its share of real text, from the best
source that knows it:
  - kHanyuPinlu counts the readings of 3,800 characters in a corpus of modern
    Mandarin (Xiandai Hanyu Pinlu Cidian): cost = log2(all counts / its count);
  - a traditional form costs what its simplified form (kSimplifiedVariant)
    costs, plus half a bit, since one simplified form may stand for several;
  - kFrequency ranks 5,000 characters of Chinese newsgroups in five classes:
    a class costs the median cost of the counted characters in it;
  - a character on a list of common characters (the 3,500 of the first level
    of the Table of General Standard Chinese Characters, kTGH; GB 2312 level 1;
    Big5 level 1, A440..C67E; a Hong Kong school grade, kGradeLevel) costs what
    the rarest counted character costs; on a second-level list (kTGH 3,501..6,500,
    GB 2312 level 2, Big5 level 2), 1.5 bits more; on kTGH's third level, 3 bits more.
The lowest of these is the character's cost. Characters none of them knows are
left to the code (chinese/CharacterCost.cpp), which costs them like the rarest
ones.

Re-run from the repository root:
  python3 tools/data/generate_frequency_data.py          # regenerate the file
  python3 tools/data/generate_frequency_data.py --check  # regenerate in memory, compare
--unihan-dir reads Unihan from elsewhere; --any-version warns instead of stopping
when unicode-data is not at its pin. Python 3 standard library only.
"""

import argparse
import bz2
import math
import os
import re
import statistics
import sys

from debian_packages import DataError, require, require_packages

PINS = {"unicode-data": "15.0.0-1"}
FIELDS = {
    "Unihan_Readings": ("kHanyuPinlu",),
    "Unihan_Variants": ("kSimplifiedVariant",),
    "Unihan_DictionaryLikeData": ("kFrequency", "kGradeLevel"),
    "Unihan_OtherMappings": ("kTGH", "kGB0", "kBigFive"),
}
FIRST_UNIFIED, LAST_UNIFIED = 0x4E00, 0x9FFF
STEPS_PER_BIT = 8  # costs are written in eighths of a bit, 1..255
SECOND_LEVEL_EXTRA = 1.5
THIRD_LEVEL_EXTRA = 3.0
TRADITIONAL_EXTRA = 0.5
OUTPUT = os.path.join("chinese", "data", "CharacterFrequency.inc")


def read_unihan(unihan_dir):
    """code point -> {field: value} for the fields this model reads."""
    values = {}
    for name, fields in FIELDS.items():
        path = os.path.join(unihan_dir, name + ".txt.bz2")
        try:
            with bz2.open(path, "rt", encoding="utf-8") as f:
                for line in f:
                    if line.startswith("#") or not line.strip():
                        continue
                    code, field, value = line.rstrip("\n").split("\t")
                    if field in fields:
                        values.setdefault(int(code[2:], 16), {})[field] = value
        except OSError as error:
            raise DataError(f"cannot read {path}: {error} (apt-get install unicode-data)")
    return values


def counted_costs(unihan):
    counts = {}
    for code, fields in unihan.items():
        if "kHanyuPinlu" in fields:
            counts[code] = sum(int(n) for n in re.findall(r"\((\d+)\)", fields["kHanyuPinlu"]))
    require(len(counts) > 3000, f"only {len(counts)} characters have kHanyuPinlu counts")
    total = sum(counts.values())
    return {code: math.log2(total / count) for code, count in counts.items() if count > 0}


def list_level(fields):
    """1, 2 or 3 for the common-character lists the character is on, else None."""
    levels = []
    if "kTGH" in fields:
        index = int(fields["kTGH"].split(":")[1])
        levels.append(1 if index <= 3500 else 2 if index <= 6500 else 3)
    if "kGB0" in fields:
        row = int(fields["kGB0"][:2])
        if 16 <= row <= 55:
            levels.append(1)
        elif 56 <= row <= 87:
            levels.append(2)
    if "kBigFive" in fields:
        levels.append(1 if 0xA440 <= int(fields["kBigFive"], 16) <= 0xC67E else 2)
    if "kGradeLevel" in fields:
        levels.append(1)
    return min(levels) if levels else None


def character_costs(unihan):
    counted = counted_costs(unihan)
    by_class = {}
    for code, fields in unihan.items():
        if "kFrequency" in fields and code in counted:
            by_class.setdefault(fields["kFrequency"], []).append(counted[code])
    require(sorted(by_class) == ["1", "2", "3", "4", "5"], "kFrequency classes are not 1..5")
    class_cost = {name: statistics.median(costs) for name, costs in by_class.items()}
    rarest = max(counted.values())
    level_cost = {1: rarest, 2: rarest + SECOND_LEVEL_EXTRA, 3: rarest + THIRD_LEVEL_EXTRA}

    costs = {}
    for code, fields in unihan.items():
        estimates = []
        if code in counted:
            estimates.append(counted[code])
        for variant in fields.get("kSimplifiedVariant", "").split():
            simplified = int(variant.split("<")[0][2:], 16)
            if simplified != code and simplified in counted:
                estimates.append(counted[simplified] + TRADITIONAL_EXTRA)
        if "kFrequency" in fields:
            estimates.append(class_cost[fields["kFrequency"]])
        level = list_level(fields)
        if level is not None:
            estimates.append(level_cost[level])
        if estimates:
            costs[code] = max(1, min(255, round(min(estimates) * STEPS_PER_BIT)))
    require(all(0x3400 <= code for code in costs), "a character below U+3400 has a cost")
    return costs, class_cost, rarest


def render(costs, class_cost, rarest):
    unified = [costs.get(code, 0) for code in range(FIRST_UNIFIED, LAST_UNIFIED + 1)]
    others = sorted((code, cost) for code, cost in costs.items()
                    if not FIRST_UNIFIED <= code <= LAST_UNIFIED)
    classes = ", ".join(f"{name}: {cost:.2f}" for name, cost in sorted(class_cost.items()))
    lines = [
        "// Generated by tools/data/generate_frequency_data.py from Unihan (unicode-data",
        f"// {PINS['unicode-data']}); do not edit. Cost of a character in real Chinese text, in",
        f"// eighths of a bit; 0: no source knows it. {sum(v > 0 for v in unified)} unified ideographs "
        f"and {len(others)} others.",
        f"// kFrequency classes cost (bits) {classes};",
        f"// the rarest counted character {rarest:.2f}.",
        "",
        "// U+4E00..U+9FFF",
        f"inline constexpr unsigned char kUnifiedIdeographCosts[{len(unified)}] = {{",
    ]
    for start in range(0, len(unified), 16):
        lines.append("    " + ", ".join(str(v) for v in unified[start:start + 16]) + ",")
    lines += ["};", "", "// The other ideographs with a cost, by code point.",
              "inline constexpr IdeographCost kOtherIdeographCosts[] = {"]
    for start in range(0, len(others), 6):
        lines.append("    " + " ".join(f"{{0x{code:04X}, {cost}}}," for code, cost in
                                       others[start:start + 6]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unihan-dir", default="/usr/share/unicode")
    parser.add_argument("--any-version", action="store_true",
                        help="warn instead of stopping when unicode-data is not at its pin")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed file instead of writing it")
    args = parser.parse_args()
    path = os.path.join(root, OUTPUT)
    try:
        require_packages(PINS, args.any_version)
        text = render(*character_costs(read_unihan(args.unihan_dir)))
    except DataError as error:
        print(f"generate_frequency_data: {error}", file=sys.stderr)
        return 1
    if args.check:
        try:
            with open(path, encoding="utf-8", newline="") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"generate_frequency_data: out of date: {OUTPUT}", file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
