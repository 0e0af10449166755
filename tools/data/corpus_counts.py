"""The counts of real text that rank and admit the filler rows of SimplifiedTable
and TraditionalTable, kept in chinese/data/corpus_counts.tsv.

Counting needs over 40 corpus packages at pinned versions (chinese_corpora.py);
the committed file holds just the numbers the table rule reads, so that the data
can be regenerated and checked with only unicode-data and OpenCC installed.

The file is UTF-8 with line feeds: a header of "#" lines that names the packages
the counts come from, a line of column names, then one line per character in
code point order, its fields separated by tabs:
  char         the simplified character
  simplified   its uses in the simplified text
  traditional  its uses in the traditional text
  s2tw_form    for a character with several traditional candidates, the form its
               row would pair it with; "-" for a character with one candidate
  s2tw_gives   how many uses OpenCC's s2tw turns into s2tw_form; "-" likewise
  s2tw_uses    out of how many (uses on lines whose length s2tw keeps); "-" likewise
The characters are exactly those the rule consults: the filler candidates, and
the common pairs that may take a filler's row.
"""

import re

from debian_packages import DataError, require

COLUMNS = ("char", "simplified", "traditional", "s2tw_form", "s2tw_gives", "s2tw_uses")
NUMBER = re.compile(r"0|[1-9][0-9]*")


class CorpusCounts:
    """Counts per character; asking for a character the file lacks is an error,
    so the rule cannot quietly read a zero."""

    def __init__(self, rows, source):
        # rows: char -> (simplified, traditional, None or (form, gives, uses))
        self.rows = rows
        self.source = source

    def _row(self, char):
        row = self.rows.get(char)
        if row is None:
            raise DataError(f"{self.source} holds no counts for {char} (U+{ord(char):04X}); "
                            "count the corpora again with --count-corpora")
        return row

    def simplified(self, char):
        return self._row(char)[0]

    def traditional(self, char):
        return self._row(char)[1]

    def s2tw(self, char, form):
        """How many uses s2tw turns into form, and out of how many."""
        measured = self._row(char)[2]
        require(measured is not None and measured[0] == form,
                f"{self.source} holds no s2tw counts of {char} as {form}; "
                "count the corpora again with --count-corpora")
        return measured[1], measured[2]


class AnyVersion:
    """A header line that names a package at whatever version it records."""

    def __init__(self, package):
        self.line = f"#   {package} VERSION"
        self.pattern = re.compile(re.escape(f"#   {package} ") + r"[0-9][A-Za-z0-9.+~:-]*")

    def matches(self, line):
        return self.pattern.fullmatch(line) is not None


def header(sources):
    """The "#" lines of the file. sources: (what, [(package, version)]) pairs;
    a version of None stands for any version (an AnyVersion line)."""
    lines = [
        "# Counts of Chinese characters in real text, read by tools/data/generate_chinese_data.py",
        "# to rank and admit the filler rows of SimplifiedTable and TraditionalTable. Written by",
        "#   python3 tools/data/generate_chinese_data.py --count-corpora",
        "# from the Debian packages below; do not edit. The columns are explained in",
        "# tools/data/corpus_counts.py.",
    ]
    for what, packages in sources:
        lines.append(f"# {what} from")
        lines += [AnyVersion(package) if version is None else f"#   {package} {version}"
                  for package, version in packages]
    return lines


def render(rows, head):
    """The file's text; rows as CorpusCounts holds them."""
    require(all(isinstance(line, str) for line in head), "a header to write names every version")
    lines = head + ["\t".join(COLUMNS)]
    for char in sorted(rows):
        simplified, traditional, measured = rows[char]
        s2tw = ("-", "-", "-") if measured is None else tuple(str(field) for field in measured)
        lines.append("\t".join((char, str(simplified), str(traditional)) + s2tw))
    return "\n".join(lines) + "\n"


def parse(data, head, needs, source):
    """Reads the file's bytes and checks that it is well formed and complete.
    head: the header it must have, as header() gives it; needs: char -> the s2tw form it must hold,
    or None for a character with one candidate."""
    def fail(message):
        raise DataError(f"{source}: {message}")

    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        fail(f"not UTF-8 ({error})")
    if not text:
        fail("the file is empty")
    if not text.endswith("\n") or "\r" in text:
        fail("lines must end with a line feed, the last one included")
    lines = text[:-1].split("\n")
    for number, (line, expected) in enumerate(zip(lines + [""] * len(head), head), 1):
        if isinstance(expected, AnyVersion):
            if not expected.matches(line):
                fail(f"line {number} of the header reads {line!r}, not {expected.line!r}")
        elif line != expected:
            fail(f"line {number} of the header reads {line!r}, not {expected!r}: the counts "
                 "do not come from the pinned packages (count the corpora again with "
                 "--count-corpora)")
    if lines[len(head):len(head) + 1] != ["\t".join(COLUMNS)]:
        fail(f"line {len(head) + 1} does not name the columns")
    rows = {}
    previous = None
    for number, line in enumerate(lines[len(head) + 1:], len(head) + 2):
        fields = line.split("\t")
        if len(fields) != len(COLUMNS):
            fail(f"line {number} has {len(fields)} fields, not {len(COLUMNS)}")
        char, simplified, traditional, form, gives, uses = fields
        if len(char) != 1:
            fail(f"line {number}: {char!r} is not one character")
        if previous is not None and char <= previous:
            fail(f"line {number}: {char} is out of code point order or repeated")
        previous = char
        for name, value in (("simplified", simplified), ("traditional", traditional)):
            if not NUMBER.fullmatch(value):
                fail(f"line {number}: {name} count {value!r} is not a number")
        if (form, gives, uses) == ("-", "-", "-"):
            measured = None
        elif len(form) == 1 and NUMBER.fullmatch(gives) and NUMBER.fullmatch(uses):
            measured = (form, int(gives), int(uses))
            if measured[1] > measured[2]:
                fail(f"line {number}: s2tw gives {form} {gives} times out of only {uses}")
        else:
            fail(f"line {number}: the s2tw fields must be a character and two numbers, or all '-'")
        rows[char] = (int(simplified), int(traditional), measured)
    missing = sorted(set(needs) - set(rows))
    extra = sorted(set(rows) - set(needs))
    if missing or extra:
        fail(f"the characters differ from those the rule consults (missing: "
             f"{''.join(missing) or 'none'}; not consulted: {''.join(extra) or 'none'}); "
             "count the corpora again with --count-corpora")
    for char, form in needs.items():
        measured = rows[char][2]
        if (measured and measured[0]) != form:
            fail(f"{char} should have {'s2tw counts as ' + form if form else 'no s2tw counts'}, "
                 f"not {'counts as ' + measured[0] if measured else 'none'}; count the corpora "
                 "again with --count-corpora")
    return CorpusCounts(rows, source)
