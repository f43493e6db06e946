#!/usr/bin/env python3
"""Checks that the shell blocks of README.md, CONTRIBUTING.md and docs/*.md work as written.

Usage: scripts/docs-commands-test.py [build folder, default build/release]

A fenced block's language says what is done with it (see CONTRIBUTING.md):
  sh              run from the repository's root; every command must succeed;
  console         a transcript: each "$ " line is run in turn and what it prints (standard
                  output and standard error, in any interleaving) must be the lines under it,
                  "..." standing for any lines;
  sh no-run,      not run (it installs, builds or runs long): only what it names is checked;
  console no-run
  anything else   not read.
What every sh and console block names must exist: the scripts and paths of the tree (those
under build/ only for the build folder given) and the CMake presets. Every relative link of
the documents must lead to a file of the tree and, with a #fragment, to one of its headings.

The blocks run in a scratch folder that mirrors the repository's root by symbolic links and
holds copies of the plans of tests/cli/plans/ and docs/examples/, with the build's programs
first on PATH, so that files an example writes land in the scratch folder.
"""

import functools
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
BLOCK_TIMEOUT_SECONDS = 60
OUR_PROGRAMS = {"ostrel-storage": "cli", "OstrelStorageSpaceCalculator": "app"}
PRESET_KINDS = {"configure": "configurePresets", "build": "buildPresets", "test": "testPresets"}
FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})\s*([^`]*)$")


class Block:
    def __init__(self, doc, line, info, text):
        self.doc, self.line, self.text = doc, line, text
        words = info.split()
        self.language = words[0] if words else ""
        self.runs = "no-run" not in words[1:]

    def where(self):
        return f"{self.doc.relative_to(SOURCE)}:{self.line}"


def fenced_blocks(doc):
    blocks, fence, info, start, lines = [], None, "", 0, []
    for number, line in enumerate(doc.read_text(encoding="utf-8").splitlines(), 1):
        match = FENCE.match(line)
        if fence is None:
            if match:
                fence, info, start, lines = match.group(1), match.group(2).strip(), number, []
        elif match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence) \
                and not match.group(2).strip():
            blocks.append(Block(doc, start, info, lines))
            fence = None
        else:
            lines.append(line)
    if fence is not None:
        blocks.append(Block(doc, start, info, lines))
    return blocks


def joined_lines(lines):
    """Lines with their backslash continuations joined."""
    joined, current = [], ""
    for line in lines:
        if line.endswith("\\"):
            current += line[:-1] + " "
        else:
            joined.append(current + line)
            current = ""
    if current:
        joined.append(current)
    return joined


def sh_commands(block):
    return [l for l in joined_lines(block.text) if l.strip() and not l.lstrip().startswith("#")]


def transcript(block):
    """[(command, [expected output lines])] of a console block."""
    steps, lines, i = [], block.text, 0
    while i < len(lines):
        if not lines[i].startswith("$ "):
            if steps:
                steps[-1][1].append(lines[i])
            i += 1
            continue
        command = lines[i][2:]
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command = command[:-1] + " " + lines[i].lstrip("> ")
        steps.append((command, []))
        i += 1
    return steps


class Checker:
    def __init__(self, build):
        self.build = build
        self.failures = []
        presets = json.loads((SOURCE / "CMakePresets.json").read_text(encoding="utf-8"))
        self.presets = {kind: {p["name"] for p in presets.get(key, [])}
                        for kind, key in PRESET_KINDS.items()}

    def fail(self, block, message):
        self.failures.append(f"{block.where()}: {message}")

    # --- What a command names

    def check_names(self, block, command):
        try:
            words = shlex.split(command, comments=True)
        except ValueError as error:
            self.fail(block, f"cannot split '{command}': {error}")
            return
        for simple in split_simple_commands(words):
            self.check_simple_command(block, simple)

    def check_simple_command(self, block, words):
        while words and (re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]) or
                         words[0] in ("sudo", "env", "exec", "time", "!")):
            if "=" in words[0]:
                self.check_path(block, words[0].split("=", 1)[1])
            words = words[1:]
        if not words:
            return
        program = words[0]
        if "/" in program:
            path = self.resolve(program)
            if path is not None and not (path.is_file() and os.access(path, os.X_OK)):
                self.fail(block, f"'{program}' is no program of the tree")
        for i, word in enumerate(words[1:], 1):
            if word == "--preset" and i + 1 < len(words):
                self.check_preset(block, words, words[i + 1])
            elif word.startswith("--preset="):
                self.check_preset(block, words, word.split("=", 1)[1])
            elif (word.startswith("-") and "=" in word) or \
                    re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", word):
                self.check_path(block, word.split("=", 1)[1])
            elif not word.startswith("-"):
                self.check_path(block, word)

    def check_preset(self, block, words, name):
        kind = "test" if words[0] == "ctest" else "build" if "--build" in words else "configure"
        if name not in self.presets[kind]:
            self.fail(block, f"no {kind} preset '{name}' in CMakePresets.json")

    def resolve(self, word):
        """The path in the tree that a word names, or None for a word that names none."""
        if "/" not in word or "://" in word or word.startswith("/") or \
                re.search(r"[\s*?$<>{}|&;'\"]", word) or word.startswith("~"):
            return None
        path = Path(os.path.normpath(word))
        if path.parts and path.parts[0] == "build":
            if Path(*path.parts[:2]) != Path("build") / self.build.name:
                return None  # made by another build
            return self.build.joinpath(*path.parts[2:])
        return SOURCE / path

    def check_path(self, block, word):
        path = self.resolve(word)
        if path is not None and not path.exists():
            self.fail(block, f"'{word}' does not exist")

    # --- Running

    def environment(self):
        env = dict(os.environ)
        programs = [str(self.build / folder) for folder in sorted(set(OUR_PROGRAMS.values()))]
        env["PATH"] = os.pathsep.join(programs + [env.get("PATH", "")])
        env["QT_QPA_PLATFORM"] = "offscreen"
        return env

    def run_sh(self, block, scratch):
        script = "set -euo pipefail\n" + "\n".join(block.text) + "\n"
        result = self.run(script, scratch)
        if result is None:
            self.fail(block, f"took longer than {BLOCK_TIMEOUT_SECONDS} s")
        elif result.returncode != 0:
            self.fail(block, f"exit status {result.returncode}:\n{result.stdout}{result.stderr}")

    def run_console(self, block, scratch):
        status = 0
        for command, expected in transcript(block):
            result = self.run(f"(exit {status})\n{command}\n", scratch)
            if result is None:
                self.fail(block, f"'{command}' took longer than {BLOCK_TIMEOUT_SECONDS} s")
                return
            status = result.returncode
            out, err = result.stdout.splitlines(), result.stderr.splitlines()
            if not interleaves(tuple(l.rstrip() for l in expected), tuple(l.rstrip() for l in out),
                               tuple(l.rstrip() for l in err)):
                self.fail(block, f"'{command}' printed what the transcript does not show:\n"
                          + "\n".join(["--- expected"] + expected + ["--- standard output"] + out
                                      + ["--- standard error"] + err))
                return

    def run(self, script, scratch):
        try:
            return subprocess.run(["bash", "-c", script], cwd=scratch, env=self.environment(),
                                  capture_output=True, text=True, errors="replace",
                                  timeout=BLOCK_TIMEOUT_SECONDS, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            return None


LINK = re.compile(r"\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")


def heading_anchors(doc):
    """The anchors a renderer gives the document's headings (GitHub's rule), outside fences."""
    anchors, fenced = set(), False
    for line in doc.read_text(encoding="utf-8").splitlines():
        if FENCE.match(line):
            fenced = not fenced
            continue
        match = HEADING.match(line) if not fenced else None
        if match:
            text = re.sub(r"[^\w\- ]", "", match.group(1).replace("`", "").lower())
            anchors.add(text.replace(" ", "-"))
    return anchors


def check_links(checker, doc):
    fenced = False
    for number, line in enumerate(doc.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
        if fenced:
            continue
        for target in LINK.findall(line):
            if "://" in target or target.startswith("mailto:"):
                continue
            path, _, fragment = target.partition("#")
            linked = (doc.parent / path).resolve() if path else doc
            where = f"{doc.relative_to(SOURCE)}:{number}"
            if not linked.exists():
                checker.failures.append(f"{where}: the link {target} leads to no file")
            elif fragment and linked.suffix == ".md" and fragment not in heading_anchors(linked):
                checker.failures.append(f"{where}: the link {target} leads to no heading")


def split_simple_commands(words):
    simple, commands = [], []
    for word in words:
        if word in ("|", "||", "&&", ";", "&", "(", ")"):
            commands.append(simple)
            simple = []
        elif word.startswith(">") or word.startswith("<") or re.match(r"^\d>", word):
            simple.append("<redirect>")
        else:
            simple.append(word)
    commands.append(simple)
    # The word after a redirection is its target, not a path of the tree.
    return [[w for i, w in enumerate(c) if w != "<redirect>" and
             (i == 0 or c[i - 1] != "<redirect>")] for c in commands if c]


def interleaves(expected, out, err):
    """Whether expected is out and err interleaved, each in its order; "..." is any lines."""

    @functools.lru_cache(maxsize=None)
    def match(e, o, r):
        if e == len(expected):
            return o == len(out) and r == len(err)
        if expected[e] == "...":
            return match(e + 1, o, r) or (o < len(out) and match(e, o + 1, r)) or \
                (r < len(err) and match(e, o, r + 1))
        return (o < len(out) and out[o] == expected[e] and match(e + 1, o + 1, r)) or \
            (r < len(err) and err[r] == expected[e] and match(e + 1, o, r + 1))

    return match(0, 0, 0)


def scratch_folder(root):
    for entry in SOURCE.iterdir():
        if entry.name != ".git":
            (root / entry.name).symlink_to(entry)
    for folder in ("tests/cli/plans", "docs/examples"):
        for plan in sorted((SOURCE / folder).glob("*.xml")):
            shutil.copy(plan, root / plan.name)


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    build = (build if build.is_absolute() else SOURCE / build).resolve()
    for program, folder in OUR_PROGRAMS.items():
        if not (build / folder / program).is_file():
            sys.exit(f"{build / folder / program} is not built")
    docs = [SOURCE / "README.md", SOURCE / "CONTRIBUTING.md"] + sorted((SOURCE / "docs").glob("*.md"))
    checker = Checker(build)
    counts = {"run": 0, "transcripts": 0, "names only": 0}
    with tempfile.TemporaryDirectory() as scratch:
        for doc in docs:
            if not doc.is_file():
                checker.failures.append(f"{doc.relative_to(SOURCE)} is missing")
                continue
            check_links(checker, doc)
            for block in fenced_blocks(doc):
                if block.language == "sh":
                    commands = sh_commands(block)
                elif block.language == "console":
                    commands = [command for command, _ in transcript(block)]
                else:
                    continue
                for command in commands:
                    checker.check_names(block, command)
                if not block.runs:
                    counts["names only"] += 1
                    continue
                # Each block starts from a fresh scratch folder.
                folder = Path(tempfile.mkdtemp(dir=scratch))
                scratch_folder(folder)
                if block.language == "sh":
                    checker.run_sh(block, folder)
                    counts["run"] += 1
                else:
                    checker.run_console(block, folder)
                    counts["transcripts"] += 1
    for failure in checker.failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    summary = ", ".join(f"{n} {kind}" for kind, n in counts.items())
    print(f"{len(docs)} documents; shell blocks: {summary}")
    if checker.failures:
        sys.exit(f"{len(checker.failures)} documentation checks failed")
    print("Every shell block works as written.")


if __name__ == "__main__":
    main()
