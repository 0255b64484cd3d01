// GoogleTest main for the behaviour table in the page: each failure and the result go to the
// page's console, where tests/web/behaviour.test.js reads them ("zormi-table: ..." lines).
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

namespace {

EM_JS(void, report, (const char* line), { console.log("zormi-table: " + UTF8ToString(line)); });

class TConsoleReport : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed()) return;
    const std::string where = result.file_name() ? std::string(result.file_name()) + ":" +
                                                       std::to_string(result.line_number()) + ": "
                                                 : std::string();
    report(("failure " + where + result.message()).c_str());
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    report((std::string(info.result()->Passed() ? "ok " : "FAILED ") + info.test_suite_name() + "." +
            info.name() + " (" + std::to_string(info.result()->elapsed_time()) + " ms)")
               .c_str());
  }
};

// The page's storage refuses the saves of a driver's blocked folder (BlockSaves), as a full one does.
EM_JS(void, install_page_hooks, (), {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function(key, value) {
    if (window.__zormiBlocked && String(key).startsWith(window.__zormiBlocked + "/"))
      throw new DOMException("full", "QuotaExceededError");
    return setItem.call(this, key, value);
  };
  // The drivers answer what is open from inside the program's wait.
  setInterval(
      function() { Zormi.tick(); }, 5);
  localStorage.clear();
});

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TConsoleReport);
  install_page_hooks();
  const int code = RUN_ALL_TESTS();
  report(("end " + std::to_string(code) + " " +
          std::to_string(::testing::UnitTest::GetInstance()->successful_test_count()) + " passed " +
          std::to_string(::testing::UnitTest::GetInstance()->failed_test_count()) + " failed " +
          std::to_string(::testing::UnitTest::GetInstance()->elapsed_time()) + " ms")
             .c_str());
  return code;
}
