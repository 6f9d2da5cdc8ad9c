#!/usr/bin/env python3
"""Every Xtra the build makes has its page in the guide: a page that shows
what `put x.interface` prints for it, which that page's test compares with
the Xtra's own text.

    every_xtra_has_its_page.py XTRAS-FOLDER DOCS-FOLDER
"""

import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_guide_examples import page_blocks  # noqa: E402

xtras_folder, docs_folder = sys.argv[1], sys.argv[2]
xtras = sorted(os.path.splitext(os.path.basename(p))[0]
               for p in glob.glob(os.path.join(xtras_folder, "*.x32")))
if not xtras:
    sys.exit("no Xtras in %s" % xtras_folder)
shown = {}  # Xtra name -> the page that shows its interface
for page in sorted(glob.glob(os.path.join(docs_folder, "*.md"))):
    with open(page, encoding="utf-8") as f:
        for block in page_blocks(f.read()):
            if block.kind != "printed":
                continue
            for line in block.lines:
                # Each of the text's parts opens with the mark A1 E1 and its name.
                if line.startswith("¡á") and line[2:] != "common":
                    shown[line[2:]] = os.path.basename(page)
missing = [x for x in xtras if x not in shown]
if missing:
    print("no page of the guide shows `put x.interface` for: " + ", ".join(missing))
    sys.exit(1)
print("\n".join("%s: %s" % (x, shown[x]) for x in xtras))
