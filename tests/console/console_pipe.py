"""Helpers of the console tests written in Python: a game run fed its script line by line
on standard input, for tests that act between lines (time a command, hold a lock, wait for
the wall clock), and the verdict."""


def asker(game):
    """A function that sends one script line to `game` (a Popen with text pipes for its
    standard input and output) and returns the output lines it printed."""
    def ask(line):
        # The echo marks the end of the line's output, whatever it printed.
        game.stdin.write(line + "\necho done\n")
        game.stdin.flush()
        answers = []
        while True:
            answer = game.stdout.readline()
            if answer in ("", "done\n"):
                return answers
            answers.append(answer.rstrip("\n"))
    return ask


def report(failures):
    """Prints each failure and the verdict; the exit status of the test."""
    for failure in failures:
        print("FAIL: " + failure)
    print("%d failure(s)" % len(failures) if failures else "ok")
    return 1 if failures else 0
