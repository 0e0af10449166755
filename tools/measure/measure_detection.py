#!/usr/bin/env python3
"""Measure marvessa-cli detect against uchardet, enca and charset_normalizer.

Takes real Chinese text from the Debian packages tools/data/chinese_corpora.py
reads, in three bands of length (characters of any kind):
  short    8-30      single sentences
  medium   60-200    runs of sentences of one line or paragraph
  long     1000-4000 runs of whole lines
writes each sample in GBK, GB18030, Big5, UTF-8 and UTF-16LE with a byte-order
mark (Python's codecs; a sample the encoding cannot hold is left out of that
encoding, as simplified text is of Big5), asks every detector to name the
encoding of each file, and counts a name right when decoding the bytes with it
(Python's codec of that name, strict) gives the sample back; a leading U+FEFF
is ignored, so a detector that names UTF-16LE for UTF-16LE with a mark is right
too. A name Python does not know, or none, is wrong.

Peers (Debian packages): uchardet FILE..., enca -L zh -i FILE...,
charset_normalizer (python3-charset-normalizer) from_bytes(...).best().

Corpora (pinned versions are checked; --any-version only warns):
  fortunes-zh 2.98, the zh_CN and zh_TW translations of TRANSLATION_PACKAGES,
  and debian-reference-zh-cn / -zh-tw 2.100 for the long band.

Prints one table per band: rows are encodings, columns detectors, cells the
share of samples named right, and how many samples marvessa-cli's
to-utf8 --dry-run refuses (each is one encoding: none should be refused); then
each detector over all. Exits 1 unless marvessa-cli is right on at least 99 %
of every band and ahead of every peer on every band (or level with it, both
right on every sample), and converts every sample.

Run from the repository root after building marvessa-cli:
  python3 tools/measure/measure_detection.py --cli build/dev/cli/marvessa-cli
"""

import argparse
import codecs
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repository  # noqa: E402
import chinese_corpora as corpus  # noqa: E402
from debian_packages import DataError, require, require_packages  # noqa: E402

GOAL = 0.99
BANDS = {"short": (8, 30), "medium": (60, 200), "long": (1000, 4000)}
ENCODINGS = {"GBK": "gbk", "GB18030": "gb18030", "Big5": "big5", "UTF-8": "utf-8",
             "UTF-16LE+BOM": "utf-16-le"}
REFERENCE_PACKAGES = {"debian-reference-zh-cn": "2.100", "debian-reference-zh-tw": "2.100"}
BATCH = 200
CONTROL = re.compile("[\x00-\x08\x0b-\x1f\x7f-\x9f\ufffd]")

# marvessa-cli's names that Python spells otherwise.
OUR_CODECS = {"utf-8-bom": "utf-8-sig", "utf-16le-bom": "utf-16", "utf-16be-bom": "utf-16",
              "windows-1252": "cp1252", "big5": "cp950", "gbk": "gbk", "big5-hkscs": "big5hkscs"}


def encode(text, encoding):
    data = text.encode(ENCODINGS[encoding])
    return b"\xff\xfe" + data if encoding == "UTF-16LE+BOM" else data


def decodes_back(data, name, text, own):
    """Whether the bytes, decoded with the codec a detector named, give the
    text; marvessa-cli's names first through its table."""
    if not name:
        return False
    candidates = []
    key = name.strip().lower()
    if own and key in OUR_CODECS:
        candidates.append(OUR_CODECS[key])
    candidates.append(key)
    if key == "big5":
        candidates.append("cp950")  # Windows' Big5, a superset read alike
    for codec in candidates:
        try:
            codecs.lookup(codec)
            decoded = data.decode(codec)
        except (LookupError, UnicodeError):
            continue
        if decoded.lstrip("\ufeff") == text:
            return True
    return False


def has_han(text, share):
    return sum(map(corpus.is_han, text)) >= share * len(text)


def short_samples(texts):
    found = set()
    for text in texts:
        for line in text.split("\n"):
            for sentence in re.split(r"(?<=[。！？；])", line.strip()):
                sentence = sentence.strip()
                low, high = BANDS["short"]
                if low <= len(sentence) <= high and has_han(sentence, 0.4) and not CONTROL.search(sentence):
                    found.add(sentence)
    return sorted(found)


def medium_samples(texts):
    found = set()
    low, high = BANDS["medium"]
    for text in texts:
        for paragraph in re.split(r"\n\s*\n|\n", text):
            run = ""
            for sentence in re.split(r"(?<=[。！？；])", paragraph.strip()):
                run += sentence
                if len(run) >= low:
                    if len(run) <= high and has_han(run, 0.3) and not CONTROL.search(run):
                        found.add(run.strip())
                    run = ""
    return sorted(found)


def long_samples(texts):
    found = set()
    low, high = BANDS["long"]
    for text in texts:
        run = []
        size = 0
        for line in text.split("\n"):
            line = line.rstrip()
            if CONTROL.search(line):
                run, size = [], 0
                continue
            run.append(line)
            size += len(line) + 1
            if size >= low:
                sample = "\n".join(run).strip()
                if low <= len(sample) <= high and has_han(sample, 0.2):
                    found.add(sample)
                run, size = [], 0
    return sorted(found)


def run_batched(command, paths, parse):
    """A detector that takes many files and prints "FILE: NAME" lines."""
    names = {}
    for start in range(0, len(paths), BATCH):
        batch = paths[start:start + BATCH]
        result = subprocess.run(command + batch, capture_output=True, text=True)
        require(result.returncode in (0, 1) and result.stdout,
                f"{command[0]} failed: {result.stderr.strip()[:200]}")
        for line in result.stdout.splitlines():
            path, _, rest = line.rpartition(": ")
            if path in batch or path == "" and len(batch) == 1:
                names[path or batch[0]] = parse(rest)
    return [names.get(path) for path in paths]


def detect_ours(cli, paths):
    if len(paths) == 1:
        return [subprocess.run([cli, "detect", paths[0]], capture_output=True, text=True).stdout.strip()]
    return run_batched([cli, "detect"], paths, lambda rest: rest.rsplit(" (", 1)[0])


def detect_uchardet(paths):
    return run_batched(["uchardet"], paths, str.strip)


def detect_enca(paths):
    return run_batched(["enca", "-L", "zh", "-i"], paths, str.strip)


def detect_charset_normalizer(paths):
    from charset_normalizer import from_bytes
    names = []
    for path in paths:
        with open(path, "rb") as f:
            best = from_bytes(f.read()).best()
        names.append(best.encoding if best else None)
    return names


def refused_by_conversion(cli, paths):
    """The files marvessa-cli's to-utf8 --dry-run would refuse (a user-defined
    code, parts in different encodings, bytes that are no text): a real file
    in one encoding must convert."""
    refused = set()
    for start in range(0, len(paths), BATCH):
        batch = paths[start:start + BATCH]
        result = subprocess.run([cli, "to-utf8", "--dry-run"] + batch, capture_output=True, text=True)
        require(result.returncode in (0, 1), f"to-utf8 failed: {result.stderr.strip()[:200]}")
        for line in result.stderr.splitlines():
            for path in batch:
                if line.startswith(f"marvessa-cli: {path}: "):
                    refused.add(path)
                    print(f"  refused: {line[:160]}")
    return refused


def measure(cli, bands, workdir, show_misses=False):
    detectors = [("marvessa-cli", lambda p: detect_ours(cli, p)), ("uchardet", detect_uchardet),
                 ("enca -L zh", detect_enca), ("charset_normalizer", detect_charset_normalizer)]
    totals = {name: [0, 0] for name, _ in detectors}
    met = True
    for band, samples in bands.items():
        low, high = BANDS[band]
        print(f"\n{band} ({low}-{high} characters)")
        print(f"{'encoding':<14} {'samples':>7}" + "".join(f" {name:>19}" for name, _ in detectors) +
              f" {'to-utf8 refused':>16}")
        band_right = {name: [0, 0] for name, _ in detectors}
        for encoding in ENCODINGS:
            cases = []
            for i, text in enumerate(samples):
                try:
                    data = encode(text, encoding)
                except UnicodeError:
                    continue
                path = os.path.join(workdir, f"{band}-{encoding}-{i}.txt")
                with open(path, "wb") as f:
                    f.write(data)
                cases.append((path, data, text))
            row = f"{encoding:<14} {len(cases):>7}"
            for name, detect in detectors:
                named = detect([path for path, _, _ in cases])
                right = sum(decodes_back(data, n, text, name == "marvessa-cli")
                            for (_, data, text), n in zip(cases, named))
                if show_misses and name == "marvessa-cli":
                    for (_, data, text), n in zip(cases, named):
                        if not decodes_back(data, n, text, True):
                            print(f"  missed: {encoding} named {n}: {text[:80]!r}")
                band_right[name][0] += right
                band_right[name][1] += len(cases)
                row += f" {100.0 * right / len(cases):>17.2f} %"
            refused = len(refused_by_conversion(cli, [path for path, _, _ in cases]))
            met = met and refused == 0
            row += f" {refused:>16}"
            print(row)
            for path, _, _ in cases:
                os.unlink(path)
        row = f"{'all':<14} {band_right['marvessa-cli'][1]:>7}"
        for name, _ in detectors:
            right, count = band_right[name]
            totals[name][0] += right
            totals[name][1] += count
            row += f" {100.0 * right / count:>17.2f} %"
        print(row)
        ours = band_right["marvessa-cli"][0] / band_right["marvessa-cli"][1]
        best_peer = max(r / c for n, (r, c) in band_right.items() if n != "marvessa-cli")
        # Ahead of the best peer, or level with it at every sample right.
        met = met and ours >= GOAL and (ours > best_peer or ours == 1.0)
    print("\nall bands      " + "".join(
        f" {name}: {100.0 * right / count:.2f} %" for name, (right, count) in totals.items()))
    print(f"\ngoals ({100 * GOAL:.0f} % on every band, ahead of every peer on every band): "
          f"{'met' if met else 'NOT met'}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    repository.add_cli_option(parser)
    parser.add_argument("--sample", type=int, default=600,
                        help="samples per band taken from the corpora (default 600)")
    parser.add_argument("--seed", type=int, default=18, help="seed of the sampling")
    parser.add_argument("--any-version", action="store_true",
                        help="warn instead of stopping when a package is not at its pinned version")
    parser.add_argument("--misses", action="store_true",
                        help="print each sample marvessa-cli names wrongly")
    args = parser.parse_args()
    try:
        require(os.access(args.cli, os.X_OK),
                f"cannot run {args.cli} (build marvessa-cli, or pass --cli)")
        for tool in ("uchardet", "enca"):
            require(shutil.which(tool), f"{tool} is not installed (apt-get install {tool})")
        try:
            import charset_normalizer  # noqa: F401
        except ImportError:
            raise DataError("charset_normalizer is not installed "
                            "(apt-get install python3-charset-normalizer)")
        require_packages({"fortunes-zh": corpus.RANKING_PACKAGES["fortunes-zh"],
                          **REFERENCE_PACKAGES, **corpus.TRANSLATION_PACKAGES}, args.any_version)
        simplified = [corpus.fortunes_text(), corpus.translations_text("zh_CN")]
        traditional = [corpus.translations_text("zh_TW")]
        random_ = random.Random(args.seed)
        bands = {}
        for band, find, extra in (("short", short_samples, []), ("medium", medium_samples, []),
                                  ("long", long_samples, [corpus.reference_text("zh-cn"),
                                                          corpus.reference_text("zh-tw")])):
            # Half simplified, half traditional, so that Big5 has as many as the others.
            samples = []
            for texts in (simplified + extra[:1], traditional + extra[1:]):
                found = find(texts)
                samples += random_.sample(found, min(args.sample // 2, len(found)))
            bands[band] = samples
        print("samples: " + ", ".join(f"{band} {len(s)}" for band, s in bands.items()))
        with tempfile.TemporaryDirectory(prefix="measure-detection-") as workdir:
            return 0 if measure(args.cli, bands, workdir, args.misses) else 1
    except DataError as error:
        print(f"measure_detection: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
