// The documents quote the program truly: every 「…」 label of readme.txt,
// README.ja.md and README.md is a text the program shows (read off its windows,
// menus, message boxes and tray icon while it runs) or one of Windows' own.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/tray.h"
#include "core/captured_windows.h"
#include "tests/app/program_fixture.h"

namespace mikazuki {
namespace {

// The documents are UTF-8 and the program's texts code page 932 (as every
// literal of this file without u8).
//
// Texts of Windows itself that the documents quote: Explorer's unpacking of a
// zip, SmartScreen's page, the file properties (both forms of the unblocking),
// Task Manager, the message box's button, the taskbar's overflow, and the
// character Windows shows for one code page 932 lacks.
const char* const kWindowsTexts[] = {
    u8"Windows によって PC が保護されました",
    u8"詳細情報",
    u8"実行",
    u8"すべて展開",
    u8"プロパティ",
    u8"全般",
    u8"セキュリティ",
    u8"許可する",
    u8"ブロックの解除",
    u8"OK",
    u8"タスクの終了",
    u8"∧",
    u8"?",
};
const char kOpenQuote[] = u8"「";
const char kCloseQuote[] = u8"」";

// The label in code page 932; empty when it has a character without one.
std::string Cp932FromUtf8(const std::string& bytes) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    std::string out(bytes.size() * 3 + 1, '\0');
    char* src = const_cast<char*>(bytes.data());
    char* dst = &out[0];
    std::size_t srcLeft = bytes.size(), dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return "";
    out.resize(out.size() - dstLeft);
    return out;
}

// Each quoted label of a UTF-8 text, without the brackets.
std::vector<std::string> QuotedLabels(const std::string& text) {
    const std::string open = kOpenQuote, close = kCloseQuote;
    std::vector<std::string> labels;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t start = at + open.size();
        const std::size_t end = text.find(close, start);
        if (end == std::string::npos) break;
        labels.push_back(text.substr(start, end - start));
        at = end + close.size();
    }
    return labels;
}

// The labels of a UTF-8 text that are neither one of the shown texts (code
// page 932) nor one of Windows', in UTF-8.
std::vector<std::string> UnknownLabels(const std::string& text,
                                       const std::set<std::string>& shown) {
    std::vector<std::string> unknown;
    for (const std::string& label : QuotedLabels(text)) {
        const bool windows = std::find(std::begin(kWindowsTexts), std::end(kWindowsTexts), label) !=
                             std::end(kWindowsTexts);
        if (!windows && shown.count(Cp932FromUtf8(label)) == 0) unknown.push_back(label);
    }
    return unknown;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DocumentsTest : public ProgramTest {
  protected:
    // Everything the program shows on one run through its windows.
    static std::set<std::string> ShownTexts() {
        std::set<std::string> shown;
        auto add = [&shown](const std::string& text) { shown.insert(text); };
        auto addWindow = [&add](win::HWND window) {
            add(sim::Window(window).title);
            for (const win::HWND child : sim::Children(window)) add(sim::Window(child).title);
        };
        const win::HWND target = sim::AddForeignWindow({"Memo"});
        user::ScheduleCapture(100, target);
        // A capture over empty space finds no window.
        sim::At(200, [] { user::CheckCaptureBox(); });
        sim::At(220, [] {
            sim::MoveCursor(1000, 700);
            sim::PressEnter();
        });
        sim::At(260, [] { user::ConfirmReport(); });
        sim::At(300, [&] {
            addWindow(MainWindow());
            for (const sim::MenuItem& top : sim::MenuBar(MainWindow())) {
                add(top.text);
                for (const sim::MenuItem& item : top.items) add(item.text);
            }
            for (const std::string& entry : sim::Entries(MainControl(IDC_MAIN_LIST))) add(entry);
            for (const sim::MessageBoxInfo& box : sim::MessageBoxes()) {
                add(box.caption);
                add(box.text);
            }
            user::ChooseMenuItem(IDM_ABOUT);
        });
        sim::At(400, [&] {
            addWindow(program.aboutWindow);
            ASSERT_TRUE(sim::ClickCloseBox(program.aboutWindow));
        });
        sim::At(500, [] { user::ChooseMenuItem(IDM_MINI_WINDOW); });
        sim::At(600, [&] {
            addWindow(program.miniWindow);
            ASSERT_TRUE(sim::ClickCloseBox(program.miniWindow));
        });
        sim::At(700, [] { user::ChooseMenuItem(IDM_TRAY); });
        sim::At(800, [&] {
            for (const sim::TrayIcon& icon : sim::TrayIcons()) add(icon.tip);
            ASSERT_TRUE(sim::ClickTrayIcon(MainWindow(), kTrayIconId));
        });
        EXPECT_EQ(0, RunWith([] {}, 1000));
        add(kLabelSeparator);  // shown in every entry
        shown.erase("");
        return shown;
    }
};

TEST_F(DocumentsTest, EveryQuotedLabelOfTheDocumentsIsATextTheProgramShows) {
    const std::set<std::string> shown = ShownTexts();
    // The run reached every window: a few of each.
    for (const char* text : {"ハンドルを取得する", "タスクトレイに格納", "Success", "Could'n find.",
                             "らじゃ♪", "非表示", "Sandglass", "Version Information"}) {
        EXPECT_EQ(1u, shown.count(text)) << text;
    }
    for (const char* document : {"resources/readme.txt", "README.ja.md", "README.md"}) {
        const std::string text = ReadFile(std::string(MIKAZUKI_SOURCE_DIR) + "/" + document);
        ASSERT_FALSE(text.empty()) << document;
        for (const std::string& label : UnknownLabels(text, shown)) {
            ADD_FAILURE() << document << " quotes " << kOpenQuote << label << kCloseQuote
                          << ", which the program does not show";
        }
    }
}

TEST(DocumentLabelsTest, AMisspelledOrInventedLabelIsReported) {
    const std::set<std::string> shown = {"ハンドルを取得する", "表示"};
    const std::string text =
        u8"「ハンドルを取得する」を押して、「表示」を選び、「ハンドルを所得する」と「消す」を押す。"
        u8"Windows の「詳細情報」";
    EXPECT_EQ((std::vector<std::string>{u8"ハンドルを所得する", u8"消す"}),
              UnknownLabels(text, shown));
}

}  // namespace
}  // namespace mikazuki
