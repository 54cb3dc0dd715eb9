"""The program list the reference-interpreter scripts read: programs separated by blank
lines, each a name line followed by its blocks; lines starting with # are comments."""
from pathlib import Path


def programs(path):
    name, lines = None, []
    for line in Path(path).read_text().splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if name:
                yield name, lines
            name, lines = None, []
        elif name is None:
            name = line.strip()
        else:
            lines.append(line)
