#!/usr/bin/env python3
"""The docs say only what is so, as far as a program can tell: in README.md and docs/, every path in
backticks names a file or folder of the tree, or a file that the build scripts write, every test
named is one that ctest runs, and every option given to the capture tool or the benchmark is one
that it takes.

usage: docs-test.py SOURCE_DIR BUILD_DIR CAPTURE BENCHMARK
"""
import fnmatch
import os
import re
import subprocess
import sys

source, build, capture, benchmark = sys.argv[1:5]
failures = []

docs = ["README.md"] + sorted(
    os.path.join("docs", name) for name in os.listdir(os.path.join(source, "docs"))
    if name.endswith(".md"))
texts = {doc: open(os.path.join(source, doc), encoding="utf-8").read() for doc in docs}

# The tree's files, those of the builds left out: a copy of the source need not be a clone.
tracked = []
for folder, subfolders, files in os.walk(source):
    relative = os.path.relpath(folder, source)
    if relative == ".":
        subfolders[:] = [name for name in subfolders
                         if name not in ("build", ".git") and not name.startswith("obj-")]
    tracked += [os.path.normpath(os.path.join(relative, name)) for name in files]
folders = {os.path.dirname(path) for path in tracked}
folders |= {parent for folder in folders for parent in
            ["/".join(folder.split("/")[:k]) for k in range(1, folder.count("/") + 1)]}

# A path of the tree, or the end of one: the README's table names files within their folders.
EXTENSIONS = (".cpp", ".h", ".inc", ".sh", ".py", ".md", ".txt", ".cmake", ".json", ".html",
              ".xml", ".desktop", ".6", ".webp", ".png", ".supp")


def names_a_path(token):
    if " " in token or token.startswith(("/", "~", "$", "-", "build/", "http")):
        return False
    if "=" in token or "<" in token or "(" in token:
        return False
    return "/" in token or token.endswith(EXTENSIONS)


def in_tree(token):
    token = token.rstrip("/")
    if "*" in token:
        return any(fnmatch.fnmatch(path, token) or fnmatch.fnmatch(path, "*/" + token)
                   for path in tracked)
    return any(path == token or path.endswith("/" + token) for path in tracked) or any(
        folder == token or folder.endswith("/" + token) for folder in folders)


# Or a file that the build writes, which the tree's build scripts name: the site's page, the
# files of the Windows zip.
scripts = [path for path in tracked if path.startswith("tools/") and path.endswith(".sh")
           or path.endswith("CMakeLists.txt")]
scripts_text = "".join(open(os.path.join(source, path), encoding="utf-8").read()
                       for path in scripts)


def written_by_the_build(token):
    return "/" not in token and re.search(r"(?<![\w.-])" + re.escape(token), scripts_text)


def code_spans(text):
    return re.findall(r"`([^`\n]+)`", text)


for doc, text in texts.items():
    for token in code_spans(text):
        if names_a_path(token) and not in_tree(token) and not written_by_the_build(token):
            failures.append(f"{doc}: `{token}` is no file or folder of the tree")

# The tests that ctest runs, and the names the docs give them: Suite.Name, Suite.*, a name cut
# short with an ellipsis, a suite of every target as Suite_*.
listing = subprocess.run(["ctest", "-N", "--test-dir", build], capture_output=True, text=True,
                         check=True).stdout
registered = re.findall(r"Test +#\d+: (\S+)", listing)
# A parameterised test's instance, Variants/FRAMES_OF_VARIANT.Name/avx2, is named without its
# prefix and its parameter.
plain = {re.sub(r"^[A-Za-z]+/", "", re.sub(r"/[A-Za-z0-9_]+$", "", name)) for name in registered}
TEST_NAME = re.compile(r"^[A-Z][A-Za-z0-9_*]*\.[A-Z*][A-Za-z0-9_*…]*$")


def registered_as(cited):
    pattern = re.escape(cited).replace(r"\*", "[A-Za-z0-9_]*").replace("…", "[A-Za-z0-9_]*")
    return any(re.fullmatch(pattern, name) for name in plain)


cited_tests = 0
for doc, text in texts.items():
    for token in code_spans(text):
        if TEST_NAME.match(token):
            cited_tests += 1
            if not registered_as(token):
                failures.append(f"{doc}: `{token}` is no test that ctest runs")
if cited_tests == 0:
    failures.append("no test is named in the docs, which the README's table does")


# The options each tool takes, from its usage; and every option that a command in the docs gives
# it, in code spans and code blocks.
def options_of(program):
    usage = subprocess.run([program, "--help"], capture_output=True, text=True)
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", usage.stdout + usage.stderr))


tools = {"capture": options_of(capture), "benchmark": options_of(benchmark)}
for doc, text in texts.items():
    lines = code_spans(text) + re.findall(r"```[a-z]*\n(.*?)```", text, re.S)
    for block in lines:
        # A command continued over lines with a backslash is one command.
        for command in block.replace("\\\n", " ").split("\n"):
            words = command.split()
            for at, word in enumerate(words):
                tool = os.path.basename(word)
                if tool not in tools or not (word.startswith(("build/", "tools/")) or "/" in word):
                    continue
                for option in words[at + 1:]:
                    if option in ("|", ">", "&&", ";", "#"):
                        break
                    if option.startswith("--") and option not in tools[tool]:
                        failures.append(f"{doc}: {tool} takes no option {option}: {command.strip()}")

for failure in failures:
    print("FAIL:", failure)
print(f"docs: {len(docs)} files read, {cited_tests} tests named, {len(failures)} failed")
sys.exit(1 if failures else 0)
