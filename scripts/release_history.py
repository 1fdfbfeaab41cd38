"""Reads resources/history.txt: the releases, newest first."""
import calendar
import collections
import re
import sys
import time

Release = collections.namedtuple("Release", "version date changes")

HEADER = re.compile(r"^(\d+(?:\.\d+)*) (\d{4}-\d{2}-\d{2})$")


def read(path):
    releases = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f.read().split("\n"), 1):
            if line.startswith("#") or not line.strip():
                continue
            header = HEADER.match(line)
            if header:
                time.strptime(header.group(2), "%Y-%m-%d")  # a real date or ValueError
                releases.append(Release(header.group(1), header.group(2), []))
            elif line.startswith("    ") and releases:
                releases[-1].changes.append(line[4:])
            else:
                sys.exit("%s:%d: neither a release line (version and date) nor a change"
                         % (path, number))
    if not releases:
        sys.exit("%s: no release" % path)
    return releases


def newest_epoch(path):
    """The newest release's date, midnight UTC, as seconds since 1970."""
    return calendar.timegm(time.strptime(read(path)[0].date, "%Y-%m-%d"))
