// What the kit's runner makes of the driver's and GoogleTest's output, and
// what its report says.
#include "tests/kit/kit_results.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(ScenarioList, ReadsEachRowsBitsAndRejectsAnyOtherLine) {
    std::vector<ScenarioRow> rows;
    std::string error;
    ASSERT_TRUE(
        ParseScenarioList("capture\t32,64\r\nabout\t32\n\nhigh_handles\t64\n", &rows, &error))
        << error;
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("capture", rows[0].name);
    EXPECT_EQ((std::vector<int>{32, 64}), rows[0].bits);
    EXPECT_EQ((std::vector<int>{32}), rows[1].bits);
    EXPECT_EQ((std::vector<int>{64}), rows[2].bits);

    for (const char* bad : {"capture 32", "capture\t16", "capture\t64,32", "\t32", "a b\t32", ""}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(ParseScenarioList(bad, &rows, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Facts, KeepTheDriversOrderAndValues) {
    std::vector<Fact> facts =
        ParseFacts("windows: 10.0.19045\r\nwine: none\r\nnot a fact\r\nscreen: 1920x1080\r\n");
    ASSERT_EQ(3u, facts.size());
    EXPECT_EQ(Fact("windows", "10.0.19045"), facts[0]);
    EXPECT_EQ("none", FactValue(facts, "wine"));
    EXPECT_EQ("1920x1080", FactValue(facts, "screen"));
    EXPECT_EQ("", FactValue(facts, "system-dpi"));
}

// The last line and the exit code must say the same; anything else is a failure.
TEST(ScenarioVerdict, TheLastLineAndTheExitCodeDecideTogether) {
    struct Row {
        const char* output;
        unsigned long exitCode;
        Verdict verdict;
        const char* detail;  // a part of the detail; "" for none
    };
    const Row rows[] = {
        {"step 1: start\r\nPASS tray\r\n", kDriverPassed, Verdict::kPassed, ""},
        {"FAIL tray: expected 1 icon, seen 0\n", kDriverFailed, Verdict::kFailed,
         "expected 1 icon, seen 0"},
        {"NOT RUN tray: 32-bit Windows\n", kDriverNotRun, Verdict::kNotRun, "32-bit Windows"},
        // Disagreements and other ends.
        {"PASS tray\n", kDriverFailed, Verdict::kFailed, "seen exit code 1"},
        {"FAIL tray: x\n", kDriverPassed, Verdict::kFailed, "seen exit code 0"},
        {"PASS tray\nmore\n", kDriverPassed, Verdict::kFailed, "\"more\""},
        {"PASS tray_two\n", kDriverPassed, Verdict::kFailed, "PASS tray_two"},
        {"", 0xC0000005, Verdict::kFailed, "3221225477"},
        {"NOT RUN tray:\n", kDriverNotRun, Verdict::kNotRun, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        CaseResult result =
            ScenarioVerdict("scenario.tray.target32", "tray", row.output, row.exitCode);
        EXPECT_EQ("scenario.tray.target32", result.name);
        EXPECT_EQ(row.verdict, result.verdict);
        EXPECT_NE(std::string::npos, result.detail.find(row.detail)) << result.detail;
    }
    // A reason left empty stays empty: the report shows it so.
    EXPECT_EQ("", ScenarioVerdict("n", "tray", "NOT RUN tray: \n", kDriverNotRun).detail);
}

TEST(ScenarioVerdict, NotCheckedLinesGoWithAPassOnly) {
    const std::string output =
        "NOT CHECKED: the banner's address, no browser stand-in\nstep 2\nPASS about\n";
    CaseResult passed = ScenarioVerdict("a", "about", output, kDriverPassed);
    ASSERT_EQ(1u, passed.notes.size());
    EXPECT_EQ("NOT CHECKED: the banner's address, no browser stand-in", passed.notes[0]);
    CaseResult failed = ScenarioVerdict("a", "about", output, kDriverFailed);
    EXPECT_TRUE(failed.notes.empty());
}

const char kGoogleTestXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="4" failures="1" disabled="1" errors="0" time="0.5" name="AllTests">
  <testsuite name="Tray" tests="4" failures="1" disabled="1" skipped="1" errors="0" time="0.5">
    <testcase name="Adds" file="shell_test.cpp" line="10" status="run" result="completed" time="0.25" classname="Tray" />
    <testcase name="Removes" file="shell_test.cpp" line="20" status="run" result="completed" time="0.1" classname="Tray">
      <failure message="shell_test.cpp:25&#x0A;Expected equality of these values:&#x0A;  1&#x0A;  count &amp; &quot;more&quot; &lt;x&gt;" type=""><![CDATA[shell_test.cpp:25
Expected equality]]></failure>
      <failure message="second" type=""/>
    </testcase>
    <testcase name="Balloon" file="shell_test.cpp" line="30" status="run" result="skipped" time="0" classname="Tray">
      <skipped message="shell_test.cpp:31&#x0A;a known Wine difference: &#x3042;"><![CDATA[]]></skipped>
    </testcase>
    <testcase name="DISABLED_Old" file="shell_test.cpp" line="40" status="notrun" result="suppressed" time="0" classname="Tray" />
  </testsuite>
</testsuites>
)";

TEST(GoogleTestXml, EachTestIsACaseWithItsMessageOrReason) {
    std::vector<CaseResult> cases;
    std::string error;
    ASSERT_TRUE(ParseGoogleTestXml(kGoogleTestXml, "conformance", &cases, &error)) << error;
    ASSERT_EQ(4u, cases.size());
    EXPECT_EQ("conformance.Tray.Adds", cases[0].name);
    EXPECT_EQ(Verdict::kPassed, cases[0].verdict);
    EXPECT_DOUBLE_EQ(0.25, cases[0].seconds);

    EXPECT_EQ(Verdict::kFailed, cases[1].verdict);
    EXPECT_EQ(
        "shell_test.cpp:25 Expected equality of these values: 1 count & \"more\" <x> / second",
        cases[1].detail);

    EXPECT_EQ(Verdict::kNotRun, cases[2].verdict);
    // The place of the skip is left out; U+3042 comes out as UTF-8.
    EXPECT_EQ("a known Wine difference: \xE3\x81\x82", cases[2].detail);

    EXPECT_EQ(Verdict::kNotRun, cases[3].verdict);
    EXPECT_EQ("disabled in the suite", cases[3].detail);
    for (const CaseResult& c : cases) EXPECT_EQ("conformance", c.group);
}

TEST(GoogleTestList, SuiteAndTestNamesWithoutTheirNotes) {
    EXPECT_EQ((std::vector<std::string>{"WindowsTest.Creation", "WindowsTest.Destroy",
                                        "Sizes/ListTest.Heights/0", "Sizes/ListTest.Heights/1"}),
              ParseGoogleTestList("Running main() from gtest_main.cc\r\n"
                                  "WindowsTest.\r\n"
                                  "  Creation\r\n"
                                  "  Destroy\r\n"
                                  "Sizes/ListTest.  # TypeParam = int\r\n"
                                  "  Heights/0  # GetParam() = 1\r\n"
                                  "  Heights/1  # GetParam() = 2\r\n"));
    EXPECT_TRUE(ParseGoogleTestList("Running main() from gtest_main.cc\n  Orphan\n").empty());
}

TEST(GoogleTestXml, AFileWithoutTestsIsAnError) {
    std::vector<CaseResult> cases;
    std::string error;
    for (const char* xml :
         {"", "<?xml version=\"1.0\"?><testsuites tests=\"0\"></testsuites>", "not xml at all"}) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(ParseGoogleTestXml(xml, "p", &cases, &error));
        EXPECT_TRUE(cases.empty());
    }
}

TEST(Xml, EscapedTextReadsBackAsItWas) {
    const std::string text = "a<b>&\"c'\td\ne \xE3\x81\x82";
    const std::string escaped = XmlEscape(text);
    EXPECT_EQ(std::string::npos, escaped.find_first_of("<>\"'\t\n"));
    EXPECT_EQ(text, XmlUnescape(escaped));
    // A control character XML cannot hold is replaced, not written raw.
    EXPECT_EQ("a?b", XmlEscape("a\x01"
                               "b"));
    // What is no entity stays as it is.
    EXPECT_EQ("&unknown; & &#xZZ;", XmlUnescape("&unknown; & &#xZZ;"));
}

std::vector<CaseResult> SomeCases() {
    CaseResult passed{"scenario", "scenario.about.target32", Verdict::kPassed,
                      "",         {"NOT CHECKED: x"},        1.5};
    CaseResult failed{
        "conformance", "conformance.Tray.Removes", Verdict::kFailed, "expected 1, seen 0", {}, 0.1};
    CaseResult notRun{
        "scenario", "scenario.high_handles.target64", Verdict::kNotRun, "32-bit Windows", {}, 0};
    return {passed, failed, notRun};
}

TEST(Report, FactsFirstThenOneLinePerCaseThenTheCounts) {
    const std::string text = ReportText({{"windows", "10.0.26100"}, {"wine", "none"}}, SomeCases());
    EXPECT_EQ(
        "Mikazuki test kit report\r\n"
        "windows: 10.0.26100\r\n"
        "wine: none\r\n"
        "\r\n"
        "scenario.about.target32: passed\r\n"
        "    NOT CHECKED: x\r\n"
        "conformance.Tray.Removes: failed: expected 1, seen 0\r\n"
        "scenario.high_handles.target64: not run: 32-bit Windows\r\n"
        "\r\n"
        "1 passed, 1 failed, 1 not run\r\n",
        text);
}

TEST(Report, JUnitHasOneSuitePerGroupWithItsCounts) {
    const std::string xml = JUnitXml({{"wine", "8.0"}}, SomeCases());
    EXPECT_NE(
        std::string::npos,
        xml.find("<testsuites name=\"mikazuki-kit\" tests=\"3\" failures=\"1\" skipped=\"1\">"));
    EXPECT_NE(std::string::npos, xml.find("<testsuite name=\"scenario\" tests=\"2\" failures=\"0\" "
                                          "errors=\"0\" skipped=\"1\" time=\"1.500\">"));
    EXPECT_NE(std::string::npos,
              xml.find("<testsuite name=\"conformance\" tests=\"1\" failures=\"1\""));
    EXPECT_NE(std::string::npos, xml.find("<failure message=\"expected 1, seen 0\"/>"));
    EXPECT_NE(std::string::npos, xml.find("<skipped message=\"32-bit Windows\"/>"));
    EXPECT_NE(std::string::npos, xml.find("<property name=\"wine\" value=\"8.0\"/>"));
    // The cases' own results, read back as the runner reads GoogleTest's.
    std::vector<CaseResult> read;
    std::string error;
    ASSERT_TRUE(ParseGoogleTestXml(xml, "again", &read, &error));
    ASSERT_EQ(3u, read.size());
    EXPECT_EQ(Verdict::kPassed, read[0].verdict);
    EXPECT_EQ(Verdict::kNotRun, read[1].verdict);
    EXPECT_EQ("32-bit Windows", read[1].detail);
    EXPECT_EQ(Verdict::kFailed, read[2].verdict);
    EXPECT_EQ("expected 1, seen 0", read[2].detail);
}

}  // namespace
}  // namespace kit
