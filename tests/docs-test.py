#!/usr/bin/env python3
"""The docs say only what is so, as far as a program can tell: in README.md and docs/, every path in
backticks names a file or folder of the tree, or a file that the build scripts write, every test
named is one that ctest runs, and every option given to the capture tool or the benchmark is one
that it takes; each number that the docs give of a limit is the one in the code; the lines that
the loader prints are in the docs and the manual page; the packages that setup.md says the demo
command installs are those that it installs; and the tree is laid out as the README says.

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



def read(path):
    return open(os.path.join(source, path), encoding="utf-8").read()


# Each number a doc gives of a limit, and where the code sets it: the doc's words, with the number
# caught, and the code's.
NUMBER_WORDS = {"a million": "1000000", "1 GiB": "1073741824"}
limits = [
    ("docs/running.md", r"N from 1 to (\d+)", "src/program/screen.h", r"kLargestScale = (\d+)"),
    ("docs/running.md", r"multiple of 320 x 240, up to (\d+)", "src/program/screen.h",
     r"kLargestWindowScale = (\d+)"),
    ("docs/running.md", r"in its first (\d+) flips", "src/program/pacer.cpp", r"kWatched = (\d+)"),
    ("docs/running.md", r"at (\d+) frames a second", "src/program/program.cpp",
     r"kFramesPerSecond = (\d+)"),
    ("docs/running.md", r"terminal of up\s+to (a million) characters", "src/desktop/system.cpp",
     r"kLargestTerminal = (\d+ \* \d+)"),
    ("docs/web.md", r"up to (1 GiB)", "src/web/CMakeLists.txt", r"-sMAXIMUM_MEMORY=(\d+)"),
]
for doc, doc_words, code, code_words in limits:
    said, set_ = re.search(doc_words, read(doc)), re.search(code_words, read(code))
    if not said or not set_:
        failures.append(f"{doc} or {code} no longer gives the limit {doc_words!r}")
        continue
    said_value = NUMBER_WORDS.get(said.group(1), said.group(1))
    set_value = str(eval(set_.group(1), {}))  # a product of whole numbers at most
    if said_value != set_value:
        failures.append(f"{doc} says {said.group(0)!r}, and {code} sets {set_.group(0)!r}")

# The loader's lines, which a person meets, in the docs that say what they mean.
loader_lines = set(re.findall(r'"(Couldn\'t [a-z]+) %s', read("src/audio/play_sound.cpp")))
if len(loader_lines) < 2:
    failures.append("src/audio/play_sound.cpp prints no \"Couldn't load\" or \"Couldn't convert\"")
for line in sorted(loader_lines):
    for doc in ("docs/running.md", "packaging/raydemo.6"):
        if line not in read(doc).replace("\\(dq", ""):
            failures.append(f"{doc} never says what \"{line} FILE\" means")

# What setup.md says the demo command installs, against the demo group of install-deps.sh.
group = re.search(r"^demo=\(([^)]*)\)", read("tools/install-deps.sh"), re.M).group(1).split()
demo_row = next(line for line in read("docs/setup.md").splitlines()
                if line.startswith("| `bash tools/run-demo.sh`"))
for package in re.findall(r"`([a-z0-9][a-z0-9.+-]*)`", demo_row.split("|")[2]):
    if package not in group:
        failures.append(f"docs/setup.md says the demo command installs {package}, which "
                        "tools/install-deps.sh's demo group does not hold")

# The layout that the README gives: every CMake file says in its first line what it holds, and
# C++ sources are named with underscores.
for path in tracked:
    name = os.path.basename(path)
    if name == "CMakeLists.txt" or name.endswith(".cmake"):
        if not read(path).startswith("# "):
            failures.append(f"{path} does not say in its first line what it holds")
    if name.endswith((".cpp", ".h")) and "-" in name and not path.startswith("src/web/sdl12"):
        failures.append(f"{path}: a C++ source named with a hyphen")

for failure in failures:
    print("FAIL:", failure)
print(f"docs: {len(docs)} files read, {cited_tests} tests named, {len(failures)} failed")
sys.exit(1 if failures else 0)
