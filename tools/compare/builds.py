"""The two builds that a comparison runs: an earlier commit, built in a worktree under build/, and the working tree."""

import dataclasses
import pathlib
import subprocess
import sys

PROGRAMS = ("tavhost", "tvpAtf")


@dataclasses.dataclass(frozen=True)
class Build:
    """A build folder with bin/ and lib/, as the release preset makes it."""

    name: str
    folder: pathlib.Path
    walker: pathlib.Path  # tavwalk is the tree's: an earlier commit may not have it

    @property
    def tavhost(self) -> pathlib.Path:
        return self.folder / "bin" / "tavhost"

    @property
    def library(self) -> pathlib.Path:
        return self.folder / "lib" / "libtvpAtf.so"

    def check(self) -> None:
        for path in (self.tavhost, self.library, self.walker):
            if not path.is_file():
                sys.exit(f"compare: {self.name}: {path} is missing")


def _run(command: list[str], cwd: pathlib.Path) -> None:
    print(f"compare: {' '.join(command)}  (in {cwd})", file=sys.stderr)
    # The table goes to standard output, so the build's account goes to standard error.
    if subprocess.run(command, cwd=cwd, stdout=sys.stderr).returncode != 0:
        sys.exit(f"compare: {' '.join(command)} failed")


def _build_release(source: pathlib.Path, targets: tuple[str, ...]) -> pathlib.Path:
    folder = source / "build" / "release"
    if not (folder / "build.ninja").is_file():
        _run(["cmake", "--preset", "release"], source)
    _run(["cmake", "--build", "--preset", "release", "--target", *targets], source)
    return folder


def resolve(repository: pathlib.Path, revision: str) -> str:
    """The full hash of `revision`, or exit with git's answer."""
    answer = subprocess.run(["git", "rev-parse", "--verify", "--quiet", f"{revision}^{{commit}}"], cwd=repository,
                            capture_output=True, text=True)
    if answer.returncode != 0:
        sys.exit(f"compare: {revision} names no commit")
    return answer.stdout.strip()


def build_revision(repository: pathlib.Path, commit: str, targets: tuple[str, ...] = PROGRAMS) -> pathlib.Path:
    """Builds `commit` in a detached worktree under build/compare/base/, which is kept for the next run."""
    worktree = repository / "build" / "compare" / "base" / commit
    if not (worktree / ".git").exists():
        worktree.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["git", "worktree", "prune"], cwd=repository, check=False)
        _run(["git", "worktree", "add", "--detach", str(worktree), commit], repository)
    return _build_release(worktree, targets)


def build_tree(repository: pathlib.Path) -> pathlib.Path:
    return _build_release(repository, PROGRAMS + ("tavwalk",))
