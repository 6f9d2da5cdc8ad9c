#!/usr/bin/env python3
"""The guide's runner itself: on a page of examples that are wrong in every
way it checks, it fails and names exactly the lines that are wrong.

    guide_runner_test.py

Needs the environment of run_guide_examples.py.
"""

import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
page = os.path.join(here, "pages", "faults.md")
with open(page, encoding="utf-8") as f:
    page_lines = f.read().split("\n")
# The statements that must fail: lines ending in " wrong" (for a value on
# the line below, the put above it), the line that does not parse and the
# printed block, which is reported at its first line.
wrong = set()
for number, line in enumerate(page_lines, 1):
    if line.endswith(" wrong"):
        wrong.add(number - 1 if line.lstrip().startswith("--") else number)
    if line.strip() == "f.FolderMake(" or line.startswith('    "'):
        wrong.add(number)

run = subprocess.run([os.path.join(here, "run_guide_examples.py"), page],
                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
report = run.stdout.decode("utf-8", "replace")
named = {int(n) for n in re.findall(r"^faults\.md:(\d+): ", report, re.M)}
problems = []
if run.returncode != 1:
    problems.append("the runner exited with %d, not 1" % run.returncode)
if named != wrong:
    problems.append("lines named as failed: %s; the wrong ones: %s" %
                    (sorted(named), sorted(wrong)))
if problems:
    print("\n".join(problems))
    print("the runner's report:\n" + report)
    sys.exit(1)
print("the runner named exactly the %d wrong lines" % len(wrong))
