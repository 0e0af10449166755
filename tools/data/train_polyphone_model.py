#!/usr/bin/env python3
"""Train the polyphone context model of the pinyin tool and measure it.

The model reads the polyphonic characters that no dictionary word settles: for
each such character a log-linear (multinomial logistic regression) classifier
over the characters around it, with the features chinese/PolyphoneModel.cpp
computes (the two must stay alike): the characters one and two places either
side, the pairs left of it, right of it and around it, and how near the ends of
the run it stands (up to three places each way). (Characters three places
away, trigrams, a bag of those within four, the character just outside the
run, whether a word settled each neighbour, the dictionary's reading as a
feature, weights by template, a regularisation chosen per character inside
the folds, one pairwise classifier over all characters with or without
features shared across them, and readings read over whole words rather than
one reading of a character were tried and left out: 5-fold cross-validation
showed at most 0.1 point of gain, or a hard case lost.) The
characters a word settled train it too, marked apart, and it reads them over
their word where the word's reading of the character is one the sentences
mostly read otherwise (learned within the training folds when measuring).
It is trained on labelled sentences, one scored character each, marked ▁字▁,
with the reading on the same line of a second file (tone numbers, u: for ü):

  /work/shared/data/polyphone-sentences   9,893 sentences of Chinese Wikipedia
      (the development split of the CPP data set of Park and Lee, "A Neural
      Grapheme-to-Phoneme Conversion Package for Mandarin Chinese Based on a
      New Open Benchmark Dataset", Interspeech 2020, kakaobrain/g2pM at commit
      170526e, Apache-2.0)

The dictionary's part comes from tests/tools/ReadingProbe.cpp (the target
reading_probe of a build with tests), run with --no-model: which characters no
word settles, and the dictionary's reading of the rest.

  python3 tools/data/train_polyphone_model.py --probe build/dev/tests/reading_probe --folds 5
      k-fold cross-validated accuracy of the whole reading (dictionary, then
      the model where no word settles), per kind of character
  python3 tools/data/train_polyphone_model.py --probe ... --write
      trains on every sentence and writes chinese/data/PolyphoneModel*.inc

Training is deterministic (a fixed fold split, lbfgs from zero), so the same
inputs and versions of scikit-learn give the same weights; the written files
are committed and the build needs neither this script nor its inputs.
"""

import argparse
import bz2
import collections
import os
import random
import re
import subprocess
import sys

import numpy as np
from sklearn.feature_extraction import DictVectorizer
from sklearn.linear_model import LogisticRegression

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
DATA = os.path.join(ROOT, "chinese", "data")
DEFAULT_SENTENCES = "/work/shared/data/polyphone-sentences"
MARK = "\u2581"
EDGE = 1
SCALE = 256
SEED = 20270103


def feature_hash(*values):
    """FNV-1a over 32-bit values, as FeatureHash in chinese/PolyphoneModel.h."""
    h = 2166136261
    for v in values:
        h = ((h ^ v) * 16777619) & 0xFFFFFFFF
    return h


def features(text, at, settled):
    """The hashed features of text[at] (text: code points of the run, folded),
    as PolyphoneModel::rank adds them. The model reads only characters no word
    settled, but learns from the others too: one feature marks the first kind,
    whose readings are spread otherwise."""
    def around(offset):
        i = at + offset
        return EDGE if i < 0 or i >= len(text) else text[i]
    out = collections.Counter()
    out[feature_hash(0)] += 1
    if not settled:
        out[feature_hash(11)] += 1
    for template, offset in ((1, -1), (2, 1), (3, -2), (4, 2)):
        out[feature_hash(template, around(offset))] += 1
    out[feature_hash(7, around(-2), around(-1))] += 1
    out[feature_hash(8, around(1), around(2))] += 1
    out[feature_hash(9, around(-1), around(1))] += 1
    # How near the run's ends it stands (up to 3 places): the start of a
    # clause or the end of a name reads apart.
    out[feature_hash(18, min(at, 3), min(len(text) - 1 - at, 3))] += 1
    return out


def literals(path):
    """The text of the UTF-16 string literals of a generated .inc file."""
    parts = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith('u"') and line.endswith('"'):
                parts.append(line[2:-1].replace("\\n", "\n").replace("\\f", "\f"))
    return "".join(parts)


def load_reading_data():
    """Characters with readings (their readings) and the folds."""
    text = literals(os.path.join(DATA, "ReadingData.inc"))
    characters, folds, _ = text.split("\f")
    readings = {}
    for line in characters.split("\n"):
        if line:
            readings[line[0]] = line[2:].split(" ")
    fold = {}
    folds = folds.replace("\n", "")
    for i in range(0, len(folds) - 1, 2):
        fold[folds[i]] = folds[i + 1]
    return readings, fold


def load_sentences(directory):
    with open(os.path.join(directory, "sentences.txt"), encoding="utf-8") as f:
        sentences = f.read().split("\n")
    with open(os.path.join(directory, "readings.txt"), encoding="utf-8") as f:
        labels = f.read().split("\n")
    out = []
    for sentence, label in zip(sentences, labels):
        if not sentence:
            continue
        at = sentence.index(MARK)
        plain = sentence.replace(MARK, "")
        out.append((plain, at, label.replace("u:", "v")))
    return out


def probe(path, texts):
    """The dictionary's reading of every code point, and whether a word settled it."""
    result = subprocess.run([path, "--no-model"], input="\n".join(texts) + "\n",
                            capture_output=True, text=True, check=True)
    lines = result.stdout.split("\n")[:len(texts)]
    assert len(lines) == len(texts)
    return [line.split(" ") for line in lines]


class Sample:
    def __init__(self, text, at, label, tokens, fold):
        self.label = label
        self.corpus = False  # labelled by the dictionary, not by people
        token = tokens[at]
        self.open = token.endswith("?")
        self.dictionary = token.rstrip("?")
        # The run of characters with readings around the target, folded.
        begin = at
        while begin > 0 and tokens[begin - 1] != "-":
            begin -= 1
        end = at
        while end < len(tokens) and tokens[end] != "-":
            end += 1
        run = [ord(fold.get(c, c)) for c in text[begin:end]]
        self.character = chr(run[at - begin])
        self.features = features(run, at - begin, not self.open)
        self.run, self.run_at = run, at - begin


def load_pinlu():
    """Unihan kHanyuPinlu: how often each reading of a character is used in a
    corpus of everyday mainland text, {char: {reading: count}}."""
    sys.path.insert(0, HERE)
    from generate_reading_data import UNIHAN, numbered
    out = {}
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as f:
        for line in f:
            if "\tkHanyuPinlu\t" in line:
                code, _, value = line.rstrip("\n").split("\t", 2)
                counts = {}
                for item in value.split():
                    m = re.fullmatch(r"(.+)\((\d+)\)", item)
                    counts[numbered(m.group(1))] = int(m.group(2))
                out[chr(int(code[2:], 16))] = counts
    return out


def corpus_samples(probe_path, fold, modelled, readings, per_reading, outside_word):
    """Sentences labelled by the dictionary itself: in real text of Debian
    packages (the corpora tools/data/chinese_corpora.py reads), each polyphonic
    character a word settles, with the word's reading, at most `per_reading`
    of each character and reading, the first in the text. With
    `outside_word` each keeps only the characters on the side away from its
    word (found by breaking the word: a comma in place of the neighbour
    unsettles the character) and a bias of its own, so that it teaches what
    the model meets where no word settles, and not the word itself."""
    sys.path.insert(0, HERE)
    import chinese_corpora
    text = "\n".join([chinese_corpora.fortunes_text(), chinese_corpora.reference_text("zh-cn"),
                      chinese_corpora.translations_text("zh_TW")])
    lines = [line for line in re.split(r"[\n。！？；]", text) if line.strip()]
    taken = collections.Counter()
    out = []
    for line, tokens in zip(lines, probe(probe_path, lines)):
        if len(tokens) != len(line):
            continue
        for at, (c, token) in enumerate(zip(line, tokens)):
            folded = fold.get(c, c)
            if token == "-" or token.endswith("?") or folded not in modelled:
                continue
            if len(readings.get(folded, [])) < 2 or taken[folded, token] >= per_reading:
                continue
            taken[folded, token] += 1
            out.append(Sample(line, at, token, tokens, fold))
            out[-1].corpus = True
            out[-1].place = (line, at)
    if outside_word:
        broken = []
        for s in out:
            line, at = s.place
            for side in (-1, 1):
                i = at + side
                broken.append(line[:i] + "，" + line[i + 1:] if 0 <= i < len(line) else line)
        kept = []
        for k, (left, right) in enumerate(zip(*[iter(probe(probe_path, broken))] * 2)):
            s = out[k]
            line, at = s.place
            word_left = left[at] != s.label
            if word_left == (right[at] != s.label):
                continue  # a rule settled it, or a word on both sides
            s.features = outside_features(s.run, s.run_at, -1 if word_left else 1)
            kept.append(s)
        out = kept
    return out


def outside_features(text, at, word_side):
    """The features of text[at] from the side away from its word only, with a
    bias of its own (template 12, which the written model leaves out)."""
    def around(offset):
        i = at + offset
        return EDGE if i < 0 or i >= len(text) else text[i]
    out = collections.Counter()
    out[feature_hash(12)] += 1
    if word_side < 0:
        out[feature_hash(2, around(1))] += 1
        out[feature_hash(4, around(2))] += 1
        out[feature_hash(8, around(1), around(2))] += 1
    else:
        out[feature_hash(1, around(-1))] += 1
        out[feature_hash(3, around(-2))] += 1
        out[feature_hash(7, around(-2), around(-1))] += 1
    return out


def train(samples, known, c_value, open_only=False, pinlu=None, prior=0.0, corpus_weight=1.0):
    """Per character: its readings (classes) and a weight row per feature.
    With `prior`, the bias leans that far towards the log of each reading's
    share in everyday text (kHanyuPinlu): the sentences are chosen to cover
    every reading, everyday text is not. Corpus samples count
    `corpus_weight` each."""
    by_character = collections.defaultdict(list)
    for s in samples:
        if s.label in known and (s.open or not open_only):
            by_character[s.character].append(s)
    model = {}
    for character in sorted(by_character):
        group = by_character[character]
        classes = sorted({s.label for s in group})
        if len(classes) == 1:
            model[character] = (classes, {feature_hash(0): np.array([1.0])})
            continue
        vectorizer = DictVectorizer()
        x = vectorizer.fit_transform([s.features for s in group])
        y = [classes.index(s.label) for s in group]
        classifier = LogisticRegression(C=c_value, max_iter=2000)
        weight = [corpus_weight if s.corpus else 1.0 for s in group]
        classifier.fit(x, y, sample_weight=weight)
        coef, intercept = classifier.coef_, classifier.intercept_
        if len(classes) == 2:
            coef = np.vstack([np.zeros_like(coef[0]), coef[0]])
            intercept = np.array([0.0, intercept[0]])
        weights = {}
        for j, name in enumerate(vectorizer.feature_names_):
            weights[name] = coef[:, j].copy()
        weights.pop(feature_hash(12), None)  # the corpus samples' own bias
        bias = feature_hash(0)
        weights[bias] = weights.get(bias, 0) + intercept
        counts = (pinlu or {}).get(character)
        if prior and counts:
            total = sum(counts.values()) + len(classes)
            weights[bias] = weights[bias] + prior * np.log(
                [(counts.get(c, 0) + 1) / total for c in classes])
        model[character] = (classes, weights)
    return model


def quantized(model):
    """The weights as the C++ stores them; features that change nothing dropped."""
    out = {}
    for character, (classes, weights) in model.items():
        rows = {}
        for h, w in weights.items():
            q = np.clip(np.round(np.asarray(w) * SCALE), -32768, 32767).astype(int)
            if len(classes) > 1:
                q = q - q.min()
            if q.any() or h == feature_hash(0):
                rows[h] = q
        out[character] = (classes, rows)
    return out


def predict(qmodel, sample):
    classes, rows = qmodel[sample.character]
    score = np.zeros(len(classes), dtype=np.int64)
    for h, count in sample.features.items():
        if h in rows:
            score += count * rows[h]
    # Ties go to the first reading, as the C++ stable sort keeps it.
    best = int(np.argmax(score))
    p = np.exp((score - score[best]) / SCALE)
    return classes[best], float(p[best] / p.sum())


def overruling(samples, share=0.5, minimum=2):
    """The word readings the sentences most often read otherwise: a character
    and the reading a word gave it in at least `minimum` sentences, right in
    fewer than `share` of them (知识 shi5 where the sentences read shí, 黄陂
    bēi where they read pí). The model reads these over their words."""
    counts = collections.defaultdict(lambda: [0, 0])
    for s in samples:
        if not s.open:
            counts[s.character, s.dictionary][0] += 1
            counts[s.character, s.dictionary][1] += s.dictionary == s.label
    return {key for key, (n, right) in counts.items() if n >= minimum and right < share * n}


def read(qmodel, sample, overrule=None, over=()):
    """The reading of the whole tool: the model's where no word settles the
    character or the word's reading is one of `over`, and over any other
    word's only when it is at least `overrule` sure. (The tool never does:
    at 0.999, 5-fold, 96.56 % against 96.40 %, but the gain is mostly full
    tones in neutral-tone words such as 枇杷 and 弟弟, and it loses 什么, 供给,
    了解, 答应, 银行 and 舰只, which everyday text cannot afford.)"""
    if sample.character not in qmodel:
        return sample.dictionary
    reading, probability = predict(qmodel, sample)
    if (sample.open or (sample.character, sample.dictionary) in over
            or (overrule is not None and probability >= overrule)):
        return reading
    return sample.dictionary


KINDS = {
    "function words 的地得了着还": set("的地得了着还"),
    "once read by list order 晟蛤艮翟町纥攒悄媛葛馏帖幢炔朴为": set("晟蛤艮翟町纥攒悄媛葛馏帖幢炔朴为"),
}


def cross_validate(samples, extra, known, folds, c_value, pinlu, prior, doubt, corpus_weight):
    """Trains on all folds but one (and the extra samples) and reads the
    sentences of the one left out, each fold in turn."""
    order = list(range(len(samples)))
    random.Random(SEED).shuffle(order)
    right = collections.Counter()
    total = collections.Counter()
    for k in range(folds):
        test = set(order[k::folds])
        training = [s for i, s in enumerate(samples) if i not in test]
        qmodel = quantized(train(training + extra, known, c_value, False, pinlu, prior, corpus_weight))
        over = doubt(training)
        for i in test:
            s = samples[i]
            kinds = ["all", "a word settled the dictionary" if not s.open else "no word settled"]
            for kind, chars in KINDS.items():
                if s.character in chars:
                    kinds.append(kind)
            got = read(qmodel, s, over=over)
            for kind in kinds:
                total[kind] += 1
                right[kind] += got == s.label
            total["without reading over words"] += 1
            right["without reading over words"] += read(qmodel, s) == s.label
            total["over any word at 0.999"] += 1
            right["over any word at 0.999"] += read(qmodel, s, 0.999, over) == s.label
            total["dictionary only"] += 1
            right["dictionary only"] += s.dictionary == s.label
            total["the model over words too"] += 1
            right["the model over words too"] += read(qmodel, s, 0.0) == s.label
    return right, total


def write(qmodel, over):
    characters, hashes, weights = [], [], []
    for character in sorted(qmodel):
        classes, rows = qmodel[character]
        doubted = sorted(reading for c, reading in over if c == character)
        characters.append(f"{character} {len(rows)} " + " ".join(classes)
                          + "".join(" / " + " ".join(doubted) for _ in doubted[:1]))
        for h in sorted(rows):
            if h == 0:  # the C++ tables keep 0 for a free slot
                raise SystemExit(f"a feature of {character} hashes to 0: change a template number")
            hashes.append(h)
            weights.extend(int(v) for v in rows[h])
    header = ("// Generated by tools/data/train_polyphone_model.py from the polyphone sentences of the\n"
              "// CPP data set (Park and Lee 2020, kakaobrain/g2pM, Apache-2.0); do not edit.\n")
    with open(os.path.join(DATA, "PolyphoneModel.inc"), "w", encoding="utf-8", newline="\n") as f:
        f.write(header + f"// {len(characters)} characters: \"字 features readings... [/ word readings read over]\"\n")
        for i in range(0, len(characters), 16):
            f.write('u"' + "".join(line + "\\n" for line in characters[i:i + 16]) + '"\n')
    with open(os.path.join(DATA, "PolyphoneFeatures.inc"), "w", encoding="utf-8", newline="\n") as f:
        f.write(header + f"// {len(hashes)} feature hashes, sorted within each character\n")
        for i in range(0, len(hashes), 8):
            f.write(" ".join(f"0x{h:08x}," for h in hashes[i:i + 8]) + "\n")
    with open(os.path.join(DATA, "PolyphoneWeights.inc"), "w", encoding="utf-8", newline="\n") as f:
        f.write(header + f"// {len(weights)} weights in 1/{SCALE}, one per reading per feature\n")
        for i in range(0, len(weights), 16):
            f.write(" ".join(f"{w}," for w in weights[i:i + 16]) + "\n")
    print(f"{len(characters)} characters, {len(hashes)} features, {len(weights)} weights")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--probe", required=True)
    parser.add_argument("--sentences", default=DEFAULT_SENTENCES)
    parser.add_argument("--folds", type=int, default=0)
    parser.add_argument("--c", type=float, default=30.0,
                        help="inverse regularisation (5-fold: 96.27 %% with 3, 96.33 %% with 10, "
                             "96.37 %% with 30, 96.38 %% with 100)")
    parser.add_argument("--prior", type=float, default=0.3)
    parser.add_argument("--corpus", type=int, default=0, metavar="N",
                        help="also train on up to N dictionary-labelled uses of each reading "
                             "in the Debian corpora (5-fold: 96.21 %% with 5, 96.26 %% with 30, "
                             "96.33 %% without, so off by default)")
    parser.add_argument("--corpus-weight", type=float, default=1.0, metavar="W",
                        help="what each corpus use counts for against a labelled sentence "
                             "(5-fold, 5 uses: 96.24 %% with 0.3)")
    parser.add_argument("--outside-word", action="store_true",
                        help="train on a corpus use's characters away from its word only, "
                             "with a bias of its own (5-fold, 5 uses: 96.26 %% with weight "
                             "0.1, 96.11 %% with 1)")
    parser.add_argument("--minimum", type=int, default=2, metavar="N",
                        help="read over a word's reading of a character seen in at least N "
                             "sentences and wrong in most of them")
    parser.add_argument("--learn-neutral", action="store_true",
                        help="read over a word's neutral tone too: the sentences write the full "
                             "tone in words such as 知识 and 石头, where both dictionaries write "
                             "the neutral one (5-fold: 96.56 %% with, 96.33 %% without)")
    parser.add_argument("--write", action="store_true")
    args = parser.parse_args()
    readings, fold = load_reading_data()
    known = {r for rs in readings.values() for r in rs}
    pinlu = load_pinlu()
    raw = load_sentences(args.sentences)
    tokens = probe(args.probe, [text for text, _, _ in raw])
    samples = [Sample(text, at, label, t, fold) for (text, at, label), t in zip(raw, tokens)]
    extra = []
    if args.corpus:
        extra = corpus_samples(args.probe, fold, {s.character for s in samples}, readings, args.corpus,
                               args.outside_word)
        print(f"{len(extra)} dictionary-labelled uses from the corpora")
    def doubt(training):
        over = overruling(training, minimum=args.minimum)
        return {(c, r) for c, r in over if args.learn_neutral or not r.endswith("5")}
    if args.folds:
        right, total = cross_validate(samples, extra, known, args.folds, args.c, pinlu, args.prior,
                                      doubt, args.corpus_weight)
        print(f"{args.folds}-fold cross-validation, C={args.c}, prior {args.prior}")
        for kind in total:
            print(f"  {kind:32} {right[kind] / total[kind]:7.2%}  of {total[kind]}")
    if args.write:
        over = doubt(samples)
        print("word readings read over:", " ".join(c + r for c, r in sorted(over)))
        write(quantized(train(samples + extra, known, args.c, False, pinlu, args.prior,
                              args.corpus_weight)), over)
    return 0


if __name__ == "__main__":
    sys.exit(main())
