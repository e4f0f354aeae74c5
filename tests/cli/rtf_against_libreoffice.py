#!/usr/bin/env python3
"""RTF against LibreOffice, in both directions. Skipped (status 77) without soffice.

usage: rtf_against_libreoffice.py [--written] PAGORA_CLI FOLDER...   (every *.rtf in them)

Reading: each file is read by pagora-cli and by LibreOffice, and the words of the two texts
are compared in order; the mean similarity must be 95 or more.
Writing (--written): each file is read by pagora-cli and written again as RTF; LibreOffice
reads what was written, and its words must match pagora-cli's own text of the file (mean 98
or more), with at least as many tables as the file held.
Prints every file's figure, lowest first.
"""
import difflib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

READ_GOAL = 95.0
WRITE_GOAL = 98.0


def words(text):
    """Runs of characters that are neither spaces (of any width: LibreOffice writes some
    spaces as U+2006) nor ASCII punctuation."""
    out, word = [], []
    for c in text:
        o = ord(c)
        if c.isspace() or o <= 32 or o == 0xA0 or (o < 0x80 and not c.isalnum()):
            if word:
                out.append("".join(word))
                word = []
        else:
            word.append(c)
    if word:
        out.append("".join(word))
    return out


def similarity(a, b):
    """Words in common, in order, as a percentage of both texts' words."""
    if not a and not b:
        return 100.0
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    common = sum(block.size for block in matcher.get_matching_blocks())
    return 200.0 * common / (len(a) + len(b))


def run(args, timeout=60):
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout, check=False)


def read_text(path, encoding="utf-8"):
    return path.read_text(encoding=encoding, errors="replace") if path.exists() else ""


def count_tables(cli, rtf, work):
    """Tables in pagora-cli's reading of an RTF file, nested ones included."""
    dump = work / (rtf.stem + ".json")
    with open(dump, "w", encoding="utf-8") as out:
        subprocess.run([cli, "dump", str(rtf)], stdout=out, stderr=subprocess.DEVNULL, timeout=60, check=False)
    return read_text(dump).count('"Kind": "TPGTableItemInfo"')


def main():
    written_mode = len(sys.argv) > 1 and sys.argv[1] == "--written"
    args = sys.argv[2:] if written_mode else sys.argv[1:]
    soffice = shutil.which("soffice")
    if not soffice:
        print("SKIP: LibreOffice (soffice) is not installed")
        return 77
    cli, folders = args[0], args[1:]
    files = sorted(p for f in folders if os.path.isdir(f) for p in pathlib.Path(f).glob("*.rtf"))
    if not files:
        print("SKIP: no RTF files in " + " ".join(folders))
        return 77
    goal = WRITE_GOAL if written_mode else READ_GOAL
    problems = []
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        # A profile of its own: no user's settings, and no clash with a running instance.
        profile = "-env:UserInstallation=file://" + str(work / "profile")
        # Names may repeat across folders: each file gets its own.
        sources, compared = [], []
        for i, f in enumerate(files):
            source = work / ("%03d.rtf" % i)
            shutil.copyfile(f, source)
            sources.append(source)
            if written_mode:
                rewritten = work / ("%03d.written.rtf" % i)
                run([cli, "convert", str(source), str(rewritten)])
                compared.append(rewritten)
            else:
                compared.append(source)
        present = [c for c in compared if c.exists()]
        run([soffice, profile, "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", str(work / "lo")]
            + [str(c) for c in present], timeout=900)
        if written_mode:
            run([soffice, profile, "--headless", "--convert-to", "html", "--outdir", str(work / "lo")]
                + [str(c) for c in present], timeout=900)
        results = []
        for f, source, target in zip(files, sources, compared):
            theirs = work / "lo" / (target.stem + ".txt")
            if not theirs.exists():
                if written_mode and source.exists():
                    problems.append("%s: LibreOffice could not read what was written" % f)
                continue  # reading: LibreOffice could not read it, nothing to compare with
            ours = work / (source.stem + ".ours.txt")
            run([cli, "convert", str(source), str(ours), "--to", "utf8"])
            results.append((similarity(words(read_text(theirs, "utf-8-sig")), words(read_text(ours))), f))
            if written_mode:
                tables = count_tables(cli, source, work)
                html = read_text(work / "lo" / (target.stem + ".html")).lower()
                if html.count("<table") < tables:
                    problems.append("%s: %d tables written, LibreOffice found %d" % (f, tables, html.count("<table")))
    if not results:
        print("SKIP: LibreOffice converted none of the files")
        return 77
    mean = sum(r[0] for r in results) / len(results)
    what = "RTF written by pagora-cli, read by LibreOffice" if written_mode else "RTF against LibreOffice"
    print("%s: %d files, mean word similarity %.2f" % (what, len(results), mean))
    for value, f in sorted(results, key=lambda r: r[0]):
        print("  %6.2f  %s" % (value, f))
    for problem in problems:
        print("FAIL: " + problem)
    if mean < goal:
        print("FAIL: the mean is below %.0f" % goal)
    return 1 if problems or mean < goal else 0


if __name__ == "__main__":
    sys.exit(main())
