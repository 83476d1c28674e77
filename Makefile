# Thin wrapper over scripts/: `make run` plays, `make test` checks everything.
.PHONY: run test build bench fuzz clean

run:
	scripts/run $(ARGS)

test:
	scripts/test

build:
	scripts/setup && scripts/build release

bench:
	scripts/setup && scripts/build release && scripts/bench

fuzz:
	scripts/setup && scripts/fuzz

clean:
	rm -rf build
