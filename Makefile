.PHONY: run test package bench shot fuzz
run test package bench shot fuzz:
	./dev.sh $@
