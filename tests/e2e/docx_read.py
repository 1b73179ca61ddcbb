#!/usr/bin/env python3
"""Reads .docx files with python-docx and prints what a word processor's
reader finds in each, one record a line, fields separated by tabs (a tab,
line break or backslash in a text is written \\t, \\n, \\\\):

  FILE   path
  ZIP    ok | the first bad entry          (zipfile's own check of every CRC)
  PAGE   width height left right top bottom footer   (twentieths of a point)
  FOOTER the footer's field codes
  ROW    cell text ...                      (a caption row; a merged cell once)
  CELL   alignment left first-line tab-stops text     (each paragraph of the row's cells)
  PARA   alignment left first-line tab-stops bold text
"""
import sys
import zipfile

import docx
from docx.table import Table
from docx.text.paragraph import Paragraph


def text(s):
    return s.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def twips(length):
    return str(length.twips) if length is not None else "0"


def alignment(paragraph):
    value = paragraph.paragraph_format.alignment
    if value is None:
        return "left"
    name = getattr(value, "name", None) or str(value).split(" ")[0]
    return name.lower()


def paragraph_fields(paragraph):
    fmt = paragraph.paragraph_format
    stops = ",".join(twips(stop.position) for stop in fmt.tab_stops) or "-"
    return [alignment(paragraph), twips(fmt.left_indent), twips(fmt.first_line_indent), stops]


def main(paths):
    sys.stdout.reconfigure(encoding="utf-8")
    for path in paths:
        print("FILE\t" + path)
        with zipfile.ZipFile(path) as archive:
            bad = archive.testzip()
        print("ZIP\t" + ("ok" if bad is None else bad))
        document = docx.Document(path)
        section = document.sections[0]
        footer = section.footer.paragraphs[0]._p.xml if section.footer.paragraphs else ""
        print("\t".join(["PAGE"] + [twips(x) for x in (
            section.page_width, section.page_height, section.left_margin, section.right_margin,
            section.top_margin, section.bottom_margin, section.footer_distance)]))
        fields = [i.text.strip() for i in section.footer._element.iter(docx.oxml.ns.qn("w:instrText"))]
        print("FOOTER\t" + " ".join(fields))
        for child in document.element.body.iterchildren():
            if child.tag == docx.oxml.ns.qn("w:tbl"):
                for row in Table(child, document).rows:
                    cells, seen = [], set()
                    for cell in row.cells:
                        if id(cell._tc) not in seen:
                            seen.add(id(cell._tc))
                            cells.append(cell)
                    print("\t".join(["ROW"] + [text(cell.text) for cell in cells]))
                    for cell in cells:
                        for paragraph in cell.paragraphs:
                            print("\t".join(["CELL"] + paragraph_fields(paragraph) + [text(paragraph.text)]))
            elif child.tag == docx.oxml.ns.qn("w:p"):
                paragraph = Paragraph(child, document)
                bold = "bold" if paragraph.runs and all(r.bold for r in paragraph.runs) else "-"
                print("\t".join(["PARA"] + paragraph_fields(paragraph) + [bold, text(paragraph.text)]))


if __name__ == "__main__":
    main(sys.argv[1:])
