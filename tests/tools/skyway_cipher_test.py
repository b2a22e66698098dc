#!/usr/bin/env python3
"""Checks the cipher tool: skyway_cipher_test.py SKYWAY_CIPHER"""
import os
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def main():
    tool = sys.argv[1]
    passphrase = "Abc123Def456Ghi7"
    with tempfile.TemporaryDirectory() as scratch:
        pass_file = os.path.join(scratch, "pass")
        with open(pass_file, "w") as f:
            f.write(passphrase + "\n")
        text = '<Ads><IDs NativePopupCount="0" DN="é" UR="" AUR=""/></Ads>\n'
        plain = os.path.join(scratch, "plain.xml")
        with open(plain, "w", encoding="utf-8") as f:
            f.write(text)

        def run(args, stdin=""):
            return subprocess.run([tool] + args, input=stdin, capture_output=True, text=True)

        # Round trip, the passphrase from a file and from standard input.
        enc = run(["encipher", "--passphrase-file", pass_file, "--in", plain])
        check(enc.returncode == 0, "encipher succeeds")
        sealed = os.path.join(scratch, "sealed.txt")
        with open(sealed, "w") as f:
            f.write(enc.stdout)
        check(text not in enc.stdout and passphrase not in enc.stdout, "the output is enciphered")
        dec = run(["decipher", "--passphrase-file", "-", "--in", sealed], passphrase + "\n")
        check(dec.returncode == 0 and dec.stdout == text, "decipher gives the text back")

        # Failures: never the passphrase in what is printed.
        wrong = os.path.join(scratch, "wrong")
        with open(wrong, "w") as f:
            f.write("Wrong0Pass1Word2\n")
        cases = [
            (["decipher", "--passphrase-file", wrong, "--in", sealed], 1),
            (["decipher", "--passphrase-file", pass_file, "--in", plain], 1),
            (["encipher", "--passphrase", passphrase, "--in", plain], 2),
            (["encipher", "--passphrase=" + passphrase, "--in", plain], 2),
            (["encipher", "--passphrase-file", "-"], 2),
            (["encipher", "--in", plain], 2),
            (["shuffle", "--passphrase-file", pass_file], 2),
        ]
        for args, status in cases:
            r = run(args)
            check(r.returncode == status, "%s exits %d (got %d)" % (args[:2], status, r.returncode))
            check(r.stdout == "", "%s prints nothing on standard output" % args[:2])
            check(passphrase not in r.stderr and "Wrong0Pass1Word2" not in r.stderr,
                  "%s never prints a passphrase" % args[:2])
    print("%d failure(s)" % len(failures) if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
