# A thin front to the CMake presets.
.PHONY: all packages run test sanitize bench compare roundtrip roundtrip-short fuzzers fuzz fuzz-replay lint format clean

all: packages
	cmake --preset release
	cmake --build --preset release

packages:
	@tools/install-packages

run: all
	build/release/bin/tavhost list examples/engine.atfx

test: all
	cmake --build --preset release --target tests
	ctest --preset release

sanitize: packages
	cmake --preset sanitize
	cmake --build --preset sanitize --target all tests
	ctest --preset sanitize

# `make bench ONLY=atfx` runs the comparisons whose names match.
bench: all
	cmake --build --preset release --target tvpbench
	build/release/bin/tvpbench --benchmark_filter='$(ONLY)'

# `make compare BASE=REV` runs REV and the tree on generated inputs and prints what differs, the kinds that lose
# first (COUNT=, ONLY=, SEED=, SIZE=, JOBS=). make answers 0 when nothing differs, 2 when something does or the
# comparison could not run; docs/compare.md tells them apart.
compare: packages
	tools/compare/compare --base '$(or $(BASE),HEAD)' $(if $(COUNT),--count $(COUNT)) $(if $(ONLY),--only $(ONLY)) \
		$(if $(SEED),--seed $(SEED)) $(if $(SIZE),--size $(SIZE)) $(if $(JOBS),--jobs $(JOBS))

# `make roundtrip REV=REV` holds one build (the tree's, REV's, or BUILD=FOLDER) to what it saves coming back
# (COUNT=, ONLY=, SEED=, SIZE=, JOBS=); `make roundtrip-short` checks the rules' own
# tests, then makes a short run of fixed seed and counts.
ROUNDTRIP = tools/roundtrip/roundtrip $(if $(REV),--rev '$(REV)') $(if $(BUILD),--build '$(BUILD)') \
	$(if $(ONLY),--only $(ONLY)) $(if $(SIZE),--size $(SIZE)) $(if $(JOBS),--jobs $(JOBS))

roundtrip: packages
	$(ROUNDTRIP) $(if $(COUNT),--count $(COUNT)) $(if $(SEED),--seed $(SEED))

roundtrip-short: packages
	python3 -m unittest discover -s tools/roundtrip
	python3 -m unittest discover -s tools/compare
	$(ROUNDTRIP) --count $(or $(COUNT),100) --seed $(or $(SEED),25)

fuzzers: packages
	cmake --preset fuzz
	cmake --build --preset fuzz

# `make fuzz SECONDS=600 ONLY=atf` sets the time for each target, and names the targets.
fuzz: fuzzers
	tools/fuzz $(or $(SECONDS),60) $(ONLY)

fuzz-replay: fuzzers
	tools/fuzz replay $(ONLY)

lint: all
	tools/lint

format:
	git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format -i

clean:
	rm -rf build
