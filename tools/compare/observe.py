"""What a user sees of one case run by one build: each step's exit status, output and error output, and afterwards
every entry of the case folder and of the case's TMPDIR (its kind, whole mode and link count, link target and
content, logs decoded), and a dump of every data file that the steps made and did not load again themselves.

Masked, as they differ by nature: the time of saving that each format writes into its header, the elapsed time in a
reader log, the random part of a temporary name (in contents and in entry names), the line of the source that a
located message names (it moves with every edit), and the folders that the case ran in."""

import hashlib
import os
import pathlib
import re
import shutil
import stat
import subprocess
from collections.abc import Iterator

from builds import Build

STEP_SECONDS = 60
DATA_EXTENSIONS = (".atfx", ".xatf", ".atf", ".atm", ".stp", ".tsf")

# The random part of a temporary name: hexadecimal digits of one 64-bit number, without leading zeros.
_RANDOM_NAMES = [
    (re.compile(rb"~[0-9A-Fa-f]{1,16}\.tmp"), b"~(random).tmp"),
    (re.compile(rb"\.tvp-[0-9A-Za-z]{1,16}\.tmp"), b".tvp-(random).tmp"),
]
_MASKS = [
    (re.compile(rb"<export_date_time>[^<]*</export_date_time>"), b"<export_date_time>(time)</export_date_time>"),
    (re.compile(rb"^(// Written by .* on ).*?( ?\r?)$", re.M), rb"\1(time)\2"),
    (re.compile(rb"[A-Z][a-z]{2}, \d{1,2}\. [A-Z][a-z]{2} \d{4} / \d\d:\d\d:\d\d"), b"(time)"),
    (re.compile(rb"^ \d+\.\d+ ", re.M), b" (elapsed) "),
    *_RANDOM_NAMES,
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


def _entries(folder: pathlib.Path) -> list[str]:
    """The relative paths of everything under `folder`, in order."""
    return sorted(path.relative_to(folder).as_posix() for path in folder.rglob("*"))


def _describe(path: pathlib.Path, name: str) -> bytes:
    """What the entry is, its whole mode and its link count, then its target or content.

    A file's content follows a line break; logs are decoded to UTF-8."""
    status = os.lstat(path)
    head = f"mode {stat.filemode(status.st_mode)}, links {status.st_nlink}".encode()
    if stat.S_ISLNK(status.st_mode):
        return b"link, " + head + b", to " + os.fsencode(os.readlink(path))
    if stat.S_ISDIR(status.st_mode):
        return b"folder, " + head
    if not stat.S_ISREG(status.st_mode):
        return b"special, " + head
    data = path.read_bytes()
    return b"file, " + head + b"\n" + (decode_log(data) if name.endswith((".log", ".readerlog")) else data)


def snapshot(folder: pathlib.Path) -> dict[str, bytes]:
    """Each entry of the folder by its relative path: what it is, its mode, and its content."""
    return {name: _describe(folder / name, name) for name in _entries(folder)}


def masked_names(folder: pathlib.Path, names: list[str]) -> dict[str, str]:
    """Each entry's name with the random part of a temporary name masked. Where two names become one, they are
    told apart by the order of their contents, so that the same stray files of two runs read alike."""
    masked = {name: os.fsdecode(_mask_name(os.fsencode(name))) for name in names}
    alike: dict[str, list[str]] = {}
    for name, label in masked.items():
        alike.setdefault(label, []).append(name)
    for label, group in alike.items():
        if len(group) > 1:
            group.sort(key=lambda name: hashlib.sha256(_describe(folder / name, name)).digest())
            for number, name in enumerate(group[1:], 2):
                masked[name] = label.replace("(random)", f"(random {number})")
    return masked


def _mask_name(name: bytes) -> bytes:
    for pattern, replacement in _RANDOM_NAMES:
        name = pattern.sub(replacement, name)
    return name


def _loaded_later(name: str, made_at: int, steps: list[list[str]]) -> bool:
    return any(step[1] in ("dump", "list", "walk") and name in step[2:] for step in steps[made_at:])


def _reload_options(made_by: list[str]) -> list[str]:
    """A saved file is loaded again with the options that tell how to read it."""
    return [option for option in made_by[3:] if option.startswith(("expfile=", "timeformat="))]


def observations(steps: list[list[str]], build: Build, folder: pathlib.Path,
                 temporary: pathlib.Path) -> Iterator[tuple[str, bytes]]:
    """Runs the steps in `folder` with `temporary` as TMPDIR, which starts empty, and yields every observation, one
    at a time, by a name that says where it comes from: `step N: tavhost dump stdout`, `file NAME`, `reload NAME
    exit`, `tmpdir NAME`. Entries are named with the random part of a temporary name masked."""
    prepare(temporary)
    folders = {os.fsencode(folder): b"(case)", os.fsencode(temporary): b"(tmp)"}
    before = set(_entries(folder))

    def record(label: str, step: list[str]) -> Iterator[tuple[str, bytes]]:
        status, out, err = run_step(step, build, folder, temporary)
        yield f"{label} exit", status
        yield f"{label} stdout", mask(out, folders)
        yield f"{label} stderr", mask(err, folders)

    made_by: dict[str, int] = {}
    for number, step in enumerate(steps, 1):
        yield from record(f"step {number}: {' '.join(step[:2])}", step)
        for name in _entries(folder):
            made_by.setdefault(name, number)
    after = _entries(folder)
    labels = masked_names(folder, after)
    for name in after:
        yield f"file {labels[name]}", mask(_describe(folder / name, name), folders)
    for name in after:
        made_at = made_by.get(name, len(steps))
        if name not in before and name.endswith(DATA_EXTENSIONS) and not _loaded_later(name, made_at, steps):
            options = _reload_options(steps[made_at - 1]) if made_at else []
            yield from record(f"reload {labels[name]}", ["tavhost", "dump", name, "logfile=", *options])
    left = _entries(temporary)
    labels = masked_names(temporary, left)
    for name in left:
        yield f"tmpdir {labels[name]}", mask(_describe(temporary / name, name), folders)


def observe(steps: list[list[str]], build: Build, folder: pathlib.Path, temporary: pathlib.Path) -> dict[str, bytes]:
    """Runs the steps in `folder` and answers every observation by a name that says where it comes from."""
    return dict(observations(steps, build, folder, temporary))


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
