#!/usr/bin/env python3
"""Measure marvessa-cli fix-mojibake on real Chinese text from Debian packages.

Takes sentences of 8 or more Chinese characters from the corpora below, garbles
each through every chain fix-mojibake tries (and a few double garblings) with
Python's own codecs, runs fix-mojibake on the garbled text and prints, per chain,
how many sentences it garbled, how often the original comes back exactly, and
how many sentences the garbling loses bytes of (the reading charset rejects
them): those do not count, nothing can bring them back. A sentence the written
charset cannot hold does not count either (simplified text in Big5); chains
whose written charset holds no Chinese are left out. Then:
  clean     how many of the sentences, and of the corpora's lines of any length,
            fix-mojibake leaves exactly as they are;
  lossy     how many garblings that lost bytes (GBK read as UTF-8 with U+FFFD for
            what it could not read, and the like) it reports as unrecoverable
            instead of inventing a text.

Corpora (pinned versions are checked; --any-version only warns):
  fortunes-zh          2.98  /usr/share/games/fortunes/{chinese,song100,tang300}.u8
  zh_CN translations         the .mo files of TRANSLATION_PACKAGES in chinese_corpora.py
  zh_TW translations         the same packages' zh_TW .mo files (traditional, for Big5)

The other readings of Big5 are Python's: cp950 (Windows' table with the ETEN rows
at C6A1..C7FC, as Python's big5 also reads them) and big5hkscs.

Python's codecs are taken as ICU's converters read: GBK with 0x80 as the euro sign
and its user-defined areas as private use (as GB18030 reads them), Windows-1252
with its five unassigned bytes as C1 control codes, Big5 as Windows' cp950 (0x80
as U+0080, the user-defined rows as private use), Shift_JIS as cp932 without its
single-byte private-use additions.

Exits 1 unless at least 98 % of the garbled sentences come back exactly and
every clean text stays as it is.

Run from the repository root after building marvessa-cli:
  python3 tools/measure/measure_mojibake.py --cli build/test/cli/marvessa-cli
"""

import argparse
import codecs
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repository  # noqa: E402
import chinese_corpora as corpus  # noqa: E402
from debian_packages import DataError, require, require_packages  # noqa: E402

MIN_CHINESE = 8
GOAL = 0.98
CP1252_UNASSIGNED = bytes([0x81, 0x8D, 0x8F, 0x90, 0x9D])


def gbk_user_defined(pair):
    lead, trail = pair
    return ((0xAA <= lead <= 0xAF or 0xF8 <= lead <= 0xFE) and 0xA1 <= trail <= 0xFE) or \
        (0xA1 <= lead <= 0xA7 and 0x40 <= trail <= 0xA0 and trail != 0x7F)


def icu_gbk_errors(error):
    data, start = error.object, error.start
    if isinstance(error, UnicodeEncodeError):
        if error.object[start] == "\u20ac":
            return b"\x80", start + 1
        raise error
    if data[start] == 0x80:
        return "\u20ac", start + 1
    pair = data[start:start + 2]
    if len(pair) == 2 and gbk_user_defined(pair):
        return pair.decode("gb18030"), start + 2
    raise error


def icu_cp1252_errors(error):
    start = error.start
    if isinstance(error, UnicodeEncodeError):
        char = error.object[start]
        if char.encode("latin-1", "ignore") in (bytes([b]) for b in CP1252_UNASSIGNED):
            return char.encode("latin-1"), start + 1
        raise error
    if error.object[start] in CP1252_UNASSIGNED:
        return chr(error.object[start]), start + 1
    raise error


# Windows code page 950's user-defined rows, in private use: (first lead, last
# lead, first code point), 157 cells a row; C6's row starts at A1.
BIG5_USER_DEFINED = [(0xFA, 0xFE, 0xE000), (0x8E, 0xA0, 0xE311), (0x81, 0x8D, 0xEEB8),
                     (0xC6, 0xC8, 0xF6B1 - 63)]


def big5_user_defined(lead, trail):
    for first, last, base in BIG5_USER_DEFINED:
        if first <= lead <= last and not (lead == 0xC6 and trail < 0xA1):
            cell = trail - 0x40 if trail <= 0x7E else trail - 0xA1 + 63
            return chr(base + (lead - first) * 157 + cell)
    return None


def decode_big5(data):
    """cp950 as Windows reads it: Python's cp950 reads C6A1..C7FC as the ETEN
    kana and Cyrillic letters, Windows as user-defined characters."""
    text, i = [], 0
    while i < len(data):
        if data[i] <= 0x80:
            text.append(chr(data[i]))
            i += 1
            continue
        pair = data[i:i + 2]
        if len(pair) < 2 or not (0x40 <= pair[1] <= 0x7E or 0xA1 <= pair[1] <= 0xFE):
            raise UnicodeDecodeError("cp950", data, i, i + 1, "not a character")
        text.append(big5_user_defined(*pair) or pair.decode("cp950"))
        i += 2
    return "".join(text)


def encode_big5(text):
    data = text.encode("cp950")
    if decode_big5(data) != text:
        raise UnicodeEncodeError("cp950", text, 0, len(text), "not in Windows' cp950")
    return data


codecs.register_error("icu-gbk", icu_gbk_errors)
codecs.register_error("icu-cp1252", icu_cp1252_errors)


def decode_cp932(data):
    text = data.decode("cp932")
    if re.search("[\x80\uf8f0-\uf8f3]", text):
        raise UnicodeDecodeError("cp932", data, 0, 1, "a byte ICU's code page 932 does not read")
    return text


# Charset name of marvessa-cli -> (encode, decode), both strict.
CHARSETS = {
    "utf8": (lambda t: t.encode("utf-8"), lambda b: b.decode("utf-8")),
    "gbk": (lambda t: t.encode("gbk", "icu-gbk"), lambda b: b.decode("gbk", "icu-gbk")),
    "gb18030": (lambda t: t.encode("gb18030"), lambda b: b.decode("gb18030")),
    "big5": (encode_big5, decode_big5),
    "cp1252": (lambda t: t.encode("cp1252", "icu-cp1252"),
               lambda b: b.decode("cp1252", "icu-cp1252")),
    "latin1": (lambda t: t.encode("latin-1"), lambda b: b.decode("latin-1")),
    "sjis": (lambda t: t.encode("cp932"), decode_cp932),
    "utf16le": (lambda t: t.encode("utf-16-le"), lambda b: b.decode("utf-16-le")),
    "utf16be": (lambda t: t.encode("utf-16-be"), lambda b: b.decode("utf-16-be")),
    # The other readings of Big5: Python's own (code page 950 with the ETEN
    # rows) and the Hong Kong supplement's.
    "big5eten": (lambda t: t.encode("cp950"), lambda b: b.decode("cp950")),
    "big5hkscs": (lambda t: t.encode("big5hkscs"), lambda b: b.decode("big5hkscs")),
}
ALIKE = [{"gbk", "gb18030"}, {"cp1252", "latin1"}]
BIG5_VARIANTS = {"big5eten", "big5hkscs"}
SINGLE_CHAINS = [f"{w}-as-{r}" for w in CHARSETS for r in CHARSETS
                 if w != r and {w, r} not in ALIKE and w not in BIG5_VARIANTS
                 and (r not in BIG5_VARIANTS or w in ("utf8", "gbk"))]
DOUBLE_CHAINS = ["utf8-as-cp1252+utf8-as-cp1252", "utf8-as-gbk+utf8-as-gbk",
                 "gbk-as-latin1+utf8-as-gbk", "utf8-as-latin1+utf8-as-gbk",
                 "big5-as-gbk+utf8-as-gbk", "gbk-as-cp1252+utf8-as-cp1252"]
# Garblings that lose bytes: the reading charset's decoder writes U+FFFD.
LOSSY_CHAINS = ["gbk-as-utf8", "big5-as-utf8", "gb18030-as-utf8", "utf8-as-gbk"]


class Lost(Exception):
    """A garbling lost bytes: the reading charset rejected some."""


def garble(text, chain, errors="strict"):
    """The text garbled through the chain, in the order the chain names; None
    when the text is not in a step's written charset. Raises Lost when a step
    cannot read its bytes; with errors="replace" (UTF-8 and GBK readers only)
    the reader writes U+FFFD for them instead."""
    for step in chain.split("+"):
        written, read_as = step.split("-as-")
        try:
            data = CHARSETS[written][0](text)
        except UnicodeError:
            return None
        try:
            if errors == "strict":
                text = CHARSETS[read_as][1](data)
            else:
                text = data.decode({"utf8": "utf-8", "gbk": "gbk"}[read_as], errors)
        except UnicodeError:
            raise Lost()
    return text


def sentences(text):
    found = set()
    for line in text.split("\n"):
        for sentence in re.split(r"(?<=[。！？；])", line.strip()):
            sentence = sentence.strip()
            if sum(map(corpus.is_han, sentence)) >= MIN_CHINESE and \
                    not re.search("[\x00-\x1f\x7f-\x9f\ufffd]", sentence):
                found.add(sentence)
    return sorted(found)


class Cli:
    def __init__(self, path):
        self.path = path

    def run(self, args, text):
        result = subprocess.run([self.path, "fix-mojibake", "-n", *args],
                                input=text.encode("utf-8", "surrogatepass"), capture_output=True)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def repair_each(self, texts):
        """fix-mojibake of each text: many lines a run, one text a run for
        texts with line breaks of their own."""
        batch = [i for i, t in enumerate(texts) if not re.search("[\r\n]", t)]
        results = [None] * len(texts)
        if batch:
            status, out, err = self.run(["--lines"], "\n".join(texts[i] for i in batch))
            lines = out.split("\n")
            if status == 0 and len(lines) == len(batch):
                for i, line in zip(batch, lines):
                    results[i] = line
        for i, text in enumerate(texts):
            if results[i] is None:
                status, out, _ = self.run([], text)
                results[i] = out if status == 0 else None
        return results


def percent(part, whole):
    return f"{100.0 * part / whole:6.2f} %" if whole else "      -"


def measure(cli, samples, lines, only=None, misses=False):
    print(f"{'chain':<32} {'garbled':>8} {'exact':>8} {'recovered':>10}  {'lost bytes':>10}")
    total = exact_total = 0
    for chain in SINGLE_CHAINS + DOUBLE_CHAINS:
        if only and not re.search(only, chain):
            continue
        pairs = []
        lost = 0
        for sentence in samples:
            try:
                garbled = garble(sentence, chain)
            except Lost:
                lost += 1
                continue
            if garbled is not None and garbled != sentence:
                pairs.append((sentence, garbled))
        if not pairs and not lost:
            continue  # the written charset holds no Chinese (Latin-1, Windows-1252)
        repaired = cli.repair_each([g for _, g in pairs])
        exact = sum(out == s for (s, _), out in zip(pairs, repaired))
        if misses:
            for (sentence, garbled), out in zip(pairs, repaired):
                if out != sentence:
                    print(f"  miss: {sentence!r}\n     -> {out!r}")
        total += len(pairs)
        exact_total += exact
        print(f"{chain:<32} {len(pairs):>8} {exact:>8} {percent(exact, len(pairs)):>10}  {lost:>10}")
    print(f"{'all lossless chains':<32} {total:>8} {exact_total:>8} "
          f"{percent(exact_total, total):>10}")
    if only:
        return exact_total >= GOAL * total

    print()
    clean = clean_same = 0
    for name, texts in (("clean sentences", samples), ("clean lines of any length", lines)):
        repaired = cli.repair_each(texts)
        same = sum(out == t for t, out in zip(texts, repaired))
        clean += len(texts)
        clean_same += same
        print(f"{name:<32} {len(texts):>8} {same:>8} {percent(same, len(texts)):>10} untouched")

    print()
    for chain in LOSSY_CHAINS:
        garbled = [g for g in (garble(s, chain, "replace") for s in samples)
                   if g is not None and "\ufffd" in g]
        reported = 0
        for text in garbled:
            status, out, err = cli.run([], text)
            reported += status == 1 and out == "" and "无法恢复" in err
        print(f"{chain + ' with U+FFFD':<32} {len(garbled):>8} {reported:>8} "
              f"{percent(reported, len(garbled)):>10} reported unrecoverable")

    met = exact_total >= GOAL * total and clean_same == clean
    print(f"\ngoals (recovery of {100 * GOAL:.0f} % over all lossless chains, every clean text "
          f"untouched): {'met' if met else 'NOT met'}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    repository.add_cli_option(parser)
    parser.add_argument("--sample", type=int, default=400,
                        help="sentences taken from each corpus (default 400)")
    parser.add_argument("--seed", type=int, default=12, help="seed of the sampling")
    parser.add_argument("--any-version", action="store_true",
                        help="warn instead of stopping when a package is not at its pinned version")
    parser.add_argument("--chains", metavar="REGEX",
                        help="measure only the chains this matches, and no clean or lossy texts")
    parser.add_argument("--misses", action="store_true",
                        help="print each sentence a chain did not recover, and what came back")
    args = parser.parse_args()
    try:
        require(os.access(args.cli, os.X_OK),
                f"cannot run {args.cli} (build marvessa-cli, or pass --cli)")
        require_packages({"fortunes-zh": corpus.RANKING_PACKAGES["fortunes-zh"],
                          **corpus.TRANSLATION_PACKAGES}, args.any_version)
        random_ = random.Random(args.seed)
        samples, lines = [], []
        for text in (corpus.fortunes_text(), corpus.translations_text("zh_CN"),
                     corpus.translations_text("zh_TW")):
            found = sentences(text)
            samples += random_.sample(found, min(args.sample, len(found)))
            all_lines = sorted({line.strip() for line in text.split("\n") if line.strip()
                                and not re.search("[\x00-\x1f\x7f-\x9f\ufffd]", line)})
            lines += random_.sample(all_lines, min(args.sample, len(all_lines)))
        print(f"{len(samples)} sentences of {MIN_CHINESE}+ Chinese characters, "
              f"{len(lines)} lines of any length\n")
        return 0 if measure(Cli(args.cli), samples, lines, args.chains, args.misses) else 1
    except DataError as error:
        print(f"measure_mojibake: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
