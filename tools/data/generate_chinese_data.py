#!/usr/bin/env python3
"""Generate the built-in Chinese character data under chinese/data/.

Reads (Debian packages at pinned versions, nothing is fetched):
  unicode-data  /usr/share/unicode/Unihan_Readings.txt.bz2      kMandarin, kTGHZ2013,
                                                                 kXHC1983, kHanyuPinlu
                /usr/share/unicode/Unihan_Variants.txt.bz2      kTraditionalVariant,
                                                                 kSimplifiedVariant
                (plain .txt files or a Unihan.zip in the same folder work too)
  libopencc1.1  /usr/share/opencc/STCharacters.ocd2, TSCharacters.ocd2, TWVariants.ocd2,
  opencc        exported to text with opencc_dict, which this script runs itself:
                  opencc_dict -i /usr/share/opencc/STCharacters.ocd2 -o st.txt -f ocd2 -t text
  chinese/data/corpus_counts.tsv
                counts of real text that rank and admit the filler rows (see
                corpus_counts.py), made by --count-corpora from the corpora of
                chinese_corpora.py and OpenCC's s2tw (libopencc-data)
  GB2312 and Big5 membership come from Python's own codecs: 'gb2312' and 'cp950'
  (Big5 as Windows writes it, which includes the seven ETEN additions such as 恒).
A package at another version than its pin stops the script; --any-version makes
that a warning. --packages prints the pins a run needs, for apt-get install.

Re-run from the repository root:
  python3 tools/data/generate_chinese_data.py            # regenerate chinese/data/*.inc
  python3 tools/data/generate_chinese_data.py --check    # regenerate in memory, compare
  python3 tools/data/generate_chinese_data.py --count-corpora [--check]
                                  # count the corpora into corpus_counts.tsv too
Options --unihan-dir, --opencc-dir, --out and --counts point elsewhere.

Writes (UTF-8, C++ UTF-16 string literals plus // comments, to be #included
inside an initializer):
  chinese/data/PinyinDictionary.inc    the 20,905 dictionary lines, one literal each
  chinese/data/PinyinInitialTable.inc  20,902 three-letter initial entries, U+4E00..U+9FA5
  chinese/data/SimplifiedTable.inc     2,359 simplified characters, one per row
  chinese/data/TraditionalTable.inc    2,359 traditional characters, same rows
and with --count-corpora chinese/data/corpus_counts.tsv.

Every rule the data must obey is checked before anything is written; a broken
rule stops the script with exit status 1 and a message naming it.
Python 3 standard library only; the output depends only on the input files and
the pinned packages.
"""

import argparse
import bz2
import collections
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import zipfile

import chinese_corpora
import corpus_counts
from chinese_corpora import RANKING_PACKAGES, TRANSLATION_PACKAGES
from debian_packages import DataError, installed_version, require, require_packages

FIRST_CP = 0x4E00
LAST_CP = 0x9FA5
ENTRY_COUNT = LAST_CP - FIRST_CP + 1  # 20,902
TABLE_ROWS = 2359
MAIN_RUN_ROWS = 2189

# ---------------------------------------------------------------------------
# Pinyin dictionary: readings where Unihan differs from the dictionary we ship.
READING_OVERRIDES = {
    # A stroke component with no reading of its own; Unihan borrows han from 厂.
    "丆": "none",
    # Unihan lacks the classical reading shuo (as in 率 for 说 in old texts).
    "率": "lu:,shuai,shuo",
    # Unihan lists only ei; the interjection is also read ai and ê.
    "诶": "ei,ai,e^",
    # Older dictionaries read this variant of 籲 as yue.
    "龥": "yue",
    # The common reading chang goes first; Unihan's kMandarin leads with zhang.
    "长": "chang,zhang",
}
# Unit characters written as their spelled-out meaning on a line of their own:
# 竓 millilitre (千分之一公升), 竕 decilitre (十分之一公升). The entry line keeps an
# empty readings field and the next line holds the readings without a "|".
SPLIT_ENTRIES = {
    "竓": "qian,fen,zhi,yi,gong,sheng",
    "竕": "shi,fen,zhi,yi,gong,sheng",
}

# ---------------------------------------------------------------------------
# Simplified/traditional tables: rows whose contents are fixed. Every other row
# is chosen by the quality rule (see build_tables).
TELLING_ROWS = {
    1: ("锕", "錒"), 2: ("皑", "皚"), 5: ("爱", "愛"), 188: ("冲", "沖"), 189: ("冲", "衝"),
    369: ("发", "發"), 516: ("国", "國"), 1559: ("台", "臺"), 2190: ("翱", "翺"),
    2191: ("并", "並"), 2192: ("卜", "蔔"), 2199: ("干", "幹"), 2203: ("后", "後"),
    2211: ("么", "麽"), 2233: ("云", "雲"), 2238: ("于", "於"), 2241: ("凋", "雕"),
    2359: ("齄", "齇"),
}
# Traditional characters that stand twice in TraditionalTable: (row, simplified)
# each.
FAN_DUPLICATES = {
    "墊": ((292, "垫"), (2251, "埝")), "滾": ((511, "滚"), (2311, "磙")),
    "絳": ((703, "绛"), (1582, "绦")), "僥": ((712, "侥"), (2272, "徼")),
    "濫": ((888, "滥"), (2286, "漤")), "壟": ((1012, "垄"), (2248, "垅")),
    "寧": ((1217, "宁"), (2289, "甯")), "謔": ((1795, "谑"), (2267, "嚯")),
}
# Characters in both tables: row in SimplifiedTable (with its traditional form)
# and row in TraditionalTable (with its simplified form).
IN_BOTH_TABLES = {"叠": ((302, "疊"), (2196, "迭")), "麽": ((1138, "麼"), (2211, "么"))}
# The pinyin-ordered main run ends with this row.
LAST_MAIN_ROW = (2189, ("鳟", "鱒"))


def pinned_rows():
    rows = dict(TELLING_ROWS)
    for fan, places in FAN_DUPLICATES.items():
        for row, jian in places:
            rows[row] = (jian, fan)
    for char, ((jian_row, fan), (fan_row, jian)) in IN_BOTH_TABLES.items():
        rows[jian_row] = (char, fan)
        rows[fan_row] = (jian, char)
    rows[LAST_MAIN_ROW[0]] = LAST_MAIN_ROW[1]
    return rows


PINNED_ROWS = pinned_rows()
# 麽 keeps its row without bounding a stretch of the pinyin-ordered run: it
# stands a few rows before its own syllable, and splitting the run there would
# force dozens of rows out of one stretch into the next.
FLOATING_PINS = {1138}

# Lines that must appear in the dictionary exactly so.
TELLING_LINES = [
    "一|yi", "丁|ding,zheng", "丆|none", "万|wan,mo", "中|zhong", "乐|le,yue",
    "人|ren", "吕|lu:", "率|lu:,shuai,shuo", "行|xing,hang,heng",
    "诶|ei,ai,e^", "龥|yue", "國|guo", "国|guo",
]
# Entry lines with an empty readings field, and the line that follows each.
CONTINUED_LINES = {"竓|": "qian,fen,zhi,yi,gong,sheng", "竕|": "shi,fen,zhi,yi,gong,sheng"}
TELLING_INITIALS = {
    "一": "y  ", "丁": "dz ", "丆": "n  ", "龥": "y  ", "行": "xh ",
    "长": "cz ", "重": "zc ",
}
TELLING_FIRST_INITIALS = {"中": "z", "国": "g", "人": "r"}
LOWER_INITIAL_EXAMPLES = {
    "中国人": "zgr", "行长": "xc", "重庆": "zq", "abc中": "abcz",
    "你好，世界！": "nh，sj！", "亍": "c", "國語": "gy", "丂": "k", "〇": "〇",
}
FULL_PINYIN_EXAMPLES = {
    "中国人": "中(zhong)国(guo)人(ren)", "丁": "丁(ding,zheng)",
    "行": "行(xing,hang,heng)", "丆": "丆(none)", "吕": "吕(lu:)", "竓": "竓()",
    "中\r\n国": "中(zhong)国(guo)", "國": "國(guo)", "中1国": "中(zhong)国(guo)",
}
JIAN_TO_FAN_EXAMPLES = {"中国": "中國", "冲": "沖", "叠": "疊", "迭": "叠", "么": "麽"}
FAN_TO_JIAN_EXAMPLES = {"衝": "冲", "墊": "垫", "寧": "宁", "叠": "迭", "麽": "么"}


# ---------------------------------------------------------------------------
# Sources: Debian packages at these versions, so that the output depends only on
# them. The corpora are pinned in chinese_corpora.py.

UNICODE_DATA_VERSION = "15.0.0-1"
OPENCC_VERSION = "1.1.6+ds1-1"
# OpenCC's character tables (libopencc1.1) and opencc_dict (opencc), which
# exports them to text.
OPENCC_PACKAGES = {"opencc": OPENCC_VERSION, "libopencc1.1": OPENCC_VERSION}
# Counting the corpora also runs OpenCC's s2tw converter, whose configuration
# comes with libopencc-data.
S2TW_PACKAGES = {**OPENCC_PACKAGES, "libopencc-data": OPENCC_VERSION}


def pinned_packages(args):
    """The packages a run reads, at their pinned versions."""
    pins = dict(OPENCC_PACKAGES)
    if os.path.abspath(args.unihan_dir) == "/usr/share/unicode":
        pins["unicode-data"] = UNICODE_DATA_VERSION
    if args.count_corpora:
        pins.update(S2TW_PACKAGES)
        pins.update(RANKING_PACKAGES)
        pins.update(TRANSLATION_PACKAGES)
    return pins


def counts_header(version):
    """The header of the counts file, naming each package at version(package)
    (None: at any version)."""
    def packages(names):
        return [(name, version(name)) for name in sorted(names)]
    return corpus_counts.header([
        ("characters (the filler candidates and the common pairs)",
         packages(["unicode-data", "libopencc1.1"])),
        ("simplified text (fortunes chinese, song100 and tang300; debian-reference.zh-cn.txt)",
         packages(RANKING_PACKAGES)),
        ("s2tw (OpenCC's s2tw.json converting the simplified text)", packages(S2TW_PACKAGES)),
        ("traditional text (zh_TW .mo files)", packages(TRANSLATION_PACKAGES)),
    ])


def open_unihan(unihan_dir, name):
    """Yields the lines of one Unihan file, wherever the package put it."""
    base = os.path.join(unihan_dir, name)
    if os.path.exists(base + ".txt.bz2"):
        with bz2.open(base + ".txt.bz2", "rt", encoding="utf-8") as f:
            yield from f
        return
    if os.path.exists(base + ".txt"):
        with open(base + ".txt", encoding="utf-8") as f:
            yield from f
        return
    archive = os.path.join(unihan_dir, "Unihan.zip")
    if os.path.exists(archive):
        with zipfile.ZipFile(archive) as z:
            yield from z.read(name + ".txt").decode("utf-8").splitlines()
        return
    raise DataError(f"cannot find {name} in {unihan_dir} (install unicode-data)")


def load_unihan(unihan_dir, name, fields):
    data = {field: {} for field in fields}
    for line in open_unihan(unihan_dir, name):
        if line.startswith("#") or not line.strip():
            continue
        code, field, value = line.rstrip("\n").split("\t", 2)
        if field in data:
            data[field][chr(int(code[2:], 16))] = value
    for field, values in data.items():
        require(values, f"{name} holds no {field} field")
    return data


def load_opencc(opencc_dir, name, workdir):
    source = os.path.join(opencc_dir, name + ".ocd2")
    require(os.path.exists(source), f"missing {source} (install opencc)")
    target = os.path.join(workdir, name + ".txt")
    try:
        subprocess.run(["opencc_dict", "-i", source, "-o", target, "-f", "ocd2", "-t", "text"],
                       check=True, stdout=subprocess.DEVNULL)
    except (OSError, subprocess.CalledProcessError) as error:
        raise DataError(f"opencc_dict failed to export {source}: {error}")
    table = {}
    with open(target, encoding="utf-8") as f:
        for line in f:
            key, values = line.rstrip("\n").split("\t")
            table[key] = values.split(" ")
    require(table, f"{source} exported no entries")
    return table


def one_to_one_pairs(opencc_st, opencc_ts):
    """Traditional characters that OpenCC pairs strictly one to one with a
    simplified character: t gives only s, and s gives only t."""
    pairs = {}
    for t, targets in opencc_ts.items():
        if len(t) == 1 and len(targets) == 1 and targets[0] != t:
            s = targets[0]
            if opencc_st.get(s) == [t]:
                pairs[t] = s
    return pairs


def in_codec(char, codec):
    try:
        char.encode(codec)
        return True
    except UnicodeEncodeError:
        return False


def in_gb2312(char):
    return in_codec(char, "gb2312")


def in_big5(char):
    return in_codec(char, "cp950")


def gb2312_code(char):
    first, second = char.encode("gb2312")
    return (first - 160) * 100 + (second - 160)


# ---------------------------------------------------------------------------
# Pinyin

def plain_syllable(marked):
    """Strips the tone from one syllable; ü becomes u: and ê becomes e^."""
    out = []
    for ch in unicodedata.normalize("NFD", marked):
        if ch == "\u0308":
            out.append(":")
        elif ch == "\u0302":
            out.append("^")
        elif "\u0300" <= ch <= "\u036f":
            continue
        else:
            out.append(ch)
    syllable = "".join(out)
    require(re.fullmatch(r"([a-z]|u:|e\^)+", syllable),
            f"unexpected pinyin {marked!r} gives {syllable!r}")
    return syllable


def unihan_readings(readings, char):
    """Union of kMandarin, kTGHZ2013 and kXHC1983 in that priority."""
    result = []
    for field in ("kMandarin", "kTGHZ2013", "kXHC1983"):
        value = readings[field].get(char)
        if not value:
            continue
        for item in value.split(" "):
            if field != "kMandarin":
                item = item.split(":", 1)[1]  # drop the dictionary position
            syllable = plain_syllable(item)
            if syllable not in result:
                result.append(syllable)
    return result


def own_readings(readings, char):
    """A character's readings from Unihan or the override list."""
    field = READING_OVERRIDES.get(char)
    if field is None:
        return unihan_readings(readings, char)
    return [] if field == "none" else field.split(",")


def shared_readings(readings, one_to_one):
    """Traditional characters of strict one-to-one pairs, with the readings they
    take over from their simplified form. Unihan's kTGHZ2013 and kXHC1983 cover
    only simplified characters, so the traditional form keeps its own readings
    first and then gains those of the simplified form that it lacks."""
    pinned = {line.split("|")[0] for line in TELLING_LINES}
    gained = {}
    for fan, jian in sorted(one_to_one.items()):
        if not (FIRST_CP <= ord(fan) <= LAST_CP and FIRST_CP <= ord(jian) <= LAST_CP):
            continue
        if fan in pinned or fan in READING_OVERRIDES or fan in SPLIT_ENTRIES or jian in SPLIT_ENTRIES:
            continue
        own = own_readings(readings, fan)
        extra = [r for r in own_readings(readings, jian) if r not in own]
        if extra:
            gained[fan] = extra
    return gained


def build_dictionary(readings, gained):
    lines = []
    entries = {}  # character -> list of readings, split entries included
    for cp in range(FIRST_CP, LAST_CP + 1):
        char = chr(cp)
        if char in SPLIT_ENTRIES:
            lines.append(char + "|")
            lines.append(SPLIT_ENTRIES[char])
            entries[char] = SPLIT_ENTRIES[char].split(",")
            continue
        entries[char] = own_readings(readings, char) + gained.get(char, [])
        lines.append(char + "|" + (",".join(entries[char]) or "none"))
    lines.append("")
    return lines, entries


def build_initials(entries):
    table = []
    skipped = collections.Counter()
    for cp in range(FIRST_CP, LAST_CP + 1):
        letters = []
        for syllable in entries[chr(cp)]:
            letter = syllable[0]
            if letter in "iuv":
                skipped[letter] += 1  # no pinyin syllable starts so; keep the others
                continue
            if letter not in letters:
                letters.append(letter)
        letters = letters[:3] or ["n"]
        table.append("".join(letters).ljust(3))
    return "".join(table), skipped


def check_dictionary(lines, readings, entries, one_to_one):
    require(len(lines) == 20905, f"dictionary has {len(lines)} lines, not 20,905")
    require(lines[-1] == "", "the last dictionary line is not empty")
    require(lines[0] == "一|yi", "the first dictionary line is not 一|yi")
    entry_lines = [line for line in lines if "|" in line]
    require(len(entry_lines) == ENTRY_COUNT, f"{len(entry_lines)} entries, not {ENTRY_COUNT}")
    require([ord(line[0]) for line in entry_lines] == list(range(FIRST_CP, LAST_CP + 1)),
            "entries are not U+4E00..U+9FA5 in order, one each")
    for line in entry_lines:
        head, _, field = line.partition("|")
        require(len(head) == 1 and "|" not in field, f"malformed entry line {line!r}")
        if head in SPLIT_ENTRIES:
            require(field == "", f"split entry {head} has a readings field")
            continue
        require(field == "none" or re.fullmatch(r"([a-z]|u:|e\^)+(,([a-z]|u:|e\^)+)*", field),
                f"bad readings field in {line!r}")
        parts = field.split(",")
        require(len(parts) == len(set(parts)), f"repeated reading in {line!r}")
    for entry, rest in CONTINUED_LINES.items():
        require(entry in lines, f"entry line {entry!r} missing")
        at = lines.index(entry)
        require(lines[at + 1] == rest, f"the line after {entry} is not {rest!r}")
    others = [line for line in lines[:-1] if "|" not in line]
    require(others == list(CONTINUED_LINES.values()), "unexpected lines without '|'")
    for line in lines:
        require('"' not in line and "\\" not in line, f"quote or backslash in {line!r}")
    for telling in TELLING_LINES:
        require(telling in lines, f"telling line {telling!r} missing")
    # Traditional characters of one-to-one pairs: their own readings first, in
    # order, then every reading of the simplified form.
    for fan, jian in one_to_one.items():
        if fan not in entries or jian not in entries or fan in READING_OVERRIDES:
            continue
        if any(line.startswith(fan + "|") for line in TELLING_LINES):
            continue
        own = own_readings(readings, fan)
        require(entries[fan][:len(own)] == own, f"{fan} does not keep its own readings first")
        missing = [r for r in own_readings(readings, jian) if r not in entries[fan]]
        require(not missing, f"{fan} lacks the readings {missing} of {jian}")
    # Unihan must still give these from the data itself, in this order.
    for char, expected in (("万", ["wan", "mo"]), ("行", ["xing", "hang", "heng"]),
                           ("重", ["zhong", "chong"]), ("乐", ["le", "yue"])):
        got = unihan_readings(readings, char)
        require(got == expected, f"Unihan gives {char} {got}, expected {expected}")


def lower_initials(table, text):
    out = []
    for ch in text:
        if ord(ch) < 0x80 or not FIRST_CP <= ord(ch) <= LAST_CP:
            out.append(ch)
        else:
            out.append(table[3 * (ord(ch) - FIRST_CP)])
    return "".join(out)


def full_pinyin(lines, text):
    def fold(ch):
        return ch.upper() if "a" <= ch <= "z" else ch
    last_line = {}
    for line in lines:
        if line:
            last_line[fold(line[0])] = line
    out = []
    for ch in text.replace("\r\n", ""):
        line = last_line.get(fold(ch))
        if line is not None and "|" in line:
            fields = line.split("|")
            out.append(fields[0] + "(" + fields[1] + ")")
    return "".join(out)


def check_initials(table, lines):
    require(len(table) == 3 * ENTRY_COUNT, f"PinyinInitialTable has {len(table)} units")
    for k in range(ENTRY_COUNT):
        entry = table[3 * k:3 * k + 3]
        letters = entry.rstrip(" ")
        require(re.fullmatch(r"[a-hj-tw-z]{1,3}", letters) and len(set(letters)) == len(letters),
                f"bad initials {entry!r} for U+{FIRST_CP + k:04X}")
    for line in lines:
        if line.endswith("|none"):
            k = ord(line[0]) - FIRST_CP
            require(table[3 * k:3 * k + 3] == "n  ", f"{line} does not give 'n  '")
    for char, expected in TELLING_INITIALS.items():
        k = ord(char) - FIRST_CP
        require(table[3 * k:3 * k + 3] == expected, f"initials of {char} are not {expected!r}")
    for char, expected in TELLING_FIRST_INITIALS.items():
        require(table[3 * (ord(char) - FIRST_CP)] == expected, f"initial of {char} is not {expected}")
    for text, expected in LOWER_INITIAL_EXAMPLES.items():
        got = lower_initials(table, text)
        require(got == expected, f"lower initials of {text!r} give {got!r}, not {expected!r}")
    for text, expected in FULL_PINYIN_EXAMPLES.items():
        got = full_pinyin(lines, text)
        require(got == expected, f"full pinyin of {text!r} gives {got!r}, not {expected!r}")


# ---------------------------------------------------------------------------
# Simplified/traditional tables

# A simplified character may take a filler row only where traditional text never
# writes it: at most this many times in the zh_TW translations.
MAX_TRADITIONAL_USES = 0
# A simplified character with several OpenCC candidates may take a row only when
# OpenCC's s2tw, with its phrase table, turns it into the first candidate in
# nearly every use of the ranking text, counted over at least this many uses.
MIN_MEASURED_USES = 50
MIN_FIRST_SHARE = 0.99


def pair_candidates(traditional, opencc_st, opencc_ts):
    """GB2312 characters that Big5 also holds, paired with a Big5 traditional
    form that OpenCC takes back to them: the common pairs before real text has
    a say, in code point order."""
    candidates = []
    for cp in range(FIRST_CP, LAST_CP + 1):
        char = chr(cp)
        if not (in_gb2312(char) and in_big5(char)) or char not in opencc_st:
            continue
        fan = traditional(char)
        if not fan or len(fan) != 1 or fan == char or not in_big5(fan):
            continue
        # The row also converts back: OpenCC must take fan back to char.
        if opencc_ts.get(opencc_st[char][0], [None])[0] != char:
            continue
        candidates.append(char)
    return candidates


def common_pairs(candidates, traditional, counts, opencc_st):
    """The candidates that traditional text does not use and that OpenCC gives
    their form in (nearly) every use, with the reason each is safe."""
    pairs = {}
    for char in candidates:
        if counts.traditional(char) > MAX_TRADITIONAL_USES:
            continue
        if len(opencc_st[char]) == 1:
            pairs[char] = "only candidate"
            continue
        first, uses = counts.s2tw(char, traditional(char))
        if uses >= MIN_MEASURED_USES and first >= MIN_FIRST_SHARE * uses:
            pairs[char] = f"{first} of {uses} uses"
    return pairs


def build_tables(readings, variants, opencc_st, opencc_tw, opencc_ts, counts_for):
    """Fills both tables. counts_for(needs) gives the CorpusCounts of the
    characters the rule consults (char -> the form to measure s2tw against, or
    None for a single candidate)."""
    def traditional(char):
        """OpenCC's first candidate in the shape Taiwan writes it."""
        candidates = opencc_st.get(char)
        if not candidates:
            return None
        first = candidates[0]
        return opencc_tw.get(first, [first])[0]

    def sort_key(char):
        syllable = plain_syllable(readings["kMandarin"][char].split(" ")[0])
        if in_gb2312(char):
            return (syllable, 0, gb2312_code(char))
        return (syllable, 1, ord(char))

    def usage(char):
        """Word-frequency count from kHanyuPinlu; 0 for characters it lacks."""
        value = readings["kHanyuPinlu"].get(char, "")
        return sum(int(n) for n in re.findall(r"\((\d+)\)", value))

    pinned_chars = {jian for jian, _ in PINNED_ROWS.values()}
    pinned_fans = {fan for _, fan in PINNED_ROWS.values()}

    def harmless(char):
        """A simplified character traditional text never uses, with its form."""
        if in_big5(char) or char in pinned_chars:
            return None
        fan = traditional(char)
        if not fan or fan == char or len(fan) != 1 or fan in pinned_fans:
            return None
        return fan

    main_pool, nonbig5_pool = [], []
    for cp in range(FIRST_CP, LAST_CP + 1):
        char = chr(cp)
        if in_gb2312(char) and harmless(char):
            (main_pool if in_big5(traditional(char)) else nonbig5_pool).append(char)
    # Characters outside GB2312 and Big5 that Unihan pairs one-to-one with a
    # Big5 traditional character, and OpenCC agrees.
    extra_pool = []
    for cp in range(FIRST_CP, LAST_CP + 1):
        char = chr(cp)
        if in_gb2312(char) or char not in readings["kMandarin"]:
            continue
        fan = harmless(char)
        if not fan or not in_big5(fan):
            continue
        forward = variants["kTraditionalVariant"].get(char, "")
        backward = variants["kSimplifiedVariant"].get(fan, "")
        if forward == f"U+{ord(fan):04X}" and backward == f"U+{cp:04X}":
            extra_pool.append(char)

    # Two simplified characters with one traditional form would put that form
    # twice into TraditionalTable; keep the more common one.
    by_fan = collections.defaultdict(list)
    for char in main_pool + nonbig5_pool + extra_pool:
        by_fan[traditional(char)].append(char)
    clashes = []
    for fan, chars in sorted(by_fan.items()):
        if len(chars) > 1:
            keep = max(chars, key=lambda c: (in_gb2312(c), usage(c), -ord(c)))
            clashes.extend((c, fan) for c in chars if c != keep)
    dropped = {c for c, _ in clashes}
    main_pool = sorted((c for c in main_pool if c not in dropped), key=sort_key)
    extra_pool = sorted((c for c in extra_pool if c not in dropped), key=sort_key)
    nonbig5_pool = [c for c in nonbig5_pool if c not in dropped]

    # Main run: the pinned rows bound stretches; each stretch takes the main
    # candidates whose pinyin lies between its bounds, padded with extra
    # characters of the same range, then by borrowing the next candidates, or
    # trimmed of its rarest level-2 characters.
    anchors = sorted(row for row in PINNED_ROWS if row <= MAIN_RUN_ROWS and row not in FLOATING_PINS)
    require(anchors[0] == 1 and anchors[-1] == MAIN_RUN_ROWS, "main run must start and end pinned")
    stretches = []  # (first free row, last free row, characters)
    trimmed, lent, padded = [], [], 0
    used = set()
    remaining_extra = list(extra_pool)
    for low, high in zip(anchors, anchors[1:]):
        rows = [r for r in range(low + 1, high) if r not in PINNED_ROWS]
        low_key, high_key = sort_key(PINNED_ROWS[low][0]), sort_key(PINNED_ROWS[high][0])
        chosen = [c for c in main_pool if c not in used and low_key <= sort_key(c) < high_key]
        if len(chosen) > len(rows):
            rare = sorted((c for c in chosen if gb2312_code(c) >= 5601),
                          key=lambda c: (usage(c), -gb2312_code(c)))
            excess = rare[:len(chosen) - len(rows)]
            require(len(excess) == len(chosen) - len(rows),
                    f"rows {low}-{high}: too many level-1 characters to trim")
            trimmed.extend(excess)
            chosen = [c for c in chosen if c not in excess]
        if len(chosen) < len(rows):
            extras = [c for c in remaining_extra if low_key <= sort_key(c) < high_key]
            extras.sort(key=lambda c: (traditional(c).encode("cp950") > b"\xc6\x7e", sort_key(c)))
            extras = extras[:len(rows) - len(chosen)]
            padded += len(extras)
            for c in extras:
                remaining_extra.remove(c)
            chosen += extras
        if len(chosen) < len(rows):
            later = [c for c in main_pool if c not in used and c not in chosen
                     and sort_key(c) >= high_key]
            loan = later[:len(rows) - len(chosen)]
            require(len(loan) == len(rows) - len(chosen), f"rows {low}-{high}: nothing left to lend")
            lent.extend(loan)
            chosen += loan
        used.update(chosen)
        stretches.append((rows, chosen))
    leftover = [c for c in main_pool if c not in used and c not in trimmed]
    require(not leftover, f"main candidates left over: {''.join(leftover)}")

    jian = [None] * (TABLE_ROWS + 1)
    fan = [None] * (TABLE_ROWS + 1)
    for row, (j, f) in PINNED_ROWS.items():
        jian[row], fan[row] = j, f
    for rows, chars in stretches:
        chars = sorted(chars, key=sort_key)
        for row, char in zip(rows, chars):
            jian[row], fan[row] = char, traditional(char)

    # Rows after the main run: the pinned pairs plus fillers, in pinyin order.
    free = [r for r in range(MAIN_RUN_ROWS + 1, TABLE_ROWS + 1) if r not in PINNED_ROWS]
    fillers = sorted(trimmed, key=sort_key) + remaining_extra
    big5_fillers = len(fillers)
    # When pairs with a Big5 traditional side run out, take GB2312 characters
    # (level 2 first) whose traditional form Big5 lacks: still correct pairs.
    level2 = sorted((c for c in nonbig5_pool if gb2312_code(c) >= 5601), key=gb2312_code)
    level1 = sorted((c for c in nonbig5_pool if gb2312_code(c) < 5601), key=gb2312_code)
    need = len(free) - len(fillers)
    require(need <= len(level2) + len(level1), f"{need} filler rows cannot be filled")
    fillers += (level2 + level1)[:max(need, 0)]
    fillers = fillers[:len(free)]
    # Common characters that traditional text never writes take the rows of the
    # rarest fillers: the rows keep the most common of both, old fillers first
    # on a tie.
    in_table = {c for row, c in enumerate(jian) if c and row <= MAIN_RUN_ROWS} | pinned_chars
    fan_in_table = {c for row, c in enumerate(fan) if c and row <= MAIN_RUN_ROWS} | pinned_fans
    fan_in_table |= {traditional(c) for c in fillers}
    taken = in_table | fan_in_table
    candidates = [c for c in pair_candidates(traditional, opencc_st, opencc_ts)
                  if c not in taken and traditional(c) not in taken]
    needs = {c: None for c in fillers}
    needs.update((c, traditional(c) if len(opencc_st[c]) > 1 else None) for c in candidates)
    counts = counts_for(needs)
    admitted = common_pairs(candidates, traditional, counts, opencc_st)
    ranked = sorted(fillers + sorted(admitted, key=sort_key),
                    key=lambda c: (-counts.simplified(c), -usage(c)))
    kept = set(ranked[:len(free)])
    displaced = [c for c in fillers if c not in kept]
    admitted = {c: reason for c, reason in admitted.items() if c in kept}
    fillers = sorted(kept, key=sort_key)
    unused_fillers = (sorted(trimmed, key=sort_key) + remaining_extra + level2 + level1)
    unused_fillers = [c for c in unused_fillers if c not in fillers and c not in displaced]
    for row, char in zip(free, fillers):
        jian[row], fan[row] = char, traditional(char)

    report = {
        "trimmed": trimmed, "lent": lent, "padded": padded, "clashes": clashes,
        "big5_fillers": min(big5_fillers, len(free)), "fillers": len(free),
        "unused_fillers": unused_fillers, "main_pool": len(main_pool),
        "extra_pool": len(extra_pool), "nonbig5_pool": len(nonbig5_pool),
        "admitted": admitted, "displaced": displaced,
    }
    return "".join(jian[1:]), "".join(fan[1:]), report, traditional, counts


def convert(text, source, target):
    first_row = {}
    for row, ch in enumerate(source):
        first_row.setdefault(ch, row)
    return "".join(target[first_row[ch]] if ch in first_row else ch for ch in text)


def check_tables(jian, fan, traditional, counts, admitted):
    require(len(jian) == TABLE_ROWS and len(fan) == TABLE_ROWS,
            f"tables have {len(jian)} and {len(fan)} rows, not {TABLE_ROWS}")
    for ch in jian + fan:
        require(0x4E00 <= ord(ch) <= 0x9FFF, f"{ch!r} (U+{ord(ch):04X}) lies outside U+4E00-U+9FFF")
    for row, (j, f) in enumerate(zip(jian, fan), 1):
        require(j != f, f"row {row} pairs {j} with itself")

    def expect_row(row, pair):
        got = (jian[row - 1], fan[row - 1])
        require(got == pair, f"row {row} holds {''.join(got)}, not {''.join(pair)}")

    for row, pair in TELLING_ROWS.items():
        expect_row(row, pair)
    for fan_char, places in FAN_DUPLICATES.items():
        for row, jian_char in places:
            expect_row(row, (jian_char, fan_char))
    for char, ((jian_row, fan_char), (fan_row, jian_char)) in IN_BOTH_TABLES.items():
        expect_row(jian_row, (char, fan_char))
        expect_row(fan_row, (jian_char, char))
        require(jian.count(char) == 1 and fan.count(char) == 1, f"{char} stands more than once")
    require("中" not in jian and "中" not in fan, "中 stands in a table")
    require(len(set(jian)) == 2358,
            f"SimplifiedTable holds {len(set(jian))} distinct characters")
    require(len(set(fan)) == 2351,
            f"TraditionalTable holds {len(set(fan))} distinct characters")
    twice = {ch: tuple(i + 1 for i, c in enumerate(jian) if c == ch)
             for ch, n in collections.Counter(jian).items() if n > 1}
    require(twice == {"冲": (188, 189)}, f"SimplifiedTable duplicates are {twice}")
    twice = {ch: tuple(i + 1 for i, c in enumerate(fan) if c == ch)
             for ch, n in collections.Counter(fan).items() if n > 1}
    expected = {ch: tuple(row for row, _ in places) for ch, places in FAN_DUPLICATES.items()}
    require(twice == expected, f"TraditionalTable duplicates are {twice}")
    both = set(jian) & set(fan)
    require(both == set(IN_BOTH_TABLES), f"characters in both tables: {''.join(sorted(both))}")
    main = jian[:MAIN_RUN_ROWS]
    require(main[0] == "锕" and main[-1] == "鳟", "the main run does not run from 锕 to 鳟")
    for row, (j, f) in enumerate(zip(jian, fan), 1):
        if row <= MAIN_RUN_ROWS:
            require(in_big5(f), f"row {row}: traditional {f} is not a Big5 character")
        if row in PINNED_ROWS:
            continue
        if in_big5(j):
            require(j in admitted and in_gb2312(j) and in_big5(f),
                    f"row {row}: {j} is a Big5 character without a safe pairing")
            require(counts.traditional(j) <= MAX_TRADITIONAL_USES,
                    f"row {row}: traditional text writes {j} {counts.traditional(j)} times")
        require(f == traditional(j), f"row {row}: {j} is not paired with its usual form {traditional(j)}")
    for text, expected in JIAN_TO_FAN_EXAMPLES.items():
        got = convert(text, jian, fan)
        require(got == expected, f"{text} converts to {got}, not {expected}")
    for text, expected in FAN_TO_JIAN_EXAMPLES.items():
        got = convert(text, fan, jian)
        require(got == expected, f"{text} converts back to {got}, not {expected}")


# ---------------------------------------------------------------------------
# Output

GENERATED = "// Generated by tools/data/generate_chinese_data.py from Unihan and OpenCC; do not edit."


def literal(text):
    require('"' not in text and "\\" not in text, f"text needs escaping: {text!r}")
    return 'u"' + text.replace("\n", "\\n") + '"'


def dictionary_inc(lines):
    out = [
        "// Pinyin dictionary: 20,905 lines joined by line feeds. The last line is",
        "// empty, so the text ends with the line feed after the line of 龥.",
        GENERATED,
    ]
    out += [literal(line + "\n") for line in lines[:-1]]
    return out


def initials_inc(table):
    out = [
        "// Pinyin initials of U+4E00..U+9FA5: three units per character, the first",
        "// initial in the first slot, other letters or spaces after it.",
        GENERATED,
    ]
    per_line = 16
    for k in range(0, ENTRY_COUNT, per_line):
        chunk = table[3 * k:3 * (k + per_line)]
        last = min(k + per_line, ENTRY_COUNT) - 1
        out.append(f"{literal(chunk)} // U+{FIRST_CP + k:04X}-U+{FIRST_CP + last:04X}")
    return out


def table_inc(table, what):
    out = [f"// {what}: one character per row, {TABLE_ROWS} rows.", GENERATED]
    for start in range(0, TABLE_ROWS, 40):
        chunk = table[start:start + 40]
        out.append(f"{literal(chunk)} // rows {start + 1}-{start + len(chunk)}")
    return out


def render(lines):
    for line in lines:
        require(line == line.rstrip(), "trailing whitespace in output")
    return "\n".join(lines) + "\n"


def generate(args):
    """The files to write, by path."""
    # A wrong version stops the run before anything is read.
    require_packages(pinned_packages(args), args.any_version)
    readings = load_unihan(args.unihan_dir, "Unihan_Readings",
                           ["kMandarin", "kTGHZ2013", "kXHC1983", "kHanyuPinlu"])
    variants = load_unihan(args.unihan_dir, "Unihan_Variants",
                           ["kTraditionalVariant", "kSimplifiedVariant"])
    with tempfile.TemporaryDirectory() as workdir:
        opencc_st = load_opencc(args.opencc_dir, "STCharacters", workdir)
        opencc_tw = load_opencc(args.opencc_dir, "TWVariants", workdir)
        opencc_ts = load_opencc(args.opencc_dir, "TSCharacters", workdir)

    files = {}
    # The corpora must be those pinned. The versions of unicode-data and OpenCC
    # the counts were made with are only recorded: a new version of either need
    # not mean counting the corpora again, since the file must still hold exactly
    # the characters the rule consults, and the tables are compared anyway.
    corpus_pins = {**RANKING_PACKAGES, **TRANSLATION_PACKAGES}
    committed_header = counts_header(corpus_pins.get)

    def counted_counts(needs):
        """Counts the corpora and keeps the counts file to write."""
        rows = chinese_corpora.count_characters(needs, args.opencc_dir)
        head = counts_header(lambda name: installed_version(name) or "(not installed)")
        text = corpus_counts.render(rows, head)
        files[args.counts] = text
        return corpus_counts.parse(text.encode("utf-8"), head, needs, "counted")

    def committed_counts(needs):
        try:
            with open(args.counts, "rb") as f:
                data = f.read()
        except OSError as error:
            raise DataError(f"cannot read the corpus counts: {error} (count the corpora "
                            "with --count-corpora)")
        return corpus_counts.parse(data, committed_header, needs, os.path.relpath(args.counts))

    one_to_one = one_to_one_pairs(opencc_st, opencc_ts)
    gained = shared_readings(readings, one_to_one)
    lines, entries = build_dictionary(readings, gained)
    check_dictionary(lines, readings, entries, one_to_one)
    initials, skipped = build_initials(entries)
    check_initials(initials, lines)
    jian, fan, table_report, traditional, counts = build_tables(
        readings, variants, opencc_st, opencc_tw, opencc_ts,
        counted_counts if args.count_corpora else committed_counts)
    check_tables(jian, fan, traditional, counts, table_report["admitted"])

    fan_title = "Traditional characters, row by row with SimplifiedTable"
    for name, text in (("PinyinDictionary.inc", render(dictionary_inc(lines))),
                       ("PinyinInitialTable.inc", render(initials_inc(initials))),
                       ("SimplifiedTable.inc", render(table_inc(jian, "Simplified characters"))),
                       ("TraditionalTable.inc", render(table_inc(fan, fan_title)))):
        files[os.path.join(args.out, name)] = text

    per_entry = collections.Counter(len(r) for r in entries.values())
    print("pinyin dictionary: %d lines, %d entries" % (len(lines), ENTRY_COUNT))
    print("  readings per entry: " + ", ".join(
        f"{n}: {per_entry[n]}" for n in sorted(per_entry) if n) + f"; none: {per_entry[0]}")
    print(f"  {len(gained)} traditional characters take {sum(map(len, gained.values()))} "
          f"readings from their simplified forms, such as " +
          " ".join(f"{c}+{','.join(gained[c])}" for c in "說沒見調長" if c in gained))
    print(f"  (竓 and 竕 counted with the {len(next(iter(SPLIT_ENTRIES.values())).split(','))} "
          "readings of their continuation lines)")
    letters = collections.Counter(len(initials[i:i + 3].rstrip()) for i in range(0, len(initials), 3))
    print("PinyinInitialTable: " +
          ", ".join(f"{n} letter(s): {letters[n]}" for n in sorted(letters)))
    if skipped:
        print("  readings starting with i/u/v skipped: " + str(dict(skipped)))
    r = table_report
    print(f"SimplifiedTable/TraditionalTable: candidates {r['main_pool']} "
          f"(GB2312, Big5 traditional), "
          f"{r['nonbig5_pool']} (GB2312, traditional not in Big5), {r['extra_pool']} (outside GB2312)")
    print(f"  main run: {len(r['trimmed'])} trimmed ({''.join(r['trimmed'])}), "
          f"{r['padded']} padded from outside GB2312, {len(r['lent'])} lent ({''.join(r['lent'])})")
    print(f"  rows {MAIN_RUN_ROWS + 1}-{TABLE_ROWS}: {r['fillers']} fillers, {r['big5_fillers']} "
          f"with a Big5 traditional side; left out: {''.join(r['unused_fillers'])}")
    print(f"  {len(r['admitted'])} common pairs replace the fillers "
          f"{''.join(r['displaced'])}:")
    for char, reason in sorted(r["admitted"].items(), key=lambda item: -counts.simplified(item[0])):
        print(f"    {char}{traditional(char)} ({counts.simplified(char)} in simplified text; {reason})")
    if r["clashes"]:
        print("  left out for sharing a traditional form: " +
              " ".join(c + f for c, f in r["clashes"]))
    print(f"corpus counts ({counts.source}): {len(counts.rows)} characters, "
          f"{sum(m is not None for _, _, m in counts.rows.values())} with s2tw counts")
    return files


def main():
    data_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "chinese", "data")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unihan-dir", default="/usr/share/unicode")
    parser.add_argument("--opencc-dir", default="/usr/share/opencc")
    parser.add_argument("--out", default=data_dir, help="where the .inc files go")
    parser.add_argument("--counts", default=os.path.join(data_dir, "corpus_counts.tsv"),
                        help="the corpus counts file")
    parser.add_argument("--count-corpora", action="store_true",
                        help="count the corpora and write the counts file as well, instead of "
                        "reading it")
    parser.add_argument("--any-version", action="store_true",
                        help="warn instead of stopping when a package is not at its pinned version")
    parser.add_argument("--packages", action="store_true",
                        help="print the packages a run reads as NAME=VERSION for apt-get install")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in place instead of writing them")
    args = parser.parse_args()
    if args.packages:
        pins = pinned_packages(args)
        print(" ".join(f"{name}={version}" for name, version in sorted(pins.items())))
        return 0
    try:
        files = generate(args)
    except DataError as error:
        print(f"generate_chinese_data: {error}", file=sys.stderr)
        return 1
    stale = []
    for path, text in files.items():
        if args.check:
            try:
                with open(path, encoding="utf-8", newline="") as f:
                    if f.read() != text:
                        stale.append(os.path.relpath(path))
            except OSError:
                stale.append(os.path.relpath(path))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        print("generate_chinese_data: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
