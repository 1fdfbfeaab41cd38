#!/usr/bin/env python3
"""The Windows runners' workflow, which cannot run here: it parses, builds the
kit with the test command's own scripts in Debian 12, and runs the kit's own
zip (this build's file name) on Windows Server 2022 and 2025, keeping report\\."""
import argparse
import fnmatch
import sys
import unittest

import yaml

ARGS = None


def load():
    with open(ARGS.workflow) as f:
        return yaml.safe_load(f)


def steps(job):
    return job.get("steps", [])


def texts(job):
    """Every run script and every path a step of the job names."""
    found = []
    for step in steps(job):
        found.append(step.get("run", ""))
        found.extend(str(step.get("with", {}).get("path", "")).split())
    return found


class WindowsKitWorkflow(unittest.TestCase):
    def setUp(self):
        self.workflow = load()
        self.jobs = self.workflow["jobs"]

    def test_builds_the_kit_in_debian_12_with_the_projects_own_script(self):
        build = self.jobs["build"]
        self.assertEqual("debian:12", build["container"])
        self.assertTrue(build["runs-on"].startswith("ubuntu"))
        self.assertIn("./scripts/package.sh", "\n".join(texts(build)))
        uploaded = [p for p in texts(build) if fnmatch.fnmatch("dist/" + ARGS.kit_zip, p)]
        self.assertEqual(1, len(uploaded), "no upload names dist/" + ARGS.kit_zip)

    def test_runs_the_kit_unattended_on_both_windows_and_keeps_the_report(self):
        run = self.jobs["run"]
        self.assertEqual("build", run["needs"])
        self.assertEqual(["windows-2022", "windows-2025"], run["strategy"]["matrix"]["os"])
        self.assertEqual("${{ matrix.os }}", run["runs-on"])
        scripts = "\n".join(texts(run))
        self.assertIn("run_tests.exe", scripts)
        self.assertIn("/unattended", scripts)
        self.assertIn("$LASTEXITCODE", scripts)
        # The zip it unpacks is the kit's, and the report is kept even when the run fails.
        patterns = [part.strip("'\"") for part in scripts.split() if "tests-win32.zip" in part]
        self.assertTrue(any(fnmatch.fnmatch(ARGS.kit_zip, p) for p in patterns), patterns)
        kept = [s for s in steps(run) if "report" in str(s.get("with", {}).get("path", ""))]
        self.assertEqual(1, len(kept))
        self.assertEqual("always()", kept[0]["if"])
        self.assertTrue(fnmatch.fnmatch(ARGS.kit_folder + "/report/", kept[0]["with"]["path"]))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for name in ("workflow", "kit-zip", "kit-folder"):
        parser.add_argument("--" + name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
