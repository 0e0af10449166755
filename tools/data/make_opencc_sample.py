#!/usr/bin/env python3
"""Makes the committed sample on which zh-convert is checked against OpenCC.

The sample is real text from the Debian corpora that chinese_corpora.py reads
(fortunes-zh and the zh-cn Debian Reference in simplified script, the zh_TW
translations in traditional script), a few lines from each, spread over each
text so that they are not all one kind. The expected output of every
configuration is what the `opencc` program (Debian's opencc package) writes
for the sample on its standard input.

    tools/data/make_opencc_sample.py tests/chinese/data/opencc
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repository  # noqa: E402
import chinese_corpora  # noqa: E402
from debian_packages import DataError  # noqa: E402

CONFIGURATIONS = ["s2t", "t2s", "s2tw", "tw2s", "s2twp", "tw2sp", "s2hk", "hk2s",
                  "t2tw", "tw2t", "t2hk", "hk2t", "t2jp", "jp2t"]
# Bytes taken from each text.
SHARE = 3000


def han_lines(text):
    return [line for line in text.split("\n") if any(chinese_corpora.is_han(c) for c in line)]


def spread(lines, budget):
    """Lines taken evenly through the text until the budget is spent."""
    picked, size = [], 0
    step = max(1, len(lines) // 60)
    for line in lines[::step]:
        line = line.strip("\r")[:300]
        if size + len(line.encode()) > budget:
            break
        picked.append(line)
        size += len(line.encode()) + 1
    return picked


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    texts = [chinese_corpora.fortunes_text(), chinese_corpora.reference_text("zh-cn"),
             chinese_corpora.translations_text("zh_TW"), chinese_corpora.reference_text("zh-tw")]
    lines = []
    for text in texts:
        lines += spread(han_lines(text), SHARE)
    # A CR LF line and a last line without a line break, as real files have.
    sample = "\n".join(lines[:-1]) + "\r\n" + lines[-1]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "sample.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(sample)
    for name in CONFIGURATIONS:
        result = subprocess.run(["opencc", "-c", name + ".json"], input=sample.encode(),
                                capture_output=True, check=True)
        with open(os.path.join(out_dir, name + ".txt"), "wb") as f:
            f.write(result.stdout)


if __name__ == "__main__":
    try:
        main()
    except DataError as error:
        sys.exit(f"error: {error}")
