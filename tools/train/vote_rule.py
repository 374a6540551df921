"""The SV networks' vote rule as the engine writes it (src/utilities/library/sv_vote.h): a window is voted for
when an orientation is above VOTE_HIGH and both negative classes are below VOTE_LOW. Read from the header so
that training and the application cannot drift apart. Run alone, prints the two values."""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                      "src", "utilities", "library", "sv_vote.h")


def _read(name):
    with open(HEADER) as header:
        match = re.search(r"\b" + name + r"\s*=\s*([0-9.eE+-]+)\s*;", header.read())
    if not match:
        raise RuntimeError(f"{HEADER} does not define {name}.")
    return float(match.group(1))


VOTE_HIGH = _read("kVoteHigh")
VOTE_LOW = _read("kVoteLow")

if __name__ == "__main__":
    print(repr(VOTE_HIGH), repr(VOTE_LOW))
