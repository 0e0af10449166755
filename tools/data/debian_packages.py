"""Installed Debian packages: their versions and files, checked against pins.

Shared by the scripts that build and measure the Chinese character data, which
read nothing but files that Debian packages install.
"""

import re
import subprocess
import sys


class DataError(Exception):
    """A problem with the sources or the data, shown to the user as it stands."""


def require(condition, message):
    if not condition:
        raise DataError(message)


def installed_version(package):
    try:
        result = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", package],
                                capture_output=True, text=True)
    except OSError as error:
        raise DataError(f"cannot run dpkg-query: {error}")
    status, _, version = result.stdout.partition("\t")
    # Files are in place from "unpacked" on; pending triggers do not touch them.
    state = status.rsplit(" ", 1)[-1]
    usable = state in ("installed", "triggers-pending", "triggers-awaited", "unpacked",
                       "half-configured")
    return version if result.returncode == 0 and usable else None


def require_packages(pins, any_version=False):
    """Stops unless every package is installed at its pinned version, naming
    each one that is not; with any_version another version only gets a warning."""
    problems, wrong, missing = [], [], False
    for package, pinned in sorted(pins.items()):
        version = installed_version(package)
        if version == pinned:
            continue
        wrong.append(f"{package}={pinned}")
        if version is None:
            missing = True
            problems.append(f"{package} is not installed (pinned: {pinned})")
        else:
            problems.append(f"{package} {version} is installed, but the pinned version is {pinned}")
    if not problems:
        return
    if missing or not any_version:
        hint = "" if missing else ", or pass --any-version to go on with a warning"
        raise DataError("; ".join(problems) + f" (apt-get install {' '.join(wrong)}{hint})")
    for problem in problems:
        print(f"warning: {problem}; the output may differ from the committed data", file=sys.stderr)


def package_files(package, pattern):
    """The paths package installs that match the regular expression pattern."""
    result = subprocess.run(["dpkg-query", "-L", package], capture_output=True, text=True)
    require(result.returncode == 0, f"dpkg-query -L {package} failed")
    return sorted(path for path in result.stdout.splitlines() if re.fullmatch(pattern, path))
