// What the kit's runner reads from the programs it runs and what it writes
// into its report: plain text in and out (UTF-8), no Windows calls, so that the
// host build tests it too.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kit {

enum class Verdict { kPassed, kFailed, kNotRun };

struct CaseResult {
    std::string group;  // conformance, platform_win32, scenario or kit
    std::string name;   // unique in the report
    Verdict verdict = Verdict::kFailed;
    std::string detail;              // failed: what was expected and seen; not run: why
    std::vector<std::string> notes;  // parts of a passed case that were left out, and why
    double seconds = 0;
};

// A row of the driver's --list: a scenario and the target bits it is played against.
struct ScenarioRow {
    std::string name;
    std::vector<int> bits;
};

using Fact = std::pair<std::string, std::string>;

// The driver's --list output, `<name>\t<bits>` per line, bits "32", "64" or "32,64".
// False, with the offending line in `error`, when a line does not read so.
bool ParseScenarioList(const std::string& text, std::vector<ScenarioRow>* rows, std::string* error);

// The driver's --facts output, `key: value` per line, in its order.
std::vector<Fact> ParseFacts(const std::string& text);
// The value of `key`, or an empty text.
std::string FactValue(const std::vector<Fact>& facts, const std::string& key);

// The exit codes of a scenario run.
constexpr unsigned long kDriverPassed = 0;
constexpr unsigned long kDriverFailed = 1;
constexpr unsigned long kDriverNotRun = 3;

// One scenario run's result from the driver's output and exit code: its last
// line says PASS, FAIL or NOT RUN for the scenario, and the exit code must say
// the same. NOT CHECKED lines become notes.
CaseResult ScenarioVerdict(const std::string& caseName, const std::string& scenario,
                           const std::string& output, unsigned long exitCode);

// The tests a GoogleTest program lists (--gtest_list_tests), as Suite.Test.
std::vector<std::string> ParseGoogleTestList(const std::string& text);

// One case per test of a GoogleTest XML report (--gtest_output=xml:), named
// `prefix.Suite.Test`: passed, failed with its messages, skipped with its reason.
// False, with `error`, when the file holds no test at all.
bool ParseGoogleTestXml(const std::string& xml, const std::string& prefix,
                        std::vector<CaseResult>* cases, std::string* error);

// Lines joined into one, each trimmed, joined by a space.
std::string OneLine(const std::string& text);

std::string XmlEscape(const std::string& text);
std::string XmlUnescape(const std::string& text);

struct Counts {
    int passed = 0;
    int failed = 0;
    int notRun = 0;
};
Counts Count(const std::vector<CaseResult>& cases);

// report.txt: the facts, one line per case (with its notes beneath), then the
// counts. CR LF line ends.
std::string ReportText(const std::vector<Fact>& facts, const std::vector<CaseResult>& cases);
// The same as a JUnit XML file: one testsuite per group, the facts as properties.
std::string JUnitXml(const std::vector<Fact>& facts, const std::vector<CaseResult>& cases);

}  // namespace kit
