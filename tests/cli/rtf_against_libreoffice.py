#!/usr/bin/env python3
"""Reads RTF files with pagora-cli and with LibreOffice and compares the words of the two
texts in order. Skipped (status 77) without soffice.

usage: rtf_against_libreoffice.py PAGORA_CLI FOLDER...   (every *.rtf in the folders)
Fails when the mean word similarity is below 95; prints every file's figure, lowest first.
"""
import difflib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

MEAN_GOAL = 95.0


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
    if not a and not b:
        return 100.0
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    common = sum(block.size for block in matcher.get_matching_blocks())
    return 200.0 * common / (len(a) + len(b))


def main():
    soffice = shutil.which("soffice")
    if not soffice:
        print("SKIP: LibreOffice (soffice) is not installed")
        return 77
    cli, folders = sys.argv[1], sys.argv[2:]
    files = sorted(p for f in folders if os.path.isdir(f) for p in pathlib.Path(f).glob("*.rtf"))
    if not files:
        print("SKIP: no RTF files in " + " ".join(folders))
        return 77
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        # A profile of its own: no user's settings, and no clash with a running instance.
        profile = "-env:UserInstallation=file://" + str(work / "profile")
        # Names may repeat across folders: each file gets its own.
        sources = []
        for i, f in enumerate(files):
            copy = work / ("%03d.rtf" % i)
            shutil.copyfile(f, copy)
            sources.append(copy)
        subprocess.run([soffice, profile, "--headless", "--convert-to", "txt:Text (encoded):UTF8",
                        "--outdir", str(work / "lo")] + [str(s) for s in sources],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600, check=False)
        results = []
        for f, s in zip(files, sources):
            theirs = work / "lo" / (s.stem + ".txt")
            if not theirs.exists():
                continue  # LibreOffice could not read it: nothing to compare with
            ours = work / (s.stem + ".ours.txt")
            subprocess.run([cli, "convert", str(s), str(ours), "--to", "utf8"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)
            our_text = ours.read_text(encoding="utf-8", errors="replace") if ours.exists() else ""
            their_text = theirs.read_text(encoding="utf-8-sig", errors="replace")
            results.append((similarity(words(their_text), words(our_text)), f))
    if not results:
        print("SKIP: LibreOffice converted none of the files")
        return 77
    mean = sum(r[0] for r in results) / len(results)
    print("RTF against LibreOffice: %d files, mean word similarity %.2f" % (len(results), mean))
    for value, f in sorted(results, key=lambda r: r[0]):
        print("  %6.2f  %s" % (value, f))
    if mean < MEAN_GOAL:
        print("FAIL: the mean is below %.0f" % MEAN_GOAL)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
