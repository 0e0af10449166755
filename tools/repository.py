"""Where the repository's parts are, for the developer tools under tools/:
the generators and trainers in tools/data/ and the measurers in
tools/measure/, which import this module and the data tools' own."""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA_TOOLS = os.path.join(ROOT, "tools", "data")
# The build scripts/test makes, which every measurer runs unless told.
DEFAULT_CLI = os.path.join(ROOT, "build", "test", "cli", "marvessa-cli")

if DATA_TOOLS not in sys.path:
    sys.path.insert(0, DATA_TOOLS)


def add_cli_option(parser, help="the marvessa-cli to run (default: scripts/test's build)"):
    parser.add_argument("--cli", default=DEFAULT_CLI, help=help)
