.PHONY: run test bench shot fuzz
run test bench shot fuzz:
	./dev.sh $@
