#include "tests/kit/kit_results.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "tests/texts.h"

namespace kit {
namespace {

using texts::SplitLines;

std::string Trim(const std::string& text) {
    const char* blank = " \t\r\n";
    size_t first = text.find_first_not_of(blank);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

void AppendUtf8(unsigned long code, std::string* out) {
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The attributes of the element whose name starts at `at` (just after '<'),
// and where its start tag ends; `selfClosing` when it ends with "/>".
std::map<std::string, std::string> Attributes(const std::string& xml, size_t at, size_t* tagEnd,
                                              bool* selfClosing) {
    std::map<std::string, std::string> attributes;
    size_t i = xml.find_first_of(" \t\r\n/>", at);
    while (i != std::string::npos && i < xml.size()) {
        i = xml.find_first_not_of(" \t\r\n", i);
        if (i == std::string::npos) break;
        if (xml[i] == '>' || xml.compare(i, 2, "/>") == 0) {
            *selfClosing = xml[i] == '/';
            *tagEnd = i + (*selfClosing ? 2 : 1);
            return attributes;
        }
        size_t equals = xml.find('=', i);
        if (equals == std::string::npos || equals + 1 >= xml.size()) break;
        const char quote = xml[equals + 1];
        size_t close = xml.find(quote, equals + 2);
        if (close == std::string::npos) break;
        attributes[Trim(xml.substr(i, equals - i))] =
            XmlUnescape(xml.substr(equals + 2, close - equals - 2));
        i = close + 1;
    }
    *selfClosing = true;
    *tagEnd = xml.size();
    return attributes;
}

// A GoogleTest message starts with the place of the check ("file.cpp:12"):
// the reason of a skip is what follows it.
std::string WithoutPlace(const std::string& message) {
    size_t end = message.find('\n');
    if (end == std::string::npos) return message;
    std::string first = message.substr(0, end);
    size_t colon = first.rfind(':');
    if (colon == std::string::npos || colon + 1 == first.size() ||
        first.find_first_not_of("0123456789", colon + 1) != std::string::npos ||
        first.find(' ') != std::string::npos) {
        return message;
    }
    return message.substr(end + 1);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

const char* VerdictWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::kPassed:
            return "passed";
        case Verdict::kFailed:
            return "failed";
        case Verdict::kNotRun:
            return "not run";
    }
    return "failed";
}

}  // namespace

bool ParseScenarioList(const std::string& text, std::vector<ScenarioRow>* rows,
                       std::string* error) {
    rows->clear();
    for (const std::string& line : SplitLines(text)) {
        if (Trim(line).empty()) continue;
        size_t tab = line.find('\t');
        ScenarioRow row;
        row.name = tab == std::string::npos ? "" : line.substr(0, tab);
        std::string bits = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (bits == "32") {
            row.bits = {32};
        } else if (bits == "64") {
            row.bits = {64};
        } else if (bits == "32,64") {
            row.bits = {32, 64};
        }
        if (row.name.empty() || row.name.find_first_of(" \t") != std::string::npos ||
            row.bits.empty()) {
            *error = "not <name><tab><32|64|32,64>: \"" + line + "\"";
            return false;
        }
        rows->push_back(row);
    }
    if (rows->empty()) {
        *error = "no scenario listed";
        return false;
    }
    return true;
}

std::vector<Fact> ParseFacts(const std::string& text) {
    std::vector<Fact> facts;
    for (const std::string& line : SplitLines(text)) {
        size_t colon = line.find(": ");
        if (colon == std::string::npos || colon == 0) continue;
        facts.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 2)));
    }
    return facts;
}

std::string FactValue(const std::vector<Fact>& facts, const std::string& key) {
    for (const Fact& fact : facts) {
        if (fact.first == key) return fact.second;
    }
    return "";
}

CaseResult ScenarioVerdict(const std::string& caseName, const std::string& scenario,
                           const std::string& output, unsigned long exitCode) {
    CaseResult result;
    result.group = "scenario";
    result.name = caseName;
    std::string last;
    for (const std::string& line : SplitLines(output)) {
        if (StartsWith(line, "NOT CHECKED: ")) result.notes.push_back(line);
        if (!Trim(line).empty()) last = Trim(line);
    }
    const std::string pass = "PASS " + scenario;
    const std::string fail = "FAIL " + scenario + ":";
    const std::string notRun = "NOT RUN " + scenario + ":";
    if (last == pass && exitCode == kDriverPassed) {
        result.verdict = Verdict::kPassed;
    } else if (StartsWith(last, fail) && exitCode == kDriverFailed) {
        result.verdict = Verdict::kFailed;
        result.detail = Trim(last.substr(fail.size()));
    } else if (StartsWith(last, notRun) && exitCode == kDriverNotRun) {
        result.verdict = Verdict::kNotRun;
        result.detail = Trim(last.substr(notRun.size()));
    } else {
        result.verdict = Verdict::kFailed;
        result.detail = "expected the driver to end with PASS, FAIL or NOT RUN " + scenario +
                        " and the exit code that says the same, seen exit code " +
                        std::to_string(exitCode) + " after the line \"" + last + "\"";
    }
    if (result.verdict != Verdict::kPassed) result.notes.clear();
    return result;
}

std::vector<std::string> ParseGoogleTestList(const std::string& text) {
    std::vector<std::string> names;
    std::string suite;
    for (const std::string& line : SplitLines(text)) {
        // A parameter's or a type's note follows two spaces and a '#'.
        const std::string name = Trim(line.substr(0, line.find("  #")));
        if (name.empty() || name.find(' ') != std::string::npos) {
            suite.clear();
        } else if (line[0] != ' ' && name.back() == '.') {
            suite = name;
        } else if (line[0] == ' ' && !suite.empty()) {
            names.push_back(suite + name);
        }
    }
    return names;
}

bool ParseGoogleTestXml(const std::string& xml, const std::string& prefix,
                        std::vector<CaseResult>* cases, std::string* error) {
    const size_t before = cases->size();
    size_t at = 0;
    while ((at = xml.find("<testcase", at)) != std::string::npos) {
        size_t tagEnd = 0;
        bool selfClosing = false;
        std::map<std::string, std::string> test = Attributes(xml, at + 1, &tagEnd, &selfClosing);
        size_t bodyEnd = tagEnd;
        if (!selfClosing) {
            bodyEnd = xml.find("</testcase>", tagEnd);
            if (bodyEnd == std::string::npos) bodyEnd = xml.size();
        }
        const std::string body = xml.substr(tagEnd, bodyEnd - tagEnd);
        at = bodyEnd;

        CaseResult result;
        result.group = prefix;
        result.name = prefix + "." + test["classname"] + "." + test["name"];
        result.seconds = std::atof(test["time"].c_str());
        std::vector<std::string> failures;
        std::string skipped;
        bool wasSkipped = false;
        for (size_t child = body.find('<'); child != std::string::npos;
             child = body.find('<', child + 1)) {
            size_t childEnd = 0;
            bool childClosing = false;
            if (body.compare(child, 8, "<failure") == 0) {
                failures.push_back(
                    OneLine(Attributes(body, child + 1, &childEnd, &childClosing)["message"]));
            } else if (body.compare(child, 8, "<skipped") == 0) {
                wasSkipped = true;
                skipped = OneLine(
                    WithoutPlace(Attributes(body, child + 1, &childEnd, &childClosing)["message"]));
            }
        }
        if (!failures.empty()) {
            result.verdict = Verdict::kFailed;
            for (const std::string& failure : failures) {
                result.detail += (result.detail.empty() ? "" : " / ") + failure;
            }
        } else if (test["status"] == "notrun") {
            result.verdict = Verdict::kNotRun;
            result.detail = "disabled in the suite";
        } else if (wasSkipped || test["result"] == "skipped") {
            result.verdict = Verdict::kNotRun;
            result.detail = skipped;
        } else {
            result.verdict = Verdict::kPassed;
        }
        cases->push_back(result);
    }
    if (cases->size() == before) {
        *error = "no test in the file";
        return false;
    }
    return true;
}

std::string OneLine(const std::string& text) {
    std::string joined;
    for (const std::string& line : SplitLines(text)) {
        std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        joined += (joined.empty() ? "" : " ") + trimmed;
    }
    return joined;
}

std::string XmlEscape(const std::string& text) {
    std::string escaped;
    for (unsigned char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    // XML 1.0 has no form for other control characters.
                    escaped += '?';
                } else if (c == '\t' || c == '\n' || c == '\r') {
                    char code[8];
                    std::snprintf(code, sizeof code, "&#x%02X;", c);
                    escaped += code;
                } else {
                    escaped += static_cast<char>(c);
                }
        }
    }
    return escaped;
}

std::string XmlUnescape(const std::string& text) {
    static const std::pair<const char*, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (semicolon == std::string::npos || semicolon - i > 10) {
            plain += text[i];
            continue;
        }
        const std::string entity = text.substr(i + 1, semicolon - i - 1);
        bool known = false;
        if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            char* end = nullptr;
            const unsigned long code =
                std::strtoul(entity.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
            if (end && *end == '\0' && code > 0 && code <= 0x10FFFF) {
                AppendUtf8(code, &plain);
                known = true;
            }
        } else {
            for (const auto& named : kNamed) {
                if (entity == named.first) {
                    plain += named.second;
                    known = true;
                }
            }
        }
        if (known) {
            i = semicolon;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

Counts Count(const std::vector<CaseResult>& cases) {
    Counts counts;
    for (const CaseResult& c : cases) {
        switch (c.verdict) {
            case Verdict::kPassed:
                ++counts.passed;
                break;
            case Verdict::kFailed:
                ++counts.failed;
                break;
            case Verdict::kNotRun:
                ++counts.notRun;
                break;
        }
    }
    return counts;
}

std::string ReportText(const std::vector<Fact>& facts, const std::vector<CaseResult>& cases) {
    std::string text = "Mikazuki test kit report\r\n";
    for (const Fact& fact : facts) text += fact.first + ": " + fact.second + "\r\n";
    text += "\r\n";
    for (const CaseResult& c : cases) {
        text += c.name + ": " + VerdictWord(c.verdict);
        if (c.verdict != Verdict::kPassed) text += ": " + c.detail;
        text += "\r\n";
        for (const std::string& note : c.notes) text += "    " + note + "\r\n";
    }
    const Counts counts = Count(cases);
    text += "\r\n" + std::to_string(counts.passed) + " passed, " + std::to_string(counts.failed) +
            " failed, " + std::to_string(counts.notRun) + " not run\r\n";
    return text;
}

std::string JUnitXml(const std::vector<Fact>& facts, const std::vector<CaseResult>& cases) {
    std::vector<std::string> groups;
    for (const CaseResult& c : cases) {
        bool known = false;
        for (const std::string& g : groups) known = known || g == c.group;
        if (!known) groups.push_back(c.group);
    }
    const Counts all = Count(cases);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites name=\"mikazuki-kit\" tests=\"" + std::to_string(cases.size()) +
           "\" failures=\"" + std::to_string(all.failed) + "\" skipped=\"" +
           std::to_string(all.notRun) + "\">\n";
    for (const std::string& group : groups) {
        std::vector<CaseResult> members;
        double seconds = 0;
        for (const CaseResult& c : cases) {
            if (c.group != group) continue;
            members.push_back(c);
            seconds += c.seconds;
        }
        const Counts counts = Count(members);
        xml += "  <testsuite name=\"" + XmlEscape(group) + "\" tests=\"" +
               std::to_string(members.size()) + "\" failures=\"" + std::to_string(counts.failed) +
               "\" errors=\"0\" skipped=\"" + std::to_string(counts.notRun) + "\" time=\"" +
               Seconds(seconds) + "\">\n";
        xml += "    <properties>\n";
        for (const Fact& fact : facts) {
            xml += "      <property name=\"" + XmlEscape(fact.first) + "\" value=\"" +
                   XmlEscape(fact.second) + "\"/>\n";
        }
        xml += "    </properties>\n";
        for (const CaseResult& c : members) {
            xml += "    <testcase classname=\"" + XmlEscape(group) + "\" name=\"" +
                   XmlEscape(c.name) + "\" time=\"" + Seconds(c.seconds) + "\"";
            if (c.verdict == Verdict::kPassed && c.notes.empty()) {
                xml += "/>\n";
                continue;
            }
            xml += ">\n";
            if (c.verdict == Verdict::kFailed) {
                xml += "      <failure message=\"" + XmlEscape(c.detail) + "\"/>\n";
            } else if (c.verdict == Verdict::kNotRun) {
                xml += "      <skipped message=\"" + XmlEscape(c.detail) + "\"/>\n";
            }
            if (!c.notes.empty()) {
                std::string notes;
                for (const std::string& note : c.notes) notes += note + "\n";
                xml += "      <system-out>" + XmlEscape(notes) + "</system-out>\n";
            }
            xml += "    </testcase>\n";
        }
        xml += "  </testsuite>\n";
    }
    xml += "</testsuites>\n";
    return xml;
}

}  // namespace kit
