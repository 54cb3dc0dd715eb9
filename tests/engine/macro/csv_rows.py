# Prints each row of a code-page-932 CSV file as Python's csv module reads it: the number of
# fields, a tab, then the fields joined by tabs.
import csv
import sys

with open(sys.argv[1], encoding="cp932", newline="") as f:
    for row in csv.reader(f):
        print("\t".join([str(len(row))] + row))
