#!/usr/bin/env python3
"""pagora-cli print through a real CUPS spooler to a PDF printer queue.

usage: cups_print_test.py PAGORA_CLI DOCUMENT

Starts a cupsd of its own (configuration, spool and logs in a temporary folder, listening on
a unix socket there), adds a queue on the cups-pdf backend, prints DOCUMENT to it with
pagora-cli (CUPS_SERVER names the socket) and waits, at most a minute, for the PDF that
cups-pdf writes: it must hold every paragraph's Latin text in order, and be named after the job's
title. (Its pages need not be those of pagora-cli pages: the queue prints at 300 dpi, where
text measures a little differently.) Printing to a queue that rejects jobs or is not there
is status 1.
The cupsd ends with the test, however the test ends. Skipped (status 77) where no cupsd
can run: not root, or cups, cups-pdf or poppler-utils missing.
"""
import ctypes
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from pdf_pages_test import on_page, squeeze

SKIP = 77
CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
CUPS_PDF_PPDS = ["/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"]
# cups-pdf reads the settings of the device cups-pdf:/NAME from this folder only.
CUPS_PDF_CONFIG = "/etc/cups/cups-pdf-%s.conf"
PDF_TIMEOUT = 60
SMALL_PAPER = ["--paper", "A6"]
START_TIMEOUT = 15

CUPSD_CONF = """\
Listen {socket}
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """\
ServerRoot {root}/etc
RequestRoot {root}/spool
TempDir {root}/tmp
CacheDir {root}/cache
StateDir {root}/run
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
Printcap {root}/run/printcap
FileDevice No
SystemGroup root
User lp
Group lp
"""

CUPS_PDF_CONF = """\
Out {root}/out
AnonDirName {root}/out
Spool {root}/cups-pdf-spool
Log {root}/log
LogType 7
Grp root
GSTmp {root}/tmp
UserUMask 0022
"""


def skip(reason):
    print("SKIP: " + reason)
    return SKIP


def missing_requirement():
    if os.geteuid() != 0:
        return "not root: cupsd and the cups-pdf backend need root"
    for tool in ("cupsd", "lpadmin", "lpstat", "cupsreject", "pdftotext", "pdfinfo"):
        if not shutil.which(tool) and not os.path.exists("/usr/sbin/" + tool):
            return tool + " is not installed (cups, cups-client, poppler-utils)"
    if not os.path.exists(CUPS_PDF_BACKEND) or not any(map(os.path.exists, CUPS_PDF_PPDS)):
        return "the cups-pdf backend or its PPD is not installed (printer-driver-cups-pdf)"
    if not os.access(os.path.dirname(CUPS_PDF_CONFIG), os.W_OK):
        return "cannot write the cups-pdf queue settings in " + os.path.dirname(CUPS_PDF_CONFIG)
    return None


def remove_stale_files():
    """Queue settings and folders left by a run that was killed outright (no clean-up ran);
    both are named after the process that made them."""
    for path in glob.glob(CUPS_PDF_CONFIG % "pagora-test-*"):
        pid = path.rsplit("-", 1)[-1].removesuffix(".conf")
        if pid.isdigit() and not os.path.exists("/proc/" + pid):
            os.remove(path)
    for path in glob.glob(os.path.join(tempfile.gettempdir(), "pagora-cups-*-*")):
        pid = os.path.basename(path).split("-")[2]
        if pid.isdigit() and not os.path.exists("/proc/" + pid):
            shutil.rmtree(path, ignore_errors=True)


def end_with_parent():
    """In the cupsd child: it gets SIGTERM when the test dies, even by SIGKILL."""
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Spooler:
    """A cupsd in a temporary folder; stop() ends it and removes what it left."""

    def __init__(self, root, queue):
        self.root, self.queue = root, queue
        self.socket = os.path.join(root, "cups.sock")
        self.env = dict(os.environ, CUPS_SERVER=self.socket)
        self.process = None
        self.config = CUPS_PDF_CONFIG % queue

    def start(self):
        for sub in ("etc", "spool", "tmp", "cache", "run", "log", "out", "cups-pdf-spool"):
            os.makedirs(os.path.join(self.root, sub), exist_ok=True)
        # The filters run as lp: they must reach the spool and temporary folders.
        for folder in (self.root, os.path.join(self.root, "tmp"), os.path.join(self.root, "spool")):
            os.chmod(folder, 0o755 if folder == self.root else 0o1777)
        with open(os.path.join(self.root, "etc", "cupsd.conf"), "w") as f:
            f.write(CUPSD_CONF.format(socket=self.socket))
        with open(os.path.join(self.root, "etc", "cups-files.conf"), "w") as f:
            f.write(CUPS_FILES_CONF.format(root=self.root))
        with open(self.config, "w") as f:
            f.write(CUPS_PDF_CONF.format(root=self.root))
        cupsd = shutil.which("cupsd") or "/usr/sbin/cupsd"
        self.process = subprocess.Popen(
            [cupsd, "-f", "-c", os.path.join(self.root, "etc", "cupsd.conf"),
             "-s", os.path.join(self.root, "etc", "cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=end_with_parent)
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return "cupsd ended at once: " + self.process.stderr.read().decode(errors="replace")[-500:]
            if os.path.exists(self.socket) and self.run(["lpstat", "-r"]).returncode == 0:
                return None
            time.sleep(0.2)
        return "cupsd did not answer within %d seconds" % START_TIMEOUT

    def add_queue(self):
        ppd = next(p for p in CUPS_PDF_PPDS if os.path.exists(p))
        # Converted for the PostScript queue by pdftocairo, the text stays text (the other
        # converters leave glyphs that pdftotext cannot read).
        result = self.run(["lpadmin", "-p", self.queue, "-E", "-v", "cups-pdf:/" + self.queue, "-P", ppd,
                           "-o", "pdftops-renderer-default=pdftocairo"])
        return None if result.returncode == 0 else "lpadmin refused the queue: " + result.stderr

    def run(self, args, timeout=60):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout, check=False)

    def log(self):
        path = os.path.join(self.root, "log", "error_log")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-40:])

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if os.path.exists(self.config):
            os.remove(self.config)


def wait_for_pdf(folder):
    """The PDF cups-pdf writes, once it is complete; None after the time-out."""
    deadline = time.monotonic() + PDF_TIMEOUT
    while time.monotonic() < deadline:
        for dirpath, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(dirpath, name)
                if name.endswith(".pdf") and os.path.getsize(path) > 0:
                    # Complete when poppler can read it.
                    if subprocess.run(["pdfinfo", path], capture_output=True, check=False).returncode == 0:
                        return path
        time.sleep(0.5)
    return None


def latin(text):
    """Only the Latin letters and signs: on the way through PostScript, glyphs of other
    scripts lose the character they stand for (Cyrillic and Hebrew come out as control codes)."""
    return "".join(c for c in text if ord(c) < 0x250 and c.isprintable())


def page_count(pdf):
    match = re.search(r"^Pages:\s+(\d+)$", subprocess.run(["pdfinfo", pdf], capture_output=True, text=True,
                                                           check=False).stdout, re.M)
    return int(match.group(1)) if match else 0


def page_text(pdf, page):
    return subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), pdf, "-"], capture_output=True, text=True,
                          check=False).stdout


def check_copies(spooler, cli, document, pages, failures):
    """Copies reach the spooler, which makes them: collated, a copy's first page follows the
    last page of the copy before; else each page is repeated before the next."""
    # options | the page that repeats page 1
    cases = [(["--copies", "2", "--collate"], pages + 1), (["--copies", "2"], 2)]
    for options, repeat in cases:
        result = spooler.run([cli, "print", document, "--printer", spooler.queue] + SMALL_PAPER + options)
        pdf = wait_for_pdf(os.path.join(spooler.root, "out")) if result.returncode == 0 else None
        if not pdf:
            failures.append("%s: status %d, no PDF: %s" % (options, result.returncode, result.stderr))
            continue
        if page_count(pdf) != 2 * pages:
            failures.append("%s: %d pages, not %d" % (options, page_count(pdf), 2 * pages))
        elif page_text(pdf, repeat) != page_text(pdf, 1):
            failures.append("%s: page %d does not repeat page 1" % (options, repeat))
        os.remove(pdf)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cli, document = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    reason = missing_requirement()
    if reason:
        return skip(reason)
    # SIGTERM (a ctest time-out) still runs the clean-up below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    remove_stale_files()
    root = tempfile.mkdtemp(prefix="pagora-cups-%d-" % os.getpid())
    spooler = Spooler(root, "pagora-test-%d" % os.getpid())
    failures = []
    try:
        reason = spooler.start() or spooler.add_queue()
        if reason:
            return skip(reason + "\n" + spooler.log())

        items = json.loads(spooler.run([cli, "dump", document]).stdout)["items"]
        last = items[-1].get("Text", "")
        whole = {"firstItem": 0, "firstOffset": 1, "lastItem": len(items) - 1,
                 "lastOffset": len(last.encode("utf-16-le")) // 2 + 1}
        paragraphs = [latin(p) for p in on_page(items, whole)[0]]
        # Small paper, for several pages to print and to copy.
        result = spooler.run([cli, "print", document, "--printer", spooler.queue, "--title", "Pagora print test"]
                             + SMALL_PAPER)
        pdf = wait_for_pdf(os.path.join(root, "out")) if result.returncode == 0 else None
        if not pdf:
            failures.append("print: status %d, no PDF within %d seconds: %s\n%s"
                            % (result.returncode, PDF_TIMEOUT, result.stderr, spooler.log()))
        else:
            if "Pagora_print_test" not in os.path.basename(pdf):
                failures.append("the job's title did not reach the spooler: " + os.path.basename(pdf))
            text = latin(squeeze(subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                                                check=False).stdout))
            at = 0
            for piece in paragraphs:
                found = text.find(piece, at)
                if found < 0:
                    failures.append("the printed PDF lacks (after character %d) %r" % (at, piece))
                    break
                at = found + len(piece)
            pages = page_count(pdf)
            os.remove(pdf)
            if pages < 2:
                failures.append("%s gives %d page: the copies need more" % (" ".join(SMALL_PAPER), pages))
            else:
                check_copies(spooler, cli, document, pages, failures)

        # A queue that rejects jobs: the refusal is a failure, not a job printed.
        spooler.run(["cupsreject", spooler.queue])
        result = spooler.run([cli, "print", document, "--printer", spooler.queue])
        if result.returncode != 1 or "refused" not in result.stderr:
            failures.append("a queue rejecting jobs: status %d, stderr %r" % (result.returncode, result.stderr))

        result = spooler.run([cli, "print", document, "--printer", spooler.queue + "-missing"])
        if result.returncode != 1 or spooler.queue not in result.stderr:
            failures.append("an unknown queue: status %d, stderr %r (should name the installed queue)"
                            % (result.returncode, result.stderr))
    finally:
        spooler.stop()
        shutil.rmtree(root, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
