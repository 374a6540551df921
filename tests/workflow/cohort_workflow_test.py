#!/usr/bin/python3
"""Runs the cohort workflow with `snakemake --cores 2` on the two simulated samples of tests/data/workflow and
checks each sample's lists and the cohort table: the translocation planted in both samples recurs, the one
planted in sample A only does not.

  cohort_workflow_test.py REPOSITORY CORVEX_SCAN
"""
import csv
import os
import subprocess
import sys
import tempfile
import unittest

REPOSITORY, SCAN = sys.argv.pop(1), sys.argv.pop(1)
DATA = os.path.join(REPOSITORY, "tests", "data", "workflow")
BIN = 50_000
SHARED = ("chr1", 3_000_000, "chr2", 5_000_000)
PRIVATE = ("chr3", 2_000_000, "chr4", 6_000_000)


def read_tsv(path, header=False):
    with open(path, newline="") as table:
        rows = list(csv.reader(table, delimiter="\t"))
    return (rows[0], rows[1:]) if header else rows


def near(chrom1, start1, chrom2, start2, junction):
    """Whether the ends lie within two bins of the planted junction."""
    return ((chrom1, chrom2) == (junction[0], junction[2]) and abs(int(start1) - junction[1]) <= 2 * BIN
            and abs(int(start2) - junction[3]) <= 2 * BIN)


class CohortWorkflow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        work = cls.folder.name
        with open(os.path.join(work, "samples.tsv"), "w") as sheet:
            sheet.write("sample\tpath\n")
            for name in ("A", "B"):
                sheet.write(f"{name}\t{os.path.join(DATA, f'sample_{name.lower()}.cool')}\n")
        with open(os.path.join(work, "config.yaml"), "w") as config:
            config.write(f"resolutions: [{BIN}]\ngroups: 3\nthreads: 1\ncorvex_scan: {SCAN}\n"
                         f"models: {os.path.join(REPOSITORY, 'models')}\n")
        cls.snakemake = subprocess.run(["snakemake", "--cores", "2", "--snakefile", os.path.join(REPOSITORY, "workflow",
                                  "Snakefile"), "--configfile", "config.yaml", "--directory", work],
                                 cwd=work, capture_output=True, text=True, env=dict(os.environ, HOME=work))
        cls.results = os.path.join(work, "results")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def setUp(self):
        self.assertEqual(self.snakemake.returncode, 0, self.snakemake.stdout + self.snakemake.stderr)

    def test_each_sample_lists_its_planted_junctions(self):
        for sample, planted, absent in (("A", [SHARED, PRIVATE], []), ("B", [SHARED], [PRIVATE])):
            with self.subTest(sample):
                calls = read_tsv(os.path.join(self.results, sample, f"{sample}.bedpe"))
                self.assertTrue(calls)
                for call in calls:
                    self.assertEqual(len(call), 12, call)
                    self.assertEqual(int(call[2]) - int(call[1]), BIN)
                for junction in planted:
                    found = [c for c in calls if near(c[0], c[1], c[3], c[4], junction)]
                    self.assertTrue(found, junction)
                    self.assertEqual({c[10] for c in found}, {"translocation"})
                for junction in absent:
                    self.assertFalse(any(near(c[0], c[1], c[3], c[4], junction) for c in calls), junction)
                sv_list = read_tsv(os.path.join(self.results, sample, f"{sample}.sv_list.txt"))
                self.assertEqual(sorted((c[0], c[3], c[8] + c[9], c[1], c[4]) for c in calls),
                                 sorted(tuple(line[:5]) for line in sv_list))

    def test_cohort_table_lists_the_shared_junction_not_the_private_one(self):
        header, rows = read_tsv(os.path.join(self.results, "cohort", "recurrent_svs.tsv"), header=True)
        self.assertEqual(header[:6] + header[8:10], ["chrom1", "start1", "end1", "chrom2", "start2", "end2",
                                                     "sample_count", "samples"])
        shared = [row for row in rows if near(row[0], row[1], row[3], row[4], SHARED)]
        self.assertTrue(shared, rows)
        self.assertEqual({tuple(row[8:10]) for row in shared}, {("2", "A,B")})
        self.assertFalse([row for row in rows if near(row[0], row[1], row[3], row[4], PRIVATE)], rows)


class SampleSheet(unittest.TestCase):
    def test_bad_sheets_are_refused_with_the_reason(self):
        cases = [
            ("no path column", "sample\tfile\nA\ta.cool\n", "the header must name the columns 'sample' and 'path'"),
            ("a name twice", "sample\tpath\nA\ta.cool\nA\tb.cool\n", "line 3: the sample 'A' is listed twice"),
            ("a slash in a name", "sample\tpath\nx/y\ta.cool\n", "line 2: the sample name 'x/y' may hold only"),
            ("no path", "sample\tpath\nA\t\n", "line 2: the sample 'A' has no path"),
            ("no sample", "sample\tpath\n", "lists no sample"),
        ]
        for name, sheet, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as work:
                with open(os.path.join(work, "samples.tsv"), "w") as out:
                    out.write(sheet)
                done = subprocess.run(["snakemake", "--cores", "1", "--dry-run", "--snakefile",
                                       os.path.join(REPOSITORY, "workflow", "Snakefile"), "--directory", work],
                                      cwd=work, capture_output=True, text=True, env=dict(os.environ, HOME=work))
                self.assertNotEqual(done.returncode, 0)
                self.assertIn("Sample sheet samples.tsv", done.stdout + done.stderr)
                self.assertIn(message, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
