# A thin front to the CMake presets.
.PHONY: all packages test sanitize lint format clean

all: packages
	cmake --preset release
	cmake --build --preset release

packages:
	@tools/install-packages

test: all
	cmake --build --preset release --target tests
	ctest --preset release

sanitize: packages
	cmake --preset sanitize
	cmake --build --preset sanitize --target all tests
	ctest --preset sanitize

lint: all
	tools/lint

format:
	git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format -i

clean:
	rm -rf build
