"""What a user sees of one case run by one build: each step's exit status, output and error output, and afterwards
every file of the case folder (its kind, owner's write bit, link target and content, logs decoded), and a dump of
every data file that the steps made and did not load again themselves.

Masked, as they differ by nature: the time of saving that each format writes into its header, the elapsed time in a
reader log, the random part of a temporary name, the line of the source that a located message names (it moves with
every edit), and the folder that the case ran in."""

import os
import pathlib
import re
import shutil
import subprocess

from builds import Build

STEP_SECONDS = 60
DATA_EXTENSIONS = (".atfx", ".xatf", ".atf", ".atm", ".stp", ".tsf")

_MASKS = [
    (re.compile(rb"<export_date_time>[^<]*</export_date_time>"), b"<export_date_time>(time)</export_date_time>"),
    (re.compile(rb"^(// Written by .* on ).*?( ?\r?)$", re.M), rb"\1(time)\2"),
    (re.compile(rb"[A-Z][a-z]{2}, \d{1,2}\. [A-Z][a-z]{2} \d{4} / \d\d:\d\d:\d\d"), b"(time)"),
    (re.compile(rb"^ \d+\.\d+ ", re.M), b" (elapsed) "),
    (re.compile(rb"~[0-9A-Fa-f]{16}\.tmp"), b"~(random).tmp"),
    (re.compile(rb"\.tvp-[0-9A-Za-z]+\.tmp"), b".tvp-(random).tmp"),
    (re.compile(rb"\b([A-Za-z_]\w*)\(\d+\)(: (?:ERROR|Warning|WARNING))"), rb"\1(line)\2"),
]


def mask(data: bytes, folders: dict[bytes, bytes]) -> bytes:
    for folder, name in folders.items():
        data = data.replace(folder, name)
    for pattern, replacement in _MASKS:
        data = pattern.sub(replacement, data)
    return data


def decode_log(data: bytes) -> bytes:
    """The plugin's log is UTF-16 with a byte order mark; the reader log is 8-bit. Both become UTF-8."""
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        return data.decode("utf-16", errors="backslashreplace").encode()
    return data


def _program(step: list[str], build: Build) -> list[str]:
    if step[0] == "tavhost":
        return [str(build.tavhost), *step[1:]]
    if step[0] == "tavwalk":
        return [str(build.walker), "--plugin", str(build.library), *step[1:]]
    raise ValueError(f"a step must start with tavhost or tavwalk: {step}")


def _environment(temporary: pathlib.Path) -> dict[str, str]:
    keep = {name: os.environ[name] for name in ("PATH", "HOME", "USER") if name in os.environ}
    return keep | {"TMPDIR": str(temporary), "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "UTC"}


def run_step(step: list[str], build: Build, folder: pathlib.Path, temporary: pathlib.Path) -> tuple[bytes, bytes, bytes]:
    try:
        done = subprocess.run(_program(step, build), cwd=folder, env=_environment(temporary), capture_output=True,
                              timeout=STEP_SECONDS, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired as timeout:
        return b"timeout", timeout.stdout or b"", timeout.stderr or b""
    return str(done.returncode).encode(), done.stdout, done.stderr


def snapshot(folder: pathlib.Path) -> dict[str, bytes]:
    """Each entry of the folder by its relative path: what it is, and its content."""
    entries = {}
    for path in sorted(folder.rglob("*")):
        name = path.relative_to(folder).as_posix()
        if path.is_symlink():
            entries[name] = b"link to " + os.fsencode(os.readlink(path))
        elif path.is_dir():
            entries[name] = b"folder" + (b"" if os.stat(path).st_mode & 0o200 else b", read-only")
        else:
            head = b"file" + (b"" if os.stat(path).st_mode & 0o200 else b", read-only") + b"\n"
            data = path.read_bytes()
            entries[name] = head + (decode_log(data) if name.endswith((".log", ".readerlog")) else data)
    return entries


def _loaded_later(name: str, made_at: int, steps: list[list[str]]) -> bool:
    return any(step[1] in ("dump", "list", "walk") and name in step[2:] for step in steps[made_at:])


def _reload_options(made_by: list[str]) -> list[str]:
    """A saved file is loaded again with the options that tell how to read it."""
    return [option for option in made_by[3:] if option.startswith(("expfile=", "timeformat="))]


def observe(steps: list[list[str]], build: Build, folder: pathlib.Path, temporary: pathlib.Path) -> dict[str, bytes]:
    """Runs the steps in `folder` and answers every observation by a name that says where it comes from."""
    temporary.mkdir(parents=True, exist_ok=True)
    folders = {os.fsencode(folder): b"(case)", os.fsencode(temporary): b"(tmp)"}
    before = set(snapshot(folder))
    seen: dict[str, bytes] = {}

    def record(label: str, step: list[str]) -> None:
        status, out, err = run_step(step, build, folder, temporary)
        seen[f"{label} exit"] = status
        seen[f"{label} stdout"] = mask(out, folders)
        seen[f"{label} stderr"] = mask(err, folders)

    made_by: dict[str, int] = {}
    for number, step in enumerate(steps, 1):
        record(f"step {number}: {' '.join(step[:2])}", step)
        for path in folder.rglob("*"):
            made_by.setdefault(path.relative_to(folder).as_posix(), number)
    after = snapshot(folder)
    for name, content in after.items():
        seen[f"file {name}"] = mask(content, folders)
    for name in sorted(set(after) - before):
        made_at = made_by.get(name, len(steps))
        if name.endswith(DATA_EXTENSIONS) and not _loaded_later(name, made_at, steps):
            options = _reload_options(steps[made_at - 1]) if made_at else []
            record(f"reload {name}", ["tavhost", "dump", name, "logfile=", *options])
    return seen


def remove(folder: pathlib.Path) -> None:
    """Removes a folder that a case made, read-only parts included."""
    if not folder.exists():
        return
    for path in folder.rglob("*"):
        if not path.is_symlink():
            path.chmod(0o755 if path.is_dir() else 0o644)
    shutil.rmtree(folder)


def prepare(folder: pathlib.Path) -> None:
    remove(folder)
    folder.mkdir(parents=True)
