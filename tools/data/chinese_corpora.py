"""Real Chinese text from Debian packages, read where the packages install it.

Each corpus is pinned to the versions named here, so that whatever is counted
from it depends only on them. tools/data/generate_chinese_data.py counts characters
in these corpora (--count-corpora), and tools/measure/measure_chinese_data.py converts
them to measure the built-in data.
"""

import collections
import gzip
import os
import re
import struct
import subprocess

from debian_packages import DataError, package_files, require

# Packages that ship human translations into both zh_CN and zh_TW (.mo files
# under /usr/share/locale/LOCALE/LC_MESSAGES). The zh_TW side comes from Taiwan's
# translation teams, not from a converter. (The zh_TW manual pages of manpages-zh
# and debian-reference-zh-tw are made from the zh_CN editions with OpenCC, so they
# cannot show which characters traditional writers use.)
TRANSLATION_PACKAGES = {
    "appstream": "0.16.1-2", "apt": "2.6.1", "aptitude-common": "0.8.13-5",
    "at-spi2-common": "2.46.0-5", "bash": "5.2.15-2+b8", "binutils-common": "2.40-2",
    "coreutils": "9.1-1", "diffutils": "1:3.8-4", "dpkg": "1.21.22", "findutils": "4.9.0-4",
    "gcc-12-locales": "12.2.0-14+deb12u1", "gettext": "0.21-12", "gettext-base": "0.21-12",
    "git": "1:2.39.5-0+deb12u3", "gnupg-l10n": "2.2.40-1.1+deb12u2", "grep": "3.8-5",
    "gsettings-desktop-schemas": "43.0-1", "iso-codes": "4.15.0-1", "libapt-pkg6.0": "2.6.1",
    "libavahi-common-data": "0.8-10+deb12u1", "libc-l10n": "2.36-9+deb12u14",
    "libgdk-pixbuf2.0-common": "2.42.10+dfsg-1+deb12u2", "libglib2.0-data": "2.74.6-2+deb12u8",
    "libgstreamer1.0-0": "1.22.0-2+deb12u1", "libgtk2.0-common": "2.24.33-2+deb12u1",
    "libpam-runtime": "1.5.2-6+deb12u1", "login": "1:4.13+dfsg1-1+deb12u1", "make": "4.3-4.1",
    "man-db": "2.11.2-2", "nano": "7.2-1+deb12u1", "packagekit": "1.2.6-5+deb12u1",
    "polkitd": "122-3", "psmisc": "23.6-1", "python-apt-common": "2.6.0", "sed": "4.9-1",
    "shared-mime-info": "2.2-1", "software-properties-common": "0.99.30-4.1~deb12u1",
    "systemd": "252.38-1~deb12u1", "tar": "1.34+dfsg-1.2+deb12u1",
    "util-linux-locales": "2.38.1-5+deb12u4", "wget": "1.21.3-1+deb12u1",
    "xdg-user-dirs": "0.18-1", "xkb-data": "2.35.1-1", "xz-utils": "5.4.1-1",
}
# Simplified text whose character counts rank the candidate rows.
RANKING_PACKAGES = {"fortunes-zh": "2.98", "debian-reference-zh-cn": "2.100"}
FORTUNE_FILES = ["/usr/share/games/fortunes/" + name + ".u8"
                 for name in ("chinese", "song100", "tang300")]
REFERENCE_FILES = {"zh-cn": "/usr/share/debian-reference/debian-reference.zh-cn.txt.gz",
                   "zh-tw": "/usr/share/debian-reference/debian-reference.zh-tw.txt.gz"}


def mo_translations(path):
    """The translated strings of a GNU .mo file, plural forms included."""
    with open(path, "rb") as f:
        data = f.read()
    order = {b"\xde\x12\x04\x95": "<", b"\x95\x04\x12\xde": ">"}.get(data[:4])
    require(order is not None, f"{path} is not a .mo file")
    count, _, translations = struct.unpack(order + "3I", data[8:20])
    texts = []
    for k in range(count):
        length, offset = struct.unpack(order + "2I", data[translations + 8 * k:translations + 8 * k + 8])
        text = data[offset:offset + length].decode("utf-8", "replace")
        if k == 0 and "Content-Type:" in text:
            continue  # the header
        texts.extend(text.split("\0"))
    return "\n".join(texts)


def translations_text(locale):
    texts = []
    for package in sorted(TRANSLATION_PACKAGES):
        pattern = re.escape(f"/usr/share/locale/{locale}/LC_MESSAGES/") + r"[^/]+\.mo"
        for path in package_files(package, pattern):
            texts.append(mo_translations(path))
    require(texts, f"no {locale} translations found")
    return "\n".join(texts)


def fortunes_text():
    texts = []
    for path in FORTUNE_FILES:
        with open(path, encoding="utf-8") as f:
            texts.append(re.sub(r"\x1b\[[0-9;]*m", "", f.read()))  # colour escapes
    return "\n".join(texts)


def reference_text(edition):
    with gzip.open(REFERENCE_FILES[edition], "rt", encoding="utf-8") as f:
        return f.read()


def is_han(char):
    return "\u4e00" <= char <= "\u9fff"


def han_counts(text):
    return collections.Counter(c for c in text if is_han(c))


def count_characters(needs, opencc_dir):
    """Counts of real text for the characters of needs (char -> the traditional
    form to measure s2tw against, or None): per character its uses in the
    simplified text, its uses in the traditional text and, with a form, how
    many uses OpenCC's s2tw turns into that form out of how many."""
    simplified_text = fortunes_text() + "\n" + reference_text("zh-cn")
    config = os.path.join(opencc_dir, "s2tw.json")
    try:
        converted_text = subprocess.run(["opencc", "-c", config], input=simplified_text,
                                        capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        raise DataError(f"opencc s2tw failed: {error}")
    simplified = han_counts(simplified_text)
    traditional = han_counts(translations_text("zh_TW"))
    converted = collections.Counter()
    lines, converted_lines = simplified_text.split("\n"), converted_text.split("\n")
    require(len(lines) == len(converted_lines), "s2tw changed the number of lines")
    for line, out in zip(lines, converted_lines):
        if len(line) == len(out):  # phrases that change the length are left out
            converted.update(zip(line, out))
    uses = collections.Counter()
    for (char, _), n in converted.items():
        uses[char] += n
    rows = {}
    for char, form in needs.items():
        measured = None if form is None else (form, converted[(char, form)], uses[char])
        rows[char] = (simplified[char], traditional[char], measured)
    return rows
