#!/usr/bin/env python3
"""The public enumerators without a reference comment, from Doxygen's XML: Doxygen itself warns
of undocumented members but not of an enum's values.
  python3 docs/undocumented_values.py XML_FOLDER      (exits 1, naming each, when there are any)
"""
import glob
import os
import sys
import xml.etree.ElementTree as ElementTree


def text_of(element):
    return "".join(element.itertext()).strip() if element is not None else ""


def main(folder):
    missing = set()
    for path in glob.glob(os.path.join(folder, "*.xml")):
        for member in ElementTree.parse(path).getroot().iter("memberdef"):
            if member.get("kind") != "enum" or member.get("prot") == "private":
                continue
            where = member.find("location")
            for value in member.findall("enumvalue"):
                if not (text_of(value.find("briefdescription")) or text_of(value.find("detaileddescription"))):
                    missing.add(f"{where.get('file')}:{where.get('line')}: {member.findtext('name')}::"
                                f"{value.findtext('name')} is not documented")
    for line in sorted(missing):
        print(line, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
