#!/usr/bin/env bash
# The game must build for a phone from the same sources: outside the platform layer
# (engine/platform), nothing opens files by itself or lists folders (assets go through SDL's
# file functions, engine/assets/AssetFile, which read the APK's packed assets on Android), nothing
# asks fontconfig for a font (the game carries its own), and nothing calls what only a desktop
# has (a shell, processes, POSIX headers). Comments are not code and are not looked at.
#
# Usage: scripts/check-portable.sh        (run by scripts/test.sh and by CTest)
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - <<'PY'
import pathlib, re, sys

FORBIDDEN = [
    (r"\bfopen\s*\(|std::[io]?fstream|#include\s*<fstream>", "opens a file itself"),
    (r"std::filesystem|#include\s*<filesystem>|\bopendir\s*\(|<dirent\.h>", "uses the file system"),
    (r"fontconfig|\bFc[A-Z]\w*\s*\(", "asks fontconfig"),
    (r"\bpopen\s*\(|(?<![\w:])system\s*\(|std::system\s*\(|\bfork\s*\(|\bexec[lv]p?e?\s*\(|<unistd\.h>",
     "runs processes or needs POSIX"),
    (r"(?<!SDL_)\bgetenv\s*\(", "reads the environment (use SDL_getenv)"),
]
# Desktop developer tools that are never part of the game on a phone, each with its reason.
ALLOWED = {
    "game/scenes/ContactSheet.cpp": "--contact-sheet walks the source art folder for the artists",
}

def code_of(text):
    # Drops comments and string contents, keeping line numbers.
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return [re.sub(r"//.*", "", line) for line in text.split("\n")]

found = 0
for root in ("engine", "game", "app"):
    for path in sorted(pathlib.Path(root).rglob("*")):
        name = path.as_posix()
        if path.suffix not in (".cpp", ".h") or name.startswith("engine/platform/") or name in ALLOWED:
            continue
        for number, line in enumerate(code_of(path.read_text(encoding="utf-8")), 1):
            for pattern, why in FORBIDDEN:
                if re.search(pattern, line):
                    print(f"check-portable: {name}:{number}: {why}: {line.strip()}", file=sys.stderr)
                    found += 1
if found:
    print("check-portable: the lines above would not work on a phone; read assets through "
          "engine/assets/AssetFile and the data folder through engine/platform", file=sys.stderr)
    sys.exit(1)
print("check-portable: passed")
PY
