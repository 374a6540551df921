#!/usr/bin/python3
"""The cohort table of workflow/scripts/recurrent_svs.py on small hand-written BEDPE files.

  recurrent_svs_test.py PATH/TO/recurrent_svs.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else None


def bedpe_line(chrom1, start1, chrom2, start2, strands, bin_size=50_000, probability=0.9):
    kind = "translocation" if chrom1 != chrom2 else {"+-": "deletion", "-+": "duplication"}.get(strands, "inversion")
    return "\t".join(str(v) for v in (chrom1, start1, start1 + bin_size, chrom2, start2, start2 + bin_size, "sv",
                                      0, strands[0], strands[1], kind, probability)) + "\n"


class RecurrentSvs(unittest.TestCase):
    def run_script(self, samples, *options):
        """Writes one BEDPE per sample ({name: text}) and returns the script's exit code, stderr and table rows."""
        with tempfile.TemporaryDirectory() as folder:
            arguments = []
            for name, text in samples.items():
                path = os.path.join(folder, f"{name}.bedpe")
                with open(path, "w") as bedpe:
                    bedpe.write(text)
                arguments.append(f"{name}={path}")
            table = os.path.join(folder, "recurrent.tsv")
            done = subprocess.run([sys.executable, SCRIPT, "--out", table, *options, *arguments],
                                  capture_output=True, text=True)
            rows = []
            if done.returncode == 0:
                with open(table) as out:
                    rows = [line.rstrip("\n").split("\t") for line in out]
            return done.returncode, done.stderr, rows

    def recurrent(self, samples, *options):
        code, error, rows = self.run_script(samples, *options)
        self.assertEqual(code, 0, error)
        self.assertEqual(rows[0], ["chrom1", "start1", "end1", "chrom2", "start2", "end2", "orientation", "type",
                                   "sample_count", "samples", "probabilities"])
        return rows[1:]

    def test_which_calls_name_one_junction(self):
        one = bedpe_line("chr1", 1_000_000, "chr2", 5_000_000, "+-")
        cases = [
            ("two bins apart at both ends", one, bedpe_line("chr1", 1_100_000, "chr2", 4_900_000, "+-"), True),
            ("three bins apart at one end", one, bedpe_line("chr1", 1_000_000, "chr2", 5_150_000, "+-"), False),
            ("other orientation", one, bedpe_line("chr1", 1_000_000, "chr2", 5_000_000, "++"), False),
            ("other chromosome", one, bedpe_line("chr1", 1_000_000, "chr3", 5_000_000, "+-"), False),
            ("ends written the other way round", one, bedpe_line("chr2", 5_000_000, "chr1", 1_000_000, "-+"), True),
            ("a 10 kb call within two bins of a 50 kb one", one,
             bedpe_line("chr1", 1_090_000, "chr2", 5_000_000, "+-", bin_size=10_000), True),
            ("two 10 kb calls nine bins apart", bedpe_line("chr1", 1_000_000, "chr2", 5_000_000, "+-", 10_000),
             bedpe_line("chr1", 1_090_000, "chr2", 5_000_000, "+-", bin_size=10_000), False),
        ]
        for name, first, second, recurs in cases:
            with self.subTest(name):
                rows = self.recurrent({"A": first, "B": second})
                self.assertEqual([row[9] for row in rows], ["A,B"] if recurs else [])

    def test_a_junction_called_twice_in_one_sample_does_not_recur(self):
        calls = bedpe_line("chr3", 2_000_000, "chr3", 9_000_000, "+-") + \
            bedpe_line("chr3", 2_010_000, "chr3", 9_000_000, "+-", bin_size=10_000)
        self.assertEqual(self.recurrent({"A": calls, "B": ""}), [])

    def test_row_spans_its_calls_and_names_carriers_in_sheet_order(self):
        # C links to A only through B: one junction in three samples.
        rows = self.recurrent({
            "C": bedpe_line("chr5", 3_200_000, "chr5", 7_000_000, "-+", probability=0.7),
            "A": "# a comment\n" + bedpe_line("chr5", 3_000_000, "chr5", 7_000_000, "-+", probability=0.6)
            + bedpe_line("chr5", 3_050_000, "chr5", 7_000_000, "-+", probability=0.8),
            "B": bedpe_line("chr5", 3_100_000, "chr5", 7_050_000, "-+", probability=0.95),
        })
        self.assertEqual(rows, [["chr5", "3000000", "3250000", "chr5", "7000000", "7100000", "-+", "duplication",
                                 "3", "C,A,B", "0.700,0.800,0.950"]])

    def test_rows_in_genome_order_with_bins_option(self):
        shared = bedpe_line("chr10", 500_000, "chr10", 900_000, "++") + \
            bedpe_line("chr2", 500_000, "chrX", 900_000, "--")
        near = bedpe_line("chr10", 650_000, "chr10", 900_000, "++") + \
            bedpe_line("chr2", 500_000, "chrX", 900_000, "--")
        self.assertEqual([row[0] for row in self.recurrent({"A": shared, "B": near})], ["chr2"])
        self.assertEqual([row[0] for row in self.recurrent({"A": shared, "B": near}, "--bins", "3")],
                         ["chr2", "chr10"])

    def test_bad_input_is_named(self):
        for name, text in [("too few fields", "chr1\t1\t2\tchr1\t5\t6\n"),
                           ("not a number", bedpe_line("chr1", 0, "chr1", 0, "+-").replace("\t0\t", "\tx\t", 1)),
                           ("unknown strand", bedpe_line("chr1", 0, "chr2", 0, "+."))]:
            with self.subTest(name):
                code, error, _ = self.run_script({"A": text})
                self.assertNotEqual(code, 0)
                self.assertIn("A.bedpe, line 1: not a BEDPE call", error)


if __name__ == "__main__":
    unittest.main()
