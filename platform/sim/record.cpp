// The record of the program's platform calls, the matcher over it, and
// failure injection.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/sim/desktop.h"

namespace sim::detail {

namespace {

// The names of the calls declared with a Failure, filled before main runs.
std::vector<std::string>& FailableNames() {
    // The list is built at its first use, so a registration that runs during another file's static
    // initialization finds a constructed vector, whatever order those initializers run in.
    static std::vector<std::string> names;
    return names;
}

// An empty rule name stands for any call; FailCallNumber makes such rules.
bool Matches(const FailureRule& rule, const std::string& name) {
    return rule.name.empty() || rule.name == name;
}

}  // namespace

void RegisterFailable(const char* name) { FailableNames().push_back(name); }

// Only an outermost call is recorded: recorded_ takes its value from the depth before the
// increment below, so a call made while another ApiCall is alive sees at least 1 and stays out of
// the record. The increment comes before the early return because the destructor lowers the depth
// for recorded and unrecorded calls alike.
ApiCall::ApiCall(const char* name, bool failable) : recorded_(D().depth == 0), failable_(failable) {
    Desktop& d = D();
    ++d.depth;
    if (!recorded_) return;
    // The object keeps an index and not a pointer, since calls recorded later can make the vector
    // move its elements. The clear count beside it tells Record whether the index still belongs to
    // this call.
    index_ = d.calls.size();
    clears_ = d.callClears;
    sim::Call call;
    call.name = name;
    d.calls.push_back(std::move(call));
    if (!failable_) return;
    ++d.failableCalls;
    bool fail = false;
    // No break once a rule fires: each matching rule has to count this call, or overlapping rules
    // would lose their place. With first 3 and count 2, a rule fires when seen is 3 or 4 and is
    // spent from 5 on, though it stays in the list.
    for (FailureRule& rule : d.failures) {
        if (!Matches(rule, name)) continue;
        ++rule.seen;
        if (rule.seen >= rule.first && rule.seen < rule.first + rule.count) fail = true;
    }
    // The decision is kept twice: in the record for reports, and in fail_ so that FailsNow still
    // answers after the record has been cleared.
    d.calls[index_].injectedFailure = fail;
    fail_ = fail;
}

ApiCall::~ApiCall() { --D().depth; }

// The kind is left at Arg's default, kInt. Like the other argument methods, this one does nothing
// when Record finds no entry, and it returns the object either way so that calls can be chained.
ApiCall& ApiCall::Int(const char* name, std::int64_t value) {
    sim::Call* call = Record();
    if (!call) return *this;
    sim::Arg arg;
    arg.name = name;
    arg.value = value;
    call->args.push_back(std::move(arg));
    return *this;
}

ApiCall& ApiCall::Text(const char* name, const char* text) {
    sim::Call* call = Record();
    if (!call) return *this;
    sim::Arg arg;
    arg.name = name;
    // A null pointer gets a kind of its own, so that a comparison can tell it from an empty text.
    if (text) {
        arg.kind = sim::Arg::kText;
        arg.text = text;
    } else {
        arg.kind = sim::Arg::kNull;
    }
    call->args.push_back(std::move(arg));
    return *this;
}

// Takes a std::string so that zero bytes inside the data are kept; Text would stop at the first
// one.
ApiCall& ApiCall::Bytes(const char* name, const std::string& bytes) {
    sim::Call* call = Record();
    if (!call) return *this;
    sim::Arg arg;
    arg.name = name;
    arg.kind = sim::Arg::kText;
    arg.text = bytes;
    call->args.push_back(std::move(arg));
    return *this;
}

ApiCall& ApiCall::Name(const char* name, const char* resourceName) {
    // A resource "pointer" that fits in 16 bits is really a number and must not be read as a
    // string, so it is sorted out before Text sees it. Null would pass the same test, hence the
    // check in front: it is recorded as null and not as the integer 0.
    if (resourceName && IS_INTRESOURCE(resourceName)) {
        return Int(name, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(resourceName)));
    }
    return Text(name, resourceName);
}

bool ApiCall::FailsNow() const { return recorded_ && failable_ && fail_; }

void ApiCall::Hook() {
    const sim::Call* call = Record();
    if (!call || !D().callHook) return;
    // Both the call and the hook are copied before the hook runs. Test code may add to or clear
    // the record, which would leave the pointer dangling, or install another hook, which would
    // replace the function while it executes.
    const sim::Call seen = *call;
    const std::function<void(const sim::Call&)> hook = D().callHook;
    CallerScope scope(Caller::kTest);
    hook(seen);
}

// Gives this call's entry, or null when it was not recorded or the record was cleared since. The
// size check alone would not do: if a call at index 0 is still open when the record is cleared,
// the next call takes index 0, and the older one would write its result there. Use the pointer at
// once; the next recorded call may invalidate it.
sim::Call* ApiCall::Record() {
    Desktop& d = D();
    if (!recorded_ || clears_ != d.callClears || index_ >= d.calls.size()) return nullptr;
    return &d.calls[index_];
}

void ApiCall::SetResult(std::int64_t value) {
    if (sim::Call* call = Record()) call->result = value;
}

}  // namespace sim::detail

namespace sim {

using detail::D;

bool IsFailable(const std::string& name) {
    const std::vector<std::string>& names = detail::FailableNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void FailCall(const std::string& name, int nth, int count) {
    // An unknown or misspelled name throws here, as its rule could never fire and the test would
    // seem to have tried the failure.
    if (!IsFailable(name)) throw Error("no failure value is modelled for " + name);
    if (nth < 1 || count < 1) throw Error("FailCall wants nth >= 1 and count >= 1");
    // seen starts at 0, so nth counts from this moment and not from the start of the record. Rules
    // add up: a further FailCall for the same name leaves the earlier one in force.
    D().failures.push_back({name, nth, count, 0});
}

void FailCallNumber(int nth) {
    if (nth < 1) throw Error("FailCallNumber wants nth >= 1");
    D().failures.push_back({"", nth, 1, 0});
}

// Drops the rules only; the count that FailableCallCount returns goes on.
void ClearFailures() { D().failures.clear(); }

int FailableCallCount() { return D().failableCalls; }

// Refers to the live record, so elements and iterators taken from it do not outlast the next
// recorded call or ClearCalls.
const std::vector<Call>& Calls() { return D().calls; }

std::vector<Call> CallsNamed(std::initializer_list<std::string> names) {
    std::vector<Call> out;
    for (const Call& c : D().calls) {
        if (std::find(names.begin(), names.end(), c.name) != names.end()) out.push_back(c);
    }
    return out;
}

void ClearCalls() {
    D().calls.clear();
    // Tells every ApiCall still open that its index is stale, so the count must change with each
    // clear.
    ++D().callClears;
}

// With duplicate names the first argument wins. The pointer lives only as long as this Call and
// its args stay unchanged.
const Arg* Call::Find(const std::string& argName) const {
    for (const Arg& a : args) {
        if (a.name == argName) return &a;
    }
    return nullptr;
}

std::int64_t Call::Int(const std::string& argName) const {
    const Arg* a = Find(argName);
    // A text or null argument throws as a missing one does, so a test never reads the default 0 by
    // mistake.
    if (!a || a->kind != Arg::kInt) throw Error(name + " has no integer argument " + argName);
    return a->value;
}

std::string Call::Text(const std::string& argName) const {
    const Arg* a = Find(argName);
    if (!a || a->kind != Arg::kText) throw Error(name + " has no text argument " + argName);
    return a->text;
}

std::string Printable(const std::string& bytes) {
    std::string out = "\"";
    bool ascii = true;
    for (unsigned char c : bytes) {
        // Quotes and backslashes are escaped too, so that \x in the output always starts an
        // escaped byte. The loop variable is unsigned, otherwise bytes from 0x80 up could be
        // negative and print as longer hex.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            if (c >= 0x80) ascii = false;
        }
    }
    out += "\"";
    if (ascii) return out;
    // Show the Japanese beside the bytes, so that a report can be read.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // Decoding is an extra: if the converter is unavailable, or the bytes are not valid in the
    // code page, the escaped form is returned alone.
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::string in = bytes;
    std::string decoded(in.size() * 4 + 4, '\0');
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = decoded.data();
    std::size_t dstLeft = decoded.size();
    std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return out;
    // iconv lowers dstLeft by what it wrote. The bytes 82 A0 get a buffer of 2 * 4 + 4 = 12; the
    // one character takes 3 bytes in UTF-8, dstLeft ends at 9, and 12 - 9 = 3 bytes are kept.
    decoded.resize(decoded.size() - dstLeft);
    return out + " (" + decoded + ")";
}

namespace {

std::string ValueText(Arg::Kind kind, std::int64_t value, const std::string& text) {
    if (kind == Arg::kNull) return "null";
    if (kind == Arg::kText) return Printable(text);
    char buf[64];
    // From -9 to 9 the hex form would add nothing. 16 gives "16 (0x10)"; a negative value such as
    // -10 shows all 64 bits, 0xFFFFFFFFFFFFFFF6.
    if (value < -9 || value > 9) {
        std::snprintf(buf, sizeof buf, "%lld (0x%llX)", static_cast<long long>(value),
                      static_cast<unsigned long long>(value));
    } else {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    }
    return buf;
}

// Integers compare as 32-bit values when both fit in 32 bits, so that a
// handle written as -1 equals the recorded 0xFFFFFFFF.
bool SameInt(std::int64_t a, std::int64_t b) {
    auto fits = [](std::int64_t v) {
        return v >= INT32_MIN && v <= static_cast<std::int64_t>(UINT32_MAX);
    };
    // The range check comes before the narrowing cast, which would otherwise drop the high bits
    // and make 0x100000000 equal to 0.
    if (fits(a) && fits(b)) return static_cast<std::uint32_t>(a) == static_cast<std::uint32_t>(b);
    return a == b;
}

bool SameValue(const Val& expected, Arg::Kind kind, std::int64_t value, const std::string& text) {
    // Kinds must agree first, so an expected 0 does not match a recorded null. Two nulls have
    // nothing more to compare.
    if (expected.kind != kind) return false;
    if (kind == Arg::kText) return expected.text == text;
    if (kind == Arg::kInt) return SameInt(expected.value, value);
    return true;
}

std::string ExpectedText(const ExpectedCall& e) {
    std::string s = e.name + "(";
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i) s += ", ";
        s += e.args[i].name + "=" +
             ValueText(e.args[i].value.kind, e.args[i].value.value, e.args[i].value.text);
    }
    s += ")";
    if (e.flags & kOptional) s += " [optional]";
    return s;
}

// Empty when the call matches; otherwise what differs.
std::string Difference(const ExpectedCall& e, const Call& c) {
    // Arguments of different functions are not compared; the names alone explain the difference.
    if (e.name != c.name) return "expected " + e.name + ", got " + c.name;
    std::string diff;
    for (const ExpectedArg& a : e.args) {
        std::string got;
        bool same;
        // "result" is looked up in the call's result and never among its arguments.
        if (a.name == "result") {
            same = SameValue(a.value, Arg::kInt, c.result, "");
            got = ValueText(Arg::kInt, c.result, "");
        } else {
            const Arg* arg = c.Find(a.name);
            if (!arg) {
                same = false;
                got = "(no such argument)";
            } else {
                same = SameValue(a.value, arg->kind, arg->value, arg->text);
                got = ValueText(arg->kind, arg->value, arg->text);
            }
        }
        if (!same) {
            if (!diff.empty()) diff += "; ";
            diff += a.name + ": expected " + ValueText(a.value.kind, a.value.value, a.value.text) +
                    ", got " + got;
        }
    }
    return diff;
}

std::vector<Call> Filtered(const std::vector<std::string>& names) {
    if (names.empty()) return D().calls;
    std::vector<Call> out;
    for (const Call& c : D().calls) {
        if (std::find(names.begin(), names.end(), c.name) != names.end()) out.push_back(c);
    }
    return out;
}

std::string FilterText(const std::vector<std::string>& names) {
    if (names.empty()) return "all calls";
    std::string s = "calls of ";
    for (std::size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
    return s;
}

// Walks both lists with one cursor each, and every pass moves at least one of them, so the loop
// ends. The choice is greedy and never taken back: with an optional A followed by a required A, a
// single actual A goes to the optional entry and the required one is reported missing.
MatchResult Match(const std::vector<Call>& actual, const std::vector<ExpectedCall>& expected,
                  const std::string& what) {
    std::ostringstream report;
    bool ok = true;
    std::size_t i = 0, j = 0;
    int step = 0;
    while (i < expected.size() || j < actual.size()) {
        report << "  step " << step++ << ": ";
        if (i < expected.size() && j < actual.size()) {
            std::string diff = Difference(expected[i], actual[j]);
            if (diff.empty()) {
                report << "ok       " << actual[j].ToString() << "\n";
                ++i;
                ++j;
            } else if (expected[i].flags & kOptional) {
                report << "skipped  " << ExpectedText(expected[i]) << "\n";
                ++i;
            } else {
                ok = false;
                report << "MISMATCH expected " << ExpectedText(expected[i]) << "\n"
                       << "                  actual   " << actual[j].ToString() << "\n"
                       << "                  (" << diff << ")\n";
                // Both cursors move on after a mismatch, pairing the next entry with the next
                // call. One unexpected call in the middle can therefore turn the steps after it
                // into mismatches too; the first one is the place to look.
                ++i;
                ++j;
            }
        } else if (i < expected.size()) {
            if (expected[i].flags & kOptional) {
                report << "skipped  " << ExpectedText(expected[i]) << "\n";
            } else {
                ok = false;
                report << "MISSING  expected " << ExpectedText(expected[i]) << ", no call left\n";
            }
            ++i;
        } else {
            // Calls left over after the table is used up count as a difference, so a table has to
            // cover the filtered list to its end.
            ok = false;
            report << "EXTRA    actual   " << actual[j].ToString() << "\n";
            ++j;
        }
    }
    if (ok) return {true, "calls match (" + what + ")"};
    return {false, "the call sequence differs (" + what + "):\n" + report.str()};
}

}  // namespace

std::string Call::ToString() const {
    std::string s = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += args[i].name + "=" + ValueText(args[i].kind, args[i].value, args[i].text);
    }
    s += ") -> " + ValueText(Arg::kInt, result, "");
    if (injectedFailure) s += " [injected failure]";
    return s;
}

MatchResult MatchCalls(const std::vector<ExpectedCall>& expected,
                       const std::vector<std::string>& names) {
    return Match(Filtered(names), expected, FilterText(names));
}

MatchResult MatchCallList(const std::vector<Call>& actual,
                          const std::vector<ExpectedCall>& expected) {
    return Match(actual, expected, "the given calls");
}

// For each entry, searches forward from j, the index after the last call found. With the calls A,
// B, C and the entries B, A, B is found at 1, j becomes 2, and A is missing because the search
// does not go back.
MatchResult ContainsCallsInOrder(const std::vector<ExpectedCall>& expected,
                                 const std::vector<std::string>& names) {
    std::vector<Call> actual = Filtered(names);
    std::ostringstream report;
    bool ok = true;
    std::size_t j = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::size_t k = j;
        while (k < actual.size() && !Difference(expected[i], actual[k]).empty()) ++k;
        if (k < actual.size()) {
            report << "  found    " << ExpectedText(expected[i]) << " at call " << k << "\n";
            // An optional entry moves j as well, however far ahead its match lies, so the calls it
            // jumps over are lost to later entries. An entry without a match leaves j alone.
            j = k + 1;
        } else if (expected[i].flags & kOptional) {
            report << "  skipped  " << ExpectedText(expected[i]) << "\n";
        } else {
            ok = false;
            report << "  MISSING  " << ExpectedText(expected[i]) << " after call " << j << "\n";
        }
    }
    if (ok) return {true, "calls found in order"};
    std::ostringstream all;
    // These numbers, like those in the report, index the filtered list and not the whole record.
    for (std::size_t k = 0; k < actual.size(); ++k) {
        all << "    " << k << ": " << actual[k].ToString() << "\n";
    }
    return {false, "expected calls not found in order (" + FilterText(names) + "):\n" +
                       report.str() + "  the calls were:\n" + all.str()};
}

// keep is given references into the live record, so it must not make recorded calls or clear the
// record; that would invalidate the loop.
std::vector<Call> CallsWhere(const std::function<bool(const Call&)>& keep) {
    std::vector<Call> out;
    for (const Call& c : Calls()) {
        if (keep(c)) out.push_back(c);
    }
    return out;
}

std::vector<Call> CallsBetween(std::size_t from, std::size_t to) {
    const std::vector<Call>& calls = Calls();
    // Clamping lets the default end, or a FindCall result that found nothing, be passed as it is.
    // A start at or past the end gives an empty list.
    to = std::min(to, calls.size());
    return from < to ? std::vector<Call>(calls.begin() + static_cast<std::ptrdiff_t>(from),
                                         calls.begin() + static_cast<std::ptrdiff_t>(to))
                     : std::vector<Call>();
}

std::size_t FindCall(const std::function<bool(const Call&)>& which, std::size_t from) {
    const std::vector<Call>& calls = Calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (which(calls[i])) return i;
    }
    return calls.size();
}

std::vector<std::vector<Call>> HandlingOf(const std::function<bool(const Call&)>& which) {
    const std::vector<Call>& calls = Calls();
    std::vector<std::vector<Call>> out;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The name is tested first, so which is asked only about DispatchMessageA calls and may
        // read their arguments without checking the name.
        if (calls[i].name != "DispatchMessageA" || !which(calls[i])) continue;
        std::vector<Call> handling;
        // The slice leaves out the dispatch itself and stops at the next GetMessageA in the
        // record, whichever loop made it; without one it runs to the end of the record.
        for (std::size_t j = i + 1; j < calls.size() && calls[j].name != "GetMessageA"; ++j) {
            handling.push_back(calls[j]);
        }
        // A dispatch with no calls after it still adds an empty slice, so the result has one entry
        // per matching message.
        out.push_back(handling);
    }
    return out;
}

// When no call has the name, the whole list comes back, so the last element need not be the call
// asked for.
std::vector<Call> UpToFirst(const std::vector<Call>& calls, const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : calls) {
        out.push_back(c);
        if (c.name == name) break;
    }
    return out;
}

std::vector<Call> Without(const std::vector<Call>& calls,
                          std::initializer_list<std::string> names) {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (std::find(names.begin(), names.end(), c.name) == names.end()) out.push_back(c);
    }
    return out;
}

std::string Listing(const std::vector<Call>& calls, const std::string& indent) {
    std::string s;
    for (const Call& c : calls) s += indent + c.ToString() + "\n";
    return s;
}

}  // namespace sim
