#!/usr/bin/env python3
"""pagora-cli pdf and pages on a document: the PDF holds the pages that pages describes.

usage: pdf_pages_test.py PAGORA_CLI DOCUMENT

Each paragraph's text is on the page (or pages, when a page break cuts it) that pages puts
it on, in order, as pdftotext -layout reads it; the words of every table are on the pages
the table spans. pdfinfo counts as many pages as pages lists; --landscape turns the sheet;
an empty document makes one blank page; bad options are bad usage (2) and files that
cannot be read or written are status 1.
Skipped (status 77) without poppler's pdftotext and pdfinfo.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
# Direction marks that pdftotext puts around right-to-left text.
BIDI_CONTROLS = dict.fromkeys(map(ord, "\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"))

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, check=False, **kwargs)


def squeeze(text):
    """The text as it can be compared with what pdftotext reads: no spaces or line ends
    (lines wrap anywhere), no direction marks."""
    return re.sub(r"\s+", "", text.translate(BIDI_CONTROLS))


def page_text(pdf, page):
    result = run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), pdf, "-"])
    return result.stdout if result.returncode == 0 else ""


def page_count(pdf):
    match = re.search(r"^Pages:\s+(\d+)$", run(["pdfinfo", pdf]).stdout, re.M)
    return int(match.group(1)) if match else -1


def page_size(pdf):
    """Width and height in points, from pdfinfo's "Page size"."""
    match = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", run(["pdfinfo", pdf]).stdout, re.M)
    return (float(match.group(1)), float(match.group(2))) if match else (0.0, 0.0)


def item_text(item):
    """What an item shows as text: a text item's text, a list marker's number."""
    if item["Kind"] == "TPGTextItemInfo":
        return item["Text"]
    if item["Kind"] == "TPGMarkerItemInfo":
        return item.get("MarkerText", "")
    return ""


def cut(text, first, last):
    """Text between two 1-based offsets in UTF-16 code units (before first, after last)."""
    units = text.encode("utf-16-le")
    return units[2 * (first - 1):2 * (last - 1)].decode("utf-16-le", errors="ignore")


def table_words(item):
    words = []
    for row in item["Rows"]:
        for cell in row:
            for inner in cell["Items"]:
                words += table_words(inner) if inner["Kind"] == "TPGTableItemInfo" else item_text(inner).split()
    return words


def on_page(items, page):
    """The paragraphs' texts (squeezed, in order) and the tables on a page, from its item range."""
    first, last = page["firstItem"], page["lastItem"]
    paragraphs, tables = [], []
    for no in range(first, last + 1):
        item = items[no]
        if item["Kind"] == "TPGTableItemInfo":
            tables.append(no)
            continue
        text = item_text(item)
        if item["Kind"] == "TPGTextItemInfo":
            start = page["firstOffset"] if no == first else 1
            end = page["lastOffset"] if no == last else len(text.encode("utf-16-le")) // 2 + 1
            text = cut(text, start, end)
        starts_paragraph = "pgifContinuesPara" not in item["Flags"] or not paragraphs
        if starts_paragraph:
            paragraphs.append("")
        paragraphs[-1] += squeeze(text)
    return [p for p in paragraphs if p], tables


def cut_paragraphs(items, pages):
    """How many page breaks fall inside a text item."""
    count = 0
    for page in pages[1:]:
        item = items[page["firstItem"]]
        count += item["Kind"] == "TPGTextItemInfo" and page["firstOffset"] > 1
    return count


def check_pages(cli, document, work, options):
    """Checks the PDF against pages with the options; gives the pages and the PDF."""
    label = " ".join(options) or "the defaults"
    pdf = os.path.join(work, re.sub(r"\W+", "_", label) + ".pdf")
    result = run([cli, "pdf", document, pdf] + options)
    if result.returncode != 0:
        sys.exit("pdf with %s: status %d: %s" % (label, result.returncode, result.stderr))
    result = run([cli, "pages", document] + options)
    if result.returncode != 0:
        sys.exit("pages with %s: status %d: %s" % (label, result.returncode, result.stderr))
    pages = json.loads(result.stdout)["pages"]
    items = json.loads(run([cli, "dump", document]).stdout)["items"]

    if page_count(pdf) != len(pages):
        fail("%s: pdfinfo counts %d pages, pages lists %d" % (label, page_count(pdf), len(pages)))
    texts = [squeeze(page_text(pdf, n)) for n in range(1, len(pages) + 1)]
    table_pages = {}
    for n, page in enumerate(pages, 1):
        paragraphs, tables = on_page(items, page)
        # In order: each piece is found after the one before it.
        at = 0
        for piece in paragraphs:
            found = texts[n - 1].find(piece, at)
            if found < 0:
                fail("%s: page %d lacks (after character %d) %r; it reads %r"
                     % (label, n, at, piece, texts[n - 1][at:at + 200]))
                continue
            at = found + len(piece)
        for no in tables:
            table_pages.setdefault(no, []).append(n)
    for no, spanned in table_pages.items():
        text = "".join(texts[n - 1] for n in spanned)
        missing = [w for w in table_words(items[no]) if squeeze(w) not in text]
        if missing:
            fail("%s: the table (item %d) on pages %s lacks %s" % (label, no, spanned, missing[:10]))
    return pages, items, pdf


def check_pdf(cli, document, work):
    pages, _, pdf = check_pages(cli, document, work, [])
    # Small pages, so that page breaks cut paragraphs and the table.
    small = ["--paper", "A7", "--margins", "10", "--landscape"]
    small_pages, items, _ = check_pages(cli, document, work, small)
    if len(small_pages) <= len(pages) or cut_paragraphs(items, small_pages) == 0:
        fail("%s cuts no paragraph (%d pages): choose smaller pages" % (" ".join(small), len(small_pages)))

    _, _, wide_pdf = check_pages(cli, document, work, ["--landscape", "--paper", "Letter", "--margins", "10"])
    portrait, wide = page_size(pdf), page_size(wide_pdf)
    if abs(portrait[0] - 595) > 1 or abs(portrait[1] - 842) > 1:
        fail("the default paper is not A4 portrait (595 x 842 points): %s" % (portrait,))
    if abs(wide[0] - 792) > 1 or abs(wide[1] - 612) > 1:
        fail("landscape Letter is not 792 x 612 points: %s" % (wide,))


def check_empty(cli, work):
    """An empty document has no pages, and a PDF needs one: it gets a blank page."""
    empty, pdf = os.path.join(work, "empty.txt"), os.path.join(work, "empty.pdf")
    open(empty, "w").close()
    result = run([cli, "pdf", empty, pdf])
    if result.returncode != 0 or page_count(pdf) != 1:
        fail("an empty document: status %d, %d pages: %s" % (result.returncode, page_count(pdf), result.stderr))
    result = run([cli, "pages", empty])
    if result.returncode != 0 or json.loads(result.stdout or "{}").get("pages") != []:
        fail("pages of an empty document: status %d: %s" % (result.returncode, result.stdout))


def check_errors(cli, document, work):
    # name | arguments | status | what stderr says
    cases = [
        ("unknown paper", ["pdf", document, "x.pdf", "--paper", "A99"], 2, "unknown paper"),
        ("negative margins", ["pages", document, "--margins", "-5"], 2, "--margins"),
        ("margins leaving no room", ["pdf", document, "x.pdf", "--margins", "101"], 2, "no room"),
        ("margins past any paper", ["pages", document, "--margins", "5000"], 2, "--margins"),
        ("margins not a number", ["pages", document, "--margins", "2cm"], 2, "--margins"),
        ("pdf without an output", ["pdf", document], 2, "needs an input and an output"),
        ("print without a printer", ["print", document], 2, "--printer"),
        ("copies of a PDF", ["pdf", document, "x.pdf", "--copies", "2"], 2, "--copies"),
        ("no copies", ["print", document, "--printer", "p", "--copies", "0"], 2, "--copies"),
        ("landscape for render", ["render", document, "x.png", "--landscape"], 2, "--landscape"),
        ("unreadable input", ["pdf", os.path.join(work, "missing.pgf"), "x.pdf"], 1, "missing.pgf"),
        ("a broken document", ["pages", os.path.join(work, "broken.pgf")], 1, "broken.pgf"),
        ("output in a missing folder", ["pdf", document, os.path.join(work, "no", "x.pdf")], 1, "x.pdf"),
        ("output is a folder", ["pdf", document, work], 1, "cannot write"),
        ("an unknown printer", ["print", document, "--printer", "pagora-no-such-printer"], 1, "pagora-no-such-printer"),
    ]
    with open(os.path.join(work, "broken.pgf"), "w") as f:
        f.write("not a document")
    for name, args, status, message in cases:
        result = run([cli] + args, cwd=work)
        if result.returncode != status:
            fail("%s: status %d, expected %d: %s" % (name, result.returncode, status, result.stderr))
        elif message not in result.stderr:
            fail("%s: stderr lacks %r: %s" % (name, message, result.stderr))
    if os.path.exists(os.path.join(work, "x.pdf")):
        fail("a refused pdf command still wrote x.pdf")

    # A PDF that cannot be made leaves the file it would replace as it was.
    kept = os.path.join(work, "kept.pdf")
    with open(kept, "w") as f:
        f.write("the earlier file")
    run([cli, "pdf", os.path.join(work, "broken.pgf"), kept])
    with open(kept) as f:
        if f.read() != "the earlier file":
            fail("a failed pdf command changed the file it was to replace")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    for tool in ("pdftotext", "pdfinfo"):
        if not shutil.which(tool):
            print("SKIP: %s (poppler-utils) is not installed" % tool)
            return SKIP
    cli, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        check_pdf(cli, document, work)
        check_empty(cli, work)
        check_errors(cli, document, work)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
