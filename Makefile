# Front door: `make run` runs Velto on the default machine, `make test` runs every test.
BUILD     ?= build
SAN_BUILD ?= build-san
MACHINE   ?= machines/portable
OUT       ?= $(BUILD)/run
UNTIL     ?= 30
JOBS      ?= $(shell nproc)

.PHONY: all packages build build-run build-san run test test-plain test-san clean format

all: build

# Installs the Debian packages a fresh machine lacks (nothing when all are there).
packages:
	bash .ci/install-packages

$(BUILD)/Makefile: | packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SAN_BUILD)/Makefile: | packages
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON

build: packages $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Only what a run needs: the emulator, its helpers and the tool bundle.
build-run: packages $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target tesk gatewayd tdfpack velto_bundle

build-san: packages $(SAN_BUILD)/Makefile
	cmake --build $(SAN_BUILD) -j $(JOBS)

run: build-run
	$(BUILD)/tesk run --tool $(BUILD)/bundle/Velto.dmod --machine $(MACHINE) --out $(OUT) --until $(UNTIL)

test: test-plain test-san

test-plain: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-san: build-san
	ctest --test-dir $(SAN_BUILD) -j $(JOBS) --output-on-failure

format:
	find Common Velto Host tests -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
